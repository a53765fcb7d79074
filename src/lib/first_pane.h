#pragma once
// What the command line asks of the first pane: its command and its directory.

#include <optional>
#include <string>

#include "lib/options.h"
#include "pty/first_launch.h"

namespace torvo {

struct FirstPane {
    std::optional<LaunchOverride> launch;  // nothing: the first pane starts like any other
    std::optional<std::string> warning;    // why --working-directory was not used
};

// `current_dir` is the directory torvo was started in: relative directories are taken from it,
// and a command given without --working-directory runs in it, as a command run from a script
// expects. A directory that cannot be entered is reported and the pane starts in the home
// directory, as it does for any unusable directory.
FirstPane first_pane(const Options& options, const std::string& current_dir);

}  // namespace torvo
