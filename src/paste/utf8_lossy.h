#pragma once
// Text for the wire: invalid UTF-8 replaced by U+FFFD so JSON encoding never fails.

#include <string>
#include <string_view>

namespace torvo::paste {

std::string utf8_lossy(std::string_view bytes);

}  // namespace torvo::paste
