#pragma once
// Dispatcher: routes one page message to its command and answers it exactly once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "bridge/command.h"
#include "bridge/wire.h"

namespace torvo {

class Dispatcher {
public:
    using Task = std::function<void()>;
    using Post = std::function<void(Task)>;
    // Receives every answer, from whichever thread the command finished on.
    using Responder = std::function<void(std::uint64_t id, const CommandResult& result)>;

    struct Executors {
        Post async;     // worker pool for asynchronous commands
        Post blocking;  // pool for commands that may block (network)
    };

    // The registry must not change while messages are handled.
    Dispatcher(const CommandRegistry& registry, Executors executors, Responder responder);

    // Called on the main thread with the raw text the page posted. Unknown commands and bad
    // arguments are rejected before anything runs; synchronous commands run here and now.
    // A message without a usable id cannot be answered and is dropped with a line on standard
    // error.
    void handle_message(std::string_view text);
    // A message of `size` bytes too large to read; `head` is its opening bytes.
    void refuse_oversized(std::string_view head, std::size_t size);
    void handle(wire::Request request);

private:
    void refuse(const wire::BadRequest& bad);

    const CommandRegistry& registry_;
    Executors executors_;
    Responder responder_;
};

// Runs a command, turning an escaping exception or a panic (recorded) into an error answer: a
// broken command must not take the host down with it.
CommandResult run_command(const Command& command, const Args& args);

}  // namespace torvo
