// The first pane's shell starts before the page asks for it; the first pane takes it over.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "pty/pty_inspect.h"
#include "pty_test_support.h"

namespace torvo {
namespace {

namespace fs = std::filesystem;
using test::print_marker;
using test::recorder;
using test::TestSession;

// A login shell that notes each start (its pid, one line each) and prints a line before it
// becomes /bin/sh.
struct CountingShell {
    fs::path script;
    fs::path log;

    explicit CountingShell(const std::string& name)
        : script(test::test_tmp() / (name + "-shell")), log(test::test_tmp() / (name + "-starts")) {
        fs::remove(log);
        std::ofstream(script) << "#!/bin/sh\necho $$ >> '" << log.string() << "'\necho early-output\nexec /bin/sh\n";
        ::chmod(script.c_str(), 0755);
    }

    std::vector<pid_t> starts() const {
        std::vector<pid_t> pids;
        std::ifstream in(log);
        for (pid_t pid; in >> pid;) pids.push_back(pid);
        return pids;
    }
};

// A registry whose head start is running `shell` (the login shell for the scope), already started.
struct HeadStarted {
    PtyState state;
    CountingShell shell;
    test::ScopedEnv env;

    explicit HeadStarted(const std::string& name) : shell(name), env("SHELL", shell.script.string()) {
        EXPECT_TRUE(pty_head_start(state));
        EXPECT_TRUE(test::eventually([&] { return shell.starts().size() == 1; })) << "the shell never started";
    }
};

TEST(HeadStart, TheFirstPaneTakesOverTheWaitingShellWithWhatItPrintedAtThePanesSize) {
    HeadStarted h("taken");
    auto& state = h.state;
    auto& shell = h.shell;

    auto id = pty_create(state, recorder(), {.cols = 120, .rows = 33});
    ASSERT_TRUE(id) << id.error();
    EXPECT_TRUE(recorder().wait_output(id.value(), "early-output")) << recorder().output(id.value());
    ASSERT_TRUE(pty_write(state, id.value(), "stty size; " + print_marker("SIZED")));
    EXPECT_TRUE(recorder().wait_output(id.value(), "33 120\r\nSIZED")) << recorder().output(id.value());
    EXPECT_EQ(shell.starts().size(), 1u);
    EXPECT_EQ(state.find(id.value())->pid, static_cast<std::uint32_t>(shell.starts().front()));

    // Only the first pane: the next one starts a shell of its own.
    TestSession second(shell.script.string(), {}, state);
    EXPECT_TRUE(second.wait_output("early-output"));
    EXPECT_EQ(shell.starts().size(), 2u);
    pty_close(state, id.value());
}

TEST(HeadStart, AFirstPaneAskingForADirectoryEndsTheWaitingShellAndStartsItsOwn) {
    HeadStarted h("replaced");
    auto& state = h.state;
    auto& shell = h.shell;
    const pid_t waiting = shell.starts().front();

    TestSession first(shell.script.string(), {.cwd = test::test_tmp().string()}, state);
    ASSERT_TRUE(first.wait_output("early-output"));
    first.write("pwd -P; " + print_marker("WHERE"));
    EXPECT_TRUE(first.wait_output(fs::canonical(test::test_tmp()).string() + "\r\nWHERE")) << first.output();
    EXPECT_EQ(shell.starts().size(), 2u);
    EXPECT_TRUE(test::eventually([&] { return !test::process_exists(waiting); }))
        << "the shell nobody took is still running";
}

TEST(HeadStart, ExitCleanUpEndsAShellNoPaneTook) {
    HeadStarted h("untaken");
    auto& state = h.state;
    auto& shell = h.shell;
    end_all_sessions(state);
    EXPECT_TRUE(test::eventually([&] { return !test::process_exists(shell.starts().front()); }));
}

}  // namespace
}  // namespace torvo
