#pragma once
// Which window edge, if any, a pointer press near the border of a frameless window grabs.

#include <optional>

namespace torvo::platform::gtk {

enum class Edge { North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest };

// The band along each side that resizes instead of reaching the page, in logical pixels, and
// how far from a corner the band still resizes both ways.
inline constexpr double kResizeBorder = 6;
inline constexpr double kResizeCorner = 16;

// `x`, `y` relative to the window's top-left corner; `width`, `height` its inner size.
std::optional<Edge> resize_edge(double x, double y, double width, double height, double border = kResizeBorder,
                                double corner = kResizeCorner);

}  // namespace torvo::platform::gtk
