#pragma once
// FlowControl: per-session backpressure between the output the host has produced and what the UI
// has acknowledged as parsed; the reader stops reading while too much is outstanding.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace torvo::pty {

// Largest text batch the emitter puts into one event (it may pass this by less than one chunk).
inline constexpr std::size_t kMaxBatchBytes = 512 * 1024;

// Watermarks on the bytes a session has read but the UI has not yet acknowledged as parsed.
// Chosen with bench/session-throughput, which drives a simulated UI parsing at the terminal
// widget's measured 17 and 37 MB/s, pairs from 256 KiB / 128 KiB to 8 MiB / 4 MiB compared with
// a UI that never acknowledges (so never holds the shell back). Below 1 MiB / 512 KiB the UI
// starves (under half its rate); at 2 MiB / 1 MiB a fast UI still lost about 7% on a busy
// machine, where waking the reader and the shell after a pause takes tens of milliseconds;
// 4 MiB / 2 MiB kept the full rate at both speeds. `low` is the work left queued in the UI when the reader resumes (2 MiB: 55-120 ms of
// parsing, several refill times); `high` bounds memory and how much already-produced output a
// Ctrl+C waits behind (4 MiB: 110-240 ms of parsing, against seconds without backpressure).
// `silence`: a reader paused this long without a single acknowledgement stops trusting the
// count and goes on. A UI that stopped acknowledging, or miscounted, would otherwise freeze the
// terminal for good; a live UI acknowledges every few tens of milliseconds while it catches up.
struct FlowLimits {
    std::size_t high = 4 * 1024 * 1024;
    std::size_t low = 2 * 1024 * 1024;
    std::chrono::milliseconds silence{3000};
};

// Invariant: low >= one batch, so a resumed reader finds the UI still busy with at least a whole
// event; high - low >= one batch, so each pause/resume cycle moves at least a whole batch and one
// large acknowledgement cannot make the reader flap.
constexpr bool flow_limits_sound(FlowLimits l) {
    return l.low >= kMaxBatchBytes && l.high >= l.low + kMaxBatchBytes;
}
static_assert(flow_limits_sound(FlowLimits{}));

// Until the first acknowledgement the reader never waits: a UI that does not acknowledge gets
// the output as fast as it comes. After release() (close, exit clean-up) it never waits again.
class FlowControl {
public:
    explicit FlowControl(FlowLimits limits = {}) : limits_(limits) {}

    // Reader: blocks while paused (at most until the UI has been silent for `silence`).
    void wait_until_may_read();
    // Reader: `bytes` of text went into the channel.
    void on_read(std::size_t bytes);
    // Emitter, just before sending an event of `bytes`: recorded first, because the UI may
    // acknowledge it before the send call even returns.
    void on_emitting(std::size_t bytes);
    // Emitter: that last event could not be sent, so it will never be acknowledged.
    void on_emit_failed(std::size_t bytes);
    // UI: the oldest `events` emitted events are parsed. More than are outstanding clamps.
    void acknowledge(std::size_t events);
    // A new page took over: what the old one was sent will never be acknowledged. Backpressure
    // stays as it was (on once any page acknowledged), with the new page's silence counted from now.
    void forget_unacknowledged();
    // Wakes a paused reader for good.
    void release();

    std::size_t outstanding_bytes() const;
    bool paused() const;

private:
    void resume_if_low_locked();

    // A UI that stops acknowledging must not grow this list without bound; past this many
    // events the oldest is taken as acknowledged (over 8 minutes of 8 ms batches).
    static constexpr std::size_t kMaxUnackedEvents = 65536;

    const FlowLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable resumed_;
    std::deque<std::size_t> unacked_;  // sizes of emitted, unacknowledged events, oldest first
    std::size_t outstanding_ = 0;      // read but not emitted + emitted but unacknowledged
    bool engaged_ = false;             // the UI has acknowledged at least once
    bool released_ = false;
    bool paused_ = false;
    std::chrono::steady_clock::time_point last_ack_{};
    std::chrono::steady_clock::time_point paused_at_{};
};

}  // namespace torvo::pty
