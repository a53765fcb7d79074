#pragma once
// The private paste directory "torvo-paste" in the temporary directory, and paste file naming.

#include <filesystem>
#include <string>
#include <string_view>

#include "util/result.h"

namespace torvo::paste {

inline constexpr std::string_view kPasteDirName = "torvo-paste";
// Longest extension kept for a saved file; enough for "jpeg", "webp", "heic" and their kin.
inline constexpr std::size_t kMaxExtensionLength = 8;
inline constexpr std::string_view kDefaultExtension = "png";

// TMPDIR when set and not empty, else /tmp; made absolute.
std::filesystem::path temp_dir();

// temp_dir() / "torvo-paste"; nothing is created.
std::filesystem::path paste_dir_path();

// Creates the paste directory (and missing parents) and makes sure it is ours: a real directory,
// not a symbolic link, owned by the effective user, mode 0700. The temporary directory is shared
// with other users, so anything else is refused rather than written into.
Result<std::filesystem::path> ensure_paste_dir();

// ASCII letters and digits of `ext`, lower-cased, at most 8; "png" when none remain.
std::string normalize_extension(std::string_view ext);

// Writes `bytes` to a new file `path` (created or truncated, never through a symbolic link).
// On failure the partial file is removed and the file system's description is the error.
Result<void> write_new_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace torvo::paste
