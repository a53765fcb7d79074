#pragma once
// The check_update command.

#include <optional>
#include <string>

#include "bridge/command.h"

namespace torvo::update {

// check_update against `url` through the fetch helper at `helper` (none found: every check
// answers null): no arguments, runs on the blocking pool, answers a record or null and never
// rejects (a failure, even a panic inside the check, answers null).
Command make_check_update_command(std::string url, std::optional<std::string> helper);

}  // namespace torvo::update

namespace torvo {

// Registers check_update against the build's endpoint (an automated run may name a local one),
// fetched through `helper`, by default the one found beside this executable.
void register_update_commands(CommandRegistry& registry, bool automation = false,
                              std::optional<std::string> helper = std::nullopt);

}  // namespace torvo
