#pragma once
// Registers the clipboard, primary-selection and pasted-image commands with the command registry.

#include "bridge/command.h"
#include "paste/paste_state.h"
#include "platform/platform.h"

namespace torvo {

// All run synchronously on the main thread (the clipboard service is main-thread only).
void register_paste_commands(CommandRegistry& registry, paste::PasteState& state, platform::App& app);

}  // namespace torvo
