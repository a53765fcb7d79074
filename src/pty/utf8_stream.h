#pragma once
// Turning a stream of terminal output bytes into whole UTF-8 text, one read at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace torvo::pty {

// How many leading bytes of `bytes` can be converted now: everything except a trailing
// multi-byte sequence that is incomplete only because the buffer ends inside it (at most 3 bytes).
// Invalid sequences count as convertible: no later byte can repair them.
std::size_t utf8_cut_point(std::string_view bytes);

// `bytes` as valid UTF-8, each maximal invalid subpart replaced by one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace torvo::pty
