// Main windows opened through the window shell: each with its own command registry, and the
// page's "New Window" asking the shell for one more.

#include <gtest/gtest.h>

#include "layout/layout_store.h"
#include "lib/main_windows.h"
#include "paste/paste_state.h"
#include "pty/pty_state.h"
#include "quick/quick_state.h"
#include "settings/settings_file.h"
#include "support/fake_app.h"

using namespace torvo;

TEST(MainWindows, NewWindowOpensAnotherThroughTheShell) {
    ManagedStates states;
    states.manage(std::make_unique<QuickState>());
    states.manage(std::make_unique<PtyState>());
    states.manage(std::make_unique<PasteState>());
    states.manage(std::make_unique<LayoutStore>());
    states.manage(std::make_unique<SettingsFile>(::testing::TempDir() + "torvo-windows-settings"));
    fakes::FakeApp app;
    MainWindows windows(states, app, false);

    windows.open_plain();
    ASSERT_EQ(app.opened.size(), 1u);
    ASSERT_TRUE(app.opened[0].commands);
    CommandRegistry first;
    fakes::RecordingEmitter events;
    auto window_gone = app.opened[0].commands(first, events, [] {}, [] {});
    ASSERT_NE(first.find("pty_create"), nullptr);
    const Command* new_window = first.find("new_window");
    ASSERT_NE(new_window, nullptr);

    // Posted to the main thread, which the fake runs at once.
    EXPECT_TRUE(new_window->run(Args{}).ok());
    ASSERT_EQ(app.opened.size(), 2u);
    CommandRegistry second;
    auto second_gone = app.opened[1].commands(second, events, [] {}, [] {});
    EXPECT_NE(second.find("new_window"), nullptr);
    EXPECT_TRUE(app.opened[1].busy_programs().empty());

    window_gone();
    second_gone();
}
