/*
 * Checks growing, shrinking and island removal on polygons mainly through their areas, which do
 * not depend on where a ring starts or how many points an arc gets. Area drops the sign that the
 * winding gives.
 */
#include "KVCG_ExpandPolygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = KVCG_Point;

double Area(const KVCG_Polygon &p) {
    return std::fabs(p.ComputeArea());
}

// Counts the closing point of each ring too.
int CountPoints(const KVCG_Polygon &p) {
    int n = 0;
    for (KVCG_PolygonIterator it = p.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        n += it.GetNumPointsInCurrentSegment();
    return n;
}

TEST(KVCG_ExpandPolygon, ExpansionAreas) {
    const KVCG_Polygon square(KVCG_BBox(0, 0, 1, 1));
    // For the two-chord arcs, each corner adds two triangles of area sin(45 degrees) / 2, about
    // 0.354, so four corners add 2.83 and the total is about 7.83.
    const struct {
        uint32_t options;
        double radius, area;
    } cases[] = {
        // Corners cut by one chord: 1 + 4 sides of 1 x 1 + 4 right triangles of area 1/2.
        {2, 1, 1 + 4 + 2},
        {2 | 0xF0 | 0xF000, 1, 1 + 4 + 2}, // ignored bits
        {2 | 0x100, 1, 1 + 4 + 2},         // recentred
        // Turtle arcs: four chords per half circle, two per quarter corner: area of a regular octagon
        // quarter.
        {0, 1, 1 + 4 + 4 * (2 * 0.5 * std::sin(M_PI / 4))},
        // Radius below the chord length: notched corners, no corner fill.
        {0, 0.5, 1 + 4 * 0.5},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(Area(KVCG_ExpandPolygon(square, c.radius, c.options)), c.area, 1e-4)
            << c.options << " " << c.radius;
    // A radius of 0 gives back an equal polygon even with option bits set.
    EXPECT_EQ(KVCG_ExpandPolygon(square, 0, 7), square);
}

TEST(KVCG_ExpandPolygon, DegenerateInputsComeBackUnchanged) {
    // Two equal points enclose nothing and have no edge direction to expand along.
    KVCG_Polygon dot;
    dot.BeginSegment();
    dot.AddPoint(P(1, 1));
    dot.AddPoint(P(1, 1));
    dot.EndSegment();
    EXPECT_EQ(KVCG_ExpandPolygon(dot, 2, 0), dot);
    EXPECT_TRUE(KVCG_ExpandPolygon(KVCG_Polygon(), 2, 0).IsEmpty());
}

TEST(KVCG_ExpandPolygon, Contraction) {
    const KVCG_Polygon square(KVCG_BBox(0, 0, 2, 2));
    // The square reaches 1 from its centre, so shrinking by 1.5 uses it up. Either an empty result
    // or one with practically no area is accepted.
    EXPECT_TRUE(KVCG_ContractPolygon(square, 1.5, 4).IsEmpty() ||
                Area(KVCG_ContractPolygon(square, 1.5, 4)) < 1e-9);
    // Each side moves in by 1, leaving 8 x 8 = 64.
    EXPECT_NEAR(Area(KVCG_ContractPolygon(KVCG_Polygon(KVCG_BBox(0, 0, 10, 10)), 1, 4)), 64, 1e-4);
}

TEST(KVCG_ExpandPolygon, IslandRemoval) {
    KVCG_Polygon holed(KVCG_BBox(0, 0, 10, 10));
    holed.BeginSegment();
    for (const P &p : {P(2, 2), P(4, 2), P(4, 4), P(2, 4), P(2, 2)})
        holed.AddPoint(p);
    holed.EndSegment();
    // The hole of area 4 is filled in: 100 instead of 96.
    EXPECT_NEAR(Area(KVCG_RemoveInteriorIslandsFromPolygon(holed, 0)), 100, 1e-4);

    KVCG_Polygon two(KVCG_BBox(0, 0, 1, 1));
    two.BeginSegment();
    for (const P &p : {P(5, 5), P(6, 5), P(6, 6), P(5, 6), P(5, 5)})
        two.AddPoint(p);
    two.EndSegment();
    const KVCG_Polygon both = KVCG_RemoveInteriorIslandsFromPolygon(two, 0);
    // Neither square lies within the other, so both stay: 1 + 1 = 2.
    EXPECT_NEAR(Area(both), 2, 1e-4);
    EXPECT_TRUE(both.Contains(P(5.5, 5.5)));

    KVCG_Polygon single(KVCG_BBox(0, 0, 3, 3));
    // With a single ring there is nothing to remove, and both the reversed flag and the point
    // count are kept.
    single.SetInteriorReversed(true);
    const KVCG_Polygon same = KVCG_RemoveInteriorIslandsFromPolygon(single, 0);
    EXPECT_TRUE(same.GetInteriorReversed());
    EXPECT_EQ(CountPoints(same), CountPoints(single));
}

} // namespace
