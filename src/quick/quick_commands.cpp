// Command wrapper for set_quick_terminal.

#include "quick/quick_commands.h"

#include "quick/quick_terminal.h"

namespace torvo {

// The lambda captures `state` and `app` by reference, so both must outlive the registry that keeps
// this command.
void register_quick_commands(CommandRegistry& registry, QuickState& state, platform::App& app) {
    registry.add(Command{"set_quick_terminal", Dispatch::Sync, {{"enabled", ArgType::Bool}, {"dock", ArgType::Bool}},
                         [&state, &app](const Args& args) -> CommandResult {
                             auto done = quick::set_quick_terminal(state, app.shortcuts(), args.boolean("enabled"),
                                                                   args.boolean("dock"));
                             // A failed register or unregister answers the shortcut service's own
                             // error text, although `dock` has already been stored by then.
                             if (!done) return make_error(done.error());
                             // Success answers JSON null.
                             return nlohmann::json(nullptr);
                         }});
}

}  // namespace torvo
