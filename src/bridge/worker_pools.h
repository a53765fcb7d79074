#pragma once
// WorkerPools: the asynchronous runtime's worker threads and its separate pool for blocking work.

#include <cstddef>
#include <memory>

#include "bridge/dispatcher.h"

namespace torvo {

class WorkerPools {
public:
    // Session commands are short system calls, so a few workers keep them flowing; blocking work
    // (a network fetch with a time limit) gets its own threads so it never starves them.
    static constexpr std::size_t kAsyncThreads = 4;
    static constexpr std::size_t kBlockingThreads = 4;

    WorkerPools();
    ~WorkerPools();
    WorkerPools(const WorkerPools&) = delete;
    WorkerPools& operator=(const WorkerPools&) = delete;

    Dispatcher::Executors executors();

private:
    struct Pools;
    std::unique_ptr<Pools> pools_;
};

}  // namespace torvo
