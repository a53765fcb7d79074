// The update fetch in a child process: the helper executable does the network exchange and
// answers through a pipe, so the host itself never loads curl or TLS.

#include "update/child_fetch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace torvo::update {
namespace {

using Clock = std::chrono::steady_clock;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The child starts with /dev/null as input, the pipe as output, the host's error stream, no
// other descriptor of the host (its terminals, sockets, the web view's), default signal handling
// and nothing blocked.
std::optional<pid_t> spawn(const std::string& helper, const std::string& url, int out) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return std::nullopt;
    }
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    bool ready = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
                 posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO) == 0 &&
                 posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0 &&
                 posix_spawnattr_setsigmask(&attr, &none) == 0 && posix_spawnattr_setsigdefault(&attr, &all) == 0 &&
                 posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    std::optional<pid_t> child;
    if (ready) {
        std::string program = helper;
        std::string address = url;
        char* argv[] = {program.data(), address.data(), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, helper.c_str(), &actions, &attr, argv, environ) == 0) child = pid;
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

int milliseconds_until(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

enum class Read { Done, Failed };

// Reads the child's output until it closes it; Failed on the deadline or an oversized answer.
Read read_all(int fd, std::string& body, std::size_t max_body, Clock::time_point deadline) {
    char chunk[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, milliseconds_until(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return Read::Failed;
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Read::Failed;
        if (n == 0) return Read::Done;
        if (body.size() + static_cast<std::size_t>(n) > max_body) return Read::Failed;
        body.append(chunk, static_cast<std::size_t>(n));
    }
}

// The child's wait status once it ends by the deadline; nullopt if it is still running then.
std::optional<int> wait_until(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0 && errno != EINTR) return std::nullopt;
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void kill_and_reap(pid_t pid) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::optional<std::string> fetch_in_child(const std::string& helper, const std::string& url,
                                          const ChildLimits& limits) {
    const auto deadline = Clock::now() + limits.deadline;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    Fd from_child(ends[0]);
    Fd child_out(ends[1]);
    auto pid = spawn(helper, url, child_out.get());
    if (!pid) return std::nullopt;
    child_out.reset();  // the child holds the only writing end now: its exit is our end of file

    std::string body;
    if (read_all(from_child.get(), body, limits.max_body, deadline) == Read::Failed) {
        kill_and_reap(*pid);
        return std::nullopt;
    }
    auto status = wait_until(*pid, deadline);
    if (!status) {
        kill_and_reap(*pid);
        return std::nullopt;
    }
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
    return body;
}

}  // namespace torvo::update
