/*
 * Fills gaps in small hand-written grids and cuts a field into polygon bands, then compares the
 * results with values worked out by hand or by a second route. Grid turns nested rows into a
 * field, and the fill changes that field in place, so tests that compare two fills build a grid
 * for each. The fill answers 0 when nothing is missing, 1 when gaps were filled and -1 when no
 * value is present.
 */
#include "KVCG_ScalarFieldUtil.h"

#include "KVCG_ArbitraryPointScalarField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double X = -9999.0; // the marker

// The outer index becomes i and the inner one j, so Grid({{1, 2}, {3, 4}}) has 2 at (0, 1). rows
// must not be empty, and its first row sets the width of the field. The partition test uses grid
// indices as coordinates, which depends on the unit and zero arguments here.
KVCG_RegularGridScalarField Grid(const std::vector<std::vector<double>> &rows) {
    KVCG_RegularGridScalarField f(int32_t(rows.size()), int32_t(rows[0].size()), 1, 1, KV_Point<double>(0, 0),
                                  0);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            f.SetPoint(int32_t(i), int32_t(j), rows[i][j]);
    return f;
}

// The comparison is exact, and NaN equals nothing, so NaN points are not counted.
int CountMarkers(const KVCG_RegularGridScalarField &f) {
    int n = 0;
    for (int32_t i = 0; i < f.GetNI(); ++i)
        for (int32_t j = 0; j < f.GetNJ(); ++j)
            n += f.GetPoint(i, j) == X;
    return n;
}

TEST(KVCG_ScalarFieldUtil, FillResults) {
    KVCG_RegularGridScalarField none = Grid({{1, 2}, {3, 4}});
    const KV_UID before = none.GetChecksum();
    EXPECT_EQ(KVCG_RegularGridScalarField_Util_InterpolateMissingData(none, X), 0);
    EXPECT_EQ(none.GetChecksum(), before);
    KVCG_RegularGridScalarField all = Grid({{X, X}, {X, X}});
    EXPECT_EQ(KVCG_RegularGridScalarField_Util_InterpolateMissingData(all, X), -1);
    EXPECT_EQ(CountMarkers(all), 4);
}

TEST(KVCG_ScalarFieldUtil, MissingCornerTakesTheNearestPresentValueInSearchOrder) {
    // At distance 1 from (0, 0): (0, 1) before (1, 1) before (1, 0).
    KVCG_RegularGridScalarField a = Grid({{X, 5, 9}, {7, 6, 9}, {9, 9, 9}});
    ASSERT_EQ(KVCG_RegularGridScalarField_Util_InterpolateMissingData(a, X), 1);
    EXPECT_EQ(a.GetPoint(0, 0), 5);
    // The expected 6 is the value given at (1, 1), not one filled in at (0, 1) or (1, 0), which
    // are missing here too.
    KVCG_RegularGridScalarField b = Grid({{X, X, 9}, {X, 6, 9}, {9, 9, 9}});
    ASSERT_EQ(KVCG_RegularGridScalarField_Util_InterpolateMissingData(b, X), 1);
    EXPECT_EQ(b.GetPoint(0, 0), 6);
    EXPECT_EQ(CountMarkers(b), 0);
    KVCG_RegularGridScalarField c = Grid({{X, X, 9}, {7, X, 9}, {9, 9, 9}});
    ASSERT_EQ(KVCG_RegularGridScalarField_Util_InterpolateMissingData(c, X), 1);
    EXPECT_EQ(c.GetPoint(0, 0), 7);
    EXPECT_EQ(CountMarkers(c), 0);
}

TEST(KVCG_ScalarFieldUtil, InteriorGapsAreFilledLinearly) {
    // A plane z = 2 i + 3 j with holes: a single point, a block and two blocks touching diagonally.
    std::vector<std::vector<double>> rows(12, std::vector<double>(10));
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 10; ++j)
            rows[i][j] = 2.0 * i + 3.0 * j;
    rows[2][2] = X;
    for (int i = 5; i <= 7; ++i)
        for (int j = 4; j <= 6; ++j)
            rows[i][j] = X;
    rows[8][7] = rows[9][8] = X;              // touches the block diagonally
    rows[0][5] = rows[0][6] = rows[0][0] = X; // along the border, and a corner
    rows[11][9] = X;
    KVCG_RegularGridScalarField f = Grid(rows);
    ASSERT_EQ(KVCG_RegularGridScalarField_Util_InterpolateMissingData(f, X), 1);
    EXPECT_EQ(CountMarkers(f), 0);
    // Rows 0 and 11 are left out because a missing corner copies a neighbour: (0, 0) becomes 3
    // where the plane gives 0. Inside, the block's centre (6, 5) must come back as 12 + 15 = 27.
    for (int i = 1; i < 11; ++i)
        for (int j = 0; j < 10; ++j)
            EXPECT_NEAR(f.GetPoint(i, j), 2.0 * i + 3.0 * j, 1e-9) << i << "," << j;
    EXPECT_NEAR(f.GetPoint(0, 5), 15, 1e-6);
    EXPECT_EQ(f.GetPoint(0, 0), 3); // the corner copies (0, 1)
}

