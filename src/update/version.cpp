// Version texts turned into lists of numbers, and the comparison that decides "newer".

#include "update/version.h"

#include <charconv>

namespace torvo::update {
namespace {

// A leading "+" is stripped because from_chars accepts no sign; the digit check turns "7-beta"
// into 0, and a 21-digit piece overflows, fails from_chars and also gives 0.
std::uint64_t piece_value(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return 0;
    for (char c : piece)
        if (c < '0' || c > '9') return 0;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return ec == std::errc() && end == piece.data() + piece.size() ? value : 0;  // too large: 0
}

}  // namespace

// Always yields at least one number: "" gives {0}, "v1..2" gives {1, 0, 2} and "1." gives {1, 0}.
Version parse(std::string_view text) {
    while (!text.empty() && text.front() == 'v') text.remove_prefix(1);
    Version out;
    for (;;) {
        auto dot = text.find('.');
        out.push_back(piece_value(text.substr(0, dot)));
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return out;
}

// Uses vector's lexicographic operator<, so {1, 2, 0} beats {1, 2} and {0, 10} beats {0, 9, 9}.
bool is_newer(const Version& offered, const Version& running) { return running < offered; }

}  // namespace torvo::update
