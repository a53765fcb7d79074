#pragma once
// Encodes 8-bit RGBA pixels as a PNG file.

#include <cstdint>
#include <filesystem>
#include <span>

#include "util/result.h"

namespace torvo::paste {

// `rgba` must hold at least width * 4 * height bytes (the caller checks). The file is created or
// truncated, never through a symbolic link; on failure it is removed and libpng's or the file
// system's description is the error.
Result<void> write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                       std::span<const std::uint8_t> rgba);

}  // namespace torvo::paste
