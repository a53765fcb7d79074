// text/uri-list to local paths, through GLib's file-URI decoding.

#include "platform/gtk/uri_list.h"

#include <glib.h>

namespace torvo::platform::gtk {

std::vector<std::string> paths_from_uri_list(std::string_view text) {
    std::vector<std::string> paths;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        // A last line with no newline takes the rest of the text and ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Drops the CR of a CR LF ending.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string uri(line);
        // g_filename_from_uri rejects non-file schemes; a file on another host is no local path.
        gchar* host = nullptr;
        if (gchar* path = g_filename_from_uri(uri.c_str(), &host, nullptr)) {
            // The host is compared case-insensitively, so "LOCALHOST" still counts as local.
            if (!host || g_ascii_strcasecmp(host, "localhost") == 0) paths.emplace_back(path);
            g_free(path);
        }
        // Freed whether or not a path came back.
        g_free(host);
    }
    return paths;
}

std::string hex_unless_utf8(std::string_view path) {
    if (g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(path.size() * 2);
    for (unsigned char c : path) {
        // The high four bits come first, then the low ones: byte 0xE9 gives "e9".
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 15]);
    }
    return hex;
}

}  // namespace torvo::platform::gtk
