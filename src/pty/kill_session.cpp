// Ending a session: hang-up, forced kill after a grace period, reaping.

#include "pty/kill_session.h"

#include <signal.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "crash/thread_name.h"

namespace torvo {

namespace {

// Time a shell gets to handle the hang-up before its whole process group is killed.
constexpr std::chrono::milliseconds kHangupGrace{50};

void kill_group(std::optional<std::uint32_t> pid, int sig) {
    // The shell leads its own session, so its process group id is its process id. The group is
    // still reserved here: the shell is not reaped before the ender's wait.
    if (pid && *pid > 0) ::kill(-static_cast<pid_t>(*pid), sig);
}

void finish(pty::Guarded<pty::ChildProcess>& child) {
    std::lock_guard lock(child.mutex);
    child.value.kill();
    child.value.wait();
}

}  // namespace

std::shared_future<void> kill_session(std::shared_ptr<pty::Guarded<pty::ChildProcess>> child,
                                      std::optional<std::uint32_t> pid) {
    kill_group(pid, SIGHUP);
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> reaped = done->get_future().share();
    try {
        std::thread([child, pid, done] {
            // Started from a pool worker: named so it does not pass for one.
            crash::set_thread_name("torvo-pty-end");
            if (pid) std::this_thread::sleep_for(kHangupGrace);
            kill_group(pid, SIGKILL);
            finish(*child);
            done->set_value();
        }).detach();
    } catch (const std::system_error&) {
        // No thread for the grace period: end it now rather than leave it running.
        kill_group(pid, SIGKILL);
        finish(*child);
        done->set_value();
    }
    return reaped;
}

}  // namespace torvo
