// UTF-8 walking with the "maximal subpart" substitution practice.

#include "util/utf8.h"

#include <cstdint>
#include <cstring>

namespace torvo {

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

// Index of the first non-ASCII byte at or after `i`, eight bytes at a time.
std::size_t skip_ascii(std::string_view bytes, std::size_t i) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    while (i + 8 <= bytes.size()) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & kHighBits) break;
        i += 8;
    }
    while (i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) < 0x80) ++i;
    return i;
}

struct Scan {
    std::size_t cut;
    bool valid;  // no invalid sequence before the cut
};

Scan scan(std::string_view bytes) {
    Scan result{0, true};
    std::size_t i = 0;
    while ((i = skip_ascii(bytes, i)) < bytes.size()) {
        Step s = step_at(bytes, i);
        if (s.truncated) {
            result.cut = i;
            return result;
        }
        result.valid = result.valid && s.valid;
        i += s.length;
    }
    result.cut = bytes.size();
    return result;
}

}  // namespace

std::size_t utf8_cut_point(std::string_view bytes) { return scan(bytes).cut; }

std::string utf8_take(std::string_view bytes, std::size_t& consumed) {
    Scan s = scan(bytes);
    consumed = s.cut;
    if (s.valid) return std::string(bytes.substr(0, s.cut));
    return utf8_lossy(bytes.substr(0, s.cut));
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0, run_start = 0;
    while ((i = skip_ascii(bytes, i)) < bytes.size()) {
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

}  // namespace torvo
