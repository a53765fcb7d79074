// Preparing the integration directory safely in a shared temporary directory.

#include "pty/shell_init_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "pty/shell_init_files.h"
#include "pty/unique_fd.h"

namespace torvo {

namespace fs = std::filesystem;
using pty::UniqueFd;

fs::path system_temp_dir() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && *tmpdir) return tmpdir;
    return "/tmp";
}

namespace {

bool write_file_at(int dir, std::string_view name, std::string_view contents) {
    // O_NOFOLLOW: even in our own directory, never write through a link.
    UniqueFd fd(::openat(dir, std::string(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) return false;
    while (!contents.empty()) {
        ssize_t n = ::write(fd.get(), contents.data(), contents.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        contents.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::close(fd.release()) == 0;
}

}  // namespace

std::optional<fs::path> prepare_shell_init_dir(const fs::path& temp_dir, pid_t pid) {
    fs::path dir = temp_dir / ("torvo-shell-init-" + std::to_string(pid));
    std::error_code ec;
    fs::create_directories(temp_dir, ec);
    if (ec) return std::nullopt;
    // Created with 0700 from the start: no moment in which another user could get in.
    bool created = ::mkdir(dir.c_str(), 0700) == 0;
    if (!created && errno != EEXIST) return std::nullopt;

    // Everything below goes through this descriptor, so the checks hold for what is written into.
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return std::nullopt;
    if (created) {
        // The umask may have taken owner bits away; nobody else could have entered meanwhile.
        if (::fchmod(fd.get(), 0700) != 0) return std::nullopt;
    } else if ((st.st_mode & 07777) != 0700) {
        // A directory left with looser permissions may hold files planted by someone else.
        return std::nullopt;
    }

    for (const auto& file : pty::shell_init_files())
        if (!write_file_at(fd.get(), file.name, file.contents)) return std::nullopt;
    return dir;
}

const std::optional<fs::path>& shell_init_dir() {
    // A function-local static is initialised exactly once; concurrent callers wait for it.
    static const std::optional<fs::path> dir = prepare_shell_init_dir(system_temp_dir(), ::getpid());
    return dir;
}

}  // namespace torvo
