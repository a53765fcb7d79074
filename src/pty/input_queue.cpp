// Non-blocking input for one session: kept in order, drained as the terminal accepts it.

#include "pty/input_queue.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "crash/guard.h"

namespace torvo::pty {

namespace {

Error write_error(int err) { return make_error(std::string("could not write to the terminal: ") + std::strerror(err)); }

constexpr char kEtx = '\x03';

// Discards the input the program has not read yet: what waits in the terminal's buffers and in
// its line discipline. Only the program's side can do that, so it is opened for the moment.
void flush_unread_input(int master) {
    int peer = -1;
#ifdef TIOCGPTPEER
    peer = ::ioctl(master, TIOCGPTPEER, O_RDWR | O_NOCTTY | O_CLOEXEC);
#endif
    if (peer < 0) {
        char name[128];
        if (::ptsname_r(master, name, sizeof name) == 0) peer = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    if (peer < 0) return;
    (void)::tcflush(peer, TCIFLUSH);
    ::close(peer);
}

}  // namespace

Result<std::shared_ptr<InputQueue>> InputQueue::create(UniqueFd terminal, std::size_t limit) {
    const int flags = ::fcntl(terminal.get(), F_GETFL);
    if (flags < 0 || ::fcntl(terminal.get(), F_SETFL, flags | O_NONBLOCK) != 0)
        return make_error(std::string("could not prepare the terminal for input: ") + std::strerror(errno));
    return std::make_shared<InputQueue>(std::move(terminal), limit);
}

bool InputQueue::is_interrupt(std::string_view data) const {
    if (data.size() != 1) return false;
    if (data[0] == kEtx) return true;
    // On Linux the master side reads the modes of the terminal the program sees.
    termios modes{};
    if (::tcgetattr(fd_.get(), &modes) != 0 || !(modes.c_lflag & ISIG)) return false;
    const cc_t intr = modes.c_cc[VINTR];
    return intr != _POSIX_VDISABLE && static_cast<char>(intr) == data[0];
}

Result<void> InputQueue::write(std::string_view data) {
    if (is_interrupt(data)) return interrupt(data);
    std::lock_guard lock(mutex_);
    if (closed_) return {};
    if (drain_error_) {
        // Told once, to the next write, which is not tried: the terminal just failed. The
        // kept input went with the failure; writes after this one are tried as usual.
        Error e{std::move(*drain_error_)};
        drain_error_.reset();
        return e;
    }
    const std::size_t queued = kept_.size() - sent_;
    // An empty queue takes any one write, so the bound never refuses a single large paste.
    if (queued > 0 && queued + data.size() > limit_) return make_error(kNotReadingError);
    kept_.append(data);
    if (auto r = write_kept_locked(); !r) return r;
    if (kept_.size() == sent_) return {};
    return ensure_draining_locked();
}

Result<void> InputQueue::interrupt(std::string_view data) {
    std::lock_guard lock(mutex_);
    if (closed_) return {};
    kept_.clear();
    sent_ = 0;
    drain_error_.reset();
    termios modes{};
    if (::tcgetattr(fd_.get(), &modes) == 0 && (modes.c_lflag & ISIG) && !(modes.c_lflag & NOFLSH)) {
        // The signal discards that input anyway; left there, a full buffer keeps the interrupt
        // itself from ever being seen.
        flush_unread_input(fd_.get());
    }
    kept_.assign(data);
    if (auto r = write_kept_locked(); !r) return r;
    if (kept_.size() == sent_) return {};
    return ensure_draining_locked();
}

void InputQueue::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    std::string().swap(kept_);
    sent_ = 0;
}

std::size_t InputQueue::queued() const {
    std::lock_guard lock(mutex_);
    return kept_.size() - sent_;
}

Result<void> InputQueue::write_kept_locked() {
    while (sent_ < kept_.size()) {
        ssize_t n = ::write(fd_.get(), kept_.data() + sent_, kept_.size() - sent_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0) {
            const int err = errno;
            // The terminal is gone or broken: what is kept can never arrive.
            kept_.clear();
            sent_ = 0;
            return write_error(err);
        }
        sent_ += static_cast<std::size_t>(n);
    }
    if (sent_ == kept_.size()) {
        kept_.clear();
        sent_ = 0;
    } else if (sent_ > kept_.size() / 2) {
        // Written bytes are dropped from the front once they are the larger part: each byte is
        // moved a bounded number of times.
        kept_.erase(0, sent_);
        sent_ = 0;
    }
    return {};
}

Result<void> InputQueue::ensure_draining_locked() {
    if (draining_) return {};
    auto thread = crash::spawn_thread(kDrainThread, [self = shared_from_this()] { self->drain(); });
    // Without a thread the input stays kept, and the next write tries again.
    if (!thread) return make_error("could not start the session's input writer: " + thread.error());
    thread.value().detach();
    draining_ = true;
    return {};
}

void InputQueue::drain() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (closed_ || kept_.size() == sent_) {
                draining_ = false;
                return;
            }
            if (auto r = write_kept_locked(); !r) {
                drain_error_ = r.error();
                draining_ = false;
                return;
            }
            if (kept_.size() == sent_) {
                draining_ = false;
                return;
            }
        }
        // Waits without the lock, so writes and interrupts go on meanwhile.
        pollfd p{fd_.get(), POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(kDrainPoll.count()));
        // A hung-up terminal reports at once without room: wait the period rather than spin.
        if (ready > 0 && !(p.revents & POLLOUT)) std::this_thread::sleep_for(kDrainPoll);
    }
}

}  // namespace torvo::pty
