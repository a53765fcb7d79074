#pragma once
// ChunkQueue: the unbounded first-in first-out channel from a session's reader to its emitter.

#include <chrono>
#include <condition_variable>
#include <cstddef>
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

    // Consumer side. Waits, without a time limit, for a first chunk. A chunk that ends a quiet
    // spell (no batch in the last `window`) leaves at once with whatever came with it: an echo is
    // not held back for output that is not coming. Otherwise the batch collects until `window`
    // after the previous one, so a stream leaves at most one batch per `window`, stopping early
    // once `limit` bytes are there or the queue closes. Returns the chunks joined in order: at
    // least one chunk, and no more than `limit` plus one chunk. Nothing once the queue is closed
    // and drained.
    std::optional<std::string> pop_batch(std::chrono::milliseconds window, std::size_t limit);
    // Consumer side: the consumer stops; later pushes fail.
    void abandon();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::string> chunks_;
    std::size_t queued_bytes_ = 0;
    // The producer wakes a waiting consumer only once this many bytes are queued: one chunk while
    // it waits for a batch to start, a full batch while the batch window runs. Waking it for
    // every chunk would cost a context switch per read.
    std::size_t wake_at_bytes_ = 0;
    bool consumer_waiting_ = false;
    // When the previous batch left, if one has; the pacing of a stream counts from here.
    std::optional<std::chrono::steady_clock::time_point> last_batch_at_;
    bool closed_ = false;
    bool abandoned_ = false;
};

}  // namespace torvo::pty
