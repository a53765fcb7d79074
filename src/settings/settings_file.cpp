// Reading, merging and atomically replacing the shared settings file.

#include "settings/settings_file.h"

#include "util/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvo {

namespace {

using ordered = nlohmann::ordered_json;

// Holds an exclusive lock on the lock file for one read-merge-write, across processes.
class FileLock {
public:
    explicit FileLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

}  // namespace

SettingsFile::SettingsFile(std::string dir) : dir_(std::move(dir)), path_(dir_ + "/settings.json") {}

std::optional<std::string> SettingsFile::load() const {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxSettingsBytes) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    return text;
}

std::string SettingsFile::failure(int error) const {
    // Root passes permission checks, so an immutable or read-only mounted directory shows up as
    // EPERM or EROFS rather than EACCES; all three mean the same to the user.
    if (error == EROFS || error == EACCES || error == EPERM) return "Settings cannot be saved: " + dir_ + " is read-only";
    return "Settings cannot be saved in " + dir_ + ": " + std::strerror(error);
}

Result<void> SettingsFile::check_writable() const {
    if (!make_dirs(dir_)) return make_error(failure(errno));
    // Tried rather than asked with access(): that answers yes for root on an immutable directory.
    std::string probe = dir_ + "/.settings-probe-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return make_error(failure(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

Result<std::string> SettingsFile::save(const nlohmann::ordered_json& patch) const {
    if (!patch.is_object()) return make_error("Settings cannot be saved: the change is not a record");
    if (!make_dirs(dir_)) return make_error(failure(errno));
    FileLock lock(dir_ + "/settings.lock");
    if (!lock.held()) return make_error(failure(errno));

    // A damaged or foreign file is replaced: the page repairs field by field what it reads anyway.
    ordered record = ordered::object();
    if (auto text = load()) {
        ordered parsed = ordered::parse(*text, nullptr, false);
        if (parsed.is_object()) record = std::move(parsed);
    }
    for (const auto& [key, value] : patch.items()) record[key] = value;
    const std::string merged = record.dump();
    if (merged.size() > kMaxSettingsBytes) return make_error("Settings cannot be saved: the record is too large");

    const std::string temp = path_ + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return make_error(failure(errno));
    bool ok = write_all(fd, merged) && ::fsync(fd) == 0;
    int error = errno;
    ::close(fd);
    if (ok && ::rename(temp.c_str(), path_.c_str()) == 0) return merged;
    if (ok) error = errno;
    ::unlink(temp.c_str());
    return make_error(failure(error));
}

}  // namespace torvo
