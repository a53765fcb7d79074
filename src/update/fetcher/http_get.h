#pragma once
// One HTTP(S) GET with a limit on the whole exchange, its body streamed to a file descriptor.

#include <chrono>
#include <cstddef>

namespace torvo::update {

struct HttpLimits {
    std::chrono::milliseconds whole_exchange{10'000};
    // The update document is a few hundred bytes; a larger answer is not one.
    std::size_t max_body = 1 << 20;
};

// Writes the final answer's body to `out` as it arrives, and answers true when the exchange
// completed with a 2xx status. Any failure (name resolution, connection, TLS verification, time
// limit, other statuses, an oversized body, a failed write) answers false, possibly after part of
// a body was written. Redirects are followed to HTTPS addresses only.
bool http_get(const char* url, int out, const HttpLimits& limits = {});

}  // namespace torvo::update
