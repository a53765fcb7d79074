/*
 * Creates a folder chain one prefix at a time, then pushes a buffer through a descriptor until
 * every byte is written, retrying calls a signal interrupted.
 */
#include "util/file_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace torvo {

bool make_dirs(const std::string& dir) {
    // Starting at 1 skips the root: "/a/b" makes "/a" then "/a/b", and EEXIST lets parents that
    // already exist pass.
    for (std::size_t at = 1; at <= dir.size(); at++) {
        if (at < dir.size() && dir[at] != '/') continue;
        const std::string partial = dir.substr(0, at);
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool write_all(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace torvo
