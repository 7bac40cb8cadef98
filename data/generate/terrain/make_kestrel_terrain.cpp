// Writes the elevation file of the terrain about the sample case's airfield "Kestrel Field": a grid
// file of the suite (the layout tervox writes, with the reference point's longitude and latitude
// added, so that the grid lies at the field whatever case names it). The land is made of simple
// shapes, not measured: the field on a plain at 250 ft, a ridge rising to about 470 ft north-east of
// the runway's far end, a lower hill south-west of the field and a gentle rise to the north. The grid
// covers the sample case's receiver grid (10,000 ft west to 30,000 ft east and 15,000 ft either side
// of the runway) with 5,000 ft to spare on every side. The build runs it and installs the file beside
// the sample case, where a case's elevation source can name it ("Kestrel Field Terrain.elv").
//
// Usage: sondrel-make-kestrel-terrain OUTPUT_FILE

#include "GridFile_SectionWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The field's reference point: longitude, latitude (degrees).
constexpr double ReferenceLongitude = -86.5;
constexpr double ReferenceLatitude = 35.2;

// The grid in feet east and north of the reference point.
constexpr double West = -15000.0, East = 35000.0, South = -20000.0, North = 20000.0;
constexpr double Spacing = 250.0;

struct Hill {
    double East, North; // its top, ft from the reference point
    double Height;      // above the plain, ft
    double Radius;      // the distance at which it has fallen to 61 % of its height, ft
};

constexpr double PlainElevation = 250.0;
constexpr double RiseToTheNorth = 0.002; // ft per ft
constexpr Hill Hills[] = {{18000.0, 9000.0, 220.0, 5000.0}, {-6000.0, -12000.0, 140.0, 4000.0}};

double ElevationInFeet(double east, double north) {
    double z = PlainElevation + RiseToTheNorth * north;
    for (const Hill &h : Hills) {
        const double de = east - h.East, dn = north - h.North;
        z += h.Height * std::exp(-(de * de + dn * dn) / (2.0 * h.Radius * h.Radius));
    }
    return z;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    const int32_t ni = static_cast<int32_t>(std::lround((East - West) / Spacing)) + 1;
    const int32_t nj = static_cast<int32_t>(std::lround((North - South) / Spacing)) + 1;
    // The reference node (counted from 1) lies on the reference point.
    const int32_t ir = static_cast<int32_t>(std::lround(-West / Spacing)) + 1;
    const int32_t jr = static_cast<int32_t>(std::lround(-South / Spacing)) + 1;

    gridfile::SectionWriter w;
    w.title(1, 0);
    gridfile::WriteFeetLatticeHeader(
        w, {"Kestrel Field terrain", Spacing, Spacing, ir, jr, ni, nj, "Zalt", 0.0, 0.0,
            gridfile::FeetLatticeHeader::LongitudeLatitude{ReferenceLongitude, ReferenceLatitude}});
    // Each south-to-north column in turn, from west to east.
    w.open("ZALT");
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j)
            w.real(ElevationInFeet((i + 1 - ir) * Spacing, (j + 1 - jr) * Spacing));
    w.close();
    w.empty("ENDF");

    // Written beside the old file and renamed over it once complete.
    const std::string file = argv[1];
    const std::string temporary = file + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(w.bytes().data(), static_cast<std::streamsize>(w.bytes().size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], temporary.c_str());
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot rename %s to %s\n", argv[0], temporary.c_str(), file.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
