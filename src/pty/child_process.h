#pragma once
// ChildProcess: a shell spawned as the leader of a new session on a terminal, and its reaping.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "util/result.h"

namespace torvo::pty {

struct SpawnRequest {
    std::string program;                // a path, or a name looked up in PATH
    std::vector<std::string> args;      // not including the program
    std::vector<std::string> env;       // the whole environment, "NAME=value"
    std::optional<std::string> cwd;     // working directory; the host's own when absent
};

// What a status query found.
struct ChildStatus {
    enum class State { Running, Exited, Unknown } state = State::Unknown;
    int code = 0;    // for Exited: the exit status, or 1 when a signal ended the process
    int signal = 0;  // for Exited: the signal that ended the process, 0 when it exited itself
};

// The status a shell would report for an ended process: its exit status, or 128 + N when signal N
// ended it.
int shell_status(const ChildStatus& status);

class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    // Non-blocking. An exited child is observed but not reaped: the zombie keeps the process id
    // (and so the process group id) reserved until wait(), so signals sent to the group by
    // id can never reach an unrelated process that reused the number.
    ChildStatus try_status();
    // SIGKILL to the child itself, unless it has already been reaped.
    void kill();
    // Blocks until the child is reaped.
    void wait();

private:
    pid_t pid_;
    bool reaped_ = false;
    std::optional<ChildStatus> final_;
};

// Spawns `request` with `slave` as its standard input, output, error and controlling terminal,
// as the leader of a new session (so its process group id is its process id). Every other
// descriptor of the host is closed at exec. A failure to change directory or to execute comes
// back as the error, with the system's own text.
Result<pid_t> spawn_on_terminal(const SpawnRequest& request, int slave);

}  // namespace torvo::pty
