// Where the crash log lives and how a record is appended to it.

#include "crash/log_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace torvo::crash {

std::optional<std::string> log_dir_from_env(const EnvLookup& getenv_fn) {
    const char* local = getenv_fn("LOCALAPPDATA");
    if (local && *local) return std::string(local) + "/Torvo/logs";
    const char* home = getenv_fn("HOME");
    if (home && *home) return std::string(home) + "/.torvo/Torvo/logs";
    return std::nullopt;
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// mkdir -p with plain system calls. A component that exists as something other than a directory
// makes the final open fail, which is the same silent stop.
bool create_path(char* path) {
    for (char* p = path + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        int rc = mkdir(path, 0777);
        int err = errno;
        *p = '/';
        if (rc != 0 && err != EEXIST) return false;
    }
    return mkdir(path, 0777) == 0 || errno == EEXIST;
}

}  // namespace

void append_to_log(const char* dir, const char* data, std::size_t size) {
    int saved_errno = errno;
    char path[PATH_MAX];
    std::size_t dir_len = std::strlen(dir);
    std::size_t name_len = std::strlen(kLogFileName);
    if (dir_len == 0 || dir_len + 1 + name_len + 1 > sizeof path) return;
    std::memcpy(path, dir, dir_len + 1);
    if (create_path(path)) {
        path[dir_len] = '/';
        std::memcpy(path + dir_len + 1, kLogFileName, name_len + 1);
        int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) {
            (void)write_all(fd, data, size);
            close(fd);
        }
    }
    errno = saved_errno;
}

}  // namespace torvo::crash
