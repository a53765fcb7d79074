#pragma once
// FirstLaunch: what the command line asks of the first session (a command, a directory), handed
// out once.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace torvo {

struct LaunchOverride {
    std::vector<std::string> command;  // program and arguments; empty: the login shell
    std::optional<std::string> cwd;    // absent: the directory the page asks for
    bool hold = false;                 // the command's pane shows its exit status instead of closing
};

// What happens when the command line's command ends: with hold, its pane stays with a status
// line; otherwise, when it is the only session, `last_ended` runs (the window closes, as a
// terminal started for one command does), and else the pane closes like any other.
// `ended` learns the status the launch ends with, before anything else happens to the pane.
struct CommandEnd {
    std::function<void()> last_ended;
    // The command's status as a shell reports it (128 + N for signal N); 128 + SIGHUP when its pane
    // was closed while it ran, since closing hangs up on it.
    std::function<void(int status)> ended;
};

// Set once at start-up by the host from its own command line; nothing the page sends can set it.
// The first session created takes it, so the override reaches exactly one pane.
class FirstLaunch {
public:
    void set(LaunchOverride launch);
    std::optional<LaunchOverride> take();

private:
    std::mutex mutex_;
    std::optional<LaunchOverride> launch_;
};

}  // namespace torvo
