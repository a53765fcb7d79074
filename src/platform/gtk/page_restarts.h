#pragma once
// PageRestarts: whether a page whose web process died is started again, or whether it keeps
// dying and the window should say so instead of restarting it in a loop.

#include <chrono>
#include <optional>

namespace torvo::platform::gtk {

class PageRestarts {
public:
    using Clock = std::chrono::steady_clock;

    // A page that dies again this soon after being started again is not started a third time:
    // whatever kills it is likely to kill the next one too. Loading the page takes well under a
    // second; a user who works on after a restart is far past this.
    static constexpr std::chrono::seconds kTooSoon{30};

    // The web process just died at `now`: true to start the page again.
    bool should_restart(Clock::time_point now) {
        const bool again_soon = last_restart_ && now - *last_restart_ < kTooSoon;
        if (again_soon) return false;
        last_restart_ = now;
        return true;
    }

    // The user started the page again at `now`.
    void restarted(Clock::time_point now) { last_restart_ = now; }

private:
    std::optional<Clock::time_point> last_restart_;
};

}  // namespace torvo::platform::gtk
