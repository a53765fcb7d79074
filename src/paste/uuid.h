#pragma once
// Random version-4 UUIDs in lower-case hyphenated form, for paste file names.

#include <string>

namespace torvo::paste {

// 36 characters, e.g. "1b4e28ba-2fa1-4d2f-883f-0016d3cca427". Draws from the kernel's random source.
std::string random_uuid_v4();

}  // namespace torvo::paste
