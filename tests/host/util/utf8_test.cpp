// Cut points and lossy conversion of terminal output bytes, clipboard text and paths.

#include "util/utf8.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace torvo {
namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8Stream, CutPointHoldsBackOnlyAnIncompleteTail) {
    struct Case {
        std::string bytes;
        std::size_t cut;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xE2", 1},                 // lead byte of a 3-byte character
        {"a\xE2\x82", 1},             // two of three
        {"a\xE2\x82\xAC", 4},         // whole euro sign
        {"\xF0\x9F\x98", 0},          // three of four: nothing convertible yet
        {"\xF0\x9F\x98\x80", 4},
        {"a\xFF", 2},                 // never valid: taken
        {"a\xE2" "b", 3},             // broken by 'b': taken
        {"\xE0\x80", 2},              // overlong start: invalid at once
        {"\xED\xA0", 2},              // surrogate start: invalid at once
        {"\xF4\x90", 2},              // above U+10FFFF: invalid at once
        {"\xC0", 1},                  // never a lead byte
        {"x\xC3", 1},
        {"0123456789abcdef\xE2\x82\xAC" "0123456789ab\xF0\x9F", 31},  // past the 8-byte ASCII skips
        {"0123456789abcdef\xFF" "01234567", 25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_cut_point(c.bytes), c.cut) << testing::PrintToString(c.bytes);
        // The reader's one-pass form agrees with cutting and then converting.
        std::size_t consumed = 99;
        EXPECT_EQ(utf8_take(c.bytes, consumed), utf8_lossy(c.bytes.substr(0, c.cut))) << testing::PrintToString(c.bytes);
        EXPECT_EQ(consumed, c.cut);
    }
}

TEST(Utf8Stream, EachMaximalInvalidSubpartBecomesOneReplacement) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"plain", "plain"},
        {"a\xFF" "b", "a" + R + "b"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"x\xE2\x82", "x" + R},                    // truncated sequence: one replacement
        {"\xE2\x82" "A", R + "A"},
        {"\xF0\x9F\x98", R},
        {"\xC0\xAF", R + R},                       // 0xC0 never starts; 0xAF lone continuation
        {"\xE0\x80\xAF", R + R + R},               // overlong: no valid prefix longer than 1
        {"\xED\xA0\x80", R + R + R},               // surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},       // above U+10FFFF
        {"\x80\x80", R + R},
        {"\xF1\x80\x80\xE1\x80\xC2", R + R + R},   // three truncated sequences in a row
        {"caf\xC3\xA9 \xFF\xFE ok", "caf\xC3\xA9 " + R + R + " ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_lossy(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

// Pasted-image paths and clipboard text go through the same repair.
TEST(Utf8Lossy, ReplacesOnlyInvalidBytes) {
    const std::string rep = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/tmp/torvo-paste/a.png", "/tmp/torvo-paste/a.png"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"a\xFF" "b", "a" + rep + "b"},
        {"\xC3", rep},                       // truncated sequence
        {"\xED\xA0\x80", rep + rep + rep},   // encoded surrogate
        {"\xC0\xAF", rep + rep},             // overlong
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(utf8_lossy(in), out);
}

}  // namespace
}  // namespace torvo
