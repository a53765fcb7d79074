#pragma once
// The calling thread's call stack, one frame per line as glibc's backtrace facility prints it.

#include <string>

namespace torvo::crash {

// Frames of the calling thread, innermost first, one per line (no final line break). C++ names are demangled.
std::string capture_backtrace();

// Loads what backtrace() needs on first use (it may allocate then), so that later calls from a
// signal handler do not. Called by install().
void warm_up_backtrace();

}  // namespace torvo::crash
