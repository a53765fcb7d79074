#pragma once
// The check_update command.

#include <string>

#include "bridge/command.h"

namespace torvo::update {

// check_update against `url`: no arguments, runs on the blocking pool, answers a record or null
// and never rejects (a failure, even a panic inside the check, answers null).
Command make_check_update_command(std::string url);

}  // namespace torvo::update

namespace torvo {

// Registers check_update against the build's endpoint (an automated run may name a local one).
void register_update_commands(CommandRegistry& registry, bool automation = false);

}  // namespace torvo
