// The LED bar: its request with the standard look, the number of lamps lit for a value, the row
// centred with the odd pixel on the right, and a disabled bar without lamps.

#include "KVF_LEDBarGraphGlyph.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

class PlacedBar : public KVF_LEDBarGraphGlyph {
public:
    void Place(KVF_Coordinate w, KVF_Coordinate h) { BoundingBox = KVF_Rectangle(0, 0, w, h); }
};

class KVF_LEDBarGraph : public ::testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

// The lamps along the middle of the lamp row, inside the 2-pixel border and the 2-pixel margin:
// '#' lit, '.' dark, one character per lamp; and the x of the first lamp.
struct Row {
    std::string Lamps;
    int First = -1;
};

Row DrawnRow(PlacedBar &bar, KVF_Coordinate width) {
    BitmapCanvas b(width, 16);
    bar.Place(width, 16);
    bar.DrawSelf(b.Canvas);
    const KVR_Color lit(0, 255, 0), dark = KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow);
    Row row;
    KVR_Color previous = KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
    for (int x = 4; x < width - 4; ++x) {
        const KVR_Color c = b.At(x, 8);
        if ((c == lit || c == dark) && c != previous) {
            row.Lamps += c == lit ? '#' : '.';
            if (row.First < 0)
                row.First = x;
        }
        previous = c;
    }
    return row;
}

TEST_F(KVF_LEDBarGraph, StandardLookAsksForFortyLampsAndAcceptsTen) {
    KVF_LEDBarGraphGlyph bar;
    bar.UpdateMyDesiredSize();
    const KVF_Glyph::GlyphSizeRequest &r = bar.GetDesiredSize();
    EXPECT_EQ(r.Natural, KVF_Point(326, 16));
    EXPECT_EQ(r.Minimum, KVF_Point(86, 16));
    EXPECT_GE(r.Maximum.x, KVF_Glyph::GlyphSizeRequest::StretchableSize);
    EXPECT_EQ(r.Maximum.y, 16);
}

TEST_F(KVF_LEDBarGraph, ValueLightsTheNearestNumberOfLampsHalvesRoundedDown) {
    const struct {
        double Value;
        size_t Lit;
    } cases[] = {{0.5, 20},
                 {0.0125, 0},
                 {0.0375, 1},
                 {0.0376, 2},
                 {1.0, 40},
                 {1.7, 40},
                 {-0.3, 0},
                 {std::numeric_limits<double>::infinity(), 40},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto &c : cases) {
        PlacedBar bar;
        bar.SetDisplayedValue(c.Value);
        const Row row = DrawnRow(bar, 326);
        EXPECT_EQ(row.Lamps, std::string(c.Lit, '#') + std::string(40 - c.Lit, '.')) << c.Value;
    }
}

TEST_F(KVF_LEDBarGraph, RowIsCentredWithTheOddPixelOnTheRight) {
    // Border and margin take 4 pixels each side; 40 lamps of 6 with gaps of 2 take 318, and of 7
    // spare pixels 3 go to the left.
    for (auto [width, first] : {std::pair{326, 4}, std::pair{327, 4}, std::pair{328, 5}, std::pair{333, 7}}) {
        PlacedBar bar;
        const Row row = DrawnRow(bar, width);
        EXPECT_EQ(row.Lamps.size(), 40u) << width;
        EXPECT_EQ(row.First, first) << width;
    }
    // Room for one more lamp makes 41.
    PlacedBar wider;
    EXPECT_EQ(DrawnRow(wider, 334).Lamps.size(), 41u);
}

TEST_F(KVF_LEDBarGraph, DisabledOrTooNarrowBarShowsNoLamps) {
    PlacedBar bar;
    bar.SetDisplayedValue(0.5);
    bar.SetSelfEnabled(false);
    EXPECT_EQ(DrawnRow(bar, 326).Lamps, "");
    PlacedBar narrow;
    EXPECT_EQ(DrawnRow(narrow, 9).Lamps, "");
    EXPECT_EQ(DrawnRow(narrow, 14).Lamps, ".");
}

} // namespace
