#pragma once
// The session commands the UI may invoke, registered with the host's command registry.

#include "bridge/command.h"
#include "bridge/emitter.h"
#include "pty/pty_state.h"

namespace torvo {

// list_shells (Sync); pty_create, pty_write, pty_attach, pty_resize, pty_close, pty_cwd, pty_busy,
// pty_idle and pty_ack (Async). `state` and `emitter` must outlive every session.
//
// pty_ack {id: string, events: unsigned 16-bit} -> null: the UI has finished parsing `events`
// more "pty:data:<id>" events since its last acknowledgement. From the first acknowledgement on,
// the session stops reading its terminal while too much output is unacknowledged (the shell then
// waits on its own writes) and resumes as the UI catches up. Acknowledging more than is
// outstanding clamps; an unknown id does nothing.
void register_pty_commands(CommandRegistry& registry, PtyState& state, Emitter& emitter);

}  // namespace torvo
