#pragma once
// GtkApp: the GTK 3 + WebKitGTK window shell — event loop, the main windows each with its web
// view and bridge, and the services other parts reach through platform::App.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>
#include <string>

#include <webkit2/webkit2.h>

#include "bridge/command.h"
#include "bridge/worker_pools.h"
#include "platform/gtk/file_drop.h"
#include "platform/gtk/main_queue.h"
#include "platform/gtk/main_window.h"
#include "platform/gtk/scheme_handler.h"
#include "platform/gtk/web_bridge.h"
#include "platform/platform.h"

namespace torvo::platform::gtk {

class GtkApp final : public Shell {
public:
    // Connects to the display under `program` (which also names the window class) and creates
    // the services.
    static Result<std::unique_ptr<GtkApp>> create(int& argc, char**& argv, const std::string& program);

    void build(ShellConfig config) override;
    void run(WindowRequest first, std::function<void(App&)> setup, std::function<void(RunEvent)> on_event) override;
    void open_window(WindowRequest request) override;
    void close_all_windows() override;
    void close_on_exit_signals() override;

    // The label "main" names the oldest open window: the one the quick terminal shows and hides.
    Window* window(std::string_view label) override;
    std::optional<Point> cursor_position() override;
    std::optional<Monitor> monitor_from_point(Point p) override;
    void hide_application() override;
    void show_application() override;
    void post_to_main(std::function<void()> work) override { main_.post(std::move(work)); }
    // Reaches every open window's page.
    Emitter& emitter() override { return broadcast_; }
    Clipboard& clipboard() override { return *clipboard_; }
    GlobalShortcuts& shortcuts() override { return *shortcuts_; }
    void notify(const std::string& title, const std::string& body, std::function<void()> clicked) override;

private:
    // One main window and everything that belongs to its page alone.
    struct Page {
        std::unique_ptr<CommandRegistry> registry;
        std::unique_ptr<WebBridge> bridge;
        std::unique_ptr<MainWindow> window;
        std::unique_ptr<FileDrop> file_drop;
        std::function<void()> on_closed;
    };

    // Emits to every page's bridge; bridges are kept for the whole run, so the list only grows.
    class Broadcast final : public Emitter {
    public:
        void add(Emitter* page);
        bool emit(const std::string& name, nlohmann::json payload) override;
        bool emit_text(const std::string& name, std::string text) override;

    private:
        std::mutex mutex_;
        std::vector<Emitter*> pages_;
    };

    GtkApp() = default;
    void on_page_closed(Page* page);
    Page* oldest_open_page() const;

    MainQueue main_;
    WorkerPools pools_;
    Broadcast broadcast_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<GlobalShortcuts> shortcuts_;
    ShellConfig config_;
    std::unique_ptr<SchemeHandler> scheme_;
    WebKitWebContext* context_ = nullptr;
    // Never shrinks: worker threads and session threads may still hold a closed page's bridge.
    std::vector<std::unique_ptr<Page>> pages_;
    std::function<void(RunEvent)> on_event_;
};

}  // namespace torvo::platform::gtk
