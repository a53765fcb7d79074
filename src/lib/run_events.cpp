// Exit clean-up on the application's exit event.

#include "lib/run_events.h"

#include "paste/paste_state.h"
#include "paste/paste_store.h"
#include "pty/pty_sessions.h"
#include "pty/pty_state.h"

namespace torvo {

void on_run_event(RunEvent event, ManagedStates& states) {
    if (event == RunEvent::Exit) exit_cleanup(states);
}

void exit_cleanup(ManagedStates& states) {
    // A module with clean-up of its own adds it here, in the order the application needs.
    end_all_sessions(states.state<PtyState>());
    paste::cleanup_session_files(states.state<PasteState>());
}

}  // namespace torvo
