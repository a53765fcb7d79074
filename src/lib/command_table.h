#pragma once
// The commands of the UI contract: where each runs and which arguments it takes.

#include <vector>

#include "bridge/command.h"

namespace torvo {

struct CommandContract {
    const char* name;
    Dispatch dispatch;
    std::vector<ArgSpec> args;
};

const std::vector<CommandContract>& command_contracts();

// Registers every contract command as a placeholder that decodes its arguments and then rejects
// with "<name> is not available yet", until its module registers the real command over it.
void register_placeholders(CommandRegistry& registry);

}  // namespace torvo
