// Options: the command line, automation only when asked for, data under the XDG directories.

#include <gtest/gtest.h>

#include <map>

#include "lib/options.h"

using namespace torvo;

namespace {

// The map is moved into the lambda, so the c_str pointers it returns stay valid as long as the
// lookup lives. A missing name yields nullptr, as getenv does.
EnvLookup env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

using Args = std::vector<std::string>;

// What a command line must produce; `error` set means parsing fails with a message holding it.
struct Expected {
    // The defaults describe a bare `torvo`: action Run, nothing set, every flag false. Each table
    // row therefore names only the fields it changes.
    StartAction action = StartAction::Run;
    std::optional<std::string> dir;
    std::optional<std::string> title;
    Args command;
    bool automation = false;
    bool new_process = false;
    bool hold = false;
    // A non-empty error makes the row a failing parse. The check is a substring search, so a row
    // gives only the telling part of the message.
    std::string error;
};

// Only error is set here; the loop skips every other field of a failing row.
Expected fails(std::string message) { return Expected{.error = std::move(message)}; }

}  // namespace

// Also traced: -e takes the rest of argv, and a single -e word with blanks becomes /bin/sh -c.
// After -- the same word stays one word. --automation also sets new_process, -h stops parsing
// before a later bogus option, and flags refuse "=value".
TEST(Options, CommandLineTable) {
    const std::vector<std::pair<Args, Expected>> cases = {
        {{}, {}},
        {{"--working-directory", "/tmp"}, {.dir = "/tmp"}},
        {{"--working-directory=/tmp"}, {.dir = "/tmp"}},
        {{"--working-directory", "/a", "--working-directory=/b"}, {.dir = "/b"}},  // the last one counts
        {{"--working-directory=a=b"}, {.dir = "a=b"}},                            // only the first = splits
        {{"-T", "Hello"}, {.title = "Hello"}},
        {{"-THello"}, {.title = "Hello"}},
        {{"--title=Two words"}, {.title = "Two words"}},
        {{"-T", ""}, {.title = ""}},
        {{"-T", "a\xff" "b\xe2\x82"}, {.title = "a\xef\xbf\xbd" "b\xef\xbf\xbd"}},  // repaired to UTF-8
        {{"-T", "-e"}, {.title = "-e"}},  // a value is taken as it stands, even one like an option
        {{"-e", "sh", "-c", "pwd > OUT"}, {.command = {"sh", "-c", "pwd > OUT"}}},
        // Everything after -e is the command's, options of ours included.
        {{"-T", "x", "-e", "vim", "-T", "--help", "--"}, {.title = "x", .command = {"vim", "-T", "--help", "--"}}},
        {{"--working-directory", "/tmp", "-e", "ls"}, {.dir = "/tmp", .command = {"ls"}}},
        // One argument holding blanks is a command line for the shell; exact words stay exact.
        {{"-e", "vim notes.txt"}, {.command = {"/bin/sh", "-c", "vim notes.txt"}}},
        {{"--", "vim notes.txt"}, {.command = {"vim notes.txt"}}},
        {{"--", "ls", "-l"}, {.command = {"ls", "-l"}}},
        {{"--"}, {}},
        {{"--automation", "-e", "sh"}, {.command = {"sh"}, .automation = true, .new_process = true}},
        {{"--new-process"}, {.new_process = true}},
        {{"-e", "sh", "--new-process"}, {.command = {"sh", "--new-process"}}},
        {{"--new-process=1"}, fails("option '--new-process' takes no value")},
        {{"-e", "sh", "--automation"}, {.command = {"sh", "--automation"}}},  // the command's word, not ours
        {{"--hold", "-e", "sh"}, {.command = {"sh"}, .hold = true}},
        {{"-e", "sh", "--hold"}, {.command = {"sh", "--hold"}}},
        {{"--hold=1"}, fails("option '--hold' takes no value")},
        {{"--help"}, {.action = StartAction::Help}},
        {{"-h", "--bogus"}, {.action = StartAction::Help}},  // help stops parsing where it stands
        {{"--version"}, {.action = StartAction::Version}},
        {{"--bogus"}, fails("unknown option '--bogus'")},
        {{"--bogus=1"}, fails("unknown option '--bogus'")},
        {{"-x"}, fails("unknown option '-x'")},
        {{"--Working-Directory=/tmp"}, fails("unknown option '--Working-Directory'")},
        {{"--working-directory"}, fails("option '--working-directory' needs a directory")},
        {{"--working-directory="}, fails("option '--working-directory' needs a directory")},
        {{"-T"}, fails("option '-T' needs a title")},
        {{"--title"}, fails("option '--title' needs a title")},
        {{"-e"}, fails("option '-e' needs a command")},
        {{"-e", ""}, fails("option '-e' needs a command")},
        {{"--version=2"}, fails("option '--version' takes no value")},
        {{"--automation=no"}, fails("option '--automation' takes no value")},
        {{"/tmp"}, fails("unexpected argument '/tmp'")},
        {{"-T", "x", "ls"}, fails("unexpected argument 'ls'")},
    };
    for (const auto& [args, want] : cases) {
        // parse_options is given the whole argv with the program name first, so each row's words
        // are placed after "torvo".
        Args argv = {"torvo"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string shown;
        // Each word is bracketed in the trace so empty words and words with blanks stay visible,
        // for example "torvo [-T] []" for the empty-title row.
        for (const auto& a : args) shown += " [" + a + "]";
        SCOPED_TRACE("torvo" + shown);

        // The environment is empty, so only --automation can turn automation on in these rows.
        auto got = parse_options(argv, env({}));
        if (!want.error.empty()) {
            ASSERT_FALSE(got);
            EXPECT_NE(got.error().find(want.error), std::string::npos) << got.error();
            continue;
        }
        ASSERT_TRUE(got) << got.error();
        const Options& o = got.value();
        EXPECT_EQ(o.action, want.action);
        EXPECT_EQ(o.working_directory, want.dir);
        EXPECT_EQ(o.title, want.title);
        EXPECT_EQ(o.command, want.command);
        EXPECT_EQ(o.automation, want.automation);
        EXPECT_EQ(o.new_process, want.new_process);
        EXPECT_EQ(o.hold, want.hold);
    }
}

// The synopsis is the usage text up to its first newline. All seven options must appear somewhere
// in the usage, and the five that shape the window must also appear in that first line.
TEST(Options, UsageNamesEveryOption) {
    const std::string usage = usage_text();
    const std::string synopsis = usage.substr(0, usage.find('\n'));
    for (const char* option : {"--working-directory", "-T", "-e", "--new-process", "--hold", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // The synopsis shows every option that shapes the window.
    for (const char* option : {"--working-directory", "-T", "-e", "--new-process", "--hold"})
        EXPECT_NE(synopsis.find(option), std::string::npos) << option;
}

// Only the exact value "1" turns automation on; "0" and "true" both leave it off.
TEST(Options, AutomationVariableOnlyWhenSetToOne) {
    for (const auto& [value, on] : std::vector<std::pair<std::string, bool>>{{"1", true}, {"0", false}, {"true", false}})
        EXPECT_EQ(parse_options({"torvo"}, env({{"TORVO_AUTOMATION", value}})).value().automation, on) << value;
}

// A driven run never joins a running instance, however it was asked for automation, unless the
// test of the instance itself says so.
TEST(Options, AutomationImpliesANewProcessUnlessATestOfTheInstanceAsks) {
    struct Case {
        Args argv;
        std::map<std::string, std::string> vars;
        bool new_process;
    };
    // With automation, TORVO_TEST_SINGLE_INSTANCE set to exactly "1" cancels the implied
    // new_process; "yes" does not. An explicit --new-process still gives a new process.
    const std::vector<Case> cases = {
        {{"torvo"}, {}, false},
        {{"torvo", "--automation"}, {}, true},
        {{"torvo"}, {{"TORVO_AUTOMATION", "1"}}, true},
        {{"torvo", "--automation"}, {{"TORVO_TEST_SINGLE_INSTANCE", "1"}}, false},
        {{"torvo", "--automation"}, {{"TORVO_TEST_SINGLE_INSTANCE", "yes"}}, true},
        {{"torvo", "--automation", "--new-process"}, {{"TORVO_TEST_SINGLE_INSTANCE", "1"}}, true},
    };
    for (const auto& c : cases) {
        auto got = parse_options(c.argv, env(c.vars));
        ASSERT_TRUE(got);
        EXPECT_EQ(got.value().new_process, c.new_process) << c.argv.size() << " args, " << c.vars.size() << " vars";
    }
}

// data_dir is $XDG_DATA_HOME/torvo, otherwise $HOME/.local/share/torvo; cache_dir does the same
// with XDG_CACHE_HOME and $HOME/.cache. An empty value falls back to HOME just as a relative one
// does.
TEST(Options, WebDataFollowsTheXdgBaseDirectories) {
    struct Case {
        std::map<std::string, std::string> vars;
        std::string data, cache;
    };
    const std::vector<Case> cases = {
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/torvo", "/home/u/.cache/torvo"},
        {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}}, "/d/torvo", "/c/torvo"},
        // Relative values are invalid and ignored.
        {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CACHE_HOME", ""}}, "/home/u/.local/share/torvo",
         "/home/u/.cache/torvo"},
    };
    for (const auto& c : cases) {
        auto o = parse_options({"torvo"}, env(c.vars)).value();
        EXPECT_EQ(o.data_dir, c.data);
        EXPECT_EQ(o.cache_dir, c.cache);
    }
}
