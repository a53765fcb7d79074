#pragma once
// When a page can take the keys typed while it started: once its first pane has a session.

#include <functional>

#include "bridge/command.h"

namespace torvo {

// Wraps the commands that give a pane its session so that each success calls `takes_keys`.
void take_keys_with_sessions(CommandRegistry& registry, std::function<void()> takes_keys);

}  // namespace torvo
