#pragma once
// tervox, the last step of the terrain pipeline: moves the XYZ points written by elvrak into the
// case's grid frame (rotated, shifted, in feet around the reference point of <case>.siz), grids
// them by minimum curvature, fills the nodes the gridding left empty from their row and column
// neighbours, and writes a text grid, a binary grid with fill flags and/or the 1.x elevation grid
// file <case>.elv that the case editor and the noise models read.

#include <cstdint>
#include <string>
#include <vector>

namespace terrain {

// The grid description of <case>.siz and the frame derived from it (feet).
struct TERVOX_Grid {
    double refLongitude = 0.0, refLatitude = 0.0; // decimal degrees, longitude positive east
    float XR = 0.0f, YR = 0.0f;                   // grid coordinates of the reference point
    float DI = 0.0f, DJ = 0.0f;                   // node spacing
    int32_t NI = 0, NJ = 0;                       // node counts
    int32_t IR = 0, JR = 0;                       // 1-based node of the reference point
    float Xmin = 0.0f, Ymin = 0.0f, Xmax = 0.0f, Ymax = 0.0f;
};

// Node values above this mean "empty".
inline constexpr float kTervoxEmpty = 1.0e5f;

// Reference longitude and latitude (degrees, longitude positive east) to UTM easting X0 and
// northing Y0 in the given zone.
void REFTOUTM(double longitude, double latitude, int zone, float &X0, float &Y0);

// Fill value for the empty node (i, j) (1-based) of Z (NI x NJ, i fastest): the inverse-distance
// mean of the nearest usable node on each side along its row and its column, lowered by 1.0 when
// no two contributing sides differ. A node with no usable node in its row or column gets fallback.
float FILLEMPTY(const std::vector<float> &Z, const std::vector<uint8_t> &flags, int32_t NI, int32_t NJ,
                int32_t i, int32_t j, float fallback);

// Fills every empty node with its FILLEMPTY value, setting its flag to 0 and every other flag to 1.
// Filled nodes are not used as neighbours of later ones, so the result does not depend on the
// order of filling; the time is linear in the nodes.
void FillEmptyNodes(std::vector<float> &Z, std::vector<uint8_t> &flags, int32_t NI, int32_t NJ);

// The writers of the three output forms.
void WriteTextGrid(const std::string &file, const TERVOX_Grid &g, const std::vector<float> &Z);
void WriteBinaryGrid(const std::string &file, const TERVOX_Grid &g, const std::vector<float> &Z,
                     const std::vector<uint8_t> &flags);
void WriteElevationGrid(const std::string &file, const TERVOX_Grid &g, const std::vector<float> &Z);

// The program: tervox case [options].
int TERVOX_MAIN(int argc, char **argv);

} // namespace terrain
