// Input for programs that stop reading: writes return at once, stay in order, are bounded, and
// Ctrl+C overtakes what is queued.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <sstream>

#include <gtest/gtest.h>

#include "pty/input_queue.h"
#include "pty/pty_pair.h"
#include "pty_test_support.h"

namespace torvo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::eventually;
using test::recorder;
using test::registry;
using test::TestSession;

// Numbered lines, so a lost or reordered piece shows in the comparison.
std::string numbered_lines(int from, int count) {
    std::ostringstream out;
    for (int i = from; i < from + count; ++i) out << "line " << i << " of a paste that nobody reads yet\n";
    return out.str();
}

// Runs pty_write on its own thread: a write that blocks fails the test instead of hanging it.
Result<void> write_promptly(PtyState& state, const std::string& id, const std::string& data) {
    auto done = std::async(std::launch::async, [&] { return pty_write(state, id, data); });
    if (done.wait_for(5s) != std::future_status::ready) {
        ADD_FAILURE() << "pty_write blocked";
        std::abort();  // the worker can never be freed; a hang would hide which test failed
    }
    return done.get();
}

fs::path script(const std::string& name, const std::string& body) {
    fs::path path = test::test_tmp() / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// Reads the slave side until `want` bytes came or nothing more comes for a while.
std::string read_slave(int slave, std::size_t want) {
    std::string got;
    char buf[8192];
    while (got.size() < want) {
        pollfd p{slave, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t n = ::read(slave, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

// A terminal whose program side the test reads itself, raw: bytes arrive as written.
struct RawTerminal {
    pty::UniqueFd master;
    pty::UniqueFd slave;
    RawTerminal() {
        auto pair = pty::open_pty_pair({24, 80});
        EXPECT_TRUE(pair);
        slave = std::move(pair.value().slave);
        termios modes{};
        ::tcgetattr(slave.get(), &modes);
        ::cfmakeraw(&modes);
        ::tcsetattr(slave.get(), TCSANOW, &modes);
        master = std::move(pair.value().master.duplicate().value());
    }
};

TEST(InputQueue, StuckProgramsBlockNoOneAndCtrlCStillEndsThem) {
    fs::path stuck = script("never-reads", "echo READY\nexec sleep 600\n");
    // More stuck sessions than the host has workers: each paste would once have held one.
    std::vector<std::unique_ptr<TestSession>> sessions;
    for (int i = 0; i < 5; ++i) {
        sessions.push_back(std::make_unique<TestSession>(stuck.string()));
        ASSERT_TRUE(sessions.back()->wait_output("READY"));
    }
    const std::string paste = numbered_lines(0, 560);
    ASSERT_GT(paste.size(), 22000u);
    for (auto& s : sessions) {
        auto r = write_promptly(registry(), s->id(), paste);
        ASSERT_TRUE(r) << r.error();
        auto again = write_promptly(registry(), s->id(), "more typing\n");
        ASSERT_TRUE(again) << again.error();
    }
    EXPECT_GT(registry().find(sessions[0]->id())->writer->queued(), 0u) << "the terminal took the whole paste";

    TestSession shell("/bin/sh");
    ASSERT_TRUE(write_promptly(registry(), shell.id(), test::print_marker("STILL-ANSWERS")));
    EXPECT_TRUE(shell.wait_output("STILL-ANSWERS"));

    // Ctrl+C drops the queued rest and reaches sleep although its input is full.
    for (auto& s : sessions) ASSERT_TRUE(write_promptly(registry(), s->id(), "\x03"));
    for (auto& s : sessions) {
        ASSERT_TRUE(recorder().wait_exit(s->id())) << "sleep never got the interrupt";
        EXPECT_EQ(*recorder().exit_payload(s->id()), 1) << "ended by a signal";
        EXPECT_EQ(registry().find(s->id())->writer->queued(), 0u);
    }
}

TEST(InputQueue, QueuedInputArrivesWholeAndInOrderOnceTheProgramReads) {
    fs::path out = test::test_tmp() / "ordered-input";
    fs::remove(out);
    // Reads nothing for a while, then everything: the first writes fill the terminal.
    fs::path late = script("reads-late", "stty -echo\necho READY\nsleep 1\nexec cat > '" + out.string() + "'\n");
    TestSession s(late.string());
    ASSERT_TRUE(s.wait_output("READY"));
    std::string expected;
    for (int part = 0; part < 20; ++part) {
        std::string piece = numbered_lines(part * 500, 500);
        expected += piece;
        auto r = write_promptly(registry(), s.id(), piece);
        ASSERT_TRUE(r) << r.error();
    }
    ASSERT_GT(expected.size(), 400000u);
    auto content = [&] {
        std::ifstream in(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_TRUE(eventually([&] { return content().size() >= expected.size(); }));
    EXPECT_TRUE(content() == expected) << "input lost or reordered: " << content().size() << " of " << expected.size();
}

TEST(InputQueue, PastTheBoundWritesAreRefusedAndNothingQueuedIsLost) {
    RawTerminal t;
    const std::size_t limit = 4096;
    auto q = pty::InputQueue::create(std::move(t.master), limit).value();
    // An empty queue takes one write of any size; the terminal keeps part of it.
    const std::string first = numbered_lines(0, 3000);
    ASSERT_TRUE(q->write(first));
    const std::size_t queued = q->queued();
    ASSERT_GT(queued, limit);

    auto refused = q->write("typed while stuck");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), pty::kNotReadingError);
    EXPECT_EQ(q->queued(), queued) << "a refused write changes nothing";

    // Once the program reads, everything accepted arrives, and writes are taken again.
    EXPECT_EQ(read_slave(t.slave.get(), first.size()), first);
    EXPECT_TRUE(eventually([&] { return q->queued() == 0; }));
    ASSERT_TRUE(q->write("after"));
    EXPECT_EQ(read_slave(t.slave.get(), 5), "after");
    q->close();
}

TEST(InputQueue, InterruptDropsTheQueueAndGoesFirst) {
    RawTerminal t;
    auto q = pty::InputQueue::create(std::move(t.master)).value();
    const std::string paste = numbered_lines(0, 3000);
    ASSERT_TRUE(q->write(paste));
    ASSERT_GT(q->queued(), 0u);
    // Raw mode: the interrupt is a plain byte, so what the terminal already holds stays before it.
    ASSERT_TRUE(q->write("\x03"));
    EXPECT_LE(q->queued(), 1u) << "only the interrupt may wait";
    ASSERT_TRUE(q->write("after"));
    std::string got = read_slave(t.slave.get(), paste.size() + 6);
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got.substr(got.size() - 6), "\x03" "after");
    EXPECT_EQ(got.substr(0, got.size() - 6), paste.substr(0, got.size() - 6)) << "the kept prefix is the paste's";
    EXPECT_LT(got.size(), paste.size()) << "the queued rest was dropped";
    q->close();
}

TEST(InputQueue, RecognisesTheInterrupt) {
    RawTerminal t;
    termios modes{};
    ::tcgetattr(t.slave.get(), &modes);
    modes.c_lflag |= ISIG;
    modes.c_cc[VINTR] = '\x07';
    ::tcsetattr(t.slave.get(), TCSANOW, &modes);
    auto q = pty::InputQueue::create(std::move(t.master)).value();
    struct Case {
        std::string data;
        bool interrupt;
    } cases[] = {
        {"\x03", true},        // Ctrl+C as the UI sends it
        {"\x07", true},        // the terminal's own interrupt character
        {"\x03\x03", false},   // part of a paste
        {"a\x03", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(q->is_interrupt(c.data), c.interrupt) << testing::PrintToString(c.data);
    modes.c_lflag &= ~ISIG;
    ::tcsetattr(t.slave.get(), TCSANOW, &modes);
    EXPECT_FALSE(q->is_interrupt("\x07")) << "not a signal while the program reads keys raw";
    q->close();
}

}  // namespace
}  // namespace torvo
