// One idle source drains one FIFO, so posted work keeps its order (separate idle sources of
// the same priority promise no order).

#include "platform/gtk/main_queue.h"

#include <glib.h>

#include "crash/guard.h"

namespace torvo::platform::gtk {

void MainQueue::post(Work work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    if (scheduled_) return;
    scheduled_ = true;
    g_idle_add_full(G_PRIORITY_DEFAULT, &MainQueue::drain, this, nullptr);
}

int MainQueue::drain(void* self) {
    auto* q = static_cast<MainQueue*>(self);
    std::deque<Work> batch;
    {
        std::lock_guard lock(q->mutex_);
        batch.swap(q->queue_);
        q->scheduled_ = false;
    }
    // Run outside the lock: work may post more work. An exception must not unwind through the
    // main loop's C frames; a failing piece of work is recorded and the rest still runs.
    for (auto& work : batch) crash::run_guarded(work);
    return G_SOURCE_REMOVE;
}

}  // namespace torvo::platform::gtk
