// Quick-terminal toggle, placement and shortcut management through the window-shell layer.

#include "quick/quick_terminal.h"

#include <cstdint>

namespace torvo::quick {

platform::Shortcut quick_shortcut() {
    platform::Shortcut s;
    s.control = true;
    s.key = "grave";  // X keysym of the key left of 1 on a US layout
    return s;
}

DockRect dock_rect(const platform::Monitor& m) {
    // 45 % of the height, truncated; integer arithmetic gives the exact floor that x * 0.45 aims at.
    const auto height = static_cast<int>(static_cast<std::int64_t>(m.height) * 45 / 100);
    return DockRect{m.x, m.y, m.width, height};
}

Result<void> set_quick_terminal(QuickState& state, platform::GlobalShortcuts& shortcuts, bool enabled, bool dock) {
    state.dock.store(dock);
    const auto chord = quick_shortcut();
    const bool registered = shortcuts.is_registered(chord);
    if (enabled == registered) return {};
    return enabled ? shortcuts.register_shortcut(chord) : shortcuts.unregister_shortcut(chord);
}

namespace {

// A state query that fails counts as false.
bool query(Result<bool> r) { return r.ok() && r.value(); }

}  // namespace

void dock_window(platform::App& app, platform::Window& window) {
    std::optional<platform::Monitor> monitor;
    if (auto cursor = app.cursor_position()) monitor = app.monitor_from_point(*cursor);
    if (!monitor) monitor = window.current_monitor();
    if (!monitor) return;
    const DockRect r = dock_rect(*monitor);
    // Each step may fail (a window manager can refuse); the next one still runs.
    (void)window.unmaximize();
    (void)window.set_size(r.width, r.height);
    (void)window.set_position(r.x, r.y);
}

void toggle(platform::App& app, const QuickState& state) {
    platform::Window* window = app.window(kMainWindow);
    if (!window) return;
    const bool visible = query(window->is_visible());
    const bool minimized = query(window->is_minimized());
    const bool focused = query(window->is_focused());
    if (focused && visible && !minimized) {
        app.hide_application();
        return;
    }
    if (state.dock.load() && !query(window->is_fullscreen())) dock_window(app, *window);
    app.show_application();
    (void)window->unminimize();
    (void)window->show();
    (void)window->set_focus();
}

void on_shortcut(platform::App& app, const QuickState& state, const platform::Shortcut& shortcut,
                 platform::KeyState key_state) {
    if (key_state == platform::KeyState::Pressed && shortcut == quick_shortcut()) toggle(app, state);
}

void install_shortcut_handler(platform::App& app, QuickState& state) {
    app.shortcuts().set_handler([&app, &state](const platform::Shortcut& shortcut, platform::KeyState key_state) {
        on_shortcut(app, state, shortcut, key_state);
    });
}

}  // namespace torvo::quick
