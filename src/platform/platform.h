#pragma once
// The window-shell layer: everything the host needs of the operating system and the web view.
// One abstract interface; the backend (GTK 3 + WebKitGTK on Linux) is chosen at build time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command.h"
#include "bridge/emitter.h"
#include "platform/shell_config.h"
#include "util/result.h"

namespace torvo::platform {

struct Point {
    int x = 0;
    int y = 0;
};

// A screen's rectangle in desktop coordinates, physical pixels.
struct Monitor {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Pixels as 8-bit red, green, blue, alpha, row by row. `pixels` may be longer or shorter than
// width * 4 * height; consumers check.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// A window looked up by label. Every operation may fail; failures are values.
class Window {
public:
    virtual ~Window() = default;
    virtual Result<bool> is_visible() = 0;
    virtual Result<bool> is_minimized() = 0;
    virtual Result<bool> is_focused() = 0;
    virtual Result<bool> is_fullscreen() = 0;
    virtual Result<bool> is_maximized() = 0;
    virtual Result<void> set_fullscreen(bool on) = 0;
    virtual Result<void> minimize() = 0;
    virtual Result<void> unminimize() = 0;
    virtual Result<void> toggle_maximize() = 0;
    virtual Result<void> unmaximize() = 0;
    virtual Result<void> show() = 0;
    virtual Result<void> hide() = 0;
    virtual Result<void> set_focus() = 0;
    virtual Result<void> close() = 0;
    virtual Result<void> set_size(int width, int height) = 0;  // physical pixels, outer size
    virtual Result<void> set_position(int x, int y) = 0;       // physical pixels, desktop coordinates
    virtual std::optional<Monitor> current_monitor() = 0;
};

// The system clipboard (plain text and images), and the X primary selection where one exists.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual Result<RgbaImage> read_image() = 0;    // fails when the clipboard holds no image
    virtual Result<std::string> read_text() = 0;   // fails when the clipboard holds no text
    virtual Result<void> write_text(const std::string& text) = 0;
    // The selection a middle click pastes; fails where there is none or it holds no text.
    virtual Result<std::string> read_primary_text() = 0;
    virtual Result<void> write_primary_text(const std::string& text) = 0;
};

// A system-wide hot key, for example {"<Control>", "grave"}: modifiers compared as a whole.
struct Shortcut {
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    std::string key;  // X keysym name, for example "grave"
    bool operator==(const Shortcut&) const = default;
};

enum class KeyState { Pressed, Released };

class GlobalShortcuts {
public:
    virtual ~GlobalShortcuts() = default;
    using Handler = std::function<void(const Shortcut&, KeyState)>;
    virtual void set_handler(Handler handler) = 0;  // one handler for every shortcut, called on the main thread
    virtual bool is_registered(const Shortcut& shortcut) = 0;
    virtual Result<void> register_shortcut(const Shortcut& shortcut) = 0;
    virtual Result<void> unregister_shortcut(const Shortcut& shortcut) = 0;
};

// The running application: windows by label, screens, the main-thread queue, events, services.
class App {
public:
    virtual ~App() = default;
    virtual Window* window(std::string_view label) = 0;  // nullptr when no such window
    virtual std::optional<Point> cursor_position() = 0;
    virtual std::optional<Monitor> monitor_from_point(Point p) = 0;
    virtual void hide_application() = 0;
    virtual void show_application() = 0;
    // Runs `work` on the main thread, in posting order; callable from any thread.
    virtual void post_to_main(std::function<void()> work) = 0;
    virtual Emitter& emitter() = 0;
    virtual Clipboard& clipboard() = 0;
    virtual GlobalShortcuts& shortcuts() = 0;
    // Shows a desktop notification (main thread); `clicked` runs on the main thread if the user
    // clicks it. Where the desktop has no notification service nothing is shown.
    virtual void notify(const std::string& title, const std::string& body, std::function<void()> clicked) = 0;
};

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

// The whole application as the host drives it: start-up, main windows, the run and its end.
class Shell : public App {
public:
    // Prepares the web context and the UI's scheme (files served from `config.lookup`). Nothing
    // is shown yet.
    virtual void build(ShellConfig config) = 0;

    // Runs the event loop. When it is ready the first main window is opened from `first` (which
    // starts loading the UI document), then `setup` runs, then run events flow to `on_event`.
    // Returns after Exit, which follows the last window's closing.
    virtual void run(WindowRequest first, std::function<void(App&)> setup,
                     std::function<void(RunEvent)> on_event) = 0;

    // Opens one more main window with its own page and commands. Main thread, while running.
    virtual void open_window(WindowRequest request) = 0;

    // Ends every main window at once, asking no page first: the process is told to end.
    virtual void close_all_windows() = 0;

    // Main thread, once the loop runs: SIGTERM, SIGHUP and SIGINT each end every main window at
    // once, as close_all_windows does, and the last window's end runs the ordinary exit.
    virtual void close_on_exit_signals() = 0;
};

}  // namespace torvo::platform
