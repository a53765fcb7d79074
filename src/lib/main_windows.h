#pragma once
// MainWindows: opens main windows in this process, each with its own sessions, for the first
// launch, for launches forwarded by later `torvo` runs and for the page's "New Window".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/layout_store.h"
#include "lib/first_pane.h"
#include "lib/launch_status.h"
#include "lib/managed_states.h"
#include "lib/options.h"
#include "lib/single_instance.h"
#include "lib/workspace_keeper.h"
#include "platform/platform.h"
#include "pty/pty_state.h"

namespace torvo {

// What one main window owns: its sessions and its page's last workspace.
struct WindowStates {
    PtyState& pty;
    LayoutStore& layout;
};

// A window ready to open, and why the command line's command could not start, if it could not.
struct PreparedWindow {
    platform::WindowRequest request;
    std::optional<std::string> start_failure;
};

class MainWindows {
public:
    MainWindows(ManagedStates& states, platform::Shell& app, bool automation);

    // The window for a launch whose first pane is `first`, with its own `own` states. The first
    // pane's shell starts now, while the window and its page load. `launch` (for a launch with a
    // command) learns when the command ends and when the window closes.
    PreparedWindow request(const Options& options, const FirstPane& first, WindowStates own,
                           std::shared_ptr<LaunchStatus> launch = nullptr);

    // A forwarded launch: parsed as at the command line, its relative directory and its command
    // taken from `cwd`. A malformed command line opens nothing and answers as the command line
    // would (usage text, status 2); the running windows are not touched. A launch with a command
    // is answered when the command is over, with its status; any other at once.
    void open_forwarded(const std::vector<std::string>& args, const std::string& cwd,
                        const std::shared_ptr<LaunchReply>& reply);

    // A window with a plain first pane (main thread).
    void open_plain();

    // From now on windows keep their workspace for the next start through `keeper`.
    void keep_workspace(WorkspaceKeeper* keeper) { keeper_ = keeper; }

private:
    WindowStates new_window_states();

    ManagedStates& states_;
    platform::Shell& app_;
    bool automation_;
    WorkspaceKeeper* keeper_ = nullptr;
    // Kept for the whole run: a closed window's commands may still be finishing on a worker.
    std::vector<std::unique_ptr<PtyState>> sessions_;
    std::vector<std::unique_ptr<LayoutStore>> layouts_;
};

}  // namespace torvo
