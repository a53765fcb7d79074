// Spawning a session leader on a terminal with fork/exec, and child status queries.

#include "pty/child_process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pty/unique_fd.h"

namespace torvo::pty {

namespace {

// Which step of the child failed, sent with its errno over the exec-error pipe.
enum class ChildStage : int { Terminal = 1, Directory = 2, Exec = 3 };

struct ChildFailure {
    int stage;
    int err;
};

// Resolves a bare program name against PATH in the parent: execvp is not async-signal-safe.
std::string resolve_program(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        struct stat st{};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return program;
}

// Only async-signal-safe calls from here to exec: the parent has other threads.
[[noreturn]] void run_child(int slave, int report, const char* path, char* const* argv, char* const* envp,
                            const char* cwd) {
    auto fail = [&](ChildStage stage) {
        ChildFailure f{static_cast<int>(stage), errno};
        (void)!::write(report, &f, sizeof f);
        ::_exit(127);
    };

    // Signal dispositions and the mask survive exec; the shell must start from the defaults.
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    // A slave that landed on 0, 1 or 2 would keep its close-on-exec flag through dup2 onto itself,
    // and a report pipe there would be overwritten by it.
    if (report < 3) report = ::fcntl(report, F_DUPFD_CLOEXEC, 3);
    if (slave < 3 && (slave = ::fcntl(slave, F_DUPFD_CLOEXEC, 3)) < 0) fail(ChildStage::Terminal);
    if (::setsid() < 0) fail(ChildStage::Terminal);
    if (::ioctl(slave, TIOCSCTTY, 0) < 0) fail(ChildStage::Terminal);
    for (int target = 0; target < 3; ++target)
        if (::dup2(slave, target) < 0) fail(ChildStage::Terminal);
    ::close(slave);
    // Descriptors other libraries opened without close-on-exec must not reach the shell either.
    ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);

    if (cwd && ::chdir(cwd) != 0) fail(ChildStage::Directory);
    ::execve(path, argv, envp);
    fail(ChildStage::Exec);
    ::_exit(127);
}

std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

Result<pid_t> spawn_on_terminal(const SpawnRequest& request, int slave) {
    std::string path = resolve_program(request.program);
    std::vector<std::string> argv_strings;
    argv_strings.push_back(request.program);
    argv_strings.insert(argv_strings.end(), request.args.begin(), request.args.end());
    std::vector<std::string> env_strings = request.env;
    std::vector<char*> argv = c_strings(argv_strings);
    std::vector<char*> envp = c_strings(env_strings);
    const char* cwd = request.cwd ? request.cwd->c_str() : nullptr;

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return make_error("could not start " + request.program + ": " + std::strerror(errno));
    UniqueFd report_read(fds[0]), report_write(fds[1]);

    // Block every signal across fork so no handler of the host runs in the child.
    sigset_t all, previous;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    pid_t pid = ::fork();
    if (pid == 0) run_child(slave, report_write.get(), path.c_str(), argv.data(), envp.data(), cwd);
    int fork_errno = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid < 0) return make_error("could not start " + request.program + ": " + std::strerror(fork_errno));

    // The write end closes at exec; end of file means the program is running.
    report_write.reset();
    ChildFailure failure{};
    std::size_t got = 0;
    while (got < sizeof failure) {
        ssize_t n = ::read(report_read.get(), reinterpret_cast<char*>(&failure) + got, sizeof failure - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got == 0) return pid;

    // The child has reported and is exiting: reap it so it leaves no zombie.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got < sizeof failure) return make_error("could not start " + request.program);
    std::string reason = std::strerror(failure.err);
    switch (static_cast<ChildStage>(failure.stage)) {
        case ChildStage::Directory: return make_error("cannot change directory to " + *request.cwd + ": " + reason);
        case ChildStage::Exec: return make_error("cannot execute " + request.program + ": " + reason);
        case ChildStage::Terminal: break;
    }
    return make_error("could not attach " + request.program + " to its terminal: " + reason);
}

int shell_status(const ChildStatus& status) { return status.signal ? 128 + status.signal : status.code; }

ChildStatus ChildProcess::try_status() {
    if (final_) return *final_;
    siginfo_t info{};
    int rc;
    do {
        rc = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) return {ChildStatus::State::Unknown, 0};
    if (info.si_pid == 0) return {ChildStatus::State::Running, 0};
    const bool exited = info.si_code == CLD_EXITED;
    ChildStatus status{ChildStatus::State::Exited, exited ? info.si_status : 1, exited ? 0 : info.si_status};
    final_ = status;
    return status;
}

void ChildProcess::kill() {
    if (!reaped_) ::kill(pid_, SIGKILL);
}

void ChildProcess::wait() {
    if (reaped_) return;
    int wstatus = 0;
    pid_t rc;
    do {
        rc = ::waitpid(pid_, &wstatus, 0);
    } while (rc < 0 && errno == EINTR);
    reaped_ = true;
    if (rc == pid_ && !final_) {
        final_ = ChildStatus{ChildStatus::State::Exited, WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 1,
                             WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0};
    }
}

}  // namespace torvo::pty
