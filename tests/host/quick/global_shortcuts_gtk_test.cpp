// The GTK shortcut service without an X display: registration fails with a message that says why,
// and nothing counts as registered.

#include <gtest/gtest.h>

#include "platform/gtk/global_shortcuts_gtk.h"
#include "quick/quick_terminal.h"

using namespace torvo;

TEST(GtkGlobalShortcuts, AcceleratorNamesModifiersInAFixedOrder) {
    platform::Shortcut all{true, true, true, true, "grave"};
    EXPECT_EQ(platform::gtk::accelerator_for(quick::quick_shortcut()), "<Control>grave");
    EXPECT_EQ(platform::gtk::accelerator_for(all), "<Control><Shift><Alt><Super>grave");
}

TEST(GtkGlobalShortcuts, WithoutX11RegistrationIsAClearError) {
    // No gtk_init here: there is no display at all, as in a session without X11.
    platform::gtk::GtkGlobalShortcuts shortcuts;
    auto registered = shortcuts.register_shortcut(quick::quick_shortcut());
    ASSERT_FALSE(registered.ok());
    EXPECT_NE(registered.error().find("not X11"), std::string::npos) << registered.error();
    EXPECT_FALSE(shortcuts.is_registered(quick::quick_shortcut()));

    // set_quick_terminal passes the text on, and turning the shortcut off still works quietly.
    QuickState state;
    auto on = quick::set_quick_terminal(state, shortcuts, true, true);
    ASSERT_FALSE(on.ok());
    EXPECT_EQ(on.error(), registered.error());
    EXPECT_TRUE(state.dock);
    EXPECT_TRUE(quick::set_quick_terminal(state, shortcuts, false, false).ok());
}
