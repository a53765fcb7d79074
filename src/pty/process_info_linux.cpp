// Process details from /proc on Linux.

#if defined(__linux__)

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "pty/process_info.h"

namespace torvo::pty {

std::optional<ProcessDetails> read_process(pid_t pid) {
    if (pid <= 0) return std::nullopt;
    std::string base = "/proc/" + std::to_string(pid);
    struct stat st{};
    if (::stat(base.c_str(), &st) != 0) return std::nullopt;

    ProcessDetails details;
    std::ifstream comm(base + "/comm");
    std::getline(comm, details.name);

    // A zombie, or a process we may not inspect, has no readable cwd link.
    std::string link = base + "/cwd";
    std::string target(4096, '\0');
    ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
    if (n > 0 && static_cast<std::size_t>(n) < target.size()) {
        target.resize(static_cast<std::size_t>(n));
        details.cwd = std::move(target);
    }
    return details;
}

}  // namespace torvo::pty

#endif
