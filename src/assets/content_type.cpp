// content_type_for(): the MIME type an asset path's extension implies.

#include "assets/content_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace torvo::assets {

namespace {

// Every kind of file the UI build and public/ produce, and nothing speculative.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes = {{
    {"html", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"woff2", "font/woff2"},
    {"woff", "font/woff"},
    {"png", "image/png"},
    {"ico", "image/x-icon"},
    {"svg", "image/svg+xml"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"json", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"txt", "text/plain"},
}};

}  // namespace

// Takes the text after the last slash, then the text after that name's last dot, lowercases it and
// scans kTypes in order; "/fonts/Inter.WOFF2" gives "woff2" and so "font/woff2", and a dot in a
// directory such as "/a.b/c" is never seen.
std::string_view content_type_for(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // A name with no dot ("README") or ending in one ("file.") has no extension; ".html" alone
    // still counts as "html".
    if (dot == std::string_view::npos || dot + 1 == name.size()) return "application/octet-stream";
    std::string ext(name.substr(dot + 1));
    // Passing bytes as unsigned char keeps those above 0x7F from reaching tolower as negative
    // values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [e, type] : kTypes) {
        if (e == ext) return type;
    }
    return "application/octet-stream";
}

}  // namespace torvo::assets
