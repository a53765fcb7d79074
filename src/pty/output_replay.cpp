// Recent output kept per session, trimmed only at safe places.

#include "pty/output_replay.h"

namespace torvo::pty {

namespace {

// These are the C0 controls the tracker reacts to. BEL ends a control string, CAN and SUB cancel
// any sequence, and ESC starts one.
constexpr unsigned char kBel = 0x07;
constexpr unsigned char kCan = 0x18;
constexpr unsigned char kSub = 0x1a;
constexpr unsigned char kEsc = 0x1b;

// Continuation bytes a UTF-8 lead byte announces (0 for ASCII and stray bytes).
std::uint8_t continuation_count(unsigned char byte) {
    // Lead bytes 0xc0, 0xc1 and 0xf5 upward can never begin a valid sequence, so like ASCII they
    // expect nothing: 0xe2 gives 2 and 0xc0 gives 0.
    if (byte >= 0xf0 && byte <= 0xf4) return 3;
    if (byte >= 0xe0 && byte <= 0xef) return 2;
    if (byte >= 0xc2 && byte <= 0xdf) return 1;
    return 0;
}

}  // namespace

void SequenceTracker::step(unsigned char b) {
    // This check comes before the state switch, so CAN and SUB also cancel inside a control string
    // and in the middle of a UTF-8 character.
    if (b == kCan || b == kSub) {  // abort any sequence
        state_ = State::Ground;
        utf8_left_ = 0;
        return;
    }
    switch (state_) {
        case State::Ground:
            // A byte that is not a continuation byte while some are still expected falls through
            // and restarts the count from itself, so a truncated character cannot leave the
            // tracker unsafe for good.
            if (utf8_left_ > 0 && b >= 0x80 && b <= 0xbf) {
                --utf8_left_;
                return;
            }
            utf8_left_ = continuation_count(b);
            if (b == kEsc) state_ = State::Escape;
            return;
        case State::Escape:
            // Below 0x20, every byte except ESC leaves the state at Escape, and a further ESC also
            // stays in Escape.
            if (b == '[') state_ = State::Csi;
            else if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_') state_ = State::String;
            else if (b >= 0x20 && b <= 0x2f) state_ = State::EscIntermediate;
            else if (b != kEsc && b >= 0x20) state_ = State::Ground;
            return;
        case State::EscIntermediate:
            if (b == kEsc) state_ = State::Escape;
            else if (b >= 0x30 && b <= 0x7e) state_ = State::Ground;
            return;
        case State::Csi:
            if (b == kEsc) state_ = State::Escape;
            else if (b >= 0x40 && b <= 0x7e) state_ = State::Ground;
            return;
        case State::String:
            if (b == kBel) state_ = State::Ground;
            else if (b == kEsc) state_ = State::StringEscape;
            return;
        case State::StringEscape:
            // ESC \ ends the string; any other ESC starts a new sequence, as terminals read it.
            state_ = State::Escape;
            // The state is set to Escape first, so step(b) reads b as the byte after an ESC: ESC [
            // becomes Csi. This recursion goes one level deep only.
            if (b == '\\') state_ = State::Ground;
            else step(b);
            return;
    }
}

std::size_t safe_cut_point(std::string_view bytes, std::size_t from, SequenceTracker& tracker) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Safety is checked before byte i is stepped, so i names the place just before that byte.
        // Bytes ahead of `from` are still stepped, only so the state is known.
        if (i >= from && tracker.safe()) return i;
        tracker.step(static_cast<unsigned char>(bytes[i]));
    }
    return bytes.size();
}

std::string OutputReplay::snapshot() const {
    std::lock_guard lock(mutex_);
    return kept_;
}

void OutputReplay::append_locked(std::string_view text) {
    if (!skipping_.safe()) {
        SequenceTracker& t = skipping_;
        // `t` refers to skipping_, so the scan advances it. When every byte is skipped, skipping_
        // stays unsafe for the next append.
        std::size_t i = safe_cut_point(text, 0, t);
        text.remove_prefix(i);
        if (text.empty()) return;
    }
    kept_.append(text);
    // Example with 1 MiB capacity: trimming starts above 1,310,720 bytes. At 1,310,721 bytes the
    // scan looks from 262,145 for the first safe place.
    if (kept_.size() <= capacity_ + capacity_ / 4) return;
    // A fresh tracker is correct because kept_ always begins at a safe place.
    SequenceTracker tracker;
    const std::size_t cut = safe_cut_point(kept_, kept_.size() - capacity_, tracker);
    kept_.erase(0, cut);
    // When no safe place was found, everything is erased, and the cut sequence's state carries
    // over so that the next appends drop its remaining bytes.
    if (kept_.empty()) skipping_ = tracker;
}

}  // namespace torvo::pty
