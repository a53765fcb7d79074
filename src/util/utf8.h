#pragma once
// UTF-8 repair for text that must be valid (the wire, titles, paths): each maximal invalid
// subpart becomes one U+FFFD, and a stream is cut so that no character is split between reads.

#include <cstddef>
#include <string>
#include <string_view>

namespace torvo {

// How many leading bytes of `bytes` can be converted now: everything except a trailing
// multi-byte sequence that is incomplete only because the buffer ends inside it (at most 3 bytes).
// Invalid sequences count as convertible: no later byte can repair them.
std::size_t utf8_cut_point(std::string_view bytes);

// The whole-text prefix of the next piece of output: the bytes before the cut point, converted.
// `consumed` is the cut point. One pass when the bytes are valid, which they nearly always are.
std::string utf8_take(std::string_view bytes, std::size_t& consumed);

// `bytes` as valid UTF-8, each maximal invalid subpart replaced by one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace torvo
