// Shell integration in real zsh and bash: prompt, command and directory reports, start-up files.

#include <cstdio>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "pty_test_support.h"

namespace torvo {
namespace {

namespace fs = std::filesystem;
using test::print_marker;
using test::TestSession;

std::string osc(const std::string& body) { return "\x1b]" + body + "\x07"; }

// A home directory of its own, with the given start-up files.
class OwnHome {
public:
    OwnHome(const std::string& name, std::initializer_list<std::pair<const char*, const char*>> files)
        : dir_(test::test_tmp() / name), env_("HOME", dir_.string()) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (auto& [file, text] : files) std::ofstream(dir_ / file) << text;
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    test::ScopedEnv env_;
};

class Integration : public ::testing::TestWithParam<const char*> {};

TEST_P(Integration, PromptsReportStatusDirectoryAndTitle) {
    OwnHome home(std::string("home-") + fs::path(GetParam()).filename().string(), {});
    TestSession s(GetParam());
    // First prompt, at home: the title is "~".
    ASSERT_TRUE(s.wait_output(osc("133;A"))) << testing::PrintToString(s.output());
    EXPECT_NE(s.output().find(osc("2;~")), std::string::npos);

    s.write("cd /tmp\n");
    ASSERT_TRUE(s.wait_output(osc("2;tmp")));
    EXPECT_TRUE(std::regex_search(s.output(), std::regex("\x1b\\]7;file://[^/\x07]+/tmp\x07")));

    std::size_t before = s.output().size();
    s.write("sh -c 'exit 2'\n");
    // Until the next prompt: the report of the end and the prompt may come in separate reads.
    ASSERT_TRUE(test::recorder().wait([&] {
        std::string tail = s.output().substr(before);
        auto end = tail.find(osc("133;D;2"));
        return end != std::string::npos && tail.find(osc("133;A"), end) != std::string::npos;
    })) << testing::PrintToString(s.output().substr(before));
    std::string after = s.output().substr(before);
    auto start = after.find(osc("133;C"));
    auto done = after.find(osc("133;D;2"));
    auto dir = after.find("\x1b]7;", done);
    auto title = after.find(osc("2;tmp"), done);
    auto prompt = after.find(osc("133;A"), done);
    ASSERT_NE(start, std::string::npos);
    EXPECT_LT(start, done);
    EXPECT_LT(done, dir);
    EXPECT_LT(dir, title);
    EXPECT_LT(title, prompt);
    EXPECT_NE(prompt, std::string::npos);
}

// Every byte of a name written as \xNN inside $'...', which bash and zsh both read back exactly.
std::string ansi_c_quoted(const std::string& name) {
    std::string out = "$'";
    char hex[5];
    for (unsigned char c : name) {
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
    }
    return out + "'";
}

TEST_P(Integration, TheDirectoryIsReportedPercentEncodedByteForByte) {
    OwnHome home(std::string("home-enc-") + fs::path(GetParam()).filename().string(), {});
    // The home path itself needs no encoding, so each report is the home path and the encoded name.
    ASSERT_TRUE(std::regex_match(home.dir().string(), std::regex("[A-Za-z0-9/._~-]+"))) << home.dir();
    const std::pair<std::string, std::string> cases[] = {
        {"a%20b", "a%2520b"},
        {"two words", "two%20words"},
        {"x%zz", "x%25zz"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"bad\xff\xfe", "bad%FF%FE"},
        {"semi;colon#hash?q", "semi%3Bcolon%23hash%3Fq"},
        {"keep-._~", "keep-._~"},
    };
    TestSession s(GetParam());
    ASSERT_TRUE(s.wait_output(osc("133;A")));
    for (const auto& [name, encoded] : cases) {
        fs::create_directory(home.dir() / name);
        s.write("cd " + ansi_c_quoted(home.dir().string() + "/" + name) + "\n");
        EXPECT_TRUE(test::recorder().wait([&] {
            return s.output().find(home.dir().string() + "/" + encoded + "\x07") != std::string::npos;
        })) << "no report of " << testing::PrintToString(name) << " as " << encoded << " in "
            << testing::PrintToString(s.output().substr(s.output().size() > 400 ? s.output().size() - 400 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, Integration, ::testing::Values("/bin/bash", "/usr/bin/zsh"),
                         [](const auto& info) { return fs::path(info.param).filename().string(); });

TEST(IntegrationZsh, UserFilesAreForwardedAndHooksInstalledOnce) {
    OwnHome home("home-zsh-twice", {
        {".zshenv", "export FROM_ZSHENV=yes\n"},
        {".zshrc", "user_hook() { :; }\nprecmd_functions+=(user_hook)\nexport SEEN_ZDOTDIR=$ZDOTDIR\n"},
    });
    TestSession s("/usr/bin/zsh");
    ASSERT_TRUE(s.wait_output(osc("133;A")));
    // Re-reading .zshrc, as some users do to apply changes.
    s.write("source $ZDOTDIR/.zshrc; print -r -- \"HO\"\"OKS:${(j:,:)precmd_functions}|${(j:,:)preexec_functions}|"
            "$FROM_ZSHENV|$SEEN_ZDOTDIR|\"\n");
    ASSERT_TRUE(s.wait_output("HOOKS:_"));
    std::smatch m;
    std::string out = s.output();
    ASSERT_TRUE(std::regex_search(out, m, std::regex("HOOKS:([^|]*)\\|([^|]*)\\|([^|]*)\\|([^|]*)\\|")));
    EXPECT_EQ(m[1], "_torvo_emit_osc,user_hook,user_hook");  // ours first, once; the user's are theirs
    EXPECT_EQ(m[2], "_torvo_preexec");
    EXPECT_EQ(m[3], "yes");
    EXPECT_EQ(m[4], home.dir().string());  // the user's file ran with its own ZDOTDIR
}

TEST(IntegrationBash, RcfileReadsTheFirstLoginFileThenBashrc) {
    OwnHome home("home-bash-chain", {
        {".bash_profile", "export CHAIN=${CHAIN}P\n"},
        {".profile", "export CHAIN=${CHAIN}X\n"},
        {".bashrc", "export CHAIN=${CHAIN}R\n"},
    });
    TestSession s("/bin/bash");
    s.write("echo \"CHAIN=$CHAIN\"; " + print_marker("CHAINED"));
    ASSERT_TRUE(s.wait_output("CHAINED"));
    EXPECT_NE(s.output().find("CHAIN=PR\r\n"), std::string::npos) << testing::PrintToString(s.output());
}

}  // namespace
}  // namespace torvo
