// The stored layout of one window.

#include "layout/layout_store.h"

namespace torvo {

Result<void> LayoutStore::save(std::string layout) {
    if (layout.size() > kMaxLayoutBytes) return make_error("the workspace layout is too large to keep");
    std::lock_guard lock(mutex_);
    layout_ = std::move(layout);
    return {};
}

std::optional<std::string> LayoutStore::load() const {
    std::lock_guard lock(mutex_);
    return layout_;
}

void LayoutStore::forget() {
    std::lock_guard lock(mutex_);
    // Release the memory, not just the value.
    std::optional<std::string>().swap(layout_);
}

}  // namespace torvo
