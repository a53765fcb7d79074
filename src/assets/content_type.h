#pragma once
// content_type_for(): the MIME type an asset path's extension implies.

#include <string_view>

namespace torvo::assets {

// Case-insensitive on the extension; unknown extensions are "application/octet-stream".
std::string_view content_type_for(std::string_view path);

}  // namespace torvo::assets
