#pragma once
// HeadStart: the first pane's shell, started while the page is still loading, kept until the
// first pane asks for a session and takes it over.

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "pty/child_process.h"
#include "pty/guarded.h"
#include "pty/pty_pair.h"
#include "util/result.h"

namespace torvo {

// A shell running on its terminal whose output nobody reads yet: until a reader starts, the
// terminal's own buffer holds what it writes, and a shell that fills it simply waits.
struct StartedShell {
    pty::PtyMaster master;
    std::shared_ptr<pty::Guarded<pty::ChildProcess>> child;
    pid_t pid = 0;
    std::optional<std::string> cwd;  // the directory it was started in
    std::string shell_id;            // the listed shell it runs; empty for a command-line command
    bool from_command_line = false;  // it carries the command line's command or directory
    bool runs_command = false;       // it runs the command line's command (not a login shell)
    bool hold = false;               // ... and its pane stays open after the command ends
};

// Holds the started shell, or the reason the command line's command could not start, which then
// belongs to the first pane just as it would had the pane started it.
class HeadStart {
public:
    void put(Result<StartedShell> started);
    std::optional<Result<StartedShell>> take();

private:
    std::mutex mutex_;
    std::optional<Result<StartedShell>> started_;
};

}  // namespace torvo
