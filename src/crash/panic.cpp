// Minimal panic until the crash hook lands: report and abort.

#include "crash/panic.h"

#include <cstdio>
#include <cstdlib>

namespace torvo {

void panic(const std::string& message, std::source_location where) {
    std::fprintf(stderr, "panic at %s:%u:%u: %s\n", where.file_name(), where.line(), where.column(), message.c_str());
    std::abort();
}

}  // namespace torvo
