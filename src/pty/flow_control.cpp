// Backpressure bookkeeping for one session's output.

#include "pty/flow_control.h"

#include <algorithm>

namespace torvo::pty {

void FlowControl::wait_until_may_read() {
    std::unique_lock lock(mutex_);
    if (engaged_ && !released_ && outstanding_ >= limits_.high) paused_ = true;
    resumed_.wait(lock, [&] { return !paused_; });
}

void FlowControl::on_read(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    outstanding_ += bytes;
}

void FlowControl::on_emitting(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    unacked_.push_back(bytes);
    if (unacked_.size() > kMaxUnackedEvents) {
        outstanding_ -= std::min(outstanding_, unacked_.front());
        unacked_.pop_front();
        resume_if_low_locked();
    }
}

void FlowControl::on_emit_failed(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    // Only the emitter appends, so its own entry is the newest one unless an over-long
    // acknowledgement already took it.
    if (unacked_.empty()) return;
    unacked_.pop_back();
    outstanding_ -= std::min(outstanding_, bytes);
    resume_if_low_locked();
}

void FlowControl::acknowledge(std::size_t events) {
    std::lock_guard lock(mutex_);
    engaged_ = true;
    for (std::size_t n = std::min(events, unacked_.size()); n > 0; --n) {
        outstanding_ -= std::min(outstanding_, unacked_.front());
        unacked_.pop_front();
    }
    resume_if_low_locked();
}

void FlowControl::release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    paused_ = false;
    resumed_.notify_all();
}

void FlowControl::resume_if_low_locked() {
    if (paused_ && outstanding_ <= limits_.low) {
        paused_ = false;
        resumed_.notify_all();
    }
}

std::size_t FlowControl::outstanding_bytes() const {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

bool FlowControl::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

}  // namespace torvo::pty
