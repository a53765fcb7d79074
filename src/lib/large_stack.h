#pragma once
// run_with_stack(): runs work on a fresh thread with a stack of a given size and waits for it.

#include <cstddef>
#include <functional>

#include "util/result.h"

namespace torvo {

// Fails when the thread cannot be started or `body` throws; the message says which.
Result<void> run_with_stack(std::size_t stack_bytes, const std::function<void()>& body);

}  // namespace torvo
