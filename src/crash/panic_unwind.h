#pragma once
// PanicUnwind: what panic() throws after recording, to end the panicking thread or task.

namespace torvo::crash {

// Deliberately not a std::exception, so `catch (const std::exception&)` in ordinary code does not
// swallow a panic. Only run_guarded() and the terminate handler should catch it.
struct PanicUnwind {};

}  // namespace torvo::crash
