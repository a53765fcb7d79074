// Fatal failures in a child process: fatal signals and failures nothing catches are recorded once,
// then the process ends as it would have without the hook.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <stdexcept>
#include <thread>

#include "child_process.h"
#include "crash/guard.h"
#include "crash/hook.h"
#include "crash/panic.h"

using namespace crash_test;

// External linkage and no inlining, so the recorded backtrace can name them.
__attribute__((noinline)) void write_through_null() {
    volatile int* volatile p = nullptr;  // neither the pointer nor the store may be optimised away
    *p = 1;
}

volatile int g_depth_limit = 1 << 30;  // never reached; keeps the recursion legal to the compiler

// Each level keeps 1 KiB of volatile padding on the stack, and the addition after the call means
// the call is not the function's last action, so it cannot become a loop. Every level takes a new
// frame until the stack runs out.
__attribute__((noinline)) int overflow_stack(int depth) {
    volatile char pad[1024];
    pad[0] = static_cast<char>(depth);
    if (depth >= g_depth_limit) return 0;
    return overflow_stack(depth + 1) + pad[0];
}

volatile int g_zero = 0;

// Because the divisor is read from a volatile at run time, the division cannot be folded away; the
// trap happens inside divide, which the backtrace must then name.
__attribute__((noinline)) int divide(int a) { return a / g_zero; }

TEST(CrashFatal, EachFatalFailureIsRecordedOnceThenEndsTheProcess) {
    struct Case {
        const char* what;
        std::function<void()> body;
        int signal;
        std::string thread;
        std::string message_start;
        std::string frame;  // a function the backtrace must name; empty when the throw site is gone
    };
    // Cases with an empty frame are checked only for signal, thread and message. The escaping
    // exception ends in std::terminate, whose default handler aborts, hence SIGABRT with the
    // thread shown as "<unnamed>".
    const std::vector<Case> cases = {
        {"null write on main thread", [] { write_through_null(); }, SIGSEGV, "main",
         "segmentation fault (SIGSEGV) at address 0x0", "write_through_null"},
        {"null write on a named thread",
         [] { torvo::crash::spawn_thread("pty-reader", write_through_null).value().join(); }, SIGSEGV,
         "pty-reader", "segmentation fault (SIGSEGV)", "write_through_null"},
        {"stack overflow", [] { overflow_stack(0); }, SIGSEGV, "main", "segmentation fault (SIGSEGV)",
         "overflow_stack"},
        {"integer division by zero", [] { divide(1); }, SIGFPE, "main", "floating-point error (SIGFPE)",
         "divide"},
        {"illegal instruction", [] { __builtin_trap(); }, SIGILL, "main", "illegal instruction (SIGILL)", ""},
        {"bus error", [] { raise(SIGBUS); }, SIGBUS, "main", "bus error (SIGBUS)", ""},
        {"abort", [] { abort(); }, SIGABRT, "main", "abort (SIGABRT)", ""},
        {"exception escaping a plain thread",
         [] { std::thread([] { throw std::runtime_error("lost in a thread"); }).join(); }, SIGABRT, "<unnamed>",
         "lost in a thread", ""},
        {"panic nothing catches", [] { torvo::panic("unguarded"); }, SIGABRT, "main", "unguarded", ""},
    };
    // Each case gets a fresh HOME, so records from earlier cases cannot be mistaken for this one.
    // LOCALAPPDATA is removed so that HOME alone picks the log directory.
    for (const auto& c : cases) {
        TempDir home;
        auto child = run_child({{"HOME", home.path()}, {"LOCALAPPDATA", std::nullopt}}, [&] {
            torvo::crash::install();
            c.body();
        });
        // The child must die by a signal rather than exit, so the hook hands the failure back to
        // the default ending. Being an ASSERT, a failure here also stops the remaining cases.
        ASSERT_TRUE(WIFSIGNALED(child.status)) << c.what << " status " << child.status << "\n" << child.stderr_text;
        EXPECT_EQ(WTERMSIG(child.status), c.signal) << c.what;
        std::string log = read_file(home.path() + "/.torvo/Torvo/logs/panic.log");
        // The search starts at offset 1, past the record's own header at offset 0, so any match is
        // a second header.
        EXPECT_EQ(log.find("\n===== panic ", 1), std::string::npos) << c.what << ": recorded twice\n" << log;
        // The whole file text must occur inside standard error, so both got the same record.
        EXPECT_NE(child.stderr_text.find(log), std::string::npos) << c.what << ": file and standard error differ";
        EXPECT_NE(log.find("\nthread: " + c.thread + "\n"), std::string::npos) << c.what << "\n" << log;
        EXPECT_NE(log.find("\nmessage: " + c.message_start), std::string::npos) << c.what << "\n" << log;
        EXPECT_NE(log.find("\nbuild: torvo "), std::string::npos) << c.what << "\n" << log;
        auto frames = log.find("\nbacktrace:\n");
        ASSERT_NE(frames, std::string::npos) << c.what;
        // "\nbacktrace:\n" is 12 characters, so the first character after it sits at frames + 12.
        // A size above frames + 13 needs at least two more characters: some frame text and the
        // closing newline.
        EXPECT_GT(log.size(), frames + 13) << c.what << ": no frames";
        if (!c.frame.empty()) {
            EXPECT_NE(log.find(c.frame, frames), std::string::npos) << c.what << "\n" << log;
        }
        // Together with the next check, the file ends in exactly one newline, with no blank line
        // after the last frame.
        EXPECT_EQ(log.back(), '\n');
        EXPECT_NE(log[log.size() - 2], '\n') << c.what;
    }
}
