#pragma once
// Fresh session ids: random version-4 UUIDs as lower-case hyphenated text.

#include <string>

namespace torvo::pty {

std::string new_session_id();

}  // namespace torvo::pty
