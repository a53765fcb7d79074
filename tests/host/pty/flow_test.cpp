// Backpressure with a real shell: a flood pauses near the high watermark while acknowledgements
// are withheld, resumes when they come, and closing a paused session still ends it.

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "pty/flow_control.h"
#include "pty/session_threads.h"
#include "pty_test_support.h"

namespace torvo {
namespace {

using namespace std::chrono_literals;
using test::eventually;
using test::recorder;

// Resident memory of this process, in bytes.
std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Waits until the session's output has stopped growing for a while; returns its size.
std::size_t wait_until_stalled(const std::string& id) {
    std::size_t last = recorder().output_bytes(id);
    auto still_since = std::chrono::steady_clock::now();
    eventually([&] {
        std::size_t now = recorder().output_bytes(id);
        if (now != last) {
            last = now;
            still_since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - still_since > 400ms;
    });
    return last;
}

TEST(Flow, WithoutAcknowledgementsTheOutputIsNeverHeldBack) {
    test::TestSession s("/bin/sh");
    s.write("head -c 6000000 /dev/zero | tr '\\0' a; " + test::print_marker("FLOODED"));
    EXPECT_TRUE(s.wait_output("FLOODED"));
    EXPECT_GT(recorder().output_bytes(s.id()), 6'000'000u);
}

TEST(Flow, AFloodPausesAtTheHighWatermarkAndResumesOnAcknowledgement) {
    ASSERT_TRUE(test::quiesce());
    // The default watermarks, with patience for a slow machine.
    const pty::FlowLimits limits{.silence = std::chrono::minutes(2)};
    PtyState state(limits);
    test::TestSession s("/bin/sh", {.id = "flood-paused"}, state);
    pty_ack(state, s.id(), 0);  // this UI acknowledges
    s.write("yes\n");

    std::size_t paused_at = wait_until_stalled(s.id());
    EXPECT_GE(paused_at, limits.high);
    EXPECT_LE(paused_at, limits.high + pty::kReadBytes + 3);
    // The shell is blocked on its own writes: nothing piles up in the host meanwhile.
    std::size_t memory = resident_bytes();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(recorder().output_bytes(s.id()), paused_at);
    EXPECT_LT(resident_bytes(), memory + 1024 * 1024);

    // Acknowledging everything lets it run up to the watermark once more.
    pty_ack(state, s.id(), 65535);
    std::size_t resumed_at = wait_until_stalled(s.id());
    EXPECT_GE(resumed_at, paused_at + limits.high);
    EXPECT_LE(resumed_at, paused_at + limits.high + pty::kReadBytes + 3);

    // Closing the paused session ends it, and every one of its threads, promptly.
    auto pid = static_cast<pid_t>(s.pid());
    pty_close(state, s.id());
    EXPECT_TRUE(recorder().wait_exit(s.id(), 5s));
    EXPECT_TRUE(eventually([&] { return !test::process_exists(pid); }, 5s));
    EXPECT_TRUE(eventually([] { return test::thread_count() == 1; }, 5s));
}

}  // namespace
}  // namespace torvo
