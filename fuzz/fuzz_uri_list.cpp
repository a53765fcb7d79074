// Fuzzes the reading of a dropped text/uri-list into local paths (percent decoding included).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gtk/uri_list.h"

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& path : torvo::platform::gtk::paths_from_uri_list(text)) {
        // A local path is absolute and cannot carry a NUL into the shell.
        torvo::fuzz::check(!path.empty() && path[0] == '/', "a dropped path is not absolute: " + path);
        torvo::fuzz::check(path.find('\0') == std::string::npos, "a dropped path holds a NUL");
    }
    return 0;
}
