// The integration directory: exact files, private permissions, refusing what is not ours.

#include "pty/shell_init_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "pty_test_support.h"

namespace torvo {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

unsigned mode_of(const fs::path& p) {
    struct stat st{};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

class ShellInitDir : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = test::test_tmp() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    fs::path base_;
};

TEST_F(ShellInitDir, WritesTheFiveFilesByteForByteIntoAPrivateDirectory) {
    auto dir = prepare_shell_init_dir(base_, 4242);
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir, base_ / "torvo-shell-init-4242");
    EXPECT_EQ(mode_of(*dir), 0700u);

    struct Expect {
        const char* name;
        std::size_t size;
        std::size_t lines;
    } files[] = {{".zshenv", 232, 4}, {".zprofile", 238, 4}, {".zlogin", 232, 4}, {".zshrc", 2568, 68}, {"bashrc", 1678, 52}};
    std::set<std::string> present;
    for (const auto& e : fs::directory_iterator(*dir)) present.insert(e.path().filename());
    EXPECT_EQ(present, (std::set<std::string>{".zshenv", ".zprofile", ".zlogin", ".zshrc", "bashrc"}));
    for (const auto& f : files) {
        std::string text = read_all(*dir / f.name);
        EXPECT_EQ(text.size(), f.size) << f.name;
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), f.lines) << f.name;
        EXPECT_EQ(text.back(), '\n') << f.name;
    }
    // The three forwarders differ only in the file they forward to.
    std::string zshenv = read_all(*dir / ".zshenv");
    EXPECT_EQ(zshenv.rfind("# Torvo zsh forwarder (.zshenv)\n", 0), 0u);
    std::string zlogin = zshenv;
    for (auto at = zlogin.find(".zshenv"); at != std::string::npos; at = zlogin.find(".zshenv"))
        zlogin.replace(at, 7, ".zlogin");
    EXPECT_EQ(read_all(*dir / ".zlogin"), zlogin);
    // The one non-ASCII character of the set (an em dash in a comment) survived the embedding.
    EXPECT_NE(read_all(*dir / ".zshrc").find("Apple_Terminal \xE2\x80\x94 we replace"), std::string::npos);
    EXPECT_NE(read_all(*dir / "bashrc").find("PS0=\"${PS0}\"$'\\e]133;C\\a';;\n"), std::string::npos);
}

TEST_F(ShellInitDir, ReusesItsOwnPrivateDirectoryAndOverwritesTheFiles) {
    fs::path dir = base_ / "torvo-shell-init-99";
    fs::create_directory(dir);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(dir / "bashrc") << "stale";
    ASSERT_TRUE(prepare_shell_init_dir(base_, 99));
    EXPECT_EQ(fs::file_size(dir / "bashrc"), 1678u);
}

TEST_F(ShellInitDir, RefusesADirectoryThatIsNotSafelyOurs) {
    fs::path target = base_ / "elsewhere";
    fs::create_directory(target);
    fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);

    // A link planted under the name, to a directory that would otherwise pass every check.
    fs::create_directory_symlink(target, base_ / "torvo-shell-init-1");
    EXPECT_FALSE(prepare_shell_init_dir(base_, 1));
    EXPECT_TRUE(fs::is_empty(target));

    // A directory others could have written into.
    fs::create_directory(base_ / "torvo-shell-init-2");
    fs::permissions(base_ / "torvo-shell-init-2", fs::perms::all, fs::perm_options::replace);
    EXPECT_FALSE(prepare_shell_init_dir(base_, 2));
    EXPECT_TRUE(fs::is_empty(base_ / "torvo-shell-init-2"));

    // A file where the directory should be.
    std::ofstream(base_ / "torvo-shell-init-3") << "x";
    EXPECT_FALSE(prepare_shell_init_dir(base_, 3));

    // A directory owned by someone else (only root can set that scene up).
    if (::geteuid() == 0) {
        fs::path foreign = base_ / "torvo-shell-init-4";
        fs::create_directory(foreign);
        fs::permissions(foreign, fs::perms::owner_all, fs::perm_options::replace);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(prepare_shell_init_dir(base_, 4));
        EXPECT_TRUE(fs::is_empty(foreign));
    }
}

TEST_F(ShellInitDir, AnUnwritableTemporaryDirectoryMeansNoIntegration) {
    std::ofstream(base_ / "not-a-dir") << "x";
    EXPECT_FALSE(prepare_shell_init_dir(base_ / "not-a-dir", 5));
}

// Two hosts at once: each run prepares the directory named after its own process id and leaves
// the other's alone.
TEST_F(ShellInitDir, TwoRunsUseTwoDirectories) {
    auto first = prepare_shell_init_dir(base_, 1001);
    ASSERT_TRUE(first);
    std::ofstream(*first / "bashrc") << "first run";
    auto second = prepare_shell_init_dir(base_, 1002);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(read_all(*first / "bashrc"), "first run");
    EXPECT_EQ(fs::file_size(*second / "bashrc"), 1678u);

    // This run's own directory is named after this process.
    ASSERT_TRUE(shell_init_dir());
    EXPECT_EQ(*shell_init_dir(), test::test_tmp() / ("torvo-shell-init-" + std::to_string(::getpid())));
}

}  // namespace
}  // namespace torvo
