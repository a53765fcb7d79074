// When a page is told it can take the held keys: at a new session at once, after a restart only
// once every running session has been taken over.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lib/page_keys.h"

using namespace torvo;

namespace {

struct Fixture {
    CommandRegistry registry;
    std::vector<std::string> live;
    std::set<std::string> ended;  // attaching these fails
    int told = 0;

    Fixture() {
        registry.add({"pty_create", Dispatch::Async, {{"id", ArgType::String}}, [](const Args&) -> CommandResult {
                          return nlohmann::json(nullptr);
                      }});
        registry.add({"pty_attach", Dispatch::Async, {{"id", ArgType::String}}, [this](const Args& a) -> CommandResult {
                          if (ended.count(a.str("id"))) return make_error("the session has ended");
                          return nlohmann::json(nullptr);
                      }});
        take_keys_with_sessions(registry, [this] { return live; }, [this] { told++; });
    }

    bool run(const std::string& name, const std::string& id) {
        Args args;
        args.set("id", id);
        return static_cast<bool>(registry.find(name)->run(args));
    }
};

TEST(PageKeys, NewSessionTellsAtOnce) {
    Fixture f;
    f.live = {"a"};
    EXPECT_TRUE(f.run("pty_create", "a"));
    EXPECT_EQ(f.told, 1);
}

TEST(PageKeys, RestartTellsOnceEverySessionIsTakenOver) {
    Fixture f;
    f.live = {"left", "right", "other-tab"};
    f.run("pty_attach", "right");
    f.run("pty_attach", "left");
    EXPECT_EQ(f.told, 0) << "a pane still attaching would lose the keys meant for it";
    f.run("pty_attach", "other-tab");
    EXPECT_EQ(f.told, 1);

    // The next restart counts afresh.
    f.run("pty_attach", "left");
    EXPECT_EQ(f.told, 1);
    f.run("pty_attach", "right");
    f.run("pty_attach", "other-tab");
    EXPECT_EQ(f.told, 2);
}

TEST(PageKeys, SessionThatEndedMeanwhileDoesNotKeepTheKeys) {
    Fixture f;
    f.live = {"a", "b"};
    f.ended = {"b"};
    f.run("pty_attach", "a");
    // It ended while there was no page: the registry no longer lists it when its attach fails.
    f.live = {"a"};
    EXPECT_FALSE(f.run("pty_attach", "b"));
    EXPECT_EQ(f.told, 1);
}

}  // namespace
