// The one-shot launch override of the first session.

#include "pty/first_launch.h"

#include <utility>

namespace torvo {

void FirstLaunch::set(LaunchOverride launch) {
    std::lock_guard lock(mutex_);
    launch_ = std::move(launch);
}

std::optional<LaunchOverride> FirstLaunch::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(launch_, std::nullopt);
}

}  // namespace torvo
