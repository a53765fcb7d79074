#pragma once
// Paths of the local files named in a dropped text/uri-list.

#include <string>
#include <string_view>
#include <vector>

namespace torvo::platform::gtk {

// One URI per line (CR LF or LF), "#" lines are comments; file URIs become decoded local paths
// in their order, anything else (web addresses, malformed URIs) is skipped.
std::vector<std::string> paths_from_uri_list(std::string_view text);

}  // namespace torvo::platform::gtk
