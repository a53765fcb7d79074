#pragma once
// One HTTP(S) GET with a limit on the whole exchange; the body of a successful answer or nothing.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace torvo::update {

struct HttpLimits {
    std::chrono::milliseconds whole_exchange{10'000};
    // The update document is a few hundred bytes; a larger answer is not one.
    std::size_t max_body = 1 << 20;
};

// Answers the body when the final status is 2xx. Any failure (name resolution, connection, TLS
// verification, time limit, other statuses, an oversized body) answers nullopt. Redirects are
// followed to HTTPS addresses only.
std::optional<std::string> http_get(const std::string& url, const HttpLimits& limits = {});

}  // namespace torvo::update
