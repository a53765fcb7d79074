#pragma once
// The command registry: every command name routed to the module that implements it.

#include <functional>

#include "bridge/command.h"
#include "bridge/emitter.h"
#include "layout/layout_store.h"
#include "lib/managed_states.h"
#include "pty/pty_state.h"
#include "platform/platform.h"

namespace torvo {

// Every module's commands, and the window's own. The managed states must be registered already.
// `automation`: this run is driven by a test (see register_update_commands).
void register_commands(CommandRegistry& registry, ManagedStates& states, platform::App& app, bool automation = false);

// One main window's commands: its sessions live in `pty` and their events reach `events` (that
// window's page) only; its page's last workspace is kept in `layout`; `new_window` opens another
// main window (absent: the command fails).
void register_window_commands(CommandRegistry& registry, ManagedStates& states, PtyState& pty, LayoutStore& layout,
                              Emitter& events, platform::App& app, bool automation,
                              std::function<void()> new_window);

}  // namespace torvo
