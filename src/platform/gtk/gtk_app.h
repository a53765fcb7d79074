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
#include "platform/gtk/shell_config.h"
#include "platform/gtk/web_bridge.h"
#include "platform/platform.h"

namespace torvo::platform::gtk {

// What the event loop reports to the host, in this order over a run.
enum class RunEvent {
    Ready,          // the first main window exists and the setup step ran
    ExitRequested,  // the last window closed; the loop is about to end
    Exit,           // the loop has ended
};

// What one new main window needs from the host.
struct WindowRequest {
    std::optional<std::string> title;  // instead of the configured title
    // Fills the window's own command registry; `events` reaches this window's page only and
    // `close` closes this window (main thread); `takes_keys` (any thread) says the page can take
    // the keys typed while it started. Returns what to run once the window is gone (ending its
    // sessions).
    std::function<std::function<void()>(CommandRegistry& registry, Emitter& events, std::function<void()> close,
                                        std::function<void()> takes_keys)>
        commands;
    // The programs still running in the window's sessions (main thread): asked before the window
    // closes while it has no page to ask through.
    std::function<std::vector<std::string>()> busy_programs;
};

class GtkApp final : public App {
public:
    // Connects to the display under `program` (which also names the window class) and creates
    // the services.
    static Result<std::unique_ptr<GtkApp>> create(int& argc, char**& argv, const std::string& program);

    // Prepares the web context and our scheme from `config`. Nothing is shown yet.
    void build(ShellConfig config);

    // Runs the event loop. When it is ready the first main window is opened from `first` (which
    // starts loading the UI document), then `setup` runs, then run events flow to `on_event`.
    // Returns after Exit, which follows the last window's closing.
    void run(WindowRequest first, std::function<void(App&)> setup, std::function<void(RunEvent)> on_event);

    // Opens one more main window with its own page and commands. Main thread, while running.
    void open_window(WindowRequest request);

    // Ends every main window at once, asking no page first: the process is told to end.
    void close_all_windows();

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
