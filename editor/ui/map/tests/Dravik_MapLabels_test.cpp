// The map labels' shared rules: a dragged label's distance and compass heading from its anchor,
// the clean-up of a label's lines, and the candidate places of an automatic label.
#include "Dravik_MapLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using P = KV_Point<double>;

TEST(MapLabels, ADroppedLabelIsPlacedByItsDistanceAndCompassHeadingFromTheAnchor) {
    struct Case {
        P Anchor, Text;
        double Distance, Direction;
    };
    const Case cases[] = {
        {P(10, 10), P(10, 10), 0, 90},              // on the anchor: the unturned heading, east
        {P(10, 10), P(20, 10), 10, 90},             // east
        {P(10, 10), P(10, 15), 5, 0},               // north (canvas y runs up)
        {P(0, 0), P(-3, -3), std::sqrt(18.0), 225}, // south-west
        {P(0, 0), P(-4, 0), 4, 270},                // west
    };
    for (const Case &c : cases) {
        const Dravik_MapLabelPlacement placement = Dravik_ComputeMapLabelPlacement(c.Anchor, c.Text);
        EXPECT_NEAR(placement.Distance, c.Distance, 1e-12) << c.Text.x << "," << c.Text.y;
        EXPECT_NEAR(std::fmod(placement.Direction + 360, 360), c.Direction, 1e-9)
            << c.Text.x << "," << c.Text.y;
    }
}

TEST(MapLabels, EveryLineLosesItsTrailingWhiteSpaceAndKeepsItsLeadingWhiteSpace) {
    struct Case {
        const char *In, *Out;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"VR-101  ", "VR-101"},
        {"  500 ft \n 1,000 ft\t\n", "  500 ft\n 1,000 ft\n"},
        {"a \r\nb ", "a\nb"},
        {"\n \n", "\n\n"},
    };
    for (const Case &c : cases) {
        const KV_String out = Dravik_StripTrailingWhiteSpaceOfLines(c.In);
        EXPECT_EQ(std::string(out.GetCharPtr(), size_t(out.GetLength())), c.Out) << c.In;
    }
}

TEST(MapLabels, AutomaticLabelsTryEightDirectionsAtSixDistances) {
    KVPIC_CalloutComputeBestRelativeLocationOptionsType options = Dravik_GetMapLabelCalloutOptions();
    ASSERT_EQ(options.NumDirections, 8);
    ASSERT_EQ(options.NumDistances, 6);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(options.Directions[i], 45.0 * i);
    const double distances[] = {8, 12, 18, 24, 32, 40};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(options.Distances[i], distances[i]);
}

} // namespace
