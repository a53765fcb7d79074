// The kept workspace: which windows a quit keeps, the setting that allows it, directories filled
// in from the sessions, and the record handed to each window once.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "lib/workspace_keeper.h"
#include "lib/notify_commands.h"

namespace torvo {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

fs::path fresh_dir(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("torvo-keeper-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

std::string layout(const std::string& tab) {
    return json{{"activeTabId", tab},
                {"tabs", {{{"id", tab}, {"title", "Shell"}, {"activeLeafId", "l-" + tab},
                           {"root", {{"kind", "leaf"}, {"id", "l-" + tab}, {"ptyId", "gone"}, {"cwd", "/srv"}}}}}}}
        .dump();
}

std::optional<json> record(const fs::path& dir) {
    std::ifstream in(dir / "workspace.json");
    if (!in) return std::nullopt;
    return json::parse(in);
}

TEST(WorkspaceKeeper, AQuitKeepsTheWindowsClosedTogetherOnlyWhileTheSettingIsOn) {
    const fs::path dir = fresh_dir("quit");
    SettingsFile settings(dir.string());
    ASSERT_TRUE(settings.save({{"restoreTabs", true}}));
    PtyState pty;
    LayoutStore one, two, empty;
    ASSERT_TRUE(one.save(layout("a")));
    ASSERT_TRUE(two.save(layout("b")));
    {
        WorkspaceKeeper keeper(dir.string(), settings);
        keeper.opened(one);
        keeper.opened(empty);
        keeper.opened(two);
        // They come back in the order they were opened, whatever order they closed in.
        keeper.closing(two, pty);
        keeper.closing(empty, pty);  // a page that never handed over a layout
        keeper.closing(one, pty);
        keeper.quit();
    }
    auto kept = record(dir);
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["version"], 1);
    ASSERT_EQ((*kept)["windows"].size(), 2u);
    EXPECT_EQ((*kept)["windows"][0]["activeTabId"], "a");
    // A session that has ended leaves the directory the page knew.
    EXPECT_EQ((*kept)["windows"][1]["tabs"][0]["root"]["cwd"], "/srv");

    WorkspaceKeeper command_run(dir.string(), settings);
    command_run.keep_nothing();
    command_run.opened(one);
    command_run.closing(one, pty);
    command_run.quit();
    EXPECT_EQ(record(dir)->at("windows").size(), 2u) << "a process run for a command keeps the session as it was";

    ASSERT_TRUE(settings.save({{"restoreTabs", false}}));
    WorkspaceKeeper off(dir.string(), settings);
    off.closing(one, pty);
    off.quit();
    EXPECT_FALSE(record(dir)) << "the setting off leaves nothing behind";
}

TEST(WorkspaceKeeper, EachWindowTakesItsOwnRecordOnce) {
    const fs::path dir = fresh_dir("take");
    fs::create_directories(dir);
    std::ofstream(dir / "workspace.json") << "{\"version\":1,\"windows\":[]}";
    SettingsFile settings(dir.string());
    WorkspaceKeeper keeper(dir.string(), settings);
    LayoutStore first, further, other;
    keeper.offer_saved(first);
    keeper.offer(further, "R2");
    EXPECT_EQ(keeper.take(first), "{\"version\":1,\"windows\":[]}");
    EXPECT_EQ(keeper.take(first), std::nullopt);
    EXPECT_EQ(keeper.take(further), "R2");
    EXPECT_EQ(keeper.take(other), std::nullopt);
}

TEST(WorkspaceKeeper, ALayoutThatIsNotAWorkspaceIsNotKept) {
    PtyState pty;
    for (const char* text : {"", "[]", "{\"tabs\":3}", "{", "null"})
        EXPECT_TRUE(WorkspaceKeeper::with_directories(text, pty).is_null()) << text;
    // A tree nested past any real one is kept as it is, not walked to the bottom.
    json node = {{"kind", "leaf"}, {"id", "x"}, {"ptyId", "p"}};
    for (int i = 0; i < 200; i++) node = {{"kind", "split"}, {"first", node}, {"second", node["kind"] == "leaf" ? node : json{}}};
    json deep = {{"tabs", {{{"root", node}}}}};
    EXPECT_FALSE(WorkspaceKeeper::with_directories(deep.dump(), pty).is_null());
}

TEST(NotifyCommands, CapsTextWithoutSplittingACharacter) {
    EXPECT_EQ(cap_utf8("short", 10), "short");
    EXPECT_EQ(cap_utf8("abcdef", 4), "abcd");
    EXPECT_EQ(cap_utf8("ab\xC3\xA9z", 3), "ab");          // é is two bytes: cut before it
    EXPECT_EQ(cap_utf8("a\xF0\x9F\x98\x80", 4), "a");      // a four-byte emoji
    EXPECT_EQ(cap_utf8("a\xF0\x9F\x98\x80", 5), "a\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace torvo
