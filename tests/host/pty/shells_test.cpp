// The shell list: program, arguments and environment for each kind of login shell.

#include "pty/shells.h"

#include <map>

#include <gtest/gtest.h>

namespace torvo {
namespace {

using Env = std::map<std::string, std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Builds the list from a fake environment lookup, where names missing from the map read as unset.
// The integration directory defaults to /t/torvo-shell-init-7. Every case expects a single entry
// with id "default" and name "Shell".
ShellLaunch only_shell(const Env& env, std::optional<std::filesystem::path> dir = "/t/torvo-shell-init-7") {
    auto list = build_shells(
        [&](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        },
        dir);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().info, (ShellInfo{"default", "Shell"}));
    return list.front();
}

// Bash, named by any path or bare name, gets --rcfile with that directory's bashrc plus -i. Zsh
// gets -l, ZDOTDIR set to the directory, and the user's own directory in _TORVO_USER_ZDOTDIR.
// Anything else gets only -l and no extra environment. The last name must be exactly bash or zsh.
TEST(Shells, ArgumentsAndEnvironmentByShellKind) {
    const std::vector<std::string> bash_args{"--rcfile", "/t/torvo-shell-init-7/bashrc", "-i"};
    const std::vector<std::string> login{"-l"};
    const Pairs zsh_env{{"ZDOTDIR", "/t/torvo-shell-init-7"}, {"_TORVO_USER_ZDOTDIR", "/home/u"}};
    struct Case {
        std::string shell;
        std::vector<std::string> args;
        Pairs env;
    } cases[] = {
        {"/bin/bash", bash_args, {}},
        {"/opt/homebrew/bin/bash", bash_args, {}},
        {"bash", bash_args, {}},
        {"/usr/bin/zsh", login, zsh_env},
        {"/bin/sh", login, {}},
        {"/usr/bin/fish", login, {}},
        {"-zsh", login, {}},          // a leading dash is not zsh
        {"/bin/zsh5.9", login, {}},   // nor is a version suffix
        {"", login, {}},              // used as is, even empty
    };
    for (const auto& c : cases) {
        auto launch = only_shell({{"SHELL", c.shell}, {"HOME", "/home/u"}});
        // The program is SHELL unchanged, even when empty or not a recognised shell.
        EXPECT_EQ(launch.program, c.shell);
        EXPECT_EQ(launch.args, c.args) << c.shell;
        EXPECT_EQ(launch.env, c.env) << c.shell;
    }
}

// An unset SHELL, or one holding the byte 0xFF that is not valid UTF-8, falls back to /bin/bash.
TEST(Shells, ProgramFallsBackToBashWhenShellIsUnsetOrNotText) {
    EXPECT_EQ(only_shell({}).program, "/bin/bash");
    EXPECT_EQ(only_shell({{"SHELL", "/bin/\xFFsh"}}).program, "/bin/bash");
}

// The saved directory is ZDOTDIR when it is set, non-empty, valid text and not itself an
// integration directory. A trailing slash still counts as one; a subdirectory of one does not.
// Otherwise HOME is saved, or an empty string when neither is set.
TEST(Shells, UserZdotdirForTheForwarders) {
    struct Case {
        Env env;
        std::string user_dir;
    } cases[] = {
        {{{"HOME", "/home/u"}}, "/home/u"},
        {{{"HOME", "/home/u"}, {"ZDOTDIR", "/home/u/.config/zsh"}}, "/home/u/.config/zsh"},
        {{{"HOME", "/home/u"}, {"ZDOTDIR", ""}}, "/home/u"},
        // A host started from one of its own zsh sessions: its ZDOTDIR is an integration directory.
        {{{"HOME", "/home/u"}, {"ZDOTDIR", "/tmp/torvo-shell-init-4242"}}, "/home/u"},
        {{{"HOME", "/home/u"}, {"ZDOTDIR", "/tmp/torvo-shell-init-4242/"}}, "/home/u"},
        {{{"HOME", "/home/u"}, {"ZDOTDIR", "/tmp/torvo-shell-init-4242/inner"}}, "/tmp/torvo-shell-init-4242/inner"},
        {{{"HOME", "/home/u"}, {"ZDOTDIR", "/bad/\xFF"}}, "/home/u"},
        {{}, ""},
    };
    for (auto c : cases) {
        c.env["SHELL"] = "/bin/zsh";
        auto launch = only_shell(c.env);
        ASSERT_EQ(launch.env.size(), 2u);
        EXPECT_EQ(launch.env[1], (std::pair<std::string, std::string>{"_TORVO_USER_ZDOTDIR", c.user_dir}));
    }
}

// Without an integration directory no shell gets --rcfile or ZDOTDIR; each runs with only -l.
TEST(Shells, WithoutAnIntegrationDirectoryEveryShellRunsPlain) {
    for (const char* shell : {"/bin/bash", "/bin/zsh", "/bin/sh"}) {
        auto launch = only_shell({{"SHELL", shell}, {"HOME", "/h"}}, std::nullopt);
        EXPECT_EQ(launch.args, std::vector<std::string>{"-l"});
        EXPECT_TRUE(launch.env.empty());
    }
}

// The listed shells serialise with id before name, and there is exactly one entry.
TEST(Shells, ListShellsGivesOneDefaultEntryAsIdThenName) {
    auto list = list_shells();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(to_json(list[0]).dump(), R"({"id":"default","name":"Shell"})");
}

}  // namespace
}  // namespace torvo
