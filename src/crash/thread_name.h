#pragma once
// Thread names as crash records show them: "main", an explicit name, or "<unnamed>".

#include <cstddef>
#include <string>

namespace torvo::crash {

// Names the calling thread. The full name is kept for crash records; the kernel sees at most 15 bytes.
void set_thread_name(const std::string& name);

// The calling thread's name for a crash record.
std::string current_thread_name();

// Async-signal-safe form of current_thread_name(): writes a NUL-terminated name into `out`.
void current_thread_name_into(char* out, std::size_t size);

// Caches the process's command name so later lookups (including from a signal handler) can tell
// an inherited default name from an explicit one. Called by install(); safe to call again.
void remember_process_name();

}  // namespace torvo::crash
