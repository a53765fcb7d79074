// Creating, driving and ending sessions.

#include "pty/pty_sessions.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "pty/kill_session.h"
#include "pty/session_threads.h"
#include "pty/shells.h"
#include "util/uuid.h"

extern char** environ;

namespace torvo {

namespace {

// The host's environment with the launch's pairs set over it, then the terminal's own
// variables over everything: the type it emulates and its 24-bit colour, which programs
// such as vim and bat only use when COLORTERM says so.
std::vector<std::string> session_environment(const ShellLaunch& launch) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    auto set = [&](const std::string& name, const std::string& value) {
        std::string entry = name + "=" + value;
        for (auto& existing : env) {
            if (existing.size() > name.size() && existing.compare(0, name.size(), name) == 0 &&
                existing[name.size()] == '=') {
                existing = std::move(entry);
                return;
            }
        }
        env.push_back(std::move(entry));
    };
    for (const auto& [name, value] : launch.env) set(name, value);
    set("TERM", "xterm-256color");
    set("COLORTERM", "truecolor");
    return env;
}

// The requested directory when it is one (a link to one counts), else the home directory.
std::optional<std::string> start_directory(const std::optional<std::string>& requested) {
    struct stat st{};
    if (requested && ::stat(requested->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return requested;
    if (auto home = process_env("USERPROFILE")) return home;
    return process_env("HOME");
}

// Ends what a failed creation had already started.
void abandon_child(const std::shared_ptr<pty::Guarded<pty::ChildProcess>>& child, pid_t pid) {
    (void)kill_session(child, static_cast<std::uint32_t>(pid));
}

}  // namespace

Result<std::string> pty_create(PtyState& state, Emitter& emitter, const PtyCreateOptions& options) {
    std::vector<ShellLaunch> list = shells();
    if (list.empty()) return make_error("No shell available");
    const ShellLaunch* launch = &list.front();
    for (const auto& entry : list) {
        if (options.shell_id && entry.info.id == *options.shell_id) {
            launch = &entry;
            break;
        }
    }
    // The command line's command and directory go to the first session only; a failure below
    // still uses them up, and the pane shows the error.
    std::optional<std::string> cwd = options.cwd;
    ShellLaunch command;
    if (auto first = state.first_launch().take()) {
        if (!first->command.empty()) {
            command = command_launch(first->command);
            launch = &command;
        }
        if (first->cwd) cwd = first->cwd;
    }

    auto pair = pty::open_pty_pair({options.rows, options.cols});
    if (!pair) return Error{pair.error()};

    pty::SpawnRequest request{launch->program, launch->args, session_environment(*launch),
                              start_directory(cwd)};
    auto spawned = pty::spawn_on_terminal(request, pair.value().slave.get());
    // Only the shell's processes may hold the slave: its end of file is the session's end.
    pair.value().slave.reset();
    if (!spawned) return Error{spawned.error()};
    const pid_t pid = spawned.value();
    auto child = std::make_shared<pty::Guarded<pty::ChildProcess>>(pid);

    std::string id = options.id ? *options.id : random_uuid_v4();

    auto reader_fd = pair.value().master.duplicate();
    if (!reader_fd) {
        abandon_child(child, pid);
        return Error{reader_fd.error()};
    }
    auto writer_fd = pair.value().master.duplicate();
    if (!writer_fd) {
        abandon_child(child, pid);
        return Error{writer_fd.error()};
    }

    auto queue = std::make_shared<pty::ChunkQueue>();
    auto flow = std::make_shared<pty::FlowControl>(state.flow_limits());
    if (auto r = pty::start_reader(std::move(reader_fd.value()), queue, flow); !r) {
        abandon_child(child, pid);
        return Error{r.error()};
    }
    if (auto r = pty::start_emitter(queue, id, emitter, flow); !r) {
        queue->abandon();  // the reader stops at its next chunk
        abandon_child(child, pid);
        return Error{r.error()};
    }

    PtySession session{
        std::make_shared<pty::Guarded<pty::PtyMaster>>(std::move(pair.value().master)),
        std::make_shared<pty::Guarded<pty::PtyWriter>>(std::move(writer_fd.value())),
        child,
        static_cast<std::uint32_t>(pid),
        request.cwd,
        flow,
    };
    if (auto replaced = state.insert(id, session)) {
        // The UI never reuses an id; if it did, the old shell would be unreachable and outlive
        // the exit clean-up, so it is ended like a closed one.
        replaced->flow->release();
        (void)kill_session(replaced->child, replaced->pid);
    }

    if (auto r = pty::start_exit_watcher(child, id, emitter); !r) {
        if (auto removed = state.remove(id)) removed->flow->release();
        abandon_child(child, pid);
        return Error{r.error()};
    }
    return id;
}

Result<void> pty_write(PtyState& state, const std::string& id, std::string_view data) {
    auto session = state.find(id);
    if (!session) return {};
    std::lock_guard lock(session->writer->mutex);
    return session->writer->value.write_all(data);
}

Result<void> pty_resize(PtyState& state, const std::string& id, std::uint16_t cols, std::uint16_t rows) {
    auto session = state.find(id);
    if (!session) return {};
    std::lock_guard lock(session->master->mutex);
    return session->master->value.resize({rows, cols});
}

void pty_close(PtyState& state, const std::string& id) {
    auto session = state.remove(id);
    if (!session) return;
    // A paused reader must drain to the end of the output, or its thread would never end.
    session->flow->release();
    (void)kill_session(session->child, session->pid);
}

void pty_ack(PtyState& state, const std::string& id, std::uint16_t events) {
    if (auto session = state.find(id)) session->flow->acknowledge(events);
}

void end_all_sessions(PtyState& state) {
    // Long enough for the 50 ms grace period and the reaping; bounded so a process stuck in the
    // kernel cannot hold up the exit.
    constexpr auto kExitWait = std::chrono::milliseconds(500);
    std::vector<std::shared_future<void>> reaped;
    for (auto& session : state.take_all()) {
        session.flow->release();
        reaped.push_back(kill_session(session.child, session.pid));
    }
    const auto deadline = std::chrono::steady_clock::now() + kExitWait;
    for (auto& r : reaped) r.wait_until(deadline);
}

}  // namespace torvo
