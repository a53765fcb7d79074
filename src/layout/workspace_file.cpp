// Reading and atomically replacing the workspace record.

#include "layout/workspace_file.h"

#include "util/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace torvo {

WorkspaceFile::WorkspaceFile(std::string dir) : dir_(std::move(dir)), path_(dir_ + "/workspace.json") {}

std::optional<std::string> WorkspaceFile::read() const {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buffer[8192];
    // Each read fills the buffer or stops at the end with a partial count, which is still
    // appended. A 10000-byte file gives one chunk of 8192, then a failed read with 1808 bytes,
    // then a read of 0 that ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // The size is checked after each chunk, so at most one buffer more than the bound is held
        // before the marker text is returned.
        if (text.size() > kMaxWorkspaceRecordBytes) return std::string("oversized");
    }
    // bad() means an I/O error rather than end of file; any partly read text is dropped for the
    // marker.
    if (in.bad()) return std::string("unreadable");
    return text;
}

Result<void> WorkspaceFile::write(const std::string& text) const {
    auto failed = [this](int error) {
        return make_error("The tabs cannot be kept in " + dir_ + ": " + std::strerror(error));
    };
    if (text.size() > kMaxWorkspaceRecordBytes) return make_error("The tabs cannot be kept: the record is too large");
    if (!make_dirs(dir_)) return failed(errno);
    // The process id keeps temporary names of concurrent writers apart, and staying in the
    // record's directory keeps the rename on one filesystem.
    const std::string temp = path_ + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return failed(errno);
    bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    // close() may change errno, so the write or fsync error is taken first.
    int error = errno;
    ::close(fd);
    if (ok && ::rename(temp.c_str(), path_.c_str()) == 0) return {};
    // The write succeeded, so the error to report is the rename's.
    if (ok) error = errno;
    ::unlink(temp.c_str());
    return failed(error);
}

// Failures are ignored, including when there is no record.
void WorkspaceFile::remove() const { ::unlink(path_.c_str()); }

}  // namespace torvo
