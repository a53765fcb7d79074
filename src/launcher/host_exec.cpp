// Finding the terminal host beside the `torvo` command and replacing the process with it.

#include "launcher/host_exec.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace torvo::launcher {

namespace {

// The resolved path of this executable: a symlink such as x-terminal-emulator leads to the real
// command, whose directory holds the way to the host.
std::string own_path() {
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return "";
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

}  // namespace

std::vector<std::string> host_candidates(const std::string& self, const std::string& installed_dir) {
    const std::size_t slash = self.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string dir = self.substr(0, slash);
    return {dir + "/libexec/torvo/torvo", dir + "/" + installed_dir + "/torvo"};
}

std::string exec_host(char** argv, const std::string& installed_dir) {
    const std::string self = own_path();
    if (self.empty()) return std::string("cannot find its own executable: ") + std::strerror(errno);
    std::string reason = "no terminal host next to " + self;
    for (const std::string& host : host_candidates(self, installed_dir)) {
        ::execv(host.c_str(), argv);
        const int err = errno;
        if (err == ENOENT) continue;
        reason = "cannot start " + host + ": " + std::strerror(err);
        break;
    }
    return reason;
}

}  // namespace torvo::launcher
