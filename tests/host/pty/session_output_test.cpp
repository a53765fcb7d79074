// Output of real shells on real pseudo-terminals: whole text, batching, the end of the stream.

#include <gtest/gtest.h>

#include "pty/flow_control.h"
#include "pty/session_threads.h"
#include "util/utf8.h"
#include "pty_test_support.h"

namespace torvo {
namespace {

using test::print_marker;
using test::recorder;
using test::TestSession;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(SessionOutput, IsWholeTextWhateverTheReadsCut) {
    TestSession s("/bin/sh");
    // Without echo: the echo of a line typed later would otherwise land between the halves of
    // the character below when the machine is slow, and really cut it.
    s.write("stty -echo; " + print_marker("QUIET"));
    ASSERT_TRUE(s.wait_output("QUIET"));
    // The euro sign's first byte alone, then the rest after a pause: two separate reads.
    s.write("printf 'A\\342'; sleep 0.3; printf '\\202\\254Z\\n'\n");
    // A byte that can never be UTF-8, between intact text.
    s.write("printf 'x\\377y\\n'\n");
    s.write(print_marker("DONE"));
    ASSERT_TRUE(s.wait_output("DONE"));

    std::string out = s.output();
    EXPECT_NE(out.find("A\xE2\x82\xAC" "Z"), std::string::npos);
    EXPECT_NE(out.find("x" + R + "y"), std::string::npos);
    EXPECT_EQ(out.find(R + R), std::string::npos);
    for (const auto& event : recorder().data_events(s.id())) {
        // No event ends inside a character.
        EXPECT_EQ(utf8_lossy(event), event);
    }
    EXPECT_EQ(std::count(out.begin(), out.end(), '\xEF'), 1);  // exactly one replacement, for 0xFF
}

TEST(SessionOutput, AnIncompleteCharacterAtTheEndBecomesOneReplacement) {
    TestSession s("/bin/sh");
    s.write("printf '%s%s\\342\\202' EN D; exit 0\n");
    ASSERT_TRUE(recorder().wait_exit(s.id()));
    EXPECT_TRUE(recorder().wait([&] {
        auto out = s.output();
        return out.size() >= 6 && out.compare(out.size() - 6, 6, "END" + R) == 0;
    })) << testing::PrintToString(s.output());
}

TEST(SessionOutput, ABurstIsSplitIntoBoundedEventsThatJoinToTheOutput) {
    TestSession s("/bin/sh");
    s.write("printf '%s%s' STA RT; head -c 1048576 /dev/zero | tr '\\0' a; printf '%s%s\\n' EN D\n");
    ASSERT_TRUE(s.wait_output("END"));

    std::string out = s.output();
    auto start = out.find("START");
    auto end = out.find("END", start);
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(out.substr(start + 5, end - start - 5), std::string(1 << 20, 'a'));
    std::size_t carrying = 0;
    for (const auto& event : recorder().data_events(s.id())) {
        EXPECT_LT(event.size(), pty::kMaxBatchBytes + pty::kReadBytes) << "an event much over 512 KiB";
        carrying += event.find("aaaa") != std::string::npos;
    }
    EXPECT_GE(carrying, 2u);
}

TEST(SessionOutput, InputAndSizeReachTheShell) {
    test::ScopedEnv term("TERM", "dumb");  // the shell must see ours regardless
    test::ScopedEnv colour("COLORTERM", "");
    TestSession s("/bin/sh", {.cols = 100, .rows = 40});
    s.write("echo \"T=$TERM C=$COLORTERM\"; stty size\n");
    ASSERT_TRUE(s.wait_output("40 100"));
    EXPECT_NE(s.output().find("T=xterm-256color C=truecolor"), std::string::npos);

    ASSERT_TRUE(pty_resize(test::registry(), s.id(), 132, 50));
    s.write("stty size\n");
    EXPECT_TRUE(s.wait_output("50 132"));
}

}  // namespace
}  // namespace torvo
