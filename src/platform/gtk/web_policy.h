#pragma once
// Which addresses belong to the application's own origin, and which the URL opener may open.

#include <optional>
#include <string>
#include <string_view>

namespace torvo::platform::gtk {

// The UI document is served from this scheme and host only.
inline constexpr std::string_view kScheme = "torvo";
inline constexpr std::string_view kOrigin = "torvo://localhost";
inline constexpr std::string_view kStartUri = "torvo://localhost/";

// True for "torvo://localhost" and anything below "torvo://localhost/"; false for look-alikes
// such as "torvo://localhost.example/" or "torvo://localhost:8080/".
bool is_own_uri(std::string_view uri);

// True when the URL opener may hand `url` to the system: an http, https, mailto or tel address
// (scheme in any case) with something after the scheme and no control characters or blanks.
bool is_openable_url(std::string_view url);

// The address the URL opener hands to the system for a link the user chose in the UI (Ctrl+click,
// confirmed where the UI asks), or nothing when it must not be opened. Beyond is_openable_url it
// takes other schemes (ssh:, ftp:, …) and files on this computer: "file:///PATH",
// "file://localhost/PATH" or "file://HOST/PATH" with `local_host` as HOST, each answered as
// "file:///PATH". Never: schemes that run code or name content (javascript:, data:, …), our own
// scheme, another computer's files, blanks or control characters.
std::optional<std::string> openable_link(std::string_view url, std::string_view local_host);

}  // namespace torvo::platform::gtk
