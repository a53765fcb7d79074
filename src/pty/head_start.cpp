// The head start's slot: written once at start-up, taken once by the first pane.

#include "pty/head_start.h"

namespace torvo {

void HeadStart::put(Result<StartedShell> started) {
    std::lock_guard lock(mutex_);
    started_ = std::move(started);
}

std::optional<Result<StartedShell>> HeadStart::take() {
    std::lock_guard lock(mutex_);
    std::optional<Result<StartedShell>> taken = std::move(started_);
    started_.reset();
    return taken;
}

}  // namespace torvo
