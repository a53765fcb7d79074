// Creating, driving and ending sessions.

#include "pty/pty_sessions.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include "pty/kill_session.h"
#include "pty/session_threads.h"
#include "pty/shells.h"
#include "util/uuid.h"

extern char** environ;

namespace torvo {

namespace {

// Long enough for a program to handle the smaller size before it gets the real one back: both
// changes seen at once would look like no change.
constexpr std::chrono::milliseconds kRedrawNudge{120};
// How long a held command's status line waits for the command's last output.
constexpr std::chrono::milliseconds kLastOutputWait{200};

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

// Ends a session taken out of the registry: its shell, its pending input, and its output reader,
// which a background job left behind could otherwise keep waiting on the terminal for good.
std::shared_future<void> end_session(const PtySession& session) {
    session.flow->release();  // a paused reader would never reach its stop
    session.writer->close();
    auto reaped = kill_session(session.child, session.pid);
    if (session.reader_stop) session.reader_stop->stop();
    return reaped;
}

// Ends what a failed creation had already started.
void abandon_child(const std::shared_ptr<pty::Guarded<pty::ChildProcess>>& child, pid_t pid) {
    (void)kill_session(child, static_cast<std::uint32_t>(pid));
}

// The launch a session asks for: the listed shell with that id, else the first one; the command
// line's command and directory instead for the first session. A failure later still uses them up,
// and the pane shows the error.
struct Chosen {
    ShellLaunch launch;
    std::optional<std::string> cwd;
    bool from_command_line = false;
    bool runs_command = false;
    bool hold = false;
};

Result<Chosen> choose_launch(PtyState& state, const std::optional<std::string>& shell_id,
                             const std::optional<std::string>& cwd) {
    std::vector<ShellLaunch> list = shells();
    if (list.empty()) return make_error("No shell available");
    Chosen chosen{list.front(), cwd, false};
    for (const auto& entry : list) {
        if (shell_id && entry.info.id == *shell_id) {
            chosen.launch = entry;
            break;
        }
    }
    if (auto first = state.first_launch().take()) {
        chosen.from_command_line = true;
        if (!first->command.empty()) {
            chosen.launch = command_launch(first->command);
            chosen.runs_command = true;
            chosen.hold = first->hold;
        }
        if (first->cwd) chosen.cwd = first->cwd;
    }
    return chosen;
}

Result<StartedShell> start_shell(const Chosen& chosen, pty::TerminalSize size) {
    auto pair = pty::open_pty_pair(size);
    if (!pair) return Error{pair.error()};
    pty::SpawnRequest request{chosen.launch.program, chosen.launch.args, session_environment(chosen.launch),
                              start_directory(chosen.cwd)};
    auto spawned = pty::spawn_on_terminal(request, pair.value().slave.get());
    // Only the shell's processes may hold the slave: its end of file is the session's end.
    pair.value().slave.reset();
    if (!spawned) return Error{spawned.error()};
    const pid_t pid = spawned.value();
    return StartedShell{std::move(pair.value().master), std::make_shared<pty::Guarded<pty::ChildProcess>>(pid), pid,
                        request.cwd, chosen.from_command_line ? std::string() : chosen.launch.info.id,
                        chosen.from_command_line, chosen.runs_command, chosen.hold};
}

// The line a held pane shows under the command's output.
std::string exit_status_line(std::optional<int> code) {
    std::string status = code ? "exited with status " + std::to_string(*code) : "ended by a signal";
    return "\r\n\x1b[2m[The command " + status + "; close the window to end]\x1b[0m\r\n";
}

// The command line's command ended. Held: the pane gets the status line and stays (no exit
// event). Alone: the window closes. Otherwise its pane closes like any other.
pty::ExitHook command_exit_hook(PtyState& state, Emitter& emitter, const std::string& id, bool hold,
                                std::shared_ptr<pty::Guarded<pty::ChildProcess>> child) {
    return [&state, &emitter, id, hold, child](std::optional<int> code) {
        if (state.command_end().ended) {
            int status = 128 + SIGHUP;
            if (state.find(id)) {
                std::lock_guard lock(child->mutex);
                status = pty::shell_status(child->value.try_status());
            }
            state.command_end().ended(status);
        }
        if (hold) {
            // Its last output is read and sent within a batch window or two; the line goes after it.
            std::this_thread::sleep_for(kLastOutputWait);
            (void)emitter.emit_text("pty:data:" + id, exit_status_line(code));
            return true;
        }
        if (state.size() == 1 && state.find(id) && state.command_end().last_ended) {
            state.command_end().last_ended();
            return true;
        }
        return false;
    };
}

// Starts reading and watching a started shell and registers it under `id`.
Result<std::string> register_session(PtyState& state, Emitter& emitter, StartedShell shell, std::string id) {
    auto& child = shell.child;
    const pid_t pid = shell.pid;
    auto reader_fd = shell.master.duplicate();
    if (!reader_fd) {
        abandon_child(child, pid);
        return Error{reader_fd.error()};
    }
    auto writer_fd = shell.master.duplicate();
    if (!writer_fd) {
        abandon_child(child, pid);
        return Error{writer_fd.error()};
    }
    auto writer = pty::InputQueue::create(std::move(writer_fd.value()));
    if (!writer) {
        abandon_child(child, pid);
        return Error{writer.error()};
    }

    auto queue = std::make_shared<pty::ChunkQueue>();
    auto flow = std::make_shared<pty::FlowControl>(state.flow_limits());
    auto replay = std::make_shared<pty::OutputReplay>();
    auto reader_stop = pty::ReaderStop::create();
    if (!reader_stop) {
        abandon_child(child, pid);
        return Error{reader_stop.error()};
    }
    if (auto r = pty::start_reader(std::move(reader_fd.value()), queue, flow, reader_stop.value()); !r) {
        abandon_child(child, pid);
        return Error{r.error()};
    }
    if (auto r = pty::start_emitter(queue, id, emitter, flow, replay); !r) {
        queue->abandon();  // the reader stops at its next chunk
        abandon_child(child, pid);
        return Error{r.error()};
    }

    PtySession session{
        std::make_shared<pty::Guarded<pty::PtyMaster>>(std::move(shell.master)),
        writer.value(),
        child,
        static_cast<std::uint32_t>(pid),
        shell.cwd,
        flow,
        replay,
        reader_stop.value(),
        shell.runs_command,
    };
    if (auto replaced = state.insert(id, session)) {
        // The UI never reuses an id; if it did, the old shell would be unreachable and outlive
        // the exit clean-up, so it is ended like a closed one.
        (void)end_session(*replaced);
    }

    pty::ExitHook on_exit;
    if (shell.runs_command) on_exit = command_exit_hook(state, emitter, id, shell.hold, child);
    if (auto r = pty::start_exit_watcher(child, id, emitter, std::move(on_exit)); !r) {
        if (auto removed = state.remove(id)) {
            removed->flow->release();
            removed->writer->close();
        }
        abandon_child(child, pid);
        return Error{r.error()};
    }
    return id;
}

// Whether the first pane's request is what the head start runs: the command line's wish always
// is (it belongs to the first session whatever the page asks); otherwise the default shell in the
// default directory.
bool head_start_fits(const StartedShell& shell, const PtyCreateOptions& options) {
    if (shell.from_command_line) return true;
    return !options.cwd && (!options.shell_id || *options.shell_id == shell.shell_id);
}

}  // namespace

bool pty_head_start(PtyState& state) {
    auto chosen = choose_launch(state, std::nullopt, std::nullopt);
    if (!chosen) return false;
    const PtyCreateOptions defaults;
    auto shell = start_shell(chosen.value(), {defaults.rows, defaults.cols});
    const bool started = shell.ok();
    // A login shell that cannot start is left to the first pane to try; the command line's
    // command was used up here, so its failure waits for the first pane to show.
    if (started || chosen.value().from_command_line) state.head_start().put(std::move(shell));
    return started;
}

Result<std::string> pty_create(PtyState& state, Emitter& emitter, const PtyCreateOptions& options) {
    std::string id = options.id ? *options.id : random_uuid_v4();
    if (auto waiting = state.head_start().take()) {
        if (!*waiting) return Error{waiting->error()};
        StartedShell& shell = waiting->value();
        if (head_start_fits(shell, options)) {
            // Sized before anything is read, so the pane sees the shell's output at its own size.
            (void)shell.master.resize({options.rows, options.cols});
            return register_session(state, emitter, std::move(shell), std::move(id));
        }
        abandon_child(shell.child, shell.pid);
    }
    auto chosen = choose_launch(state, options.shell_id, options.cwd);
    if (!chosen) return Error{chosen.error()};
    auto shell = start_shell(chosen.value(), {options.rows, options.cols});
    if (!shell) return Error{shell.error()};
    return register_session(state, emitter, std::move(shell.value()), std::move(id));
}

Result<void> pty_write(PtyState& state, const std::string& id, std::string_view data) {
    auto session = state.find(id);
    if (!session) return {};
    // Returns at once: what the terminal does not take now waits in the session's own queue.
    return session->writer->write(data);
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
    (void)end_session(*session);
}

Result<void> pty_attach(PtyState& state, Emitter& emitter, const std::string& id, std::uint16_t cols,
                        std::uint16_t rows) {
    auto session = state.find(id);
    if (!session) return make_error("the session has ended");
    session->replay->send_snapshot([&](std::string text) {
        // The old page will never acknowledge what it was sent; the new one counts from here.
        session->flow->forget_unacknowledged();
        (void)emitter.emit_text("pty:replay:" + id, std::move(text));
    });
    // A full-screen program redraws on a size change only, and setting the same size signals
    // nothing: it is shown one row less first, then the pane's size.
    const std::uint16_t nudged = rows > 1 ? static_cast<std::uint16_t>(rows - 1) : static_cast<std::uint16_t>(rows + 1);
    {
        std::lock_guard lock(session->master->mutex);
        (void)session->master->value.resize({nudged, cols});
    }
    std::this_thread::sleep_for(kRedrawNudge);
    std::lock_guard lock(session->master->mutex);
    return session->master->value.resize({rows, cols});
}

void pty_ack(PtyState& state, const std::string& id, std::uint16_t events) {
    if (auto session = state.find(id)) session->flow->acknowledge(events);
}

void end_all_sessions(PtyState& state) {
    // Long enough for the 50 ms grace period and the reaping; bounded so a process stuck in the
    // kernel cannot hold up the exit.
    constexpr auto kExitWait = std::chrono::milliseconds(500);
    std::vector<std::shared_future<void>> reaped;
    if (auto waiting = state.head_start().take(); waiting && *waiting)
        reaped.push_back(kill_session(waiting->value().child, static_cast<std::uint32_t>(waiting->value().pid)));
    for (auto& session : state.take_all()) {
        reaped.push_back(end_session(session));
    }
    const auto deadline = std::chrono::steady_clock::now() + kExitWait;
    for (auto& r : reaped) r.wait_until(deadline);
}

}  // namespace torvo
