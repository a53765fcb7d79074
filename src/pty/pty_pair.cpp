// Pseudo-terminal pairs on POSIX systems.

#include "pty/pty_pair.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace torvo::pty {

namespace {

// The error number is passed in rather than read here, because ptsname_r returns it instead of
// setting errno.
Error os_error(const std::string& what, int err) { return make_error(what + ": " + std::strerror(err)); }

}  // namespace

Result<void> PtyMaster::resize(TerminalSize size) {
    winsize ws{};
    // The pixel fields stay zero from the value-initialisation above.
    ws.ws_row = size.rows;
    ws.ws_col = size.cols;
    if (::ioctl(fd_.get(), TIOCSWINSZ, &ws) != 0) return os_error("could not resize the terminal", errno);
    return {};
}

std::optional<pid_t> PtyMaster::foreground_group() const {
    pid_t group = ::tcgetpgrp(fd_.get());
    // tcgetpgrp gives -1 on failure, and 0 is treated as unknown too.
    if (group <= 0) return std::nullopt;
    return group;
}

Result<UniqueFd> PtyMaster::duplicate() const {
    // This takes the lowest free descriptor at or above 0, with close-on-exec set in the same
    // call, so a spawned process never inherits it.
    int fd = ::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return os_error("could not duplicate the terminal", errno);
    return UniqueFd(fd);
}

Result<PtyPair> open_pty_pair(TerminalSize size) {
    // O_NOCTTY keeps the host from taking this terminal as its controlling terminal.
    UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master.valid()) return os_error("could not open a pseudo-terminal", errno);
    // The slave cannot be opened until the master has been granted and unlocked.
    if (::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0)
        return os_error("could not open a pseudo-terminal", errno);
    char name[128];
    // The slave's device path must fit in 128 bytes, or ptsname_r fails.
    if (int err = ::ptsname_r(master.get(), name, sizeof name); err != 0)
        return os_error("could not open a pseudo-terminal", err);
    UniqueFd slave(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!slave.valid()) return os_error(std::string("could not open ") + name, errno);

    // Output is decoded as UTF-8, so let the line discipline erase whole characters too.
    termios modes{};
    // If the modes cannot be read or set, the pair is still returned without IUTF8.
    if (::tcgetattr(slave.get(), &modes) == 0) {
        modes.c_iflag |= IUTF8;
        ::tcsetattr(slave.get(), TCSANOW, &modes);
    }

    PtyMaster m(std::move(master));
    // A failed initial resize fails the whole open.
    if (auto r = m.resize(size); !r) return Error{r.error()};
    return PtyPair{std::move(m), std::move(slave)};
}

}  // namespace torvo::pty
