// A session's kept output: where it may be cut, its bound, and a restarted page taking it over.

#include <gtest/gtest.h>

#include "pty/output_replay.h"
#include "pty_test_support.h"

namespace torvo {
namespace {

using pty::OutputReplay;
using pty::safe_cut_point;
using pty::SequenceTracker;
using test::print_marker;
using test::recorder;
using test::TestSession;

// Starts from a fresh SequenceTracker, so the scan treats byte 0 as outside any sequence.
std::size_t cut(std::string_view bytes, std::size_t from) {
    SequenceTracker t;
    return safe_cut_point(bytes, from, t);
}

// The expected value is the first offset at or after from that is neither inside an escape
// sequence nor inside a UTF-8 character. For example, in "ab\x1b[38;2;1;2;3mcd" the CSI runs from
// offset 2 to the 'm' at 14, so a cut asked for at 4 moves to 15. For the euro sign at offsets 1
// to 3, a cut at 2 moves to 4.
TEST(OutputReplay, CutsOnlyOutsideSequencesAndCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t from;
        std::size_t expected;
    };
    const Case cases[] = {
        {"plain text", "abcdef", 3, 3},
        {"inside a CSI", "ab\x1b[38;2;1;2;3mcd", 4, 15},
        {"inside a two-byte escape", "a\x1b" "7b", 2, 3},
        {"inside a charset designation", "a\x1b(Bb", 2, 4},
        {"inside a title ended by BEL", "x\x1b]0;title\x07y", 3, 11},
        {"inside a title ended by ST", "x\x1b]2;t\x1b\\y", 3, 8},
        {"an unended string runs to the end", "x\x1bPq#0;2;0;0;0\nmore", 2, 19},
        {"CAN aborts a sequence", "x\x1b[12\x18z", 3, 6},
        {"ESC inside a CSI starts a new sequence", "\x1b[1\x1b[2mZ", 1, 7},
        {"inside a euro sign", "a\xe2\x82\xac" "b", 2, 4},
        {"inside a four-byte character", "\xf0\x9f\x98\x80!", 1, 4},
        {"a stray continuation byte is not waited on", "a\x80\x80" "b", 1, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(cut(c.bytes, c.from), c.expected) << c.what;
}

TEST(OutputReplay, StaysBoundedAndStartsAtASafePlace) {
    OutputReplay replay(1000);
    // The sink always reports success, so nothing here depends on delivery failing.
    auto send = [](std::string) { return true; };
    // Coloured lines whose escape sequences and multi-byte characters straddle every offset.
    const std::string line = "\x1b[31m\xe2\x82\xac red\x1b[0m \x1b]0;t\x07plain text\r\n";
    std::string all;
    for (int i = 0; i < 400; ++i) {
        replay.record_and_send(line, send);
        all += line;
        const std::string kept = replay.snapshot();
        // The bound is 1000, but up to 1250 bytes are tolerated, allowing for trimming that
        // happens only at safe places.
        ASSERT_LE(kept.size(), 1250u);
        ASSERT_EQ(all.compare(all.size() - kept.size(), kept.size(), kept), 0) << "kept text is the tail";
        const std::size_t start = all.size() - kept.size();
        // Scanning all from byte 0 and asking to cut at start must return start itself, which
        // proves the kept text begins between sequences and characters.
        ASSERT_EQ(cut(all, start), start) << "starts at a safe place";
    }
    EXPECT_GE(replay.snapshot().size(), 1000u - line.size());
}

// The title sequence opened by "\x1b]0;" does not end until the BEL in the fourth chunk, more than
// 600 bytes later, and that is well past the bound of 100. The whole sequence is dropped along
// with the earlier "before", and only "after" is kept.
TEST(OutputReplay, ASequenceLongerThanTheBoundIsDroppedWhole) {
    OutputReplay replay(100);
    auto send = [](std::string) { return true; };
    replay.record_and_send("before", send);
    replay.record_and_send("\x1b]0;" + std::string(300, 'x'), send);
    replay.record_and_send(std::string(300, 'y'), send);
    replay.record_and_send("\x07" "after", send);
    EXPECT_EQ(replay.snapshot(), "after");
}

// The session starts at 90x30. The attach must resize it to 100 columns by 40 rows, which stty
// size then reports as "40 100".
TEST(OutputReplay, AttachSendsTheReplayBetweenDataEventsAndResizes) {
    TestSession s("/bin/sh", {.cols = 90, .rows = 30});
    s.write(print_marker("FIRST"));
    ASSERT_TRUE(s.wait_output("FIRST"));

    ASSERT_TRUE(pty_attach(test::registry(), recorder(), s.id(), 100, 40));
    s.write(print_marker("SECOND"));
    ASSERT_TRUE(s.wait_output("SECOND"));
    s.write("stty size\n");
    ASSERT_TRUE(s.wait_output("40 100"));

    // The replay holds what the data events before it carried, and nothing after it.
    std::string before, replay;
    bool seen = false;
    // The wait's result is ignored here; the ASSERT_EQ that follows checks the count.
    recorder().wait([&] { return recorder().count("pty:replay:" + s.id()) == 1; });
    ASSERT_EQ(recorder().count("pty:replay:" + s.id()), 1u);
    // Events come back in emit order. Data events are joined up to the replay event, so the replay
    // must equal the output sent before the attach: it holds FIRST and not SECOND.
    for (const auto& e : recorder().events_of({"pty:data:" + s.id(), "pty:replay:" + s.id()})) {
        if (e.name.rfind("pty:replay:", 0) == 0) {
            replay = e.payload.get<std::string>();
            seen = true;
        } else if (!seen) {
            before += e.payload.get<std::string>();
        }
    }
    EXPECT_EQ(replay, before);
    EXPECT_NE(replay.find("FIRST"), std::string::npos);
    EXPECT_EQ(replay.find("SECOND"), std::string::npos);

    EXPECT_FALSE(pty_attach(test::registry(), recorder(), "no-such-session", 80, 24));
}

}  // namespace
}  // namespace torvo
