#pragma once
// LaunchStatus: when a launch with a command is over, and the status `torvo` ends with.

#include <signal.h>

#include <functional>
#include <optional>

namespace torvo {

// What a closed window or pane answers for a command that still ran: it was hung up on.
inline constexpr int kClosedWhileRunning = 128 + SIGHUP;
// What a shell answers for a command that cannot be started.
inline constexpr int kCannotStart = 127;

// Without --hold a launch is over when its command ends; with it, or when the command never ends
// by itself, when the window closes. The status is the command's own (fixed by whichever comes
// first), 129 when the window closed over a running command. `done` runs once. Main thread only.
class LaunchStatus {
public:
    LaunchStatus(bool hold, std::function<void(int status)> done);

    void command_ended(int status);
    // The command could not be started: a held launch shows why in its pane until the window closes.
    void command_failed();
    void window_closed();

    bool finished() const { return !done_; }

private:
    void finish();

    bool hold_;
    std::optional<int> status_;
    std::function<void(int status)> done_;
};

}  // namespace torvo
