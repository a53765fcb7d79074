#pragma once
// The per-run directory of shell start-up files that makes zsh and bash report prompts,
// commands and their directory.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace torvo {

// The system temporary directory: TMPDIR when set and not empty, otherwise "/tmp".
std::filesystem::path system_temp_dir();

// Prepares "torvo-shell-init-<pid>" in `temp_dir` and writes the start-up files into it.
// The directory must end up ours: created by this call with mode 0700, or already there as a
// real directory (not a symbolic link) owned by our user with mode 0700. Anything else -
// another user's directory, a link, looser permissions, any failed step - gives nothing, and
// the shells then run without integration.
std::optional<std::filesystem::path> prepare_shell_init_dir(const std::filesystem::path& temp_dir, pid_t pid);

// The integration directory of this run: prepared on the first call (concurrent first callers
// wait for that one outcome), remembered for the rest of the run.
const std::optional<std::filesystem::path>& shell_init_dir();

}  // namespace torvo
