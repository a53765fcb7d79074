// Quick terminal: shortcut registration, show/hide decisions and dock placement over a fake window shell.

#include <gtest/gtest.h>

#include "support/fake_app.h"
#include "quick/quick_commands.h"
#include "quick/quick_terminal.h"

using namespace torvo;
using namespace torvo::quick;
using torvo::fakes::FakeApp;
using torvo::fakes::FakeWindow;
using Calls = std::vector<std::string>;

namespace {

// kRight starts at x 2560, where kLeft's width of 2560 ends, so points with x from 2560 up to 4480
// fall on kRight.
const platform::Monitor kLeft{0, 0, 2560, 1600};
const platform::Monitor kRight{2560, 0, 1920, 1080};
// These are the window calls expected when the window is brought forward without being docked.
const Calls kBringUp{"unminimize", "show", "set_focus"};

// The first list is taken by value and extended in place, so the callers' lists are left
// unchanged.
Calls concat(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Placed first, then brought up.
Calls docked(const std::string& size, const std::string& position) {
    // Docking expects unmaximize, then size, then position, all before the bring-up calls, and the
    // order is compared exactly.
    return concat({"unmaximize", "set_size " + size, "set_position " + position}, kBringUp);
}

}  // namespace

// Every expected height is 45% of the monitor height with the fraction dropped: 1600 gives 720,
// 1080 gives 486, 1001 gives 450.45 and so 450. Width and origin are copied unchanged.
TEST(DockRect, FullWidthTopLeftAndTruncatedHeight) {
    struct Case {
        platform::Monitor monitor;
        DockRect expected;
    };
    const std::vector<Case> cases = {
        {kLeft, {0, 0, 2560, 720}},
        {kRight, {2560, 0, 1920, 486}},
        {{0, 0, 1366, 1001}, {0, 0, 1366, 450}},     // 450.45 truncated
        {{-1920, 200, 1920, 1199}, {-1920, 200, 1920, 539}},  // 539.55 truncated, negative origin kept
    };
    // The monitor height is streamed with a failure so the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(dock_rect(c.monitor), c.expected) << c.monitor.height;
}

TEST(Toggle, DecidesBetweenHidingAndBringingUp) {
    struct Case {
        const char* name;
        bool dock;
        std::function<void(FakeApp&, FakeWindow&)> setup;
        Calls app_calls;
        Calls window_calls;
    };
    // kRight's dock rect is 1920 wide and 486 high at (2560, 0). The cursor at (3000, 500) and at
    // (3000, 0) both fall on kRight.
    const Calls docked_right = docked("1920x486", "2560,0");
    // The setup lambdas chain assignments with the comma operator, and each one changes only what
    // its case is about.
    const std::vector<Case> cases = {
        {"focused and visible hides the application", true, [](FakeApp&, FakeWindow& w) { w.focused.value = true; },
         {"hide_application"}, {}},
        {"visible but not focused comes to the front", false, [](FakeApp&, FakeWindow&) {},
         {"show_application"}, kBringUp},
        {"hidden comes back", false, [](FakeApp&, FakeWindow& w) { w.visible.value = false; },
         {"show_application"}, kBringUp},
        {"minimized though focused is brought up", false,
         [](FakeApp&, FakeWindow& w) { w.focused.value = true, w.minimized.value = true; }, {"show_application"},
         kBringUp},
        {"a failing focus query counts as unfocused", false,
         [](FakeApp&, FakeWindow& w) { w.focused = {true, true}; }, {"show_application"}, kBringUp},
        {"a failing visibility query counts as hidden", false,
         [](FakeApp&, FakeWindow& w) { w.focused.value = true, w.visible = {true, true}; }, {"show_application"},
         kBringUp},
        {"dock uses the screen under the pointer", true,
         [](FakeApp& a, FakeWindow& w) { a.cursor = {{3000, 500}}, w.monitor = kLeft; }, {"show_application"},
         docked_right},
        {"dock falls back to the window's screen when the pointer is on none", true,
         [](FakeApp& a, FakeWindow& w) { a.cursor = {{99999, 0}}, w.monitor = kRight; }, {"show_application"},
         docked_right},
        {"dock falls back to the window's screen when the pointer cannot be read", true,
         [](FakeApp& a, FakeWindow& w) { a.cursor.reset(), w.monitor = kRight; }, {"show_application"},
         docked_right},
        {"dock without any screen only shows", true, [](FakeApp& a, FakeWindow&) { a.cursor.reset(); },
         {"show_application"}, kBringUp},
        {"fullscreen is never docked", true,
         [](FakeApp& a, FakeWindow& w) { a.cursor = {{10, 10}}, w.fullscreen.value = true; }, {"show_application"},
         kBringUp},
        {"a failing fullscreen query counts as not fullscreen", true,
         [](FakeApp& a, FakeWindow& w) { a.cursor = {{10, 10}}, w.fullscreen = {true, true}; },
         {"show_application"}, docked("2560x720", "0,0")},
        {"every step runs although each fails", true,
         [](FakeApp& a, FakeWindow& w) { a.cursor = {{3000, 0}}, w.operations_fail = true; }, {"show_application"},
         docked_right},
    };
    // Each case gets a new app, so recorded calls never carry over. The default cursor (100, 100)
    // lies on kLeft, which is why the case with the failing fullscreen query, using cursor (10,
    // 10), docks at "2560x720" and "0,0".
    for (const auto& c : cases) {
        FakeApp app;
        app.monitors = {kLeft, kRight};
        app.cursor = {{100, 100}};
        // operator[] creates "main" with FakeWindow's defaults: visible and not focused.
        FakeWindow& w = app.windows["main"];
        c.setup(app, w);
        QuickState state;
        state.dock = c.dock;
        toggle(app, state);
        EXPECT_EQ(app.app_calls, c.app_calls) << c.name;
        EXPECT_EQ(w.calls, c.window_calls) << c.name;
    }
}

// Only "other" exists, so toggle finds no "main" window and touches neither the application nor
// that window.
TEST(Toggle, WithoutMainWindowDoesNothing) {
    FakeApp app;
    app.windows["other"];
    QuickState state;
    toggle(app, state);
    EXPECT_TRUE(app.app_calls.empty());
    EXPECT_TRUE(app.windows["other"].calls.empty());
}

// The calls share one state and one fake, so each step builds on the previous one.
TEST(SetQuickTerminal, RegistersOnlyOnChangeAndStoresDockFirst) {
    fakes::FakeShortcuts keys;
    QuickState state;

    // Turning off while nothing is registered makes no unregister call, but the dock flag is still
    // stored.
    EXPECT_TRUE(set_quick_terminal(state, keys, false, true).ok());  // nothing registered: no call
    EXPECT_TRUE(state.dock);
    EXPECT_EQ(keys.unregister_calls, 0);

    EXPECT_TRUE(set_quick_terminal(state, keys, true, false).ok());
    // Repeating the same request does not register again, so register_calls stays at 1.
    EXPECT_TRUE(set_quick_terminal(state, keys, true, false).ok());
    EXPECT_EQ(keys.register_calls, 1);
    EXPECT_TRUE(keys.is_registered(quick_shortcut()));
    EXPECT_FALSE(state.dock);

    EXPECT_TRUE(set_quick_terminal(state, keys, false, false).ok());
    EXPECT_EQ(keys.unregister_calls, 1);
    EXPECT_TRUE(keys.registered.empty());

    // Once refuse is set, register fails with this text and the error is passed through unchanged.
    keys.refuse = "the chord is taken by another application";
    auto refused = set_quick_terminal(state, keys, true, true);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "the chord is taken by another application");
    EXPECT_TRUE(state.dock);  // stored although registration failed
}

