#pragma once
// Reading of the header of a USGS Digital Line Graph file in the optional format, shared by
// Cartsel (which needs the zone and the corners) and elvrak (which also needs the resolution and
// goes on to read the category record and the nodes, areas and lines that follow).

#include <array>
#include <string>

#include "fortrt.h"

namespace terrain {

struct DLG_Corner {
    std::string label; // "SW", "NW", "NE", "SE"
    float x = 0.0f;    // easting, metres in the file's zone
    float y = 0.0f;    // northing
};

struct DLG_OptionalHeader {
    int zone = 0;            // UTM zone of the file's coordinates
    double resolution = 0.0; // ground resolution, metres
    std::array<DLG_Corner, 4> corners;
};

// Reads header records 1 to 14 of an optional-format DLG file from the open unit. A record that
// does not match its layout stops the run with the run-time's read error.
void DLG_ReadOptionalHeader(fortrt::Unit unit, DLG_OptionalHeader &header);

} // namespace terrain
