#pragma once
// Where the update fetch helper lies, found from the host executable's own location.

#include <optional>
#include <string>

namespace torvo::update {

// The helper beside `host_executable` (a host in libexec/torvo/), else in libexec/torvo/ below
// its folder (a host at the top of the build folder), else in ../libexec/torvo/ from it (a host
// installed in bin/). Nullopt when none is an executable file.
std::optional<std::string> helper_beside(const std::string& host_executable);

// helper_beside() of this process's executable.
std::optional<std::string> find_fetch_helper();

}  // namespace torvo::update
