#pragma once
// Which addresses belong to the application's own origin, and which the URL opener may open.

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

}  // namespace torvo::platform::gtk
