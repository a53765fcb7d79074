// Fuzzes the update document parser and the version comparison behind the newer-release pick.

#include <cstdint>
#include <string>
#include <string_view>

#include "update/check_update.h"
#include "update/latest.h"
#include "update/version.h"

#include "fuzz_check.h"

using namespace torvo::update;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    if (auto doc = parse_update_document(body)) {
        for (const auto& [product, latest] : *doc) {
            (void)to_json(latest).dump();
            Version v = parse(latest.version);
            // Never newer than itself: the comparison is a strict order.
            torvo::fuzz::check(!is_newer(v, v), "a version is newer than itself");
        }
    }
    (void)newer_release(body, kRunningVersion);
    Version a = parse(body);
    Version b = parse(kRunningVersion);
    torvo::fuzz::check(!(is_newer(a, b) && is_newer(b, a)), "two versions are each newer than the other");
    return 0;
}
