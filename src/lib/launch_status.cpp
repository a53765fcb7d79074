// The status a launch ends with, fixed once.

#include "lib/launch_status.h"

#include <utility>

namespace torvo {

LaunchStatus::LaunchStatus(bool hold, std::function<void(int status)> done) : hold_(hold), done_(std::move(done)) {}

void LaunchStatus::command_ended(int status) {
    // The first status wins: later calls never change it.
    if (!status_) status_ = status;
    // Held, the launch waits for window_closed.
    if (!hold_) finish();
}

void LaunchStatus::command_failed() { command_ended(kCannotStart); }

void LaunchStatus::window_closed() {
    if (!status_) status_ = kClosedWhileRunning;
    finish();
}

void LaunchStatus::finish() {
    // Emptying done_ makes any later finish do nothing and finished() true.
    if (auto done = std::exchange(done_, nullptr)) done(*status_);
}

}  // namespace torvo