// Values that are not numbers are filled as the marker is: the same grids with NaN in place of the
// marker come out the same to the bit, with the same answers.
TEST(KVCG_ScalarFieldUtil, ValuesNotNumbersAreFilledAsMarkersAre) {
    const double N = std::nan("");
    struct Case {
        const char *Name;
        std::vector<std::vector<double>> Rows;
        int32_t Answer;
    } const cases[] = {
        {"none missing", {{1, 2}, {3, 4}}, 0},
        {"all missing", {{X, X}, {X, X}}, -1},
        {"one inside", {{1, 2, 3}, {4, X, 8}, {7, 8, 9}}, 1},
        {"corner and border", {{X, X, 9, 4}, {7, X, 9, 1}, {9, 9, 9, X}}, 1},
        {"touching diagonally", {{1, 2, 3, 4}, {5, X, 7, 8}, {9, 1, X, 3}, {4, 5, 6, 7}}, 1},
        {"a wavy field", {{0.5, 1.25, X, 3}, {X, X, 2.75, 1}, {6, 2.5, 0.25, X}, {7, 1, X, 2}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::vector<double>> nanRows = c.Rows;
        for (auto &row : nanRows)
            for (double &v : row)
                if (v == X)
                    v = N;
        KVCG_RegularGridScalarField marked = Grid(c.Rows), notNumbers = Grid(nanRows);
        EXPECT_EQ(KVCG_RegularGridScalarField_Util_InterpolateMissingData(marked, X), c.Answer);
        EXPECT_EQ(KVCG_RegularGridScalarField_Util_InterpolateValuesNotNumbers(notNumbers), c.Answer);
        for (int32_t i = 0; i < marked.GetNI(); ++i)
            for (int32_t j = 0; j < marked.GetNJ(); ++j) {
                // A marker remains where nothing could be filled, as in the all-missing case, and
                // its twin must then still be NaN. Elsewhere a leftover NaN fails the equality.
                const double m = marked.GetPoint(i, j), n = notNumbers.GetPoint(i, j);
                if (m == X)
                    EXPECT_TRUE(std::isnan(n)) << i << "," << j;
                else
                    EXPECT_EQ(m, n) << i << "," << j;
            }
    }
}

TEST(KVCG_ScalarFieldUtil, SinglePointUsesTheTriangulatedNeighbours) {
    KVCG_RegularGridScalarField f = Grid({{1, 2, 3}, {4, X, 8}, {7, 8, 9}});
    ASSERT_EQ(KVCG_RegularGridScalarField_Util_InterpolateMissingData(f, X), 1);
    KVCG_ArbitraryPointScalarField tri(10000000.0);
    // The 0 in the centre is not used, since the loop below skips (1, 1).
    const double v[3][3] = {{1, 2, 3}, {4, 0, 8}, {7, 8, 9}};
    // Rim order is the queue order: row by row around the centre.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1)
                tri.AddPoint(KVCG_Point(i, j), v[i][j]);
    // Equality is exact, so the order in which the rim points are added can matter through
    // rounding.
    EXPECT_EQ(f.GetPoint(1, 1), tri.ComputeFieldValue(KVCG_Point(1, 1)));
}

TEST(KVCG_ScalarFieldUtil, PartitionIntoBands) {
    KVCG_RegularGridScalarField f = Grid({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}});
    const KV_UID before = f.GetChecksum();
    // The levels are passed in descending order, yet the three bands are expected in ascending
    // order of value.
    KV_Array<KVCG_Scalar> levels(2);
    levels[0] = 3;
    levels[1] = 1;
    KV_Array<KVCG_Polygon> bands;
    KVCG_DiscretePointScalarField_Util_Partition(f, levels, bands);
    ASSERT_EQ(bands.GetLength(), 3);
    // Field values equal j, and a location takes the band of its nearest grid point, not of an
    // interpolated value: 2.6 is nearest to 3 and so lies in band 2, although it is below the
    // level 3. A value equal to a level goes to the upper band, as 1 does to band 1.
    const struct {
        double j;
        int band;
    } cases[] = {{0.2, 0}, {0.4, 0}, {1, 1}, {2, 1}, {2.6, 2}, {3, 2}, {3.8, 2}};
    for (const auto &c : cases)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(bands[k].Contains(KVCG_Point(1, c.j)), k == c.band) << c.j << " band " << k;
    EXPECT_EQ(f.GetChecksum(), before);
    EXPECT_EQ(f.GetPoint(1, 4), 4);

    // Without levels the field becomes a single band.
    KV_Array<KVCG_Polygon> one;
    KVCG_DiscretePointScalarField_Util_Partition(f, KV_Array<KVCG_Scalar>(), one);
    ASSERT_EQ(one.GetLength(), 1);
    EXPECT_TRUE(one[0].Contains(KVCG_Point(1, 2)));
}

} // namespace
