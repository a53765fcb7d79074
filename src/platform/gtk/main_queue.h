#pragma once
// MainQueue: work posted from any thread, run on the GTK main loop in posting order.

#include <deque>
#include <functional>
#include <mutex>

namespace torvo::platform::gtk {

class MainQueue {
public:
    using Work = std::function<void()>;

    // Callable from any thread. Work posted before the loop runs waits for it; work posted after
    // the loop ended never runs.
    void post(Work work);

private:
    static int drain(void* self);  // GSourceFunc

    std::mutex mutex_;
    std::deque<Work> queue_;
    bool scheduled_ = false;
};

}  // namespace torvo::platform::gtk
