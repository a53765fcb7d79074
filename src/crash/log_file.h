#pragma once
// Where the crash log lives and how a record is appended to it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace torvo::crash {

inline constexpr const char* kLogFileName = "panic.log";

using EnvLookup = std::function<const char*(const char*)>;

// The log directory: $LOCALAPPDATA/Torvo/logs, else $HOME/.torvo/Torvo/logs, else none.
// An empty variable counts as unset: it would otherwise put the log below the working directory.
std::optional<std::string> log_dir_from_env(const EnvLookup& getenv_fn);

// Writes all of `data` to `fd`, retrying short writes and interruptions. Async-signal-safe.
bool write_all(int fd, const char* data, std::size_t size);

// Creates `dir` (and its parents, mode 0777 before the umask), then appends `data` to its
// "panic.log" (created 0666 before the umask) in one write-everything operation and closes it.
// Every failure is silent. Async-signal-safe: `dir` is copied into a fixed buffer, no allocation.
void append_to_log(const char* dir, const char* data, std::size_t size);

}  // namespace torvo::crash
