#pragma once
// LayoutStore: each window's last workspace layout, as its page handed it over, so that a page
// started again after its web process died can rebuild the same tabs and panes.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "util/result.h"

namespace torvo {

// A layout is the page's own JSON text, opaque here. Hundreds of tabs of nested splits stay far
// below this; the bound only keeps a faulty page from holding host memory.
inline constexpr std::size_t kMaxLayoutBytes = 1024 * 1024;

// The window a page belongs to when it does not say.
inline constexpr const char* kMainWindowKey = "main";

class LayoutStore {
public:
    [[nodiscard]] Result<void> save(const std::string& window, std::string layout);
    std::optional<std::string> load(const std::string& window) const;
    void forget(const std::string& window);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::string> layouts_;
};

}  // namespace torvo
