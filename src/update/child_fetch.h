#pragma once
// The update fetch in a child process: the helper executable does the network exchange and
// answers through a pipe, so the host itself never loads curl or TLS.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace torvo::update {

// The helper's file name; installed in libexec/torvo/, and built there inside the build folder.
inline constexpr const char* kFetchHelperName = "torvo-update-check";

struct ChildLimits {
    // The helper limits the exchange to 10 s itself; this is the backstop for a helper that hangs.
    std::chrono::milliseconds deadline{12'000};
    // The update document is a few hundred bytes; a larger answer is not one.
    std::size_t max_body = 1 << 20;
};

// Runs `helper URL` with no input and only its standard streams open, and answers what it wrote
// to standard output when it exits with status 0. Anything else (the helper missing, a failed
// start, another exit status, a signal, an oversized answer, the deadline) answers nullopt; a
// helper still running at that point is killed, and it is always reaped.
std::optional<std::string> fetch_in_child(const std::string& helper, const std::string& url,
                                          const ChildLimits& limits = {});

}  // namespace torvo::update
