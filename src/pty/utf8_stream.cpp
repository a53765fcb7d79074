// UTF-8 walking with the "maximal subpart" substitution practice.

#include "pty/utf8_stream.h"

#include <cstdint>

namespace torvo::pty {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// One step of the walk at `bytes[i]`.
struct Step {
    std::size_t length;  // bytes consumed
    bool valid;          // a whole well-formed character
    bool truncated;      // a valid prefix cut off by the end of the buffer
};

// The accepted range of the second byte depends on the lead byte (no overlongs, no surrogates,
// nothing above U+10FFFF); later continuation bytes are always 0x80..0xBF.
Step step_at(std::string_view bytes, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
    std::uint8_t lead = b(i);
    if (lead < 0x80) return {1, true, false};
    std::size_t need;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return {1, false, false};  // 0x80..0xC1 and 0xF5..0xFF never start a character
    }
    std::size_t k = 1;
    for (; k < need; ++k) {
        if (i + k >= bytes.size()) return {k, false, true};
        std::uint8_t c = b(i + k);
        std::uint8_t min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (c < min || c > max) return {k, false, false};  // the maximal subpart ends before c
    }
    return {need, true, false};
}

}  // namespace

std::size_t utf8_cut_point(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Fast path for runs of ASCII, the bulk of terminal output.
        if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        Step s = step_at(bytes, i);
        if (s.truncated) return i;
        i += s.length;
    }
    return i;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0, run_start = 0;
    while (i < bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        Step s = step_at(bytes, i);
        if (s.valid) {
            i += s.length;
            continue;
        }
        out.append(bytes.substr(run_start, i - run_start));
        out.append(kReplacement);
        i += s.length;
        run_start = i;
    }
    out.append(bytes.substr(run_start));
    return out;
}

}  // namespace torvo::pty
