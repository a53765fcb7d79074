#pragma once
// The embedded asset table: each UI file Brotli-compressed, generated at build time.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "assets/assets.h"

namespace torvo::assets {

struct CompressedAsset {
    std::string_view path;          // absolute, e.g. "/fonts/OFL.txt"
    const unsigned char* data;      // Brotli stream
    std::size_t size;               // bytes of the Brotli stream
    std::size_t original_size;      // bytes once decompressed
};

// Sorted by path (byte order), so lookups can bisect.
std::span<const CompressedAsset> asset_table();

// lookup() over any sorted table; the embedded one is asset_table().
std::optional<Asset> lookup_in(std::span<const CompressedAsset> table, std::string_view path);

}  // namespace torvo::assets
