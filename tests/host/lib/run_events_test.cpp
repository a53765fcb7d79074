// The run-event handler cleans up on the exit event and on nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/run_events.h"
#include "paste/paste_state.h"
#include "pty/pty_state.h"

using namespace torvo;
namespace fs = std::filesystem;

// Two files sit in a per-pid directory, but only ours is recorded in PasteState, so Exit may
// delete that one file and nothing else.
TEST(RunEvents, OnlyTheExitEventDeletesThisRunsPasteFiles) {
    fs::path dir = fs::temp_directory_path() / ("torvo-run-events-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path ours = dir / "ours.png", other = dir / "other-instance.png";
    std::ofstream(ours) << "x";
    std::ofstream(other) << "y";

    ManagedStates states;
    states.manage(std::make_unique<PtyState>());
    // manage() returns the object it took, so record() marks the same PasteState the handler later
    // reads and clears.
    states.manage(std::make_unique<PasteState>()).record(ours.string());

    // Neither Ready nor ExitRequested may delete a recorded file; only Exit below does.
    for (auto event : {RunEvent::Ready, RunEvent::ExitRequested}) {
        on_run_event(event, states);
        EXPECT_TRUE(fs::exists(ours));
    }
    on_run_event(RunEvent::Exit, states);
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_TRUE(fs::exists(other)) << "a file this run did not write was deleted";
    // Besides deleting the file, Exit empties the recorded list.
    EXPECT_TRUE(states.state<PasteState>().files().empty());
    fs::remove_all(dir);
}
