// The first pane's directory and command from the command line, and the warning for a directory
// that cannot be used.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "lib/first_pane.h"

using namespace torvo;
namespace fs = std::filesystem;

// The temporary tree is named after the pid: base/sub is a directory and base/file is a plain
// file. cur plays the directory torvo was started in.
TEST(FirstPane, DirectoryAndCommandFromTheCommandLine) {
    fs::path base = fs::temp_directory_path() / ("torvo-first-pane-" + std::to_string(::getpid()));
    fs::create_directories(base / "sub");
    std::ofstream(base / "file") << "x";
    const std::string cur = base.string();
    const std::vector<std::string> cmd = {"sh", "-c", "pwd"};

    struct Case {
        std::optional<std::string> dir;
        std::vector<std::string> command;
        std::optional<LaunchOverride> launch;
        std::string warning;  // empty: none
    };
    // How the rows work: a relative dir is joined to cur, and a command with no dir runs in cur.
    // An unusable dir gives a warning with its reason and no cwd. A command given with that dir
    // still launches, with cwd nullopt.
    const std::vector<Case> cases = {
        {std::nullopt, {}, std::nullopt, ""},
        {cur + "/sub", {}, LaunchOverride{{}, cur + "/sub"}, ""},
        {"sub", {}, LaunchOverride{{}, cur + "/sub"}, ""},  // relative to where torvo started
        {std::nullopt, cmd, LaunchOverride{cmd, cur}, ""},   // a command runs where torvo started
        {"/nonexistent", {}, std::nullopt,
         "cannot use --working-directory /nonexistent: No such file or directory; starting in the home directory"},
        {"file", cmd, LaunchOverride{cmd, std::nullopt},
         "cannot use --working-directory file: not a directory; starting in the home directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir.value_or("(no directory)"));
        Options o;
        o.working_directory = c.dir;
        o.command = c.command;
        FirstPane got = first_pane(o, cur);
        // Presence is compared first, so got.launch is dereferenced below only when both sides
        // have a launch; a mismatch stops this case.
        ASSERT_EQ(got.launch.has_value(), c.launch.has_value());
        if (c.launch) {
            EXPECT_EQ(got.launch->command, c.launch->command);
            EXPECT_EQ(got.launch->cwd, c.launch->cwd);
        }
        EXPECT_EQ(got.warning.value_or(""), c.warning);
    }
    fs::remove_all(base);
}
