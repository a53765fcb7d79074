// The stored layouts, one per window.

#include "layout/layout_store.h"

namespace torvo {

Result<void> LayoutStore::save(const std::string& window, std::string layout) {
    if (layout.size() > kMaxLayoutBytes) return make_error("the workspace layout is too large to keep");
    std::lock_guard lock(mutex_);
    layouts_[window] = std::move(layout);
    return {};
}

std::optional<std::string> LayoutStore::load(const std::string& window) const {
    std::lock_guard lock(mutex_);
    auto it = layouts_.find(window);
    if (it == layouts_.end()) return std::nullopt;
    return it->second;
}

void LayoutStore::forget(const std::string& window) {
    std::lock_guard lock(mutex_);
    layouts_.erase(window);
}

}  // namespace torvo
