// The web view's restart policy: a page that keeps dying is not started again in a loop.

#include <gtest/gtest.h>

#include "platform/gtk/page_restarts.h"

namespace torvo::platform::gtk {
namespace {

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
}  // namespace torvo::platform::gtk
