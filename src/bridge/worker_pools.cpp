// Two Asio thread pools behind the dispatcher's executors.

#include "bridge/worker_pools.h"

#include <pthread.h>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace torvo {

struct WorkerPools::Pools {
    asio::thread_pool async{kAsyncThreads};
    asio::thread_pool blocking{kBlockingThreads};
};

namespace {

// Asio offers no per-thread start hook, so each task names its thread the first time it runs
// there; the crash log reports threads by name.
void name_this_thread(const char* name) {
    thread_local bool named = false;
    if (named) return;
    pthread_setname_np(pthread_self(), name);
    named = true;
}

}  // namespace

WorkerPools::WorkerPools() : pools_(std::make_unique<Pools>()) {}

WorkerPools::~WorkerPools() {
    pools_->async.join();
    pools_->blocking.join();
}

Dispatcher::Executors WorkerPools::executors() {
    Pools* p = pools_.get();
    return {
        [p](Dispatcher::Task task) {
            asio::post(p->async, [task = std::move(task)] {
                name_this_thread("torvo-async");
                task();
            });
        },
        [p](Dispatcher::Task task) {
            asio::post(p->blocking, [task = std::move(task)] {
                name_this_thread("torvo-blocking");
                task();
            });
        },
    };
}

}  // namespace torvo
