#pragma once
// Where the `torvo` command finds the terminal host it becomes when no running Torvo takes the
// launch, and the step into it.

#include <string>
#include <vector>

namespace torvo::launcher {

// The host executables to try, in order, for a `torvo` command at `self` (its resolved path): the
// build tree keeps the host in libexec/torvo/ beside the command, an installed system in
// `installed_dir` (relative to the command's directory, e.g. ../libexec/torvo).
std::vector<std::string> host_candidates(const std::string& self, const std::string& installed_dir);

// Replaces this process with the host, same arguments and environment. Returns only on failure,
// with the reason to print.
std::string exec_host(char** argv, const std::string& installed_dir);

}  // namespace torvo::launcher
