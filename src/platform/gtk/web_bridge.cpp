// Page messages in through a script message handler; answers and events out through one
// evaluated script per batch.

#include "platform/gtk/web_bridge.h"

#include "bridge/wire.h"
#include "platform/gtk/web_policy.h"

namespace torvo::platform::gtk {

WebBridge::WebBridge(MainQueue& main, const CommandRegistry& registry)
    : main_(main),
      dispatcher_(registry, pools_.executors(), [this](std::uint64_t id, const CommandResult& result) {
          enqueue(result.ok() ? wire::resolve_item(id, result.value()) : wire::reject_item(id, result.error()));
      }) {}

void WebBridge::install(WebKitUserContentManager* manager) {
    std::string signal = std::string("script-message-received::") + kHandler;
    g_signal_connect(manager, signal.c_str(), G_CALLBACK(&WebBridge::on_message), this);
    webkit_user_content_manager_register_script_message_handler(manager, kHandler);
}

void WebBridge::attach(WebKitWebView* view) {
    view_ = view;
    g_signal_connect_swapped(view, "destroy", G_CALLBACK(&WebBridge::on_view_destroyed), this);
}

void WebBridge::on_view_destroyed(gpointer self, GObject*) { static_cast<WebBridge*>(self)->view_ = nullptr; }

void WebBridge::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    auto* bridge = static_cast<WebBridge*>(self);
    // Only our own page may invoke. The view never navigates away from our origin and our
    // policy forbids foreign frames, so the document shown is the one that speaks; refuse
    // anything while the view shows something else.
    const char* uri = bridge->view_ ? webkit_web_view_get_uri(bridge->view_) : nullptr;
    if (!uri || !is_own_uri(uri)) return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!value || !jsc_value_is_string(value)) return;  // not our wire form: nobody to answer
    gchar* text = jsc_value_to_string(value);
    bridge->dispatcher_.handle_message(text ? text : "");
    g_free(text);
}

bool WebBridge::emit(const std::string& name, nlohmann::json payload) {
    if (!is_valid_event_name(name)) return false;
    // Serialised here, on the emitting thread, so the main thread only concatenates.
    enqueue(wire::event_item(name, payload));
    return true;
}

void WebBridge::enqueue(std::string item) {
    if (outbox_.push(std::move(item))) main_.post([this] { flush(); });
}

void WebBridge::flush() {
    auto script = outbox_.next_script();
    if (!script) return;
    if (!view_) {
        // The page is gone: what was queued for it is dropped, and the outbox goes idle.
        while (outbox_.next_script()) {
        }
        return;
    }
    webkit_web_view_evaluate_javascript(view_, script->data(), static_cast<gssize>(script->size()), nullptr,
                                        nullptr, nullptr, &WebBridge::on_script_done, this);
}

void WebBridge::on_script_done(GObject* view, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    // A failing batch (page reloading, a listener's error escaping) is dropped, not retried.
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
    static_cast<WebBridge*>(self)->flush();
}

}  // namespace torvo::platform::gtk
