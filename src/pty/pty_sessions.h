#pragma once
// Session commands: create, write, resize, close, acknowledge output, and ending every session.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/emitter.h"
#include "pty/pty_state.h"
#include "util/result.h"

namespace torvo {

struct PtyCreateOptions {
    std::uint16_t cols = 80;
    std::uint16_t rows = 24;
    std::optional<std::string> shell_id;  // unknown or absent: the first shell
    std::optional<std::string> cwd;       // not a directory: the home directory
    std::optional<std::string> id;        // absent: a fresh UUID
};

// Starts the chosen shell on a new terminal and registers it. Returns the session id. Output
// goes out as "pty:data:<id>" events, the end as one "pty:exit:<id>" event.
Result<std::string> pty_create(PtyState& state, Emitter& emitter, const PtyCreateOptions& options);

// Starts the first pane's shell before the page asks for it, so that it starts while the page
// loads: the login shell at the default size (or the command line's command). The first
// pty_create that asks for that shell takes it over, with its size, and gets everything it
// printed meanwhile. Returns false when it could not start; the first pane then starts its own.
bool pty_head_start(PtyState& state);

// Unknown ids succeed and do nothing. pty_write never waits for the program: input it has not
// taken waits in the session's own bounded queue (see pty/input_queue.h), and a lone Ctrl+C
// overtakes it.
Result<void> pty_write(PtyState& state, const std::string& id, std::string_view data);
Result<void> pty_resize(PtyState& state, const std::string& id, std::uint16_t cols, std::uint16_t rows);
void pty_close(PtyState& state, const std::string& id);

// A restarted page takes over a running session: sends the session's recent output as one
// "pty:replay:<id>" event, placed exactly between two "pty:data:" events (the page drops data
// events that come before it: the replay holds them), then resizes the session to `cols` x `rows`
// in a way that makes full-screen programs redraw. An unknown id is an error: the session ended.
Result<void> pty_attach(PtyState& state, Emitter& emitter, const std::string& id, std::uint16_t cols,
                        std::uint16_t rows);

// The UI has parsed `events` more "pty:data:" events of the session. The first call turns on
// backpressure for the session; an unknown id does nothing.
void pty_ack(PtyState& state, const std::string& id, std::uint16_t events);

// Exit clean-up: empties the registry and ends every session (and a shell still waiting for the
// first pane), waiting a bounded time for the forced kills so that a shell ignoring the hang-up
// does not outlive the host.
void end_all_sessions(PtyState& state);

}  // namespace torvo