TEST(Shortcut, OnlyAPressOfTheExactChordToggles) {
    FakeApp app;
    FakeWindow& w = app.windows["main"];
    QuickState state;
    install_shortcut_handler(app, state);
    ASSERT_TRUE(app.keys.handler);

    auto with_shift = quick_shortcut();
    with_shift.shift = true;
    auto other_key = quick_shortcut();
    other_key.key = "1";
    // A release, an extra Shift and a different key must each be ignored.
    app.keys.handler(quick_shortcut(), platform::KeyState::Released);
    app.keys.handler(with_shift, platform::KeyState::Pressed);
    app.keys.handler(other_key, platform::KeyState::Pressed);
    EXPECT_TRUE(app.app_calls.empty());
    EXPECT_TRUE(w.calls.empty());

    // With no cursor or monitors set, there is no screen to dock on, so the press gives only the
    // plain bring-up calls.
    app.keys.handler(quick_shortcut(), platform::KeyState::Pressed);
    EXPECT_EQ(w.calls, kBringUp);
}

TEST(QuickCommands, SetQuickTerminalAnswersNullOrTheServiceError) {
    FakeApp app;
    QuickState state;
    CommandRegistry registry;
    register_quick_commands(registry, state, app);
    const Command* cmd = registry.find("set_quick_terminal");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->dispatch, Dispatch::Sync);

    // decode_args turns the JSON arguments into the command's own argument form and can fail,
    // hence the check.
    auto args = decode_args(*cmd, {{"enabled", true}, {"dock", true}});
    ASSERT_TRUE(args.ok());
    auto answer = cmd->run(args.value());
    ASSERT_TRUE(answer.ok());
    EXPECT_TRUE(answer.value().is_null());
    EXPECT_TRUE(app.keys.is_registered(quick_shortcut()));
    EXPECT_TRUE(state.dock);

    // The shortcut is registered from the step above, so turning it off calls unregister, which is
    // refused with this text.
    app.keys.refuse = "global shortcuts are not available";
    auto off = cmd->run(decode_args(*cmd, {{"enabled", false}, {"dock", false}}).value());
    ASSERT_FALSE(off.ok());
    EXPECT_EQ(off.error(), "global shortcuts are not available");
}
