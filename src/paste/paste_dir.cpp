// Creating and securing the paste directory; extension normalisation; plain file writes.

#include "paste/paste_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace torvo::paste {

namespace fs = std::filesystem;

namespace {

// Reads errno as it stands, so callers that make further system calls first copy this text.
std::string errno_text() { return std::strerror(errno); }

// Closes a descriptor on scope exit.
struct Fd {
    // -1 means there is nothing to close; setting fd to -1 stops the destructor closing it.
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

fs::path temp_dir() {
    const char* env = std::getenv("TMPDIR");
    // A relative TMPDIR is made absolute against the current directory; if that fails, the path is
    // kept as given.
    fs::path dir = (env && *env) ? fs::path(env) : fs::path("/tmp");
    std::error_code ec;
    fs::path abs = fs::absolute(dir, ec);
    return ec ? dir : abs;
}

fs::path paste_dir_path() { return temp_dir() / kPasteDirName; }

Result<fs::path> ensure_paste_dir() {
    const fs::path dir = paste_dir_path();
    const std::string shown = dir.string();

    std::error_code ec;
    fs::create_directories(dir.parent_path(), ec);
    if (ec) return make_error("cannot create the temporary directory " + dir.parent_path().string() + ": " + ec.message());
    // EEXIST is accepted whatever the existing entry is, because the open below checks it. Mode
    // 0777 is narrowed by the umask and then by fchmod.
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
        return make_error("cannot create the paste directory " + shown + ": " + errno_text());

    // Check and restrict through one descriptor so the checked directory is the one we chmod.
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    // O_NOFOLLOW makes open fail on a symbolic link and O_DIRECTORY on any non-directory. lstat
    // then only picks the message, and the open's errno is saved in why first.
    if (d.fd < 0) {
        const std::string why = errno_text();
        struct stat lst {};
        if (::lstat(dir.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode))
            return make_error("refusing to use the paste directory " + shown + ": it is a symbolic link");
        if (::lstat(dir.c_str(), &lst) == 0 && !S_ISDIR(lst.st_mode))
            return make_error("refusing to use the paste directory " + shown + ": it is not a directory");
        return make_error("cannot open the paste directory " + shown + ": " + why);
    }
    struct stat st {};
    if (::fstat(d.fd, &st) != 0) return make_error("cannot inspect the paste directory " + shown + ": " + errno_text());
    // Example: a directory already made by another user, uid 1001, is refused rather than taken
    // over.
    if (st.st_uid != ::geteuid())
        return make_error("refusing to use the paste directory " + shown + ": it belongs to another user (uid " +
                          std::to_string(st.st_uid) + ")");
    // chmod runs only when the permission bits, setuid, setgid and sticky included, are not
    // exactly 0700.
    if ((st.st_mode & 07777) != 0700 && ::fchmod(d.fd, 0700) != 0)
        return make_error("cannot restrict the paste directory " + shown + " to mode 0700: " + errno_text());
    return dir;
}

// Example: ".JPG" gives "jpg" with the dot dropped, and "tar.gz.extra" stops at eight characters
// as "targzext". Non-ASCII bytes are dropped.
std::string normalize_extension(std::string_view ext) {
    std::string out;
    for (char c : ext) {
        if (out.size() == kMaxExtensionLength) break;
        if (c >= 'A' && c <= 'Z') out.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(c);
    }
    return out.empty() ? std::string(kDefaultExtension) : out;
}

Result<void> write_new_file(const fs::path& path, std::string_view bytes) {
    // O_TRUNC overwrites an existing regular file of that name, O_NOFOLLOW refuses a link in its
    // place, and 0666 is narrowed by the umask.
    Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666)};
    if (f.fd < 0) return make_error("cannot create " + path.string() + ": " + errno_text());
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop resumes where it stopped; EINTR retries
    // the same call.
    while (left > 0) {
        ssize_t n = ::write(f.fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string why = errno_text();
            ::unlink(path.c_str());
            return make_error("cannot write " + path.string() + ": " + why);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // close is called here so its error, which can report a delayed write failure, becomes a
    // failure. fd is then set to -1 so Fd does not close it again.
    int rc = ::close(f.fd);
    f.fd = -1;
    if (rc != 0) {
        std::string why = errno_text();
        ::unlink(path.c_str());
        return make_error("cannot write " + path.string() + ": " + why);
    }
    return {};
}

}  // namespace torvo::paste
