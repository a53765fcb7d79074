#pragma once
// The run-event handler and the exit clean-up it runs.

#include "lib/managed_states.h"
#include "platform/platform.h"

namespace torvo {

using platform::RunEvent;

// Acts on the exit event only: close requests, readiness and every other event are ignored.
void on_run_event(RunEvent event, ManagedStates& states);

// Ends every session without waiting for the shells to die, then deletes this run's paste files.
void exit_cleanup(ManagedStates& states);

}  // namespace torvo
