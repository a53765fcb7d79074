#pragma once
// The crash record: the plain-text block written for every panic.

#include <cstdint>
#include <string>

namespace torvo::crash {

// Message used when a panic carries no text.
inline constexpr const char* kNonStringPayload = "<non-string panic payload>";

struct PanicRecord {
    std::int64_t epoch_seconds = 0;  // negative clocks are written as 0
    std::string thread;
    std::string location;  // file:line:column
    std::string message;
    std::string backtrace;  // frames, one per line, no final line break
    std::string build;      // version and build id of the executable
};

// "\n===== panic epoch=N =====\nthread: T\nat: L\nmessage: M\nbacktrace:\nB\nbuild: V\n"
std::string format_record(const PanicRecord& record);

// Seconds since the Unix epoch, 0 when the clock reads earlier. Async-signal-safe.
std::int64_t epoch_now();

}  // namespace torvo::crash
