#pragma once
// How many points of the main window's top the system's fullscreen title bar currently covers.

#include <cstdint>

#include "platform/platform.h"

namespace torvo::fullscreen {

// The largest overlap reported; a taller system overlay is reported as this.
inline constexpr std::int32_t kMaxOverlap = 200;

// Main thread only. 0 when nothing covers the window.
std::int32_t overlap(platform::Window& main);

}  // namespace torvo::fullscreen
