#pragma once
// LayoutStore: a window's last workspace layout, as its page handed it over, so that a page
// started again after its web process died can rebuild the same tabs and panes.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "util/result.h"

namespace torvo {

// A layout is the page's own JSON text, opaque here. Hundreds of tabs of nested splits stay far
// below this; the bound keeps a faulty page from holding host memory.
inline constexpr std::size_t kMaxLayoutBytes = 1024 * 1024;

// One record per window: a save replaces it, so a page saving on every change (or a faulty one
// saving in a loop) holds at most kMaxLayoutBytes of host memory.
class LayoutStore {
public:
    // A layout over the bound is refused and the last one kept.
    [[nodiscard]] Result<void> save(std::string layout);
    std::optional<std::string> load() const;
    // The window closed: nothing will ask for its layout again.
    void forget();

private:
    mutable std::mutex mutex_;
    std::optional<std::string> layout_;
};

}  // namespace torvo
