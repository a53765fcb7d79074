// Page messages in through a script message handler; answers and events out as batches, each
// passed as the arguments of one call of a fixed page function.

#include "platform/gtk/web_bridge.h"

#include "bridge/wire.h"
#include "platform/gtk/web_policy.h"

namespace torvo::platform::gtk {

namespace {

// A string variant that takes over `text` instead of copying it: batches of terminal output run
// to megabytes. `text` holds no NUL (JSON text never does, and the outbox sends output that
// does the escaped way); the one appended ends the string as GVariant expects.
GVariant* string_variant(std::string text) {
    auto* owned = new std::string(std::move(text));
    owned->push_back('\0');
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
    GVariant* variant = g_variant_new_from_bytes(G_VARIANT_TYPE_STRING, bytes, TRUE);
    g_bytes_unref(bytes);
    return variant;
}

}  // namespace

WebBridge::WebBridge(MainQueue& main, const CommandRegistry& registry, WorkerPools& pools)
    : main_(main),
      dispatcher_(registry, pools.executors(), [this](std::uint64_t id, const CommandResult& result) {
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
    // Measured before it is copied out of the script engine: an oversized message is refused
    // from its opening bytes alone. A UTF-16 unit is at least one byte of UTF-8, so a length
    // over the byte limit is over it in bytes too; the parser checks the bytes of the rest.
    double units = 0;
    if (JSCValue* length = jsc_value_object_get_property(value, "length")) {
        units = jsc_value_to_double(length);
        g_object_unref(length);
    }
    if (units > static_cast<double>(wire::kMaxMessageBytes)) {
        JSCValue* head = jsc_value_object_invoke_method(value, "slice", G_TYPE_INT, 0, G_TYPE_INT, 64, G_TYPE_NONE);
        gchar* head_text = head && jsc_value_is_string(head) ? jsc_value_to_string(head) : nullptr;
        bridge->dispatcher_.refuse_oversized(head_text ? head_text : "", static_cast<std::size_t>(units));
        g_free(head_text);
        if (head) g_object_unref(head);
        return;
    }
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

bool WebBridge::emit_text(const std::string& name, std::string text) {
    if (!is_valid_event_name(name)) return false;
    // No serialisation at all: the text crosses to the page as a string of its own.
    if (outbox_.push_text(name, std::move(text))) main_.post([this] { flush(); });
    return true;
}

void WebBridge::enqueue(std::string item) {
    if (outbox_.push(std::move(item))) main_.post([this] { flush(); });
}

void WebBridge::flush() {
    auto batch = outbox_.next_batch();
    if (!batch) return;
    if (!view_) {
        // The page is gone: what was queued for it is dropped, and the outbox goes idle.
        while (outbox_.next_batch()) {
        }
        return;
    }
    // The batch travels as the arguments of one fixed function, not inside script text:
    // evaluating megabytes of fresh script per batch grew the web process with every byte of
    // output. `b` is the items' JSON, `t` the texts beside them, keyed by index.
    static const std::string body = wire::batch_function_body();
    GVariantBuilder texts;
    g_variant_builder_init(&texts, G_VARIANT_TYPE_VARDICT);
    for (std::size_t i = 0; i < batch->texts.size(); ++i)
        g_variant_builder_add(&texts, "{sv}", std::to_string(i).c_str(), string_variant(std::move(batch->texts[i])));
    GVariantBuilder args;
    g_variant_builder_init(&args, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&args, "{sv}", "b", string_variant(std::move(batch->json)));
    g_variant_builder_add(&args, "{sv}", "t", g_variant_builder_end(&texts));
    // Held here and released after the call: the web view does not take over a floating reference.
    GVariant* arguments = g_variant_ref_sink(g_variant_builder_end(&args));
    webkit_web_view_call_async_javascript_function(view_, body.data(), static_cast<gssize>(body.size()), arguments,
                                                   nullptr, nullptr, nullptr, &WebBridge::on_batch_taken, this);
    g_variant_unref(arguments);
}

void WebBridge::on_batch_taken(GObject* view, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    // A failing batch (page reloading, a listener's error escaping) is dropped, not retried.
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
    static_cast<WebBridge*>(self)->flush();
}

}  // namespace torvo::platform::gtk
