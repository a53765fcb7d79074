#pragma once
// The layout commands: the page hands over its workspace on every change and asks for it at start.

#include "bridge/command.h"
#include "layout/layout_store.h"

namespace torvo {

void register_layout_commands(CommandRegistry& registry, LayoutStore& store);

}  // namespace torvo
