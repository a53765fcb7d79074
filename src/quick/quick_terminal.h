#pragma once
// The quick terminal: the Control + backquote shortcut, show/hide toggle and the dock placement.

#include "platform/platform.h"
#include "quick/quick_state.h"
#include "util/result.h"

namespace torvo::quick {

// Control alone (no Shift, Alt or Super) with the backquote key; any extra modifier is another chord.
platform::Shortcut quick_shortcut();

inline constexpr const char* kMainWindow = "main";

// The docked window: the monitor's top-left corner, its full width and 45 % of its height (truncated).
struct DockRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DockRect&) const = default;
};
DockRect dock_rect(const platform::Monitor& monitor);

// Stores `dock` first (always), then registers or unregisters the shortcut only when its state
// changes. The error is the shortcut service's own text.
Result<void> set_quick_terminal(QuickState& state, platform::GlobalShortcuts& shortcuts, bool enabled, bool dock);

// Hides the application when the main window is focused, visible and not minimized; otherwise
// (after docking it when asked, unless fullscreen) brings it up and focuses it. Never reports failures.
void toggle(platform::App& app, const QuickState& state);

// Places `window` on the monitor under the pointer, else on its own monitor; failures ignored.
void dock_window(platform::App& app, platform::Window& window);

// The one handler for every global shortcut event: toggles on a press of exactly the quick chord.
void on_shortcut(platform::App& app, const QuickState& state, const platform::Shortcut& shortcut,
                 platform::KeyState key_state);

// Installs on_shortcut as the shortcut service's handler (at start, before any registration).
void install_shortcut_handler(platform::App& app, QuickState& state);

}  // namespace torvo::quick
