#pragma once
// What is going on inside a session: the shell's directory and who holds the terminal's foreground.

#include <optional>
#include <string>

#include "pty/pty_state.h"

namespace torvo {

// The shell's current directory, else the directory it was started in; null for an unknown id.
std::optional<std::string> pty_cwd(const PtyState& state, const std::string& id);

// The name of the program holding the foreground when it is not the shell ("a process" when that
// name cannot be read); null when the shell holds it, the id is unknown or it cannot be told. A
// session started for the command line's command has no shell: it is busy while the command runs.
std::optional<std::string> pty_busy(const PtyState& state, const std::string& id);

// True exactly when the shell itself holds the foreground; never for a command line's command.
bool pty_idle(const PtyState& state, const std::string& id);

}  // namespace torvo
