#pragma once
// What the map pane of a shot of the case editor's main window (1920 x 1080, the panes where a
// fresh configuration puts them) shows of the elevation grid: its primary contour lines (the plot
// options' brown) and the box that asks for a grid (the tooltip background).

#include "WalkthroughTestSupport.h"

#include <cstdint>

namespace dravik_session {

struct MapShows {
    int ContourPixels = 0, MessageBoxPixels = 0;
};

inline MapShows MapOf(const walktest::Picture &shot) {
    constexpr uint32_t PrimaryContour = 0x996600, MessageBox = 0xfffdf3;
    MapShows shows;
    // The map pane below the toolbar, right of the list pane, above the text pane.
    for (int y = 84; y < 574 && y < shot.height; ++y)
        for (int x = 490; x < 1910 && x < shot.width; ++x) {
            shows.ContourPixels += shot.At(x, y) == PrimaryContour;
            shows.MessageBoxPixels += shot.At(x, y) == MessageBox;
        }
    return shows;
}

} // namespace dravik_session
