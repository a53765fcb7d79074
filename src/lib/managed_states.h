#pragma once
// ManagedStates: the shared state objects commands and handlers receive, registered by type.

#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "crash/panic.h"

namespace torvo {

// The readable name of a type, for messages ("torvo::PtyState").
std::string type_name(const std::type_info& type);

class ManagedStates {
public:
    // Registers `value` as the one state of type T for the life of the application. Registering
    // a type twice is a programming error.
    template <class T>
    T& manage(std::unique_ptr<T> value) {
        T* object = value.get();
        Holder owner(std::move(value));  // deletes the object with its real type
        std::lock_guard lock(mutex_);
        if (!states_.emplace(std::type_index(typeid(T)), Entry{object, std::move(owner)}).second)
            panic("manage() called twice for " + type_name(typeid(T)));
        return *object;
    }

    // The state of type T; asking for one that was never registered stops the process.
    template <class T>
    T& state() const {
        std::lock_guard lock(mutex_);
        auto it = states_.find(std::type_index(typeid(T)));
        if (it == states_.end()) panic("state() called before manage() for " + type_name(typeid(T)));
        return *static_cast<T*>(it->second.object);
    }

private:
    using Holder = std::shared_ptr<void>;
    struct Entry {
        void* object;
        Holder owner;
    };

    mutable std::mutex mutex_;
    std::unordered_map<std::type_index, Entry> states_;
};

}  // namespace torvo
