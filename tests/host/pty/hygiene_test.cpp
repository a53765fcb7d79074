// Nothing leaks: descriptors, threads and processes are all gone once sessions are closed.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "pty/pty_inspect.h"
#include "pty_test_support.h"

namespace torvo {
namespace {

namespace fs = std::filesystem;
using test::eventually;
using test::recorder;

// Counts taken once every earlier session has ended; after the test they must come back.
class Hygiene : public ::testing::Test {
protected:
    // Waits until only the test's own thread remains before taking the descriptor baseline, so
    // sessions still ending from earlier tests are not counted as this test's. If that never
    // happens, the test stops here.
    void SetUp() override {
        ASSERT_TRUE(test::quiesce());
        fds_ = test::open_descriptors();
    }
    // Each check polls with eventually, because reader threads, descriptors and child processes
    // can outlive pty_close for a short while. A thread count of 1 means only the test's thread,
    // with runtime helper threads already subtracted by thread_count.
    void expect_nothing_left(PtyState& state) {
        EXPECT_EQ(state.size(), 0u);
        EXPECT_TRUE(eventually([] { return test::thread_count() == 1; })) << test::thread_count() << " threads";
        EXPECT_TRUE(eventually([&] { return test::open_descriptors() == fds_; })) << test::open_descriptors();
        EXPECT_TRUE(eventually([] { return test::children().empty(); })) << test::children().size() << " children";
    }
    std::size_t fds_ = 0;
};

// Sessions open and close one at a time, so even one descriptor or thread leaked per session would
// add up to 200 by the end. SHELL is set again on each pass and restored when the pass ends.
TEST_F(Hygiene, TwoHundredSessionsOneAfterAnother) {
    PtyState state;
    for (int i = 0; i < 200; ++i) {
        test::ScopedEnv shell("SHELL", "/bin/sh");
        auto id = pty_create(state, recorder(), {});
        ASSERT_TRUE(id) << id.error();
        pty_close(state, id.value());
    }
    expect_nothing_left(state);
}

// Four workers make 50 sessions each, with ids flood-<worker>-<index>. The recorder only counts
// bytes for flood- names and does not store them. Failures go into an atomic counter that is
// checked after the joins, not asserted inside the workers.
TEST_F(Hygiene, TwoHundredSessionsConcurrentlyClosedWhileOutputFlows) {
    PtyState state;
    test::ScopedEnv shell("SHELL", "/bin/sh");
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < 50; ++i) {
                std::string id = "flood-" + std::to_string(w) + "-" + std::to_string(i);
                if (!pty_create(state, recorder(), {.id = id})) {
                    ++failures;
                    continue;
                }
                // Every other session is closed only once its flood is on its way.
                if (!pty_write(state, id, "yes\n")) ++failures;
                // On even passes, the session closes only after more than 65536 bytes of yes
                // output have been recorded, so the close races live output. On odd passes, it
                // closes straight after the write.
                if (i % 2 == 0 && !recorder().wait([&] { return recorder().output_bytes(id) > 65536; })) ++failures;
                pty_close(state, id);
            }
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(failures, 0);
    expect_nothing_left(state);
}

// The stray descriptor is opened after SetUp took its baseline and is closed before the final
// check, so only a copy of it in the shell would show.
TEST_F(Hygiene, TheShellInheritsOnlyItsTerminal) {
    // A descriptor some library opened without close-on-exec.
    int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    {
        test::TestSession s("/bin/bash");
        s.write(test::print_marker("UP"));
        ASSERT_TRUE(s.wait_output("UP"));
        // Every descriptor the shell holds is read through /proc, and each one must point at a
        // /dev/pts/ terminal. At least three are expected, one each for stdin, stdout and stderr.
        fs::path fd_dir = "/proc/" + std::to_string(s.pid()) + "/fd";
        std::size_t seen = 0;
        for (const auto& e : fs::directory_iterator(fd_dir)) {
            std::string target = fs::read_symlink(e.path()).string();
            EXPECT_EQ(target.rfind("/dev/pts/", 0), 0u) << e.path().filename() << " -> " << target;
            ++seen;
        }
        EXPECT_GE(seen, 3u);
    }
    ::close(stray);
    // A fresh, empty registry, so the size check passes trivially. The thread, descriptor and
    // child checks then cover what the scoped session left behind.
    PtyState none;
    expect_nothing_left(none);
}

// All three shells must be gone as soon as end_all_sessions returns: process_exists is checked
// without polling.
TEST_F(Hygiene, ExitCleanUpEndsEveryShellBeforeReturning) {
    PtyState state;
    fs::path script = test::test_tmp() / "hup-proof-shell-2";
    // The script ignores SIGHUP, prints READY and then loops forever, so a hangup alone cannot end
    // it.
    std::ofstream(script) << "#!/bin/sh\ntrap '' HUP\necho READY\nwhile :; do sleep 1; done\n";
    fs::permissions(script, fs::perms::owner_all);
    std::vector<pid_t> pids;
    for (const std::string& shell : std::vector<std::string>{"/bin/sh", "/bin/bash", script.string()}) {
        test::ScopedEnv env("SHELL", shell);
        auto id = pty_create(state, recorder(), {.id = "ending-" + std::to_string(pids.size())});
        ASSERT_TRUE(id);
        pids.push_back(static_cast<pid_t>(*state.find(id.value())->pid));
    }
    // Waiting for READY ensures the HUP trap is in place before the clean-up starts.
    ASSERT_TRUE(recorder().wait_output("ending-2", "READY"));

    end_all_sessions(state);
    EXPECT_EQ(state.size(), 0u);
    for (pid_t pid : pids) EXPECT_FALSE(test::process_exists(pid)) << pid;
    // The exit events may still be on their way after the processes are gone, so these waits poll.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(recorder().wait_exit("ending-" + std::to_string(i)));
    expect_nothing_left(state);
}

}  // namespace
}  // namespace torvo
