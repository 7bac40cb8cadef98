#pragma once
// elvrak, the second step of the terrain pipeline: reads the control file written by Cartsel,
// takes the elevation contours of every hypsography DLG file listed there, moves their vertices
// into the target UTM zone, keeps those inside the control file's limits and writes them as X, Y, Z
// records to the XYZ file that tervox grids, with the map sheet's rotation in its header.

#include <string>

#include "fortrt.h"

namespace terrain {

// The limits and target zone of the run, and the open XYZ output.
struct ELVRAK_Limits {
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0; // metres in the target zone
    int targetZone = 0;
    fortrt::Unit xyzUnit = 0;
};

// What RDNODES returns about one DLG file.
struct ELVRAK_FileInfo {
    int lines = 0;           // number of line records
    int zone = 0;            // UTM zone of the file
    std::string category;    // category name, 20 characters
    double rotation = 0.0;   // resolution * sine of the south edge's angle against the x axis
    double resolution = 0.0; // the file's resolution
};

// Opens the DLG file on unit, reads its header, category record, nodes and areas, and leaves the
// unit at the first line record.
void RDNODES(fortrt::Unit unit, const std::string &file, ELVRAK_FileInfo &info);

// Reads line record m of the open file with its coordinates and attributes, applies the line
// filter, re-projects and clips the vertices and writes the points of hypsography lines. Returns
// the number of vertices that fell inside the limits.
int RDLINES(fortrt::Unit unit, int m, const ELVRAK_FileInfo &info, const ELVRAK_Limits &limits);

// The program: elvrak contfile elevfile.
int ELVRAK_MAIN(int argc, char **argv);

} // namespace terrain
