#pragma once
// ChunkQueue: the unbounded first-in first-out channel from a session's reader to its emitter.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace torvo::pty {

class ChunkQueue {
public:
    // Producer side. Returns false once the consumer is gone: the chunk is dropped.
    bool push(std::string chunk);
    // Producer side: no more chunks will come.
    void close();

    // Consumer side. Waits for the next chunk; nothing once the queue is closed and drained.
    std::optional<std::string> pop();
    // Like pop() but gives up at `deadline`.
    std::optional<std::string> pop_until(std::chrono::steady_clock::time_point deadline);
    // Consumer side: the consumer stops; later pushes fail.
    void abandon();

private:
    std::optional<std::string> take_locked();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::string> chunks_;
    bool closed_ = false;
    bool abandoned_ = false;
    bool consumer_waiting_ = false;
};

}  // namespace torvo::pty
