#pragma once
// GtkApp: the GTK 3 + WebKitGTK window shell — event loop, the main window with its web view,
// the bridge, and the services other parts reach through platform::App.

#include <functional>
#include <memory>
#include <string>

#include <webkit2/webkit2.h>

#include "bridge/command.h"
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
    Ready,          // the main window exists and the setup step ran
    ExitRequested,  // the last window closed; the loop is about to end
    Exit,           // the loop has ended
};

class GtkApp final : public App {
public:
    // Connects to the display under `program` (which also names the window class) and creates
    // the services. Commands from the page are looked up in `registry` once the loop runs.
    static Result<std::unique_ptr<GtkApp>> create(int& argc, char**& argv, const std::string& program,
                                                  const CommandRegistry& registry);

    // Prepares the web context, our scheme and the page bridge from `config`, and adds the
    // allowed built-ins to `registry`. Nothing is shown yet.
    void build(ShellConfig config, CommandRegistry& registry);

    // Runs the event loop. When it is ready the main window is created (which starts loading
    // the UI document), then `setup` runs, then run events flow to `on_event`. Returns after Exit.
    void run(std::function<void(App&)> setup, std::function<void(RunEvent)> on_event);

    Window* window(std::string_view label) override;
    std::optional<Point> cursor_position() override;
    std::optional<Monitor> monitor_from_point(Point p) override;
    void hide_application() override;
    void show_application() override;
    void post_to_main(std::function<void()> work) override { main_.post(std::move(work)); }
    Emitter& emitter() override { return *bridge_; }
    Clipboard& clipboard() override { return *clipboard_; }
    GlobalShortcuts& shortcuts() override { return *shortcuts_; }

private:
    GtkApp(const CommandRegistry& registry);
    void create_main_window();

    MainQueue main_;
    std::unique_ptr<WebBridge> bridge_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<GlobalShortcuts> shortcuts_;
    ShellConfig config_;
    std::unique_ptr<SchemeHandler> scheme_;
    WebKitWebContext* context_ = nullptr;
    WebKitUserContentManager* content_ = nullptr;
    std::unique_ptr<MainWindow> main_window_;
    std::unique_ptr<FileDrop> file_drop_;
    std::function<void(RunEvent)> on_event_;
};

}  // namespace torvo::platform::gtk
