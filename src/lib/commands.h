#pragma once
// The command registry: every command name routed to the module that implements it.

#include "bridge/command.h"
#include "lib/managed_states.h"
#include "platform/platform.h"

namespace torvo {

// Placeholders first, then each module's registration over them. The managed states must be
// registered already. `automation`: this run is driven by a test (see register_update_commands).
void register_commands(CommandRegistry& registry, ManagedStates& states, platform::App& app, bool automation = false);

}  // namespace torvo
