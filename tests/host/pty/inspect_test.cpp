// What runs inside a session: the shell's directory and the foreground program.

#include "pty/pty_inspect.h"

#include <signal.h>

#include <gtest/gtest.h>

#include "pty_test_support.h"

namespace torvo {
namespace {

using test::eventually;
using test::print_marker;
using test::registry;
using test::TestSession;

TEST(Inspect, ForegroundProgramMakesTheSessionBusyUntilItEnds) {
    TestSession s("/bin/bash");
    s.write(print_marker("PROMPT1"));
    ASSERT_TRUE(s.wait_output("PROMPT1"));
    EXPECT_TRUE(eventually([&] { return pty_idle(registry(), s.id()); }));
    EXPECT_EQ(pty_busy(registry(), s.id()), std::nullopt);

    s.write("sleep 30\n");
    EXPECT_TRUE(eventually([&] { return pty_busy(registry(), s.id()) == "sleep"; }));
    EXPECT_FALSE(pty_idle(registry(), s.id()));

    s.write("\x03");  // Ctrl+C: the prompt comes back
    EXPECT_TRUE(eventually([&] { return pty_idle(registry(), s.id()); }));
    EXPECT_EQ(pty_busy(registry(), s.id()), std::nullopt);

    // A background job leaves the shell in the foreground.
    s.write("sleep 30 & " + print_marker("BACKGROUND"));
    ASSERT_TRUE(s.wait_output("BACKGROUND"));
    EXPECT_TRUE(eventually([&] { return pty_idle(registry(), s.id()); }));
    EXPECT_EQ(pty_busy(registry(), s.id()), std::nullopt);
    s.write("kill %1; wait; " + print_marker("ENDED"));
    EXPECT_TRUE(s.wait_output("ENDED"));
}

TEST(Inspect, CwdFollowsTheShellWithoutIntegration) {
    TestSession s("/bin/sh");
    s.write("cd /usr/share; " + print_marker("MOVED"));
    ASSERT_TRUE(s.wait_output("MOVED"));
    EXPECT_EQ(pty_cwd(registry(), s.id()), "/usr/share");

    // Once the shell has ended, the start directory is the answer.
    s.write("exit\n");
    ASSERT_TRUE(test::recorder().wait_exit(s.id()));
    EXPECT_EQ(pty_cwd(registry(), s.id()), test::test_home().string());
    EXPECT_EQ(pty_busy(registry(), s.id()), std::nullopt);
    EXPECT_FALSE(pty_idle(registry(), s.id()));
}

}  // namespace
}  // namespace torvo
