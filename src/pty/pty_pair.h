#pragma once
// The two sides of a pseudo-terminal and the operations the host needs on its master side.

#include <sys/types.h>

#include <cstdint>
#include <optional>

#include "pty/unique_fd.h"
#include "util/result.h"

namespace torvo::pty {

struct TerminalSize {
    std::uint16_t rows = 24;
    std::uint16_t cols = 80;
};

// The master side, as the session keeps it: resizing and asking for the foreground group.
class PtyMaster {
public:
    explicit PtyMaster(UniqueFd fd) : fd_(std::move(fd)) {}
    int fd() const { return fd_.get(); }
    // Sets the size (pixel size 0 x 0); the terminal then signals the change to its foreground group.
    Result<void> resize(TerminalSize size);
    // The terminal's foreground process group; nothing when it cannot be determined.
    std::optional<pid_t> foreground_group() const;
    // An independent descriptor on the same master, close-on-exec.
    Result<UniqueFd> duplicate() const;

private:
    UniqueFd fd_;
};

struct PtyPair {
    PtyMaster master;
    UniqueFd slave;
};

// Opens a new pair of the given size; both descriptors are close-on-exec and the slave is not
// made anyone's controlling terminal here.
Result<PtyPair> open_pty_pair(TerminalSize size);

}  // namespace torvo::pty
