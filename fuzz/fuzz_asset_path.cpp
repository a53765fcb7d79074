// Fuzzes the asset lookup with request paths the web view hands over.

#include <cstdint>
#include <string>
#include <string_view>

#include "assets/assets.h"

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view path(reinterpret_cast<const char*>(data), size);
    auto asset = torvo::assets::lookup(path);
    // The table always has an index page to fall back to, and every answer names its entry.
    torvo::fuzz::check(asset.has_value(), "no answer for a request path");
    torvo::fuzz::check(!asset->path.empty() && asset->path[0] == '/', "an answer without its entry");
    return 0;
}
