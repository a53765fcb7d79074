#pragma once
// The layout commands: the page hands over its workspace on every change and asks for it at start.

#include "bridge/command.h"
#include "layout/layout_store.h"

namespace torvo {

// layout_save and layout_load (Sync): one record per window, read back by a page started again
// after its web process ended, and dropped with the window.
void register_layout_commands(CommandRegistry& registry, LayoutStore& store);

}  // namespace torvo
