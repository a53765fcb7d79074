// The list of this run's paste files.

#include "paste/paste_state.h"

#include <unistd.h>

namespace torvo::paste {

void PasteState::record(std::string path) {
    std::lock_guard lock(mutex_);
    files_.push_back(std::move(path));
}

std::vector<std::string> PasteState::files() const {
    std::lock_guard lock(mutex_);
    return files_;
}

void PasteState::remove_all() {
    std::lock_guard lock(mutex_);
    // unlink, not remove: a directory that took a recorded name is not ours to delete.
    for (const auto& path : files_) ::unlink(path.c_str());
    files_.clear();
}

}  // namespace torvo::paste
