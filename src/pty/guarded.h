#pragma once
// Guarded<T>: a value with the one mutex that protects it, shared between a session and its threads.

#include <mutex>
#include <utility>

namespace torvo::pty {

template <class T>
struct Guarded {
    template <class... A>
    explicit Guarded(A&&... args) : value(std::forward<A>(args)...) {}
    std::mutex mutex;
    T value;
};

}  // namespace torvo::pty
