#pragma once
// WorkspaceFile: the record of the last session's windows in the data folder, replaced whole and
// atomically so that a start never reads half of one.

#include <cstddef>
#include <optional>
#include <string>

#include "util/result.h"

namespace torvo {

// Hundreds of windows of nested splits stay far below this; anything larger is not ours.
inline constexpr std::size_t kMaxWorkspaceRecordBytes = 4 * 1024 * 1024;

class WorkspaceFile {
public:
    // `dir` is the data directory; the record is `dir`/workspace.json.
    explicit WorkspaceFile(std::string dir);

    const std::string& path() const { return path_; }

    // The stored text; nothing when there is no record. An unreadable or oversized file is
    // answered as text the page cannot read (so it can say so), never as nothing.
    std::optional<std::string> read() const;

    // Replaces the record: a temporary file, flushed, then renamed over it.
    [[nodiscard]] Result<void> write(const std::string& text) const;

    void remove() const;

private:
    std::string dir_;
    std::string path_;
};

}  // namespace torvo
