// Which edge a press near the border of a 1100x720 window grabs.

#include <gtest/gtest.h>

#include "platform/gtk/window_edges.h"

using namespace torvo::platform::gtk;

TEST(WindowEdges, BordersAndCorners) {
    constexpr double W = 1100, H = 720;
    struct Case {
        double x, y;
        std::optional<Edge> edge;
    };
    const std::vector<Case> cases = {
        {550, 360, std::nullopt},  // the middle belongs to the page
        {6, 360, std::nullopt},    // just inside the band
        {0, 360, Edge::West},
        {5.9, 360, Edge::West},
        {1099, 360, Edge::East},
        {1094, 360, Edge::East},
        {550, 0, Edge::North},
        {550, 719, Edge::South},
        {0, 0, Edge::NorthWest},
        {1099, 719, Edge::SouthEast},
        {10, 2, Edge::NorthWest},  // on the top band, near the left corner
        {2, 10, Edge::NorthWest},  // on the left band, near the top corner
        {1090, 2, Edge::NorthEast},
        {2, 710, Edge::SouthWest},
        {20, 2, Edge::North},      // past the corner zone
        {-1, 360, std::nullopt},   // outside the window
        {1100, 360, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(resize_edge(c.x, c.y, W, H), c.edge) << c.x << "," << c.y;
}
