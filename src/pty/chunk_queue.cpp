// The reader-to-emitter channel.

#include "pty/chunk_queue.h"

namespace torvo::pty {

bool ChunkQueue::push(std::string chunk) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (abandoned_) return false;
        chunks_.push_back(std::move(chunk));
        wake = consumer_waiting_;
    }
    // Waking only a waiting consumer saves a futex call per chunk while output streams.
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
    chunks_.clear();
}

std::optional<std::string> ChunkQueue::take_locked() {
    if (chunks_.empty()) return std::nullopt;
    std::string chunk = std::move(chunks_.front());
    chunks_.pop_front();
    return chunk;
}

std::optional<std::string> ChunkQueue::pop() {
    std::unique_lock lock(mutex_);
    consumer_waiting_ = true;
    ready_.wait(lock, [&] { return !chunks_.empty() || closed_; });
    consumer_waiting_ = false;
    return take_locked();
}

std::optional<std::string> ChunkQueue::pop_until(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    consumer_waiting_ = true;
    ready_.wait_until(lock, deadline, [&] { return !chunks_.empty() || closed_; });
    consumer_waiting_ = false;
    return take_locked();
}

}  // namespace torvo::pty
