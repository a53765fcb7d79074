#pragma once
// InputQueue: a session's input on its way to the terminal. A write never waits for the program
// to read: what the terminal does not take at once is kept, in order, and written as it accepts
// more, by a short-lived drain thread of the session's own.

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "pty/unique_fd.h"
#include "util/result.h"

namespace torvo::pty {

// Input kept for a terminal that takes no more. The UI sends at most 1 Mi UTF-16 units per write
// (up to 3 MiB of UTF-8), so even the largest single write of a paste fits whole, and a program
// that never reads costs its session at most this much (plus one write) of host memory.
inline constexpr std::size_t kMaxQueuedInput = 4 * 1024 * 1024;

// The answer to a write the queue cannot take; the pane shows it as it stands.
inline constexpr const char* kNotReadingError = "This program is not reading its input";

// How long the drain thread waits for room before it looks again; also how soon it notices a
// closed session.
inline constexpr std::chrono::milliseconds kDrainPoll{100};

inline constexpr const char* kDrainThread = "torvo-pty-in";

class InputQueue : public std::enable_shared_from_this<InputQueue> {
public:
    // Takes the master side for writing and makes it non-blocking; every duplicate of it shares
    // that mode, so its reader must wait in poll() rather than in read().
    static Result<std::shared_ptr<InputQueue>> create(UniqueFd terminal, std::size_t limit = kMaxQueuedInput);

    // Writes what the terminal takes now and keeps the rest. Refused (kNotReadingError, nothing
    // of it kept) when it would take the kept input past the limit; what was kept before stays.
    // A lone interrupt character goes through interrupt() instead.
    Result<void> write(std::string_view data);

    // Ctrl+C for a program that may not be reading: kept input is dropped and `data` goes first.
    // When the terminal turns it into a signal, input the program has not read yet is discarded
    // as well, as the signal would discard it; otherwise it would wait behind that input.
    Result<void> interrupt(std::string_view data);

    // The session closed: kept input is dropped and the drain thread ends.
    void close();

    std::size_t queued() const;

    // Whether `data` is the terminal's interrupt: a lone ETX, or the lone interrupt character the
    // terminal's modes name while they turn it into a signal.
    bool is_interrupt(std::string_view data) const;

    explicit InputQueue(UniqueFd terminal, std::size_t limit) : fd_(std::move(terminal)), limit_(limit) {}

private:
    // Writes from the front of the kept input until the terminal takes no more; mutex_ held.
    Result<void> write_kept_locked();
    // Starts the drain thread unless one runs; mutex_ held.
    Result<void> ensure_draining_locked();
    void drain();

    UniqueFd fd_;
    const std::size_t limit_;
    mutable std::mutex mutex_;
    std::string kept_;         // input not yet written, from kept_[sent_] on
    std::size_t sent_ = 0;     // bytes at the front of kept_ already written
    bool draining_ = false;
    bool closed_ = false;
    std::optional<std::string> drain_error_;  // a failed write of the drain thread, told once
};

}  // namespace torvo::pty
