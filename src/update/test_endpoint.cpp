// The update address an automated run may be pointed at: a local server, never a remote one.

#include "update/test_endpoint.h"

#include <regex>

namespace torvo::update {

std::optional<std::string> test_endpoint(bool automation, const char* value) {
    if (!automation || !value) return std::nullopt;
    // Loopback only: even an automated run cannot be sent to a server elsewhere over plain HTTP.
    static const std::regex local(R"(^http://127\.0\.0\.1:[0-9]{1,5}/([A-Za-z0-9_~-][A-Za-z0-9._~-]*/)*latest\.json$)");
    if (!std::regex_match(value, local)) return std::nullopt;
    return std::string(value);
}

}  // namespace torvo::update
