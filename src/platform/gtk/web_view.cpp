// Web context, page settings, navigation policy and automation sessions.

#include "platform/gtk/web_view.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/gtk/builtins.h"
#include "platform/gtk/web_policy.h"

namespace torvo::platform::gtk {

namespace {

// The automation-started handler owns this; its destroy notify deletes it. `view` supplies the
// view that every WebDriver session drives.
struct AutomationTarget {
    std::string name;
    std::string version;
    std::function<WebKitWebView*()> view;
};

void set_application_info(WebKitAutomationSession* session, const AutomationTarget& target) {
    unsigned major = 0, minor = 0, micro = 0;
    // Fields that fail to parse stay 0: "2.1" gives 2.1.0, and a non-numeric version gives 0.0.0.
    std::sscanf(target.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, target.name.c_str());
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
}

WebKitWebView* on_automation_wants_view(WebKitAutomationSession*, gpointer data) {
    // Each create-web-view request is answered with the target's existing view; no new view is
    // made for a session.
    return static_cast<AutomationTarget*>(data)->view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    set_application_info(session, *static_cast<AutomationTarget*>(data));
    // This connection passes the same target pointer without a destroy notify, so only the
    // context's handler ever frees the target.
    g_signal_connect(session, "create-web-view", G_CALLBACK(&on_automation_wants_view), data);
}

// Opens web links the user clicked with the system's handler; everything else off-origin is
// simply refused. Scripted navigation never reaches the opener.
void maybe_open_externally(WebKitNavigationAction* action, const char* uri) {
    // Both a user gesture and a link click are required, so a script-driven or form navigation is
    // never opened externally.
    if (!uri || !webkit_navigation_action_is_user_gesture(action)) return;
    if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) return;
    if (!is_openable_url(uri)) return;
    // A failure to open is only logged to stderr; the navigation is refused either way.
    auto opened = open_url(uri);
    if (!opened) std::fprintf(stderr, "[Torvo] %s\n", opened.error().c_str());
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    // Returning FALSE leaves response decisions to WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;  // responses: the default
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // Only a navigation to our own origin goes ahead. A new-window request is refused even for our
    // own address, so the page cannot open a second view.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri && is_own_uri(uri)) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // Every other request is ignored after the opener has had its chance, and returning TRUE keeps
    // WebKit from deciding on its own.
    maybe_open_externally(action, uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The web view's own menu, without the entries that would reload or leave the UI document (a
// reload would start a fresh UI while the old sessions run on unseen) or save files.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
    // The walk runs over a copy because webkit_context_menu_remove changes the menu's own list
    // while it is being walked.
    GList* items = g_list_copy(webkit_context_menu_get_items(menu));
    for (GList* i = items; i; i = i->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(i->data);
        switch (webkit_context_menu_item_get_stock_action(item)) {
            case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
            case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
            case WEBKIT_CONTEXT_MENU_ACTION_STOP:
            case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
            case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
            case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
            case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
            case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
                webkit_context_menu_remove(menu, item);
                break;
            default:
                break;
        }
    }
    // This frees only the copied list cells, not the items.
    g_list_free(items);
    // A menu left with only separators is not worth showing.
    for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next)
        if (!webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(i->data))) return FALSE;
    // TRUE suppresses the menu, which also covers a menu left with no items at all. The FALSE
    // above shows the trimmed menu.
    return TRUE;
}

// The UI document never downloads anything; nothing may write files through the view.
void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) { webkit_download_cancel(download); }

}  // namespace

WebKitWebContext* make_web_context(const ShellConfig& config, std::function<WebKitWebView*()> view) {
    // The context keeps the data manager, so the local reference is dropped right after the
    // context is made.
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", config.data_dir.c_str(), "base-cache-directory", config.cache_dir.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    // The document-viewer model keeps caching minimal, which suits one locally served document.
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    g_signal_connect(context, "download-started", G_CALLBACK(&on_download_started), nullptr);
    if (config.automation) {
        webkit_web_context_set_automation_allowed(context, TRUE);
        // The product name and version are copied into the target, and the target lives as long as
        // the context's handler.
        auto* target = new AutomationTarget{config.identity.product_name, config.identity.version, std::move(view)};
        // Lower case: WebDriver clients match the session's browser name against it.
        for (auto& c : target->name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The lambda is the destroy notify: it deletes the target when the handler is disconnected
        // or the context goes away.
        g_signal_connect_data(
            context, "automation-started", G_CALLBACK(&on_automation_started), target,
            [](gpointer p, GClosure*) { delete static_cast<AutomationTarget*>(p); }, GConnectFlags(0));
    }
    return context;
}

WebKitUserContentManager* make_content_manager(const ShellConfig& config) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    if (config.automation) {
        // The script is injected into the top frame at document start, so the flag exists before
        // any page script runs.
        WebKitUserScript* flag = webkit_user_script_new(
            "window.__TORVO_AUTOMATION__ = true;", WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, flag);
        webkit_user_script_unref(flag);
    }
    return content;
}

WebKitWebView* make_web_view(const ShellConfig& config, WebKitWebContext* context, WebKitUserContentManager* content,
                             WebKitWebView* related) {
    WebKitSettings* settings = webkit_settings_new();
    // The page writes the clipboard for copy; reading goes through the host.
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    // Developer extras are on in automation mode or when TORVO_DEVTOOLS is set to any value, even
    // an empty one.
    webkit_settings_set_enable_developer_extras(settings, config.automation || std::getenv("TORVO_DEVTOOLS") != nullptr);
    // Console messages go to stdout only when TORVO_CONSOLE is set, to any value.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, std::getenv("TORVO_CONSOLE") != nullptr);
    // The terminal draws with WebGL; never let a default take it away.
    webkit_settings_set_enable_webgl(settings, TRUE);
    // Acceleration is always on, so WebGL keeps a GPU-composited path wherever one exists.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);

    // A related view takes its context, and whether automation drives it, from its relative.
    auto* view = related ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                                        "user-content-manager", content, "settings", settings,
                                                        nullptr))
                         : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                        "user-content-manager", content, "settings", settings,
                                                        "is-controlled-by-automation", config.automation ? TRUE : FALSE,
                                                        nullptr));
    // The view holds the settings, so this reference is dropped.
    g_object_unref(settings);
    // Both handlers take no user data, so every view, related or not, gets the same policy and
    // menu trimming.
    g_signal_connect(view, "decide-policy", G_CALLBACK(&on_decide_policy), nullptr);
    g_signal_connect(view, "context-menu", G_CALLBACK(&on_context_menu), nullptr);
    return view;
}

}  // namespace torvo::platform::gtk
