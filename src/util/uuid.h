#pragma once
// Random version-4 UUIDs as lower-case hyphenated text (session ids, paste file names).

#include <string>

namespace torvo {

// 36 characters, e.g. "1b4e28ba-2fa1-4d2f-883f-0016d3cca427".
std::string random_uuid_v4();

}  // namespace torvo
