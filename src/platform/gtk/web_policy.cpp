// Own-origin and URL-opener checks.

#include "platform/gtk/web_policy.h"

#include <array>
#include <cctype>
#include <string>

namespace torvo::platform::gtk {

namespace {

// Lowers only `s`, so `prefix` must already be lower case, as every prefix passed in this file is.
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

std::optional<std::string> openable_link(std::string_view url, std::string_view local_host) {
    // An address taken here comes back unchanged, in its original case.
    if (is_openable_url(url)) return std::string(url);
    // The fallback below also refuses blanks and control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    const auto colon = url.find(':');
    // A scheme and something after the colon are both required, so ":x" and "ssh:" give nothing.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return std::nullopt;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return std::nullopt;
        scheme += static_cast<char>(std::tolower(c));
    }
    // The scheme is compared after lowering, so "JavaScript:" is refused too, and kScheme keeps
    // our own scheme out.
    static constexpr std::array<std::string_view, 6> kNever = {"javascript", "vbscript", "data", "blob", "about", kScheme};
    for (auto never : kNever)
        if (scheme == never) return std::nullopt;
    if (scheme != "file") return std::string(url);

    // A file link names its computer; only this one's files are opened, always as a local path.
    auto rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return std::nullopt;
    rest.remove_prefix(2);
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto host = rest.substr(0, slash);
    // "localhost" matches in any case but only at exactly nine characters, so "localhost.lan"
    // fails. `local_host` must match exactly, and when it is empty only an empty host or localhost
    // counts.
    const bool here = host.empty() || starts_with_nocase(host, "localhost") && host.size() == 9 ||
                      (!local_host.empty() && host == local_host);
    if (!here) return std::nullopt;
    return "file://" + std::string(rest.substr(slash));
}

}  // namespace torvo::platform::gtk
