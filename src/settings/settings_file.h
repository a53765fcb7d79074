#pragma once
// SettingsFile: the user's settings record in one file shared by every Torvo process of the user,
// changed setting by setting so that no process overwrites what another one changed.
//
// Why a file of our own: the web view keeps local storage in memory per process and writes its
// whole copy back, so with two processes the last one to write silently drops the other's
// changes, and a read-only directory drops every change without a word. Here each save carries
// only the settings that changed; it is merged into what is on disk under an exclusive lock and
// written atomically (temporary file, then rename), so the later change of each setting wins and
// a reader never sees half a record. A failed save is a message the page can show.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "util/result.h"

namespace torvo {

// A record is twenty-odd short fields; anything far larger is not one of ours.
inline constexpr std::size_t kMaxSettingsBytes = 256 * 1024;

class SettingsFile {
public:
    // `dir` is the data directory; the record is `dir`/settings.json.
    explicit SettingsFile(std::string dir);

    const std::string& path() const { return path_; }

    // The stored record's text, or nothing when none was saved yet (or it is unreadable).
    std::optional<std::string> load() const;

    // Whether a save can succeed; the error is the message for the user.
    [[nodiscard]] Result<void> check_writable() const;

    // Merges the fields of `patch` (a JSON object) into the stored record and writes it. Answers
    // the merged record's text.
    [[nodiscard]] Result<std::string> save(const nlohmann::ordered_json& patch) const;

private:
    std::string failure(int error) const;

    std::string dir_;
    std::string path_;
};

}  // namespace torvo
