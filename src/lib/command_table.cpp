// Command names, dispatch kinds and argument keys, as the UI invokes them.

#include "lib/command_table.h"

#include <string>

namespace torvo {

const std::vector<CommandContract>& command_contracts() {
    using enum ArgType;
    static const std::vector<CommandContract> table = {
        {"list_shells", Dispatch::Sync, {}},
        {"pty_create", Dispatch::Async,
         {{"cols", U16}, {"rows", U16}, {"shellId", OptString}, {"cwd", OptString}, {"id", OptString}}},
        {"pty_write", Dispatch::Async, {{"id", String}, {"data", String}}},
        // A restarted page takes over a running session: its recent output as one
        // "pty:replay:<id>" event, then a size change that makes full-screen programs redraw.
        {"pty_attach", Dispatch::Async, {{"id", String}, {"cols", U16}, {"rows", U16}}},
        {"pty_resize", Dispatch::Async, {{"id", String}, {"cols", U16}, {"rows", U16}}},
        {"pty_close", Dispatch::Async, {{"id", String}}},
        {"pty_cwd", Dispatch::Async, {{"id", String}}},
        {"pty_busy", Dispatch::Async, {{"id", String}}},
        {"pty_idle", Dispatch::Async, {{"id", String}}},
        // The UI has parsed `events` more "pty:data:<id>" events; from the first call on, the
        // session's reader pauses while too much output is unacknowledged. Unknown id: nothing.
        {"pty_ack", Dispatch::Async, {{"id", String}, {"events", U16}}},
        {"read_clipboard", Dispatch::Sync, {}},
        {"write_clipboard", Dispatch::Sync, {{"text", String}}},
        // The X primary selection: a mouse selection becomes it, a middle click pastes it.
        {"read_primary", Dispatch::Sync, {}},
        {"write_primary", Dispatch::Sync, {{"text", String}}},
        {"save_pasted_image", Dispatch::Sync, {{"bytes", Bytes}, {"ext", String}}},
        {"set_quick_terminal", Dispatch::Sync, {{"enabled", Bool}, {"dock", Bool}}},
        // Asynchronous; its network fetch may block, so it runs on the blocking pool.
        {"check_update", Dispatch::Blocking, {}},
        // The page's workspace layout, handed over on every change and read back by a page
        // started again after its web process ended; one record per window, dropped with it.
        {"layout_save", Dispatch::Sync, {{"layout", String}}},
        {"layout_load", Dispatch::Sync, {}},
        // A desktop notification for the pane `leafId`; its click comes back as "notification:clicked".
        {"notify_send", Dispatch::Sync, {{"title", String}, {"body", String}, {"leafId", String}}},
    };
    return table;
}

void register_placeholders(CommandRegistry& registry) {
    for (const auto& c : command_contracts()) {
        std::string message = std::string(c.name) + " is not available yet";
        registry.add(Command{c.name, c.dispatch, c.args,
                             [message](const Args&) -> CommandResult { return make_error(message); }});
    }
}

}  // namespace torvo
