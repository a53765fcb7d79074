// Session process inspection: one fresh look at one process per query, nothing cached.

#include "pty/pty_inspect.h"

#include "pty/process_info.h"
#include "util/utf8.h"

namespace torvo {

namespace {

struct Foreground {
    std::optional<pid_t> group;
    std::uint32_t shell = 0;
    // The session runs the command line's command in place of a shell: there is no prompt to
    // return to, so the command holding the foreground is busy like any program.
    bool command = false;
};

// Registry lock for the lookup only, then the master lock for the query only.
std::optional<Foreground> foreground_of(const PtyState& state, const std::string& id) {
    auto session = state.find(id);
    if (!session || !session->pid) return std::nullopt;
    Foreground fg;
    fg.shell = *session->pid;
    fg.command = session->runs_command;
    std::lock_guard lock(session->master->mutex);
    fg.group = session->master->value.foreground_group();
    return fg;
}

}  // namespace

std::optional<std::string> pty_cwd(const PtyState& state, const std::string& id) {
    auto session = state.find(id);
    if (!session) return std::nullopt;
    if (session->pid) {
        auto details = pty::read_process(static_cast<pid_t>(*session->pid));
        if (details && details->cwd) return utf8_lossy(*details->cwd);
    }
    return session->cwd;
}

std::optional<std::string> pty_busy(const PtyState& state, const std::string& id) {
    auto fg = foreground_of(state, id);
    if (!fg || !fg->group) return std::nullopt;
    if (static_cast<std::uint32_t>(*fg->group) == fg->shell && !fg->command) return std::nullopt;
    auto details = pty::read_process(*fg->group);
    if (details && !details->name.empty()) return utf8_lossy(details->name);
    return "a process";
}

bool pty_idle(const PtyState& state, const std::string& id) {
    auto fg = foreground_of(state, id);
    return fg && !fg->command && fg->group && static_cast<std::uint32_t>(*fg->group) == fg->shell;
}

}  // namespace torvo
