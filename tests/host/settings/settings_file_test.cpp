// The shared settings file: per-setting merging across writers, damaged files, read-only folders.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "settings/settings_file.h"

namespace torvo {
namespace {

namespace fs = std::filesystem;
using ordered = nlohmann::ordered_json;

// The process id is added to the folder name so concurrent test processes do not share a folder.
// The folder is removed first so leftovers from an earlier run cannot affect the test.
fs::path fresh_dir(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("torvo-settings-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

// A missing record loads as nullopt and parses as JSON null.
ordered stored(const SettingsFile& file) { return ordered::parse(file.load().value_or("null")); }

// Two SettingsFile objects on one folder act as separate writers. Each save merges its keys into
// what is on disk and returns the merged text.
TEST(SettingsFile, EachSaveKeepsTheOtherWritersSettings) {
    const fs::path dir = fresh_dir("merge");
    SettingsFile first(dir.string() + "/torvo"), second(dir.string() + "/torvo");
    EXPECT_EQ(first.load(), std::nullopt);
    ASSERT_TRUE(first.save({{"accent", "#22d3ee"}, {"fontSize", 13}}));
    // fontSize goes from 13 to 16 while accent, set by the other writer, is kept.
    ASSERT_TRUE(second.save({{"fontSize", 16}}));  // the later change of a setting wins
    auto merged = first.save({{"zenMode", true}});
    ASSERT_TRUE(merged) << merged.error();
    EXPECT_EQ(ordered::parse(merged.value()), (ordered{{"accent", "#22d3ee"}, {"fontSize", 16}, {"zenMode", true}}));
    EXPECT_EQ(stored(second), ordered::parse(merged.value()));
    // Nothing is left behind but the record and its lock.
    std::set<std::string> names;
    // Only the record and its lock may remain, so the saves must leave no temporary files behind.
    for (const auto& entry : fs::directory_iterator(dir / "torvo")) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"settings.json", "settings.lock"}));
    fs::remove_all(dir);
}

// Four processes each save 40 distinct keys. The final record must hold all 4 × 40 = 160 keys,
// none lost to a concurrent write.
TEST(SettingsFile, ProcessesSavingAtOnceLoseNoSetting) {
    const fs::path dir = fresh_dir("race");
    const std::string data = dir.string() + "/torvo";
    constexpr int kWriters = 4, kSaves = 40;
    for (int w = 0; w < kWriters; ++w) {
        // The child leaves with _exit so that no atexit handlers run in the forked copy.
        if (::fork() == 0) {
            SettingsFile file(data);
            for (int i = 0; i < kSaves; ++i)
                if (!file.save({{"w" + std::to_string(w) + "_" + std::to_string(i), i}})) ::_exit(1);
            ::_exit(0);
        }
    }
    for (int w = 0; w < kWriters; ++w) {
        int status = 0;
        ::wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(stored(SettingsFile(data)).size(), static_cast<std::size_t>(kWriters * kSaves));
    fs::remove_all(dir);
}

TEST(SettingsFile, ADamagedRecordIsReplacedAndABadChangeRefused) {
    const fs::path dir = fresh_dir("damaged");
    fs::create_directories(dir);
    SettingsFile file(dir.string());
    // A truncated object, an array and a JSON null are each replaced by the change alone.
    for (const char* damaged : {"{\"accent\": \"#fff\"", "[1,2]", "null"}) {
        std::ofstream(dir / "settings.json") << damaged;
        auto merged = file.save({{"crt", true}});
        ASSERT_TRUE(merged) << merged.error();
        EXPECT_EQ(ordered::parse(merged.value()), (ordered{{"crt", true}})) << damaged;
    }
    // A change that is not an object is refused, and the stored record stays as it was.
    EXPECT_FALSE(file.save(ordered::array({1})));
    EXPECT_EQ(stored(file), (ordered{{"crt", true}}));
    fs::remove_all(dir);
}

// An immutable folder refuses writes even to root, as a read-only mount does.
bool set_immutable(const fs::path& dir, bool on) {
    // Changing the immutable flag needs privilege and filesystem support. Without them this
    // returns false and the test is skipped.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

TEST(SettingsFile, AReadOnlyFolderIsNamedAndStillRead) {
    const fs::path dir = fresh_dir("readonly");
    SettingsFile file(dir.string());
    ASSERT_TRUE(file.save({{"accent", "#fb7185"}}));
    EXPECT_TRUE(file.check_writable());
    if (!set_immutable(dir, true)) GTEST_SKIP() << "cannot make a folder immutable here";
    const std::string message = "Settings cannot be saved: " + dir.string() + " is read-only";
    auto writable = file.check_writable();
    auto saved = file.save({{"accent", "#22d3ee"}});
    // The flag is cleared before the assertions, so an ASSERT that returns early still leaves the
    // folder removable.
    set_immutable(dir, false);
    ASSERT_FALSE(writable);
    EXPECT_EQ(writable.error(), message);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), message);
    // The value saved before the folder became immutable can still be read.
    EXPECT_EQ(stored(file), (ordered{{"accent", "#fb7185"}}));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace torvo
