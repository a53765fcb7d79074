// Routes command names to modules.

#include "lib/commands.h"

#include "lib/notify_commands.h"
#include "layout/layout_commands.h"
#include "paste/paste_commands.h"
#include "pty/pty_commands.h"
#include "quick/quick_commands.h"
#include "settings/settings_commands.h"
#include "update/update_commands.h"

namespace torvo {

void register_commands(CommandRegistry& registry, ManagedStates& states, platform::App& app, bool automation) {
    register_window_commands(registry, states, states.state<PtyState>(), states.state<LayoutStore>(), app.emitter(), app,
                             automation, {});
}

void register_window_commands(CommandRegistry& registry, ManagedStates& states, PtyState& pty, LayoutStore& layout,
                              Emitter& events, platform::App& app, bool automation,
                              std::function<void()> new_window) {
    // Each module declares its commands once, beside their handlers: name, where it runs, the
    // argument keys and types. A new command is one registry.add in its module; a new module adds
    // its one call here: register_<module>_commands(registry, <its states>, <its services>).
    register_pty_commands(registry, pty, events);
    register_paste_commands(registry, states.state<PasteState>(), app);
    register_quick_commands(registry, states.state<QuickState>(), app);
    register_update_commands(registry, automation);
    register_layout_commands(registry, layout);
    register_settings_commands(registry, states.state<SettingsFile>());
    register_notify_commands(registry, events, app);
    registry.add({"new_window", Dispatch::Sync, {}, [open = std::move(new_window)](const Args&) -> CommandResult {
                      if (!open) return make_error("new windows are not available here");
                      open();
                      return nlohmann::json(nullptr);
                  }});
}

}  // namespace torvo
