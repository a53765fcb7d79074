#pragma once
// Paths of the local files named in a dropped text/uri-list.

#include <string>
#include <string_view>
#include <vector>

namespace torvo::platform::gtk {

// One URI per line (CR LF or LF), "#" lines are comments; file URIs become decoded local paths
// in their order, anything else (web addresses, malformed URIs) is skipped.
std::vector<std::string> paths_from_uri_list(std::string_view text);

// A path's bytes in lower-case hex when they are not valid UTF-8, so the page can type the
// exact name; empty for a path that is valid text (the page gets that as it is).
std::string hex_unless_utf8(std::string_view path);

}  // namespace torvo::platform::gtk
