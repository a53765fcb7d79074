// The answer and event FIFO with one batch in flight.

#include "bridge/outbox.h"

#include <vector>

#include "bridge/wire.h"

namespace torvo {

bool Outbox::push(std::string item) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
    if (state_ != State::Idle) return false;
    state_ = State::Scheduled;
    return true;
}

std::optional<std::string> Outbox::next_batch() {
    std::vector<std::string> batch;
    {
        std::lock_guard lock(mutex_);
        if (items_.empty()) {
            state_ = State::Idle;
            return std::nullopt;
        }
        std::size_t bytes = 0;
        while (!items_.empty() && (batch.empty() || bytes + items_.front().size() <= batch_bytes_)) {
            bytes += items_.front().size();
            batch.push_back(std::move(items_.front()));
            items_.pop_front();
        }
        state_ = State::InFlight;
    }
    // Joining the batch copies megabytes; do it outside the lock so producers never wait on it.
    return wire::batch_json(batch);
}

std::size_t Outbox::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace torvo
