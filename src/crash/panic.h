#pragma once
// panic(): stops the calling thread for a violated invariant; the crash hook records it.

#include <source_location>
#include <string>

namespace torvo {

// Records the panic with the caller's position, then unwinds the calling thread. On a thread
// started through crash::spawn_thread() or a task run through crash::run_guarded(), only that
// thread or task ends; a panic nothing catches aborts the process.
[[noreturn]] void panic(const std::string& message, std::source_location where = std::source_location::current());

}  // namespace torvo
