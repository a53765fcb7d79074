// The command line's command and directory reach the first session only.

#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>

#include "pty/pty_inspect.h"
#include "pty_test_support.h"

namespace torvo {
namespace {

namespace fs = std::filesystem;
using test::print_marker;
using test::recorder;
using test::TestSession;

TEST(FirstLaunch, TheFirstSessionRunsTheCommandInItsDirectoryLaterOnesTheShell) {
    PtyState state;
    fs::path dir = test::test_tmp() / "first launch dir";
    fs::create_directories(dir);
    state.first_launch().set({{"sh", "-c", "pwd -P; echo $TERM; exit 3"}, dir.string()});

    // The directory from the command line wins over the one the page asks for.
    TestSession first("/bin/bash", {.cwd = "/usr"}, state);
    ASSERT_TRUE(recorder().wait_exit(first.id()));
    EXPECT_EQ(*recorder().exit_payload(first.id()), 3);
    EXPECT_TRUE(recorder().wait_output(first.id(), fs::canonical(dir).string() + "\r\nxterm-256color\r\n"))
        << first.output();

    TestSession second("/bin/sh", {}, state);
    second.write("pwd -P; " + print_marker("SHELL"));
    ASSERT_TRUE(second.wait_output("SHELL"));
    EXPECT_EQ(fs::canonical(*pty_cwd(state, second.id())), fs::canonical(test::test_home()));
}

// Also when the host tried it ahead of the page: the first pane still gets the reason.
TEST(FirstLaunch, ACommandThatCannotRunFailsTheFirstPaneOnly) {
    for (bool head_start : {false, true}) {
        SCOPED_TRACE(head_start ? "started ahead of the page" : "started by the pane");
        PtyState state;
        state.first_launch().set({{"no-such-program-for-torvo"}, std::nullopt});
        test::ScopedEnv shell("SHELL", "/bin/sh");
        if (head_start) {
            EXPECT_FALSE(pty_head_start(state));
        }
        auto failed = pty_create(state, recorder(), {});
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error(), "cannot execute no-such-program-for-torvo: No such file or directory");

        TestSession next("/bin/sh", {}, state);
        next.write(print_marker("SHELL"));
        EXPECT_TRUE(next.wait_output("SHELL"));
    }
}

// The command has no shell around it: no prompt ever makes it idle, and how it ended (a signal as a
// shell reports it, a close as the hang-up it is) is the status the launch ends with.
TEST(FirstLaunch, TheCommandIsBusyWhileItRunsAndItsEndGivesTheLaunchStatus) {
    struct Case {
        std::vector<std::string> command;
        int status;
        bool closed_while_running;
    };
    const std::vector<Case> cases = {
        {{"sh", "-c", "exit 7"}, 7, false},
        {{"sh", "-c", "kill -TERM $$"}, 128 + SIGTERM, false},
        {{"sleep", "30"}, 128 + SIGHUP, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.back());
        PtyState state;
        std::atomic<int> ended{-1};
        state.command_end().ended = [&ended](int status) { ended = status; };
        state.first_launch().set({c.command, std::nullopt});
        TestSession session("/bin/sh", {}, state);
        if (c.closed_while_running) {
            EXPECT_TRUE(test::eventually([&] { return pty_busy(state, session.id()) == "sleep"; }));
            EXPECT_FALSE(pty_idle(state, session.id()));
            pty_close(state, session.id());
        }
        // The exit event comes after the status: the session's threads are done with `state`.
        ASSERT_TRUE(recorder().wait_exit(session.id()));
        EXPECT_EQ(ended, c.status);
    }
}

}  // namespace
}  // namespace torvo
