// Managed states: one object per type for the life of the application; a missing one stops.

#include <gtest/gtest.h>

#include "crash/panic_unwind.h"
#include "lib/managed_states.h"
#include "paste/paste_state.h"
#include "pty/pty_state.h"
#include "quick/quick_state.h"

using namespace torvo;

// manage() returns a reference to the object it now owns, and state<T>() returns that same object,
// so a write through either one is seen through the other.
TEST(ManagedStates, EachTypeAnswersWithTheObjectRegisteredForIt) {
    ManagedStates states;
    QuickState& quick = states.manage(std::make_unique<QuickState>());
    PtyState& pty = states.manage(std::make_unique<PtyState>());
    EXPECT_EQ(&states.state<QuickState>(), &quick);
    EXPECT_EQ(&states.state<PtyState>(), &pty);
    states.state<QuickState>().dock = true;
    EXPECT_TRUE(quick.dock);
}

// Asking for a type that was never managed writes a message naming the fully qualified type to
// stderr and throws crash::PanicUnwind. stderr is captured around the call so the text can be
// checked.
TEST(ManagedStates, AskingForAnUnregisteredStateStopsWithItsTypeName) {
    ManagedStates states;
    states.manage(std::make_unique<QuickState>());
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(states.state<PasteState>(), crash::PanicUnwind);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("state() called before manage() for torvo::paste::PasteState"), std::string::npos) << err;
}
