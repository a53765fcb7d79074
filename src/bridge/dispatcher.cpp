// Decode, route to the main thread or a pool, answer.

#include "bridge/dispatcher.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "crash/guard.h"

namespace torvo {

namespace {

// Names come from the page; echo at most this much of one back in a rejection.
constexpr std::size_t kMaxEchoedName = 128;

std::string echo_name(const std::string& name) {
    if (name.size() <= kMaxEchoedName) return name;
    return name.substr(0, kMaxEchoedName) + "...";
}

}  // namespace

CommandResult run_command(const Command& command, const Args& args) {
    std::optional<CommandResult> result;
    // A panic or an escaping exception inside the command is a programming error: it is
    // recorded and ends only this call, whose caller still learns what went wrong.
    std::string failure;
    crash::run_guarded([&] {
        try {
            result = command.run(args);
        } catch (const std::exception& e) {
            failure = e.what();
            throw;
        }
    });
    if (!result) return make_error(command.name + " failed" + (failure.empty() ? "" : ": " + failure));
    return std::move(*result);
}

Dispatcher::Dispatcher(const CommandRegistry& registry, Executors executors, Responder responder)
    : registry_(registry), executors_(std::move(executors)), responder_(std::move(responder)) {}

void Dispatcher::handle_message(std::string_view text) {
    auto parsed = wire::parse_request(text);
    if (auto* bad = std::get_if<wire::BadRequest>(&parsed)) {
        refuse(*bad);
        return;
    }
    handle(std::move(std::get<wire::Request>(parsed)));
}

void Dispatcher::refuse_oversized(std::string_view head, std::size_t size) {
    refuse(wire::oversized_request(head, size));
}

void Dispatcher::refuse(const wire::BadRequest& bad) {
    if (bad.has_id) {
        responder_(bad.id, make_error(bad.message));
        return;
    }
    // Nobody waits for an answer, but a page call may now never settle: leave a trace of why.
    std::fprintf(stderr, "[Torvo] dropped a page message without a usable id: %s\n", bad.message.c_str());
}

void Dispatcher::handle(wire::Request request) {
    const Command* command = registry_.find(request.cmd);
    if (!command || !command->run) {
        responder_(request.id, make_error("command " + echo_name(request.cmd) + " not found"));
        return;
    }
    auto args = decode_args(*command, request.args);
    if (!args) {
        responder_(request.id, make_error(args.error()));
        return;
    }
    if (command->dispatch == Dispatch::Sync) {
        responder_(request.id, run_command(*command, args.value()));
        return;
    }
    // The registry outlives every task, so the command is safe to reach from a worker.
    auto task = [this, command, id = request.id, decoded = std::move(args.value())] {
        responder_(id, run_command(*command, decoded));
    };
    if (command->dispatch == Dispatch::Async)
        executors_.async(std::move(task));
    else
        executors_.blocking(std::move(task));
}

}  // namespace torvo
