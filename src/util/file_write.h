#pragma once
// The two steps every file the host keeps is written with: its folders made, then its bytes
// written whole.

#include <string>

namespace torvo {

// Makes `dir` and every missing parent (mode 0700); false with errno set on failure.
bool make_dirs(const std::string& dir);
// Writes all of `text` to `fd`, through interruptions; false with errno set on failure.
bool write_all(int fd, const std::string& text);

}  // namespace torvo
