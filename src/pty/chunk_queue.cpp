// The reader-to-emitter channel.

#include "pty/chunk_queue.h"

#include <vector>

namespace torvo::pty {

bool ChunkQueue::push(std::string chunk) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (abandoned_) return false;
        queued_bytes_ += chunk.size();
        chunks_.push_back(std::move(chunk));
        wake = consumer_waiting_ && queued_bytes_ >= wake_at_bytes_;
    }
    // The notify comes after the lock is released, so the woken consumer does not at once block on
    // the mutex the producer still holds.
    if (wake) ready_.notify_one();
    return true;
}

void ChunkQueue::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    ready_.notify_one();
}

void ChunkQueue::abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    // Dropping the queued chunks frees their memory now; abandoned_ then makes every later push
    // return false.
    chunks_.clear();
    queued_bytes_ = 0;
}

std::optional<std::string> ChunkQueue::pop_batch(std::chrono::milliseconds window, std::size_t limit) {
    std::vector<std::string> taken;
    {
        std::unique_lock lock(mutex_);
        consumer_waiting_ = true;
        // A threshold of one byte lets the very first chunk wake this wait.
        wake_at_bytes_ = 1;
        ready_.wait(lock, [&] { return !chunks_.empty() || closed_; });
        // Woken with nothing queued means the queue is closed and drained.
        if (chunks_.empty()) {
            consumer_waiting_ = false;
            return std::nullopt;
        }
        // With window 8 ms and the previous batch at t=0, a chunk found at t=3 waits until t=8;
        // with no previous batch, or the deadline past, it leaves at once.
        const auto deadline = last_batch_at_ ? *last_batch_at_ + window : std::chrono::steady_clock::time_point{};
        if (last_batch_at_ && deadline > std::chrono::steady_clock::now()) {
            wake_at_bytes_ = limit;
            ready_.wait_until(lock, deadline, [&] { return queued_bytes_ >= limit || closed_; });
        }
        consumer_waiting_ = false;
        last_batch_at_ = std::chrono::steady_clock::now();

        // The size test comes before each chunk, so a batch passes the limit by less than one.
        std::size_t size = 0;
        // With limit 10 and chunks of 6, 6, 6, it takes two (12 bytes) and leaves the third.
        while (!chunks_.empty() && size < limit) {
            size += chunks_.front().size();
            queued_bytes_ -= chunks_.front().size();
            taken.push_back(std::move(chunks_.front()));
            chunks_.pop_front();
        }
    }
    // Joined outside the lock so the reader never waits on a half-megabyte copy.
    if (taken.size() == 1) return std::move(taken.front());
    std::size_t total = 0;
    for (const auto& c : taken) total += c.size();
    std::string batch;
    batch.reserve(total);
    for (const auto& c : taken) batch += c;
    return batch;
}

}  // namespace torvo::pty
