// Saving pasted bytes, sweeping stale paste files, removing this run's files at exit.

#include "paste/paste_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "paste/paste_dir.h"
#include "util/utf8.h"
#include "util/uuid.h"

namespace torvo::paste {

Result<std::string> save_pasted_image(PasteState& state, const std::vector<std::uint8_t>& bytes,
                                      std::string_view ext) {
    auto dir = ensure_paste_dir();
    if (!dir) return make_error(dir.error());
    const auto path = dir.value() / (random_uuid_v4() + "." + normalize_extension(ext));
    auto written = write_new_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) return make_error(written.error());
    state.record(path.string());
    return utf8_lossy(path.string());
}

void sweep_paste_dir(std::chrono::system_clock::time_point now) {
    const auto dir = paste_dir_path();
    // The directory sits in a shared temporary directory: only sweep one that is really ours, so a
    // link planted there cannot make us delete another user's (or another directory's) files.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0) return;
    struct stat dst {};
    if (::fstat(dfd, &dst) != 0 || dst.st_uid != ::geteuid()) {
        ::close(dfd);
        return;
    }
    DIR* listing = ::fdopendir(dfd);  // takes ownership of dfd
    if (!listing) {
        ::close(dfd);
        return;
    }
    const auto cutoff = now - kStaleAge;
    while (dirent* e = ::readdir(listing)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat st {};
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const auto mtime = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        if (mtime < cutoff) ::unlinkat(dfd, e->d_name, 0);  // fails harmlessly on directories
    }
    ::closedir(listing);
}

void cleanup_session_files(PasteState& state) { state.remove_all(); }

}  // namespace torvo::paste
