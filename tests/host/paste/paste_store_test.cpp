// The paste directory's safety checks, saving, the start-up sweep and the exit clean-up, on real files.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>

#include "paste/paste_dir.h"
#include "paste/paste_store.h"
#include "paste/temp_env.h"
#include "util/uuid.h"

using namespace torvo;
using namespace torvo::paste;
namespace fs = std::filesystem;
using PasteStore = torvo::fakes::TempDirTest;

namespace {

// Matches a lower-case version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a
// or b. It must be followed by a dot and an extension of one to eight lower-case letters or
// digits, the range normalize_extension produces.
const std::regex kUuidName(R"([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\.[a-z0-9]{1,8})");

// Reads the whole file in binary mode so that NUL and newline bytes compare exactly.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Creates or truncates p with one byte, then sets both its access and modification times to now
// minus age, at whole-second precision. The test stops if the times cannot be set.
void touch(const fs::path& p, std::chrono::seconds age) {
    std::ofstream(p) << "x";
    const auto when = std::chrono::system_clock::now() - age;
    const auto secs = std::chrono::system_clock::to_time_t(when);
    struct timespec times[2] = {{secs, 0}, {secs, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

}  // namespace

// Each case is an input and its expected output. Anything but ASCII letters and digits is removed,
// letters are lower-cased, longer results are cut to eight characters, and an input left with
// nothing becomes png. The multi-byte sequences in the last case vanish byte by byte, leaving only
// t.
TEST(NormalizeExtension, KeepsLettersAndDigitsLowerCasedAtMostEight) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"JPEG", "jpeg"}, {"JPG", "jpg"},        {".png", "png"},          {"tar.gz", "targz"}, {"", "png"},
        {"!!", "png"},    {"webp2", "webp2"},    {"abcdefghijk", "abcdefgh"}, {"a-b_c d", "abcd"},
        {"\xC3\xA9t\xC3\xA9", "t"},  // non-ASCII letters are dropped, not lower-cased
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(normalize_extension(in), out) << in;
}

TEST(Uuid, IsLowerCaseVersion4AndFresh) {
    std::set<std::string> seen;
    // Sixty-four ids are checked against the file-name pattern with .png appended, because the
    // pattern requires an extension.
    for (int i = 0; i < 64; ++i) {
        auto id = random_uuid_v4();
        EXPECT_TRUE(std::regex_match(id + ".png", kUuidName)) << id;
        seen.insert(id);
    }
    // A set of size 64 means no id repeated.
    EXPECT_EQ(seen.size(), 64u);
}

TEST_F(PasteStore, EnsureCreatesPrivateDirectoryAndTightensAnExistingOne) {
    // With the umask cleared, nothing masks the creation mode, so the 0700 below shows the mode is
    // set explicitly. The old mask is restored straight away.
    const mode_t old_mask = ::umask(0);
    auto made = ensure_paste_dir();
    ::umask(old_mask);
    ASSERT_TRUE(made.ok()) << made.error();
    EXPECT_EQ(made.value(), paste);
    EXPECT_EQ(mode_of(paste), 0700u);

    // Loosening the existing directory to 0755 and calling ensure again must bring it back to
    // 0700.
    ASSERT_EQ(::chmod(paste.c_str(), 0755), 0);
    ASSERT_TRUE(ensure_paste_dir().ok());
    EXPECT_EQ(mode_of(paste), 0700u);
}

TEST_F(PasteStore, EnsureCreatesMissingParentsOfTmpdir) {
    ::setenv("TMPDIR", (tmp / "a" / "b").c_str(), 1);
    // TMPDIR now names tmp/a/b, which does not exist yet; the fixture's TearDown restores the old
    // value.
    auto made = ensure_paste_dir();
    ASSERT_TRUE(made.ok()) << made.error();
    EXPECT_TRUE(fs::is_directory(tmp / "a" / "b" / "torvo-paste"));
}

TEST_F(PasteStore, EnsureRefusesWhatIsNotOurOwnDirectory) {
    // Someone else's directory reached through a planted link must not be chmod-ed or written into.
    const fs::path elsewhere = tmp / "elsewhere";
    fs::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0755);
    // paste becomes a link to a directory owned by the same user, yet it is refused, and the
    // target keeps its 0755 mode.
    fs::create_directory_symlink(elsewhere, paste);
    auto linked = ensure_paste_dir();
    ASSERT_FALSE(linked.ok());
    EXPECT_NE(linked.error().find("symbolic link"), std::string::npos) << linked.error();
    EXPECT_EQ(mode_of(elsewhere), 0755u);

    fs::remove(paste);
    // A regular file at the path is refused as not a directory.
    std::ofstream(paste) << "a file";
    auto file = ensure_paste_dir();
    ASSERT_FALSE(file.ok());
    EXPECT_NE(file.error().find("not a directory"), std::string::npos) << file.error();

    // Giving the directory to another user id needs root. Without root, the checks above have
    // still run before the skip.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a directory to another user needs root";
    fs::remove(paste);
    fs::create_directory(paste);
    ASSERT_EQ(::chown(paste.c_str(), 4242, 4242), 0);
    auto foreign = ensure_paste_dir();
    ASSERT_FALSE(foreign.ok());
    EXPECT_NE(foreign.error().find("another user"), std::string::npos) << foreign.error();
}

