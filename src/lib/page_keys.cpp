// When a page can take the keys typed while it started: once its first pane has a session.
// By then the pane's terminal holds the focus, and anything typed before the session existed is
// sent as soon as it does.

#include "lib/page_keys.h"

namespace torvo {

void take_keys_with_sessions(CommandRegistry& registry, std::function<void()> takes_keys) {
    for (const char* name : {"pty_create", "pty_attach"}) {
        const Command* command = registry.find(name);
        if (!command) continue;
        Command wrapped = *command;
        wrapped.run = [run = command->run, takes_keys](const Args& args) {
            CommandResult result = run(args);
            if (result) takes_keys();
            return result;
        };
        registry.add(std::move(wrapped));
    }
}

}  // namespace torvo
