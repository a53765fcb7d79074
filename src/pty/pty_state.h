#pragma once
// PtyState: the registry of live sessions, and PtySession: one session's shared handles.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pty/child_process.h"
#include "pty/first_launch.h"
#include "pty/flow_control.h"
#include "pty/reader_stop.h"
#include "pty/head_start.h"
#include "pty/input_queue.h"
#include "pty/output_replay.h"
#include "pty/guarded.h"
#include "pty/pty_pair.h"

namespace torvo {

// Every handle is reference counted: a command copies what it needs under the registry lock,
// releases it, and only then locks a handle, so a session removed meanwhile stays usable.
struct PtySession {
    std::shared_ptr<pty::Guarded<pty::PtyMaster>> master;     // resize, foreground queries
    std::shared_ptr<pty::InputQueue> writer;                  // input, never blocking the caller
    std::shared_ptr<pty::Guarded<pty::ChildProcess>> child;   // status, kill, reap
    std::optional<std::uint32_t> pid;                         // the shell, leader of its process group
    std::optional<std::string> cwd;                           // the directory it was started in
    std::shared_ptr<pty::FlowControl> flow;                   // output not yet acknowledged by the UI
    std::shared_ptr<pty::OutputReplay> replay;                // recent output, for a restarted page
    std::shared_ptr<pty::ReaderStop> reader_stop;             // ends the output reader on close
    bool runs_command = false;                                // `pid` is the command line's command, not a shell
};

// The registry lock is held only for one map operation at a time, never across terminal input or
// output, process queries or event emission, and never together with a handle's lock.
class PtyState {
public:
    PtyState() = default;
    explicit PtyState(pty::FlowLimits limits) : flow_limits_(limits) {}
    PtyState(const PtyState&) = delete;
    PtyState& operator=(const PtyState&) = delete;

    pty::FlowLimits flow_limits() const { return flow_limits_; }
    // The command line's wish for the first session; pty_create takes it.
    FirstLaunch& first_launch() { return first_launch_; }
    // The first pane's shell while it waits for the first pane.
    HeadStart& head_start() { return head_start_; }
    // What the end of the command line's command does; set once at start-up.
    CommandEnd& command_end() { return command_end_; }

    std::optional<PtySession> find(const std::string& id) const;
    // Returns the session that was registered under `id` before, if any.
    std::optional<PtySession> insert(const std::string& id, PtySession session);
    std::optional<PtySession> remove(const std::string& id);
    // Empties the registry.
    std::vector<PtySession> take_all();
    std::size_t size() const;
    // The ids of every registered session, in no particular order.
    std::vector<std::string> ids() const;

private:
    const pty::FlowLimits flow_limits_{};
    FirstLaunch first_launch_;
    HeadStart head_start_;
    CommandEnd command_end_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, PtySession> sessions_;
};

}  // namespace torvo
