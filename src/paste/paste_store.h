#pragma once
// The paste file store: saving image bytes, the start-up sweep of stale files, the exit clean-up.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paste/paste_state.h"
#include "util/result.h"

namespace torvo::paste {

// Files in the paste directory older than this are left over from an earlier run.
inline constexpr std::chrono::seconds kStaleAge{86'400};

// Writes `bytes` unchanged as "<uuid>.<normalised ext>" in the paste directory, records it, answers its path.
Result<std::string> save_pasted_image(PasteState& state, const std::vector<std::uint8_t>& bytes, std::string_view ext);

// Deletes entries of the paste directory last modified before `now` - 24 h. Symbolic links are not
// followed, subdirectories and unreadable entries are left alone, and nothing is reported.
// Skipped entirely when the directory is not ours (see ensure_paste_dir).
void sweep_paste_dir(std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// At exit: deletes the files this run recorded.
void cleanup_session_files(PasteState& state);

}  // namespace torvo::paste
