// The command line's command and directory reach the first session only.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace torvo
