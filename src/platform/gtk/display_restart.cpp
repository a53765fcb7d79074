// Starting a window's page again after its web process died, or offering to when it keeps dying.

#include "platform/gtk/display_restart.h"

#include <cstdio>
#include <string>

#include "platform/gtk/web_policy.h"

namespace torvo::platform::gtk {

namespace {

// The plain page's buttons speak through this handler; nothing else listens to it.
constexpr const char* kHandler = "torvoDisplay";

// Shown instead of the UI when its process keeps dying. The sessions stay with the host; the
// user starts the display again when they choose, or closes the window. Keys work at once:
// Enter restarts, Tab reaches Close.
constexpr const char* kGaveUpPage =
    "<!doctype html><meta charset=utf-8><title>Torvo</title>"
    "<style>body{background:#1e1e1e;color:#ddd;font:15px sans-serif;padding:2em}"
    "button{font:inherit;padding:.4em 1.2em;margin-right:.8em}</style>"
    "<h3>The display stopped working again</h3><p>Its process ended twice in a short time, so it was not "
    "restarted. The sessions are still running.</p>"
    "<p><button id=restart autofocus>Restart display</button><button id=close>Close</button></p>"
    "<script>for(const id of ['restart','close'])document.getElementById(id).onclick="
    "()=>webkit.messageHandlers.torvoDisplay.postMessage(id);document.getElementById('restart').focus()</script>";

}  // namespace

DisplayRestart::DisplayRestart(WebKitWebView* view, Hooks hooks)
    : view_(view), content_(webkit_web_view_get_user_content_manager(view)), hooks_(std::move(hooks)) {
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&DisplayRestart::on_terminated), this);
    if (content_) {
        g_object_ref(content_);
        std::string signal = std::string("script-message-received::") + kHandler;
        g_signal_connect(content_, signal.c_str(), G_CALLBACK(&DisplayRestart::on_plain_page_message), this);
        webkit_user_content_manager_register_script_message_handler(content_, kHandler);
    }
}

DisplayRestart::~DisplayRestart() {
    if (WEBKIT_IS_WEB_VIEW(view_)) g_signal_handlers_disconnect_by_data(view_, this);
    if (content_) {
        g_signal_handlers_disconnect_by_data(content_, this);
        g_object_unref(content_);
    }
}

void DisplayRestart::start_page() {
    gave_up_ = false;
    if (hooks_.page_gone) hooks_.page_gone();
    webkit_web_view_load_uri(view_, std::string(kStartUri).c_str());
}

// The page's process died: the sessions live on in the host, and a page started again takes
// them over with the workspace it finds there.
void DisplayRestart::on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
    auto* d = static_cast<DisplayRestart*>(self);
    // Until a page can take them, keys typed now would reach a process that is gone.
    if (d->hooks_.page_gone) d->hooks_.page_gone();
    const bool restart = d->restarts_.should_restart(PageRestarts::Clock::now());
    std::fprintf(stderr, "[Torvo] the web view's process ended (%s); %s\n",
                 reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crash",
                 restart ? "starting the display again" : "it ended again too soon, not restarting");
    if (restart) {
        d->start_page();
        return;
    }
    d->gave_up_ = true;
    if (d->hooks_.gave_up) d->hooks_.gave_up();
    webkit_web_view_load_html(d->view_, kGaveUpPage, std::string(kStartUri).c_str());
}

void DisplayRestart::on_plain_page_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    auto* d = static_cast<DisplayRestart*>(self);
    if (!d->gave_up_) return;  // only the plain page has these buttons
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!value || !jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    const std::string asked = text ? text : "";
    g_free(text);
    if (asked == "restart") {
        // The user's own restart counts like an automatic one: dying again soon after it shows
        // this page again instead of looping.
        d->restarts_.restarted(PageRestarts::Clock::now());
        d->start_page();
    } else if (asked == "close" && d->hooks_.close) {
        d->hooks_.close();
    }
}

}  // namespace torvo::platform::gtk
