#pragma once
// lookup(): the UI document's files, served from the embedded Brotli-compressed table.

#include <optional>
#include <string>
#include <string_view>

namespace torvo::assets {

struct Asset {
    std::string path;          // the table entry that answered, e.g. "/index.html"
    std::string content_type;  // MIME type implied by the entry's extension
    std::string body;          // decompressed content
};

// Answers a request path with its entry or, failing that, with the first of
// path + ".html", path + "/index.html" and "/index.html" that exists. A query or
// fragment in the path is ignored. Empty only when the table has no index.html.
std::optional<Asset> lookup(std::string_view path);

}  // namespace torvo::assets
