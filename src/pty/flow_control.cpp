// Backpressure bookkeeping for one session's output.

#include "pty/flow_control.h"

#include <algorithm>

namespace torvo::pty {

void FlowControl::wait_until_may_read() {
    std::unique_lock lock(mutex_);
    if (!paused_ && engaged_ && !released_ && outstanding_ >= limits_.high) {
        paused_ = true;
        paused_at_ = std::chrono::steady_clock::now();
    }
    while (paused_) {
        resumed_.wait_for(lock, limits_.silence);
        auto heard = std::max(last_ack_, paused_at_);
        if (paused_ && std::chrono::steady_clock::now() - heard >= limits_.silence) {
            // Forgetting the count errs towards reading: later acknowledgements can only make
            // the host think less is outstanding than there is.
            unacked_.clear();
            outstanding_ = 0;
            paused_ = false;
        }
    }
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
    last_ack_ = std::chrono::steady_clock::now();
    for (std::size_t n = std::min(events, unacked_.size()); n > 0; --n) {
        outstanding_ -= std::min(outstanding_, unacked_.front());
        unacked_.pop_front();
    }
    resume_if_low_locked();
}

void FlowControl::forget_unacknowledged() {
    std::lock_guard lock(mutex_);
    for (std::size_t bytes : unacked_) outstanding_ -= std::min(outstanding_, bytes);
    unacked_.clear();
    // Backpressure stays on: the new page acknowledges like the old one, and a flood running
    // through the takeover would otherwise pour into it unparsed until its first acknowledgement,
    // which comes late while it loads. Its silence counts from the takeover.
    last_ack_ = std::chrono::steady_clock::now();
    if (paused_) paused_at_ = last_ack_;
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
