#pragma once
// Version texts turned into lists of numbers, and the comparison that decides "newer".

#include <cstdint>
#include <string_view>
#include <vector>

namespace torvo::update {

// The running release; the same text as the application's configured version.
inline constexpr std::string_view kRunningVersion = "0.2.7";

using Version = std::vector<std::uint64_t>;

// Leading lower-case "v"s are dropped, the rest split at every "."; each piece is an optional "+"
// and decimal digits that fit in 64 bits, anything else counts as 0 ("7-beta", "", "-1").
Version parse(std::string_view text);

// Lexicographic: the first differing number decides; with an equal beginning the longer is newer.
bool is_newer(const Version& offered, const Version& running);

}  // namespace torvo::update
