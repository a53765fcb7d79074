#pragma once
// Running host work so that a panic or escaping exception ends only that work, and is recorded.

#include <functional>
#include <source_location>
#include <string>
#include <thread>

#include "util/result.h"

namespace torvo::crash {

// Runs `body`. A panic inside it (already recorded by panic()) or an exception escaping it
// (recorded here, located at the caller of run_guarded) stops the body; returns false then.
// Pools use this per task so a failing task neither kills the worker nor goes unrecorded.
bool run_guarded(const std::function<void()>& body,
                 std::source_location where = std::source_location::current()) noexcept;

// Starts a thread named `name` that runs `body` under run_guarded(), with its own signal stack so
// a stack overflow is recorded too. The caller joins or detaches the thread.
Result<std::thread> spawn_thread(std::string name, std::function<void()> body,
                                 std::source_location where = std::source_location::current());

}  // namespace torvo::crash
