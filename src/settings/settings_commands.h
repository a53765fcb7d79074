#pragma once
// The settings commands: the page reads the shared record at start and hands over each change.

#include "bridge/command.h"
#include "settings/settings_file.h"

namespace torvo {

void register_settings_commands(CommandRegistry& registry, SettingsFile& file);

}  // namespace torvo
