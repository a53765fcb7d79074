#pragma once
// What the operating system tells about one process: its name and current directory.
// One implementation per platform (process_info_linux.cpp reads /proc), chosen at build time.

#include <sys/types.h>

#include <optional>
#include <string>

namespace torvo::pty {

struct ProcessDetails {
    std::string name;                // short command name; may be empty
    std::optional<std::string> cwd;  // absolute path; nothing when unknown (ended, not permitted)
};

// A fresh look at exactly one process; nothing when it does not exist.
std::optional<ProcessDetails> read_process(pid_t pid);

}  // namespace torvo::pty
