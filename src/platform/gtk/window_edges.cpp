// Edge hit-testing for resizing a frameless window.

#include "platform/gtk/window_edges.h"

namespace torvo::platform::gtk {

std::optional<Edge> resize_edge(double x, double y, double width, double height, double border, double corner) {
    // Points outside the inner size hit nothing, including x == width or y == height.
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    const bool west = x < border, east = x >= width - border;
    const bool north = y < border, south = y >= height - border;
    // A point beyond the band reaches the page.
    if (!west && !east && !north && !south) return std::nullopt;

    // Inside the band, the corner zones stretch `corner` pixels along each side.
    const bool near_west = x < corner, near_east = x >= width - corner;
    const bool near_north = y < corner, near_south = y >= height - corner;
    // Corners are tested before sides. With border 6 and corner 16, (3, 10) lies in the west band
    // within 16 of the top, so it gives NorthWest, not West.
    if ((north && near_west) || (west && near_north)) return Edge::NorthWest;
    if ((north && near_east) || (east && near_north)) return Edge::NorthEast;
    if ((south && near_west) || (west && near_south)) return Edge::SouthWest;
    if ((south && near_east) || (east && near_south)) return Edge::SouthEast;
    if (north) return Edge::North;
    if (south) return Edge::South;
    if (west) return Edge::West;
    // Only the east band is left once the band test above has passed.
    return Edge::East;
}

}  // namespace torvo::platform::gtk
