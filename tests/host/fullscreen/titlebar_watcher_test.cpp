// The title-bar watcher's check, its polling interval and its thread, against a fake application.

#include <gtest/gtest.h>

#include <thread>

#include "fullscreen/overlap.h"
#include "fullscreen/titlebar_watcher.h"
#include "support/fake_app.h"

using namespace torvo::fullscreen;

namespace {

// One main window, posted checks wait for the test to run them as the main loop would, and the
// page takes no event: a failed emission must not matter to the watcher.
struct FakeWatchApp : torvo::fakes::FakeApp {
    FakeWatchApp() {
        queue_posts = true;
        events.accept = false;
        windows["main"];
    }
    torvo::fakes::FakeWindow& main() { return windows["main"]; }
};

std::vector<int> overlap_payloads(const FakeWatchApp& app) {
    std::vector<int> values;
    for (const auto& [name, payload] : app.events.events) {
        EXPECT_EQ(name, "titlebar-overlap");
        values.push_back(payload.get<int>());
    }
    return values;
}

}  // namespace

TEST(TitlebarCheck, EmitsOnlyWhenTheValueChanges) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> overlaps;  // one per check, in order
        std::vector<int> emitted;
    };
    const std::vector<Case> cases = {
        {"windowed: always 0, nothing emitted", {0, 0, 0, 0}, {}},
        {"overlay slides in and out", {0, 28, 28, 28, 0, 0}, {28, 0}},
        {"repeated values emit once each time they change", {12, 12, 40, 12, 12}, {12, 40, 12}},
    };
    for (const auto& c : cases) {
        FakeWatchApp app;
        TitlebarState state;
        std::size_t next = 0;
        for (std::size_t i = 0; i < c.overlaps.size(); ++i)
            check_titlebar(app, state, [&](torvo::platform::Window&) { return c.overlaps[next++]; });
        EXPECT_EQ(overlap_payloads(app), c.emitted) << c.what;
        EXPECT_EQ(state.last.load(), c.overlaps.back()) << c.what;
    }
}

TEST(TitlebarCheck, FullscreenSetsThePollingInterval) {
    FakeWatchApp app;
    TitlebarState state;
    auto check = [&] { check_titlebar(app, state, overlap); };
    EXPECT_EQ(poll_interval(state), std::chrono::milliseconds(250));
    app.main().fullscreen = {true};
    check();
    EXPECT_EQ(poll_interval(state), std::chrono::milliseconds(16));
    app.main().fullscreen.fails = true;  // a failed query counts as windowed
    check();
    EXPECT_EQ(poll_interval(state), std::chrono::milliseconds(250));
    app.main().fullscreen = {true};
    check();
    app.main().fullscreen = {false};
    check();
    EXPECT_EQ(poll_interval(state), std::chrono::milliseconds(250));
    // Without a main window the check leaves everything as it was.
    app.main().fullscreen = {true};
    app.windows.erase("main");
    check();
    EXPECT_EQ(poll_interval(state), std::chrono::milliseconds(250));
    EXPECT_TRUE(app.events.events.empty());  // this platform never reports an overlap
}

TEST(TitlebarWatcher, PostsChecksWithoutWaitingForThem) {
    // The watcher never ends, so its application lives as long as the test process.
    static FakeWatchApp* app = new FakeWatchApp;
    app->main().fullscreen = {true};
    watch_titlebar(*app);
    // Nobody runs the queue yet: checks pile up instead of the watcher waiting for each one.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (app->queued() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(app->queued(), 3u);
    app->drain();  // the check sees fullscreen: the watcher switches to 16 ms
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // At 250 ms this would be 2 or 3; at 16 ms it is about 30. Leave room for a loaded machine.
    EXPECT_GE(app->queued(), 8u);
    app->drain();
    EXPECT_TRUE(app->events.events.empty());
}
