// Type names for state lookups.

#include "lib/managed_states.h"

#include <cxxabi.h>

#include <cstdlib>

namespace torvo {

std::string type_name(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails (nonzero status or null result), the type's raw mangled name is used
    // instead.
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangled buffer comes from malloc, so free releases it; free also accepts null.
    std::free(demangled);
    return name;
}

}  // namespace torvo
