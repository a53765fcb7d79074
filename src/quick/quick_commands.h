#pragma once
// Registers set_quick_terminal with the command registry.

#include "bridge/command.h"
#include "platform/platform.h"
#include "quick/quick_state.h"

namespace torvo {

// Synchronous: runs on the main thread, where the shortcut service lives.
void register_quick_commands(CommandRegistry& registry, QuickState& state, platform::App& app);

}  // namespace torvo
