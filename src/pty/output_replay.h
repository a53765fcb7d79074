#pragma once
// OutputReplay: a session's most recent output, kept so that a restarted page can redraw it.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace torvo::pty {

// Keeps enough for a full screen of a busy full-screen program (a 300x100 screen redrawn with
// 24-bit colours is about 600 KiB) and about the default scrollback of plain text.
inline constexpr std::size_t kReplayBytes = 1024 * 1024;

// Follows output byte by byte and tells whether the current position is a safe place to start
// reading from: outside any escape sequence or control string, and not inside a UTF-8 sequence.
class SequenceTracker {
public:
    bool safe() const { return state_ == State::Ground && utf8_left_ == 0; }
    void step(unsigned char byte);

private:
    enum class State : std::uint8_t { Ground, Escape, EscIntermediate, Csi, String, StringEscape };
    State state_ = State::Ground;
    std::uint8_t utf8_left_ = 0;  // continuation bytes still expected in ground state
};

// The position in `bytes` (read from a safe place) where a reader may start at the earliest at
// `from`: the first safe position at or after `from`; bytes.size() when there is none.
// `tracker` is left at the state of that position.
std::size_t safe_cut_point(std::string_view bytes, std::size_t from, SequenceTracker& tracker);

// Bounded to `capacity` bytes (kept between trims up to a quarter more, so trimming, which
// rescans the kept text, costs a constant per byte). The kept text always starts at a safe place.
class OutputReplay {
public:
    explicit OutputReplay(std::size_t capacity = kReplayBytes) : capacity_(capacity) {}

    // Records `text` and hands it to `send` under one lock, so that a snapshot always falls
    // between two sends. Returns what `send` returns.
    template <class Send>
    bool record_and_send(std::string text, Send&& send) {
        std::lock_guard lock(mutex_);
        append_locked(text);
        return send(std::move(text));
    }

    // Hands the kept text to `send` under the same lock.
    template <class Send>
    void send_snapshot(Send&& send) {
        std::lock_guard lock(mutex_);
        send(std::string(kept_));
    }

    std::string snapshot() const;

private:
    void append_locked(std::string_view text);

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::string kept_;
    // After a trim found no safe place, the incoming bytes are skipped until the sequence that
    // was cut ends; this follows them.
    SequenceTracker skipping_;
};

}  // namespace torvo::pty
