// Creating, ending and closing sessions: ids, directories, exit codes, hang-ups, spawn errors.

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "pty/pty_inspect.h"
#include "pty_test_support.h"

namespace torvo {
namespace {

namespace fs = std::filesystem;
using test::eventually;
using test::print_marker;
using test::recorder;
using test::registry;
using test::TestSession;

// The given id is kept exactly, with its colon, slash and underscore. Without one, the id must be
// a lowercase version 4 UUID: the first digit of the third group is 4 and the second group's
// follower starts with 8, 9, a or b. Two fresh ids must differ.
TEST(SessionLifecycle, IdIsTheGivenOneOrAFreshUuid) {
    TestSession given("/bin/sh", {.id = "pane-1:a/b_c"});
    EXPECT_EQ(given.id(), "pane-1:a/b_c");
    TestSession fresh("/bin/sh");
    EXPECT_TRUE(std::regex_match(fresh.id(), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << fresh.id();
    TestSession other("/bin/sh");
    EXPECT_NE(fresh.id(), other.id());
}

// The shell's own status reaches the exit payload (exit 3 gives 3), and exactly one exit event is
// sent. The session stays findable in the registry until it is closed.
TEST(SessionLifecycle, ExitCodeIsReportedAndTheSessionStaysRegistered) {
    TestSession s("/bin/sh");
    s.write("exit 3\n");
    ASSERT_TRUE(recorder().wait_exit(s.id()));
    EXPECT_EQ(*recorder().exit_payload(s.id()), 3);
    EXPECT_TRUE(registry().find(s.id()));
    EXPECT_EQ(recorder().count("pty:exit:" + s.id()), 1u);

    TestSession killed("/bin/sh");
    // Waiting for the marker makes sure the shell is up before it is killed. A shell killed by
    // SIGKILL is then expected to report 1 rather than a signal number.
    killed.write(print_marker("RUNNING"));
    ASSERT_TRUE(killed.wait_output("RUNNING"));
    ::kill(static_cast<pid_t>(killed.pid()), SIGKILL);
    ASSERT_TRUE(recorder().wait_exit(killed.id()));
    EXPECT_EQ(*recorder().exit_payload(killed.id()), 1);
}

// The script ignores SIGHUP and loops forever, so a hang-up alone cannot end it. Closing must
// still remove the session from the registry at once, send one exit payload of 1, and make the
// process disappear within the deadline.
TEST(SessionLifecycle, CloseEndsAShellThatIgnoresTheHangup) {
    fs::path script = test::test_tmp() / "hup-proof-shell";
    std::ofstream(script) << "#!/bin/sh\ntrap '' HUP\necho READY\nwhile :; do sleep 1; done\n";
    fs::permissions(script, fs::perms::owner_all);
    auto s = std::make_unique<TestSession>(script.string());
    std::string id = s->id();
    pid_t pid = static_cast<pid_t>(s->pid());
    ASSERT_TRUE(s->wait_output("READY"));

    s.reset();  // pty_close
    EXPECT_FALSE(registry().find(id));
    EXPECT_TRUE(recorder().wait_exit(id));
    EXPECT_EQ(*recorder().exit_payload(id), 1);
    EXPECT_TRUE(eventually([&] { return !test::process_exists(pid); }));
    pty_close(registry(), id);  // a second close is a no-op
}

// A start directory that is missing, is a plain file or is not given falls back to the test HOME.
// A real directory, or a link to one, is used as given. pwd -P prints the physical path, so the
// link case shows /usr. The terminal ends lines with \r\n, hence the search text. Both sides of
// the pty_cwd check are canonicalised so a link and its target compare equal.
TEST(SessionLifecycle, StartDirectoryFallsBackToHome) {
    fs::path file = test::test_tmp() / "plain-file";
    std::ofstream(file) << "x";
    fs::path link = test::test_tmp() / "link-to-usr";
    fs::remove(link);
    fs::create_directory_symlink("/usr", link);

    struct Case {
        std::optional<std::string> cwd;
        std::string expected;
    } cases[] = {
        {"/nonexistent/dir", test::test_home()},
        {file.string(), test::test_home()},
        {std::nullopt, test::test_home()},
        {"/usr", "/usr"},
        {link.string(), "/usr"},  // a link to a directory counts; the shell resolves it
    };
    for (const auto& c : cases) {
        TestSession s("/bin/sh", {.cwd = c.cwd});
        s.write("pwd -P; " + print_marker("HERE"));
        ASSERT_TRUE(s.wait_output("HERE"));
        EXPECT_NE(s.output().find(c.expected + "\r\n"), std::string::npos) << c.cwd.value_or("(none)");
        EXPECT_EQ(fs::canonical(*pty_cwd(registry(), s.id())), fs::canonical(c.expected));
    }
}

// An unknown shell_id is expected to be ignored rather than rejected, so the session still starts
// with the shell from SHELL.
TEST(SessionLifecycle, UnknownShellIdStartsTheDefaultShell) {
    TestSession s("/bin/sh", {.shell_id = "fish-from-settings"});
    s.write(print_marker("STARTED"));
    EXPECT_TRUE(s.wait_output("STARTED"));
}

// Every call on an id that was never created acts as a no-op. Write and resize report success,
// close and ack do nothing, cwd and busy give no value, and idle reports false.
TEST(SessionLifecycle, UnknownIdsAreNotErrors) {
    auto& st = registry();
    EXPECT_TRUE(pty_write(st, "no-such-session", "ls\n"));
    EXPECT_TRUE(pty_resize(st, "no-such-session", 80, 24));
    pty_close(st, "no-such-session");
    pty_ack(st, "no-such-session", 5);
    EXPECT_EQ(pty_cwd(st, "no-such-session"), std::nullopt);
    EXPECT_EQ(pty_busy(st, "no-such-session"), std::nullopt);
    EXPECT_FALSE(pty_idle(st, "no-such-session"));
}

// Quiescing first keeps threads left by earlier tests out of the baselines. A missing path, an
// ordinary file and an empty string must each fail creation with a "cannot execute" message. For a
// missing path the full text is the path followed by the system's error text. A failed creation
// must leave the registry size, descriptors and threads unchanged, start no children, and send no
// exit event.
TEST(SessionLifecycle, AShellThatCannotRunFailsCreationWithTheSystemsReason) {
    ASSERT_TRUE(test::quiesce());
    auto fds = test::open_descriptors();
    auto threads = test::thread_count();
    auto size = registry().size();
    for (const char* shell : {"/nonexistent", "/etc/hostname", ""}) {
        test::ScopedEnv env("SHELL", shell);
        auto r = pty_create(registry(), recorder(), {.id = "never-started"});
        ASSERT_FALSE(r) << shell;
        EXPECT_NE(r.error().find("cannot execute"), std::string::npos) << r.error();
    }
    test::ScopedEnv env("SHELL", "/nonexistent");
    EXPECT_EQ(pty_create(registry(), recorder(), {}).error(), "cannot execute /nonexistent: No such file or directory");
    EXPECT_EQ(registry().size(), size);
    EXPECT_EQ(test::open_descriptors(), fds);
    EXPECT_EQ(test::thread_count(), threads);
    EXPECT_TRUE(test::children().empty());
    EXPECT_EQ(recorder().count("pty:exit:never-started"), 0u);
}

// The background job ignores SIGHUP and sleeps, so it still holds the terminal after the session
// closes. Its pid is read from the JOB= line. quiesce must still succeed afterwards, which shows
// the session's threads end anyway. The job is killed last so it does not outlive the test.
TEST(SessionLifecycle, ClosingEndsTheReaderThoughAJobThatIgnoresTheHangupKeepsTheTerminal) {
    ASSERT_TRUE(test::quiesce());
    pid_t job = 0;
    {
        TestSession s("/bin/sh");
        s.write("(trap '' HUP; exec sleep 60) & echo JOB=$!; " + print_marker("STARTED"));
        ASSERT_TRUE(s.wait_output("STARTED"));
        std::smatch m;
        const std::string out = s.output();
        ASSERT_TRUE(std::regex_search(out, m, std::regex("JOB=(\\d+)"))) << out;
        job = static_cast<pid_t>(std::stoi(m[1]));
    }
    // The job outlives the session and still holds the terminal; the session's threads end anyway.
    EXPECT_TRUE(test::process_exists(job));
    EXPECT_TRUE(test::quiesce());
    ::kill(job, SIGKILL);
}

// An id containing a space is still registered and its shell runs. No pty:data event is recorded
// under it, because the recorder refuses the names the bridge refuses. The wait holds until the
// shell is gone or pty_cwd reports HOME.
TEST(SessionLifecycle, AnIdTheBridgeCannotCarryStillRuns) {
    TestSession s("/bin/sh", {.id = "has space"});
    ASSERT_TRUE(registry().find("has space"));
    s.write("exit 4\n");
    EXPECT_TRUE(eventually([&] { return !test::process_exists(static_cast<pid_t>(s.pid())) ||
                                        pty_cwd(registry(), s.id()) == test::test_home().string(); }));
    EXPECT_EQ(recorder().count("pty:data:has space"), 0u);
}

// Creating a session under an id already in use starts a new shell with a different pid, and the
// old one must then end.
TEST(SessionLifecycle, ReusingAnIdEndsTheOldShell) {
    TestSession first("/bin/sh", {.id = "reused"});
    pid_t old = static_cast<pid_t>(first.pid());
    TestSession second("/bin/sh", {.id = "reused"});
    EXPECT_NE(static_cast<pid_t>(second.pid()), old);
    EXPECT_TRUE(eventually([&] { return !test::process_exists(old); }));
}

}  // namespace
}  // namespace torvo
