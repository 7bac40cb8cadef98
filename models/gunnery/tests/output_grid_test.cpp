// The result grid files: the section sequence, the GRID value order, the point and firing-point
// sets, and what differs between the weapon-noise and the sonic-boom writers.

#include "GunneryTestSupport.h"
#include "Gunnery_OutputGrid.h"

#include <gtest/gtest.h>

using namespace gunnery;
using namespace gunnery::test;

namespace {

// Builds the input of both writers. sets points at the other members, so a Fixture must outlive
// its use and must not be copied: the copy's sets would still point into the first object.
struct Fixture {
    Target target;
    std::vector<PointOfInterest> points;
    std::vector<FiringPoint> firingPoints;
    GridFileSets sets;

    Fixture(int nPoints, int nFiring) {
        target.x = 1000.0f;
        target.y = 2000.0f;
        // Six characters and 58 blanks make a 64-character name. The test on points and firing
        // points expects it back unchanged, blanks included.
        target.name = std::string("TGT-01").append(58, ' ');
        for (int p = 0; p < nPoints; ++p) {
            PointOfInterest poi;
            poi.x = 10.0f * p;
            poi.y = 20.0f * p;
            poi.name = ("POI " + std::to_string(p + 1)).append(59, ' ');
            points.push_back(poi);
        }
        for (int k = 0; k < nFiring; ++k) {
            // Firing point k, counted from 0, stands at x = 500 + k, which lets a test recognise a
            // single one by its position. Its altitude is 100 m and its probability 0.25.
            firingPoints.push_back({500.0f + k, 600.0f, 100.0f, 0.0f, 10.0f, 0.25f});
        }
        sets.reference.lrlr[0] = -117.5f;
        sets.reference.lrlr[1] = 35.25f;
        sets.reference.refX = 111.0f;
        sets.reference.refY = 222.0f;
        sets.X0 = -50.0f;
        sets.Y0 = 75.0f;
        sets.target = &target;
        sets.points = &points;
        sets.firingPoints = &firingPoints;
    }
};

// After four header sections come three for the target, three for each point of interest and four
// for each firing point, then ENDF. With two of each that makes 4 + 3 + 6 + 8 + 1 = 22 tags.
TEST(WeaponNoiseGrid, SectionsHeaderAndValueOrder) {
    ScratchDir dir;
    Fixture fx(2, 2);
    // G(i, j) with i varying fastest, NX = 2, NY = 3: the value 10 i + j.
    const std::vector<float> G = {11, 21, 12, 22, 13, 23};
    // The braces hold one level for each point of interest, and the final true asks for the firing
    // points to be written.
    WRGUNGRID(dir.file("out.grd"), G, 2, 3, 500.0f, 250.0f, {71.5f, 64.25f}, fx.sets, true);
    const GridFile f(dir.file("out.grd"));

    const std::vector<std::string> expected = {"TITL", "CART", "MTRC", "GRID", "PNTS", "DESS", "ATRI", "PNTS",
                                               "DESS", "ATRF", "PNTS", "DESS", "ATRF", "PNTS", "DESS", "ATRF",
                                               "ATRF", "PNTS", "DESS", "ATRF", "ATRF", "ENDF"};
    EXPECT_EQ(f.tags(), expected);
    EXPECT_EQ(f.text(f.find("TITL")->offset, 8), "GridVers");
    EXPECT_EQ(f.i32(f.find("TITL")->offset + 8), 4);
    EXPECT_EQ(f.i32(f.find("TITL")->offset + 12), 954);
    const Section &cart = *f.find("CART");
    EXPECT_EQ(cart.count, 6);
    EXPECT_FLOAT_EQ(f.f32(cart.offset), -117.5f);
    EXPECT_FLOAT_EQ(f.f32(cart.offset + 4), 35.25f);
    EXPECT_FLOAT_EQ(f.f32(cart.offset + 8), 111.0f);
    EXPECT_FLOAT_EQ(f.f32(cart.offset + 12), 222.0f);
    EXPECT_EQ(f.text(cart.offset + 16, 4), "METR");
    // Each text follows its length as a 4-byte integer, low byte first: 4 + 12 + 4 + 4 = 24 bytes.
    // The explicit 24 is needed because the literal contains zero bytes, at the first of which the
    // string would otherwise end.
    EXPECT_EQ(f.text(f.find("MTRC")->offset, 24), std::string("\x0c\0\0\0Weapon Noise\x04\0\0\0CSEL", 24));

    const Section &grid = *f.find("GRID");
    // The count is in 4-byte words: the 44 bytes before the values make 11, and the 2 * 3 values
    // add 6.
    EXPECT_EQ(grid.count, 17);
    EXPECT_EQ(f.field(grid), "Cum_Grid");
    EXPECT_EQ(f.NX(), 2);
    EXPECT_EQ(f.NY(), 3);
    EXPECT_FLOAT_EQ(f.gridSpacingX(), 500.0f);
    EXPECT_FLOAT_EQ(f.gridSpacingY(), 250.0f);
    EXPECT_FLOAT_EQ(f.f32(grid.offset + 32), -50.0f);
    EXPECT_FLOAT_EQ(f.f32(grid.offset + 36), 75.0f);
    // The file runs through j first, the opposite of G, so the writer has to reorder the values.
    // Copying G straight through would put 21 in second place.
    const float order[6] = {11, 12, 13, 21, 22, 23};
    for (int n = 0; n < 6; ++n) {
        EXPECT_FLOAT_EQ(f.f32(grid.offset + 44 + 4 * n), order[n]);
    }
}

// Sections of one tag are counted from 0 through the whole file. The target is PNTS 0 and the
// point of interest PNTS 1, so firing point 12 is PNTS 13. Its attributes come in pairs after the
// point's single ATRF, hence 1 + 2 * 11 for the probability and one more for the altitude.
TEST(WeaponNoiseGrid, PointsAndFiringPoints) {
    ScratchDir dir;
    Fixture fx(1, 12);
    WRGUNGRID(dir.file("out.grd"), std::vector<float>(4, 0.0f), 2, 2, 1.0f, 1.0f, {71.5f}, fx.sets, true);
    const GridFile f(dir.file("out.grd"));

    const Section &target = *f.find("PNTS", 0);
    EXPECT_EQ(target.count, 23);
    EXPECT_EQ(f.field(target), "Target  ");
    EXPECT_EQ(f.field(*f.find("DESS", 0)), fx.target.name);
    EXPECT_EQ(f.field(*f.find("ATRI")), "Num_Recv");
    EXPECT_EQ(f.i32(f.find("ATRI")->offset + 12), 1);

    const Section &poi = *f.find("PNTS", 1);
    EXPECT_EQ(poi.count, 32);
    EXPECT_EQ(f.field(poi), "Point of Interest   ");
    const Section &level = *f.find("ATRF", 0);
    EXPECT_EQ(f.field(level), "CSEL (dB)   ");
    EXPECT_FLOAT_EQ(f.f32(level.offset + 16), 71.5f);

    const Section &fp12 = *f.find("PNTS", 13);
    EXPECT_EQ(fp12.count, 24);
    EXPECT_EQ(f.field(fp12), "Firing Point");
    // The twelfth firing point has k = 11, so x = 500 + 11.
    EXPECT_FLOAT_EQ(f.f32(fp12.offset + 16), 511.0f);
    EXPECT_EQ(f.field(*f.find("DESS", 13)), "FP-  12 ");
    EXPECT_EQ(f.field(*f.find("ATRF", 1 + 2 * 11)), "Probability ");
    EXPECT_FLOAT_EQ(f.f32(f.find("ATRF", 1 + 2 * 11)->offset + 16), 0.25f);
    const Section &altitude = *f.find("ATRF", 2 + 2 * 11);
    // Seven words: a 4-byte length, 20 characters of label and a 4-byte value make 28 bytes.
    EXPECT_EQ(altitude.count, 7);
    EXPECT_EQ(f.field(altitude), "Altitude (ft. MSL)  ");
    // Altitudes go in as metres and come out in feet: 100 * 3.2808 = 328.08.
    EXPECT_FLOAT_EQ(f.f32(altitude.offset + 24), 328.08f);
}

// The number is right-aligned in four characters, so 9999 is the last that fits. With no points of
// interest, DESS 0 is the target and DESS k belongs to firing point k.
TEST(WeaponNoiseGrid, FiringPointNumbersBeyondFourDigitsAreStars) {
    ScratchDir dir;
    Fixture fx(0, 10000);
    WRGUNGRID(dir.file("out.grd"), std::vector<float>(4, 0.0f), 2, 2, 1.0f, 1.0f, {}, fx.sets, true);
    const GridFile f(dir.file("out.grd"));
    EXPECT_EQ(f.field(*f.find("DESS", 9999)), "FP-9999 ");
    EXPECT_EQ(f.field(*f.find("DESS", 10000)), "FP-**** ");
}

// The final false drops the firing points although the fixture holds three, and an empty list of
// points leaves Num_Recv at 0.
TEST(WeaponNoiseGrid, NoPointsAndTheMaximumLevelSwitch) {
    ScratchDir dir;
    Fixture fx(0, 3);
    WRGUNGRID(dir.file("out.grd"), std::vector<float>(4, 0.0f), 2, 2, 1.0f, 1.0f, {}, fx.sets, false);
    const GridFile f(dir.file("out.grd"));
    const std::vector<std::string> expected = {"TITL", "CART", "MTRC", "GRID",
                                               "PNTS", "DESS", "ATRI", "ENDF"};
    EXPECT_EQ(f.tags(), expected);
    EXPECT_EQ(f.i32(f.find("ATRI")->offset + 12), 0);
    EXPECT_EQ(f.find("ENDF")->count, 0);
    // ENDF carries no data, so its data offset is also the end of the file.
    EXPECT_EQ(f.bytes().size(), f.find("ENDF")->offset);
}

// Spacing comes from the terrain's extent: (11 - 1) * 100 / (5 - 1) = 250 m in x and (21 - 1) * 50
// / (3 - 1) = 500 m in y. This writer takes no switch for the firing points.
TEST(SonicBoomGrid, NamesSpacingAndFiringPointsAlwaysWritten) {
    ScratchDir dir;
    Fixture fx(1, 2);
    GridHeader terrain{11, 21, 100.0f, 50.0f, -50.0f, 75.0f};
    WRBOOMGRID(dir.file("boom.grd"), std::vector<float>(5 * 3, -99.9f), 5, 3, {120.0f}, "Peak", terrain,
               fx.sets);
    const GridFile f(dir.file("boom.grd"));
    // The name is padded to 12 characters, the length of Weapon Noise, so the metric's text starts
    // at byte 20 in both kinds of file.
    EXPECT_EQ(f.text(f.find("MTRC")->offset + 4, 12), "Sonic Boom  ");
    EXPECT_EQ(f.text(f.find("MTRC")->offset + 20, 4), "Peak");
    EXPECT_EQ(f.field(*f.find("GRID")), "BoomGrid");
    EXPECT_FLOAT_EQ(f.gridSpacingX(), 250.0f);
    EXPECT_FLOAT_EQ(f.gridSpacingY(), 500.0f);
    // The label of a point's level stays CSEL even though the metric passed in is Peak.
    EXPECT_EQ(f.field(*f.find("ATRF", 0)), "CSEL (dB)   ");
    EXPECT_EQ(f.countOf("PNTS"), 1 + 1 + 2);
}

} // namespace
