// Own-origin and URL-opener checks.

#include "platform/gtk/web_policy.h"

#include <array>
#include <cctype>

namespace torvo::platform::gtk {

namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool is_own_uri(std::string_view uri) {
    if (!uri.starts_with(kOrigin)) return false;
    auto rest = uri.substr(kOrigin.size());
    return rest.empty() || rest.front() == '/';
}

bool is_openable_url(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    static constexpr std::array<std::string_view, 4> kSchemes = {"http://", "https://", "mailto:", "tel:"};
    for (auto scheme : kSchemes)
        if (starts_with_nocase(url, scheme)) return url.size() > scheme.size();
    return false;
}

}  // namespace torvo::platform::gtk
