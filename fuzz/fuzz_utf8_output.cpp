// Fuzzes the cutting of session output into whole UTF-8 text, as the reader does read by read.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/utf8.h"

#include "fuzz_check.h"

using namespace torvo;

namespace {

bool valid_utf8(std::string_view s) { return utf8_lossy(s) == s; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the read size, the rest is the output of the shell.
    std::size_t read_size = 1 + data[0] % 16;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string whole = utf8_lossy(bytes);
    fuzz::check(valid_utf8(whole), "lossy output is valid");

    // The reader's loop: each read joins what was held back, whole text goes out, at most three
    // bytes of a cut character wait for the next read.
    std::string out, pending;
    for (std::size_t at = 0; at < bytes.size(); at += read_size) {
        pending.append(bytes.substr(at, read_size));
        std::size_t cut = 0;
        std::string text = utf8_take(pending, cut);
        fuzz::check(cut <= pending.size() && pending.size() - cut <= 3, "at most three bytes held back");
        fuzz::check(cut == utf8_cut_point(pending), "take cuts where the cut point says");
        fuzz::check(valid_utf8(text), "every piece is whole text");
        out += text;
        pending.erase(0, cut);
    }
    out += utf8_lossy(pending);
    fuzz::check(out == whole, "pieces join to the same text as one conversion");
    return 0;
}
