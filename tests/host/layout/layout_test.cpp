// The kept layouts per window and the decision to start a dead page again.

#include <gtest/gtest.h>

#include "layout/layout_store.h"
#include "layout/page_restarts.h"

namespace torvo {
namespace {

TEST(LayoutStore, KeepsOnlyTheLastLayoutWithinItsBound) {
    LayoutStore store;
    EXPECT_FALSE(store.load());
    ASSERT_TRUE(store.save("one"));
    ASSERT_TRUE(store.save("two"));
    EXPECT_EQ(store.load(), "two");
    ASSERT_TRUE(store.save(std::string(kMaxLayoutBytes, 'x'))) << "the bound itself is allowed";
    auto refused = store.save(std::string(kMaxLayoutBytes + 1, 'y'));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "the workspace layout is too large to keep");
    EXPECT_EQ(store.load(), std::string(kMaxLayoutBytes, 'x')) << "a refused layout leaves the last one";
    store.forget();
    EXPECT_FALSE(store.load());
}

TEST(PageRestarts, RestartsOnceButNotAgainTooSoon) {
    using namespace std::chrono_literals;
    PageRestarts restarts;
    const auto t0 = PageRestarts::Clock::time_point{} + 1h;
    EXPECT_TRUE(restarts.should_restart(t0));
    EXPECT_FALSE(restarts.should_restart(t0 + 5s)) << "dying again soon: stop";
    EXPECT_TRUE(restarts.should_restart(t0 + PageRestarts::kTooSoon + 1s)) << "a later, unrelated death";
    EXPECT_FALSE(restarts.should_restart(t0 + PageRestarts::kTooSoon + 2s));
}

TEST(PageRestarts, UsersRestartCountsAsARestart) {
    using namespace std::chrono_literals;
    PageRestarts restarts;
    const auto t0 = PageRestarts::Clock::time_point{} + 1h;
    EXPECT_TRUE(restarts.should_restart(t0));
    EXPECT_FALSE(restarts.should_restart(t0 + 5s));
    // The user starts it again from the plain page long after the first restart.
    restarts.restarted(t0 + PageRestarts::kTooSoon + 10s);
    EXPECT_FALSE(restarts.should_restart(t0 + PageRestarts::kTooSoon + 15s)) << "dying soon after the user's restart";
}

}  // namespace
}  // namespace torvo
