// The crash hook is in place before the paste sweep: a crash inside the sweep of the real
// executable's start-up is recorded in the crash log.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "child_process.h"

using namespace crash_test;

TEST(StartupCrash, CrashInsideThePasteSweepIsRecorded) {
    TempDir home, tmp;
    // An owner-only torvo-paste directory under TMPDIR, for the executable's paste sweep to open.
    // The preloaded shim raises SIGSEGV when that directory is opened through fdopendir.
    std::filesystem::create_directory(tmp.path() + "/torvo-paste");
    std::filesystem::permissions(tmp.path() + "/torvo-paste", std::filesystem::perms::owner_all);
    auto child = run_child(
        {{"HOME", home.path()},
         {"LOCALAPPDATA", std::nullopt},
         {"TMPDIR", tmp.path()},
         {"LD_PRELOAD", TORVO_SWEEP_FAULT_SHIM},
         {"DISPLAY", std::nullopt},
         {"WAYLAND_DISPLAY", std::nullopt}},
        [] {
            // If execl fails, the exit status 127 is an ordinary exit, which the WIFSIGNALED
            // assertion then reports.
            execl(TORVO_EXECUTABLE, TORVO_EXECUTABLE, static_cast<char*>(nullptr));
            _exit(127);
        });
    ASSERT_TRUE(WIFSIGNALED(child.status)) << "status " << child.status << "\n" << child.stderr_text;
    EXPECT_EQ(WTERMSIG(child.status), SIGSEGV);
    std::string log = read_file(home.path() + "/.torvo/Torvo/logs/panic.log");
    ASSERT_FALSE(log.empty()) << "nothing recorded; standard error:\n" << child.stderr_text;
    // The file did not exist before, so it must begin with this crash's header.
    EXPECT_EQ(log.rfind("\n===== panic epoch=", 0), 0u);
    EXPECT_NE(log.find("\nthread: main\n"), std::string::npos) << log;
    // sweep_paste_dir in the backtrace shows the fault came from inside the sweep, so the hook was
    // installed before it.
    EXPECT_NE(log.find("sweep_paste_dir"), std::string::npos) << "the backtrace should show the sweep\n" << log;
    EXPECT_NE(child.stderr_text.find(log), std::string::npos);
}
