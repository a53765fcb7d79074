#pragma once
// WebBridge: carries one window's commands from its page to the dispatcher and answers and
// events back to that page only, through one batched FIFO.

#include <atomic>
#include <memory>

#include <webkit2/webkit2.h>

#include "bridge/dispatcher.h"
#include "bridge/emitter.h"
#include "bridge/outbox.h"
#include "bridge/worker_pools.h"
#include "platform/gtk/main_queue.h"

namespace torvo::platform::gtk {

class WebBridge final : public Emitter {
public:
    // The page posts to window.webkit.messageHandlers.<kHandler>.
    static constexpr const char* kHandler = "torvo";

    // `registry` and `pools` must outlive the bridge; the pools are shared by every window.
    WebBridge(MainQueue& main, const CommandRegistry& registry, WorkerPools& pools);

    // Listens for the page's messages on `manager`.
    void install(WebKitUserContentManager* manager);
    // The view whose page receives answers and events; null once it is gone.
    void attach(WebKitWebView* view);

    // Emitter: from any thread, in emission order; false for a name that is not allowed.
    bool emit(const std::string& name, nlohmann::json payload) override;
    bool emit_text(const std::string& name, std::string text) override;

private:
    static void on_message(WebKitUserContentManager* manager, WebKitJavascriptResult* result, gpointer self);
    static void on_view_destroyed(gpointer self, GObject* view);
    static void on_batch_taken(GObject* view, GAsyncResult* result, gpointer self);
    void enqueue(std::string item);
    void flush();  // main thread

    MainQueue& main_;
    Dispatcher dispatcher_;
    Outbox outbox_;
    WebKitWebView* view_ = nullptr;
};

}  // namespace torvo::platform::gtk