TEST_F(PasteStore, SaveWritesBytesUnchangedUnderFreshNamesAndRecordsThem) {
    PasteState state;
    // The bytes include NUL, 0xff and a newline, to show they are copied unchanged.
    const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 0xff, '\n'};
    auto first = save_pasted_image(state, bytes, "JPG");
    auto second = save_pasted_image(state, bytes, "JPG");
    // Empty content with an empty extension still produces a file, named .png and zero bytes long.
    auto plain = save_pasted_image(state, {}, "");
    ASSERT_TRUE(first.ok() && second.ok() && plain.ok());

    EXPECT_NE(first.value(), second.value());
    for (const auto& p : {first.value(), second.value()}) {
        EXPECT_EQ(fs::path(p).parent_path(), paste);
        EXPECT_TRUE(std::regex_match(fs::path(p).filename().string(), kUuidName)) << p;
        EXPECT_TRUE(p.ends_with(".jpg"));
        EXPECT_EQ(slurp(p), std::string(bytes.begin(), bytes.end()));
    }
    EXPECT_TRUE(plain.value().ends_with(".png"));
    EXPECT_EQ(fs::file_size(plain.value()), 0u);
    EXPECT_EQ(state.files(), (std::vector<std::string>{first.value(), second.value(), plain.value()}));
}

// A linked paste directory makes saving fail: nothing is recorded and the link's target stays
// empty.
TEST_F(PasteStore, SaveFailureRecordsNothing) {
    fs::create_directory(tmp / "elsewhere");
    fs::create_directory_symlink(tmp / "elsewhere", paste);
    PasteState state;
    auto saved = save_pasted_image(state, {1, 2, 3}, "png");
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(state.files().empty());
    EXPECT_TRUE(fs::is_empty(tmp / "elsewhere"));
}

TEST_F(PasteStore, SweepDeletesOnlyStaleEntriesAndNeverFollowsLinks) {
    using namespace std::chrono_literals;
    fs::create_directory(paste);
    // Ages of 25 and 23 hours fall on either side of the sweep's cut-off.
    touch(paste / "old.png", 25h);
    touch(paste / "young.png", 23h);
    fs::create_directory(paste / "old-subdir");
    touch(paste / "old-subdir" / "inner.png", 48h);
    // Set after inner.png exists, because adding an entry refreshes the directory's own times. One
    // second after the epoch makes the directory very old.
    struct timespec ancient[2] = {{1, 0}, {1, 0}};
    ::utimensat(AT_FDCWD, (paste / "old-subdir").c_str(), ancient, 0);
    // A stale link to a stale file outside: the link goes, the target stays.
    touch(tmp / "target.png", 48h);
    // The link's own times are then made ancient without following it to the target.
    fs::create_symlink(tmp / "target.png", paste / "old-link");
    ::utimensat(AT_FDCWD, (paste / "old-link").c_str(), ancient, AT_SYMLINK_NOFOLLOW);

    sweep_paste_dir();

    EXPECT_FALSE(fs::exists(paste / "old.png"));
    EXPECT_TRUE(fs::exists(paste / "young.png"));
    // The sweep left the old subdirectory's 48-hour-old contents in place.
    EXPECT_TRUE(fs::exists(paste / "old-subdir" / "inner.png"));
    EXPECT_FALSE(fs::is_symlink(paste / "old-link"));
    EXPECT_TRUE(fs::exists(tmp / "target.png"));
}

TEST_F(PasteStore, SweepLeavesADirectoryThatIsNotOursAlone) {
    using namespace std::chrono_literals;
    sweep_paste_dir();  // no directory: nothing happens, nothing is created
    EXPECT_FALSE(fs::exists(paste));

    fs::create_directory(tmp / "victim");
    touch(tmp / "victim" / "precious.txt", 100h);
    // With paste linked to another directory, a 100-hour-old file there must survive the sweep.
    fs::create_directory_symlink(tmp / "victim", paste);
    sweep_paste_dir();
    EXPECT_TRUE(fs::exists(tmp / "victim" / "precious.txt"));
}

TEST_F(PasteStore, CleanupRemovesOnlyThisRunsFiles) {
    using namespace std::chrono_literals;
    fs::create_directory(paste);
    // At only an hour old, age plays no part; it survives because this state did not save it.
    touch(paste / "earlier-run.png", 1h);
    fs::create_directory(paste / "subdir");
    PasteState state;
    auto kept_gone = save_pasted_image(state, {1}, "png");
    auto mine = save_pasted_image(state, {2}, "gif");
    ASSERT_TRUE(kept_gone.ok() && mine.ok());
    fs::remove(kept_gone.value());  // deleted by the user meanwhile: skipped quietly

    // Deletes only the files recorded in state, then empties the record.
    cleanup_session_files(state);

    EXPECT_FALSE(fs::exists(mine.value()));
    EXPECT_TRUE(fs::exists(paste / "earlier-run.png"));
    EXPECT_TRUE(fs::is_directory(paste / "subdir"));
    EXPECT_TRUE(state.files().empty());
}
