#pragma once
// panic(): stops the calling thread for a violated invariant; the crash hook records it.

#include <source_location>
#include <string>

namespace torvo {

[[noreturn]] void panic(const std::string& message, std::source_location where = std::source_location::current());

}  // namespace torvo
