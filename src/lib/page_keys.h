#pragma once
// When a page can take the keys typed while it started: a first page once its first pane has a
// session, a page started again once every running session has its pane back.

#include <functional>
#include <string>
#include <vector>

#include "bridge/command.h"

namespace torvo {

// Wraps the commands that give a pane its session so that `takes_keys` is called once a pane
// gets a new session, or once the panes taking over sessions have covered every id
// `live_sessions` lists (an attach that fails counts too: its session ended meanwhile).
void take_keys_with_sessions(CommandRegistry& registry, std::function<std::vector<std::string>()> live_sessions,
                             std::function<void()> takes_keys);

}  // namespace torvo
