// The output coordinate-system choice: its two texts in order (the degree signs single 0xB0
// bytes), the value each stands for, and a value of neither kind refused.

#include "SRBGFxKVF_OutputCoordinateSystemSelectionGlyph.h"

#include "../../KVF/tests/KVFTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The space after \xB0 ends the hex escape; an E directly behind it would be read as one more hex
// digit.
const std::string LongLat = "Longitude (\xB0 East) and Latitude (\xB0 North)";
const std::string Primary = "Primary Grid's Coordinate System";

// Joins the list's entries in iterator order, so one string comparison checks their texts, order
// and number; an empty list gives an empty string.
std::string Entries(const SRBGFxKVF_OutputCoordinateSystemSelectionGlyph &glyph) {
    std::string out;
    for (auto i = glyph.GetElementIterator(); i.IsValid(); i.Increment())
        out += (out.empty() ? "" : "|") + Str(i.Value());
    return out;
}

TEST(SRBGFxKVF_OutputCoordinateSystemSelectionGlyph, ShowsTheTextOfEachValueAndAnswersIt) {
    EnsureFrameworkInitialized();
    struct Case {
        SRBGFOutputCoordinateSystemType Value;
        const std::string &Shown;
    } const cases[] = {
        {SRBGFOutputCoordinateSystem_LongitudeLatitude, LongLat},
        {SRBGFOutputCoordinateSystem_PrimaryGrid, Primary},
    };
    for (const Case &c : cases) {
        SRBGFxKVF_OutputCoordinateSystemSelectionGlyph glyph(c.Value);
        EXPECT_EQ(Entries(glyph), Primary + "|" + LongLat);
        // The qualified call reaches the base class's GetValue, which answers the shown text; the
        // glyph's own GetValue answers the enum value.
        EXPECT_EQ(Str(glyph.KVF_ParameterizedStringListDropdownGlyph<KV_String>::GetValue()), c.Shown);
        EXPECT_EQ(glyph.GetValue(), c.Value);
        // Set to the other value and back.
        const auto other = c.Value == SRBGFOutputCoordinateSystem_PrimaryGrid
                               ? SRBGFOutputCoordinateSystem_LongitudeLatitude
                               : SRBGFOutputCoordinateSystem_PrimaryGrid;
        // The constructor already selected c.Value, so only a move away and back shows that
        // SetValue works in both directions.
        glyph.SetValue(other);
        EXPECT_EQ(glyph.GetValue(), other);
        glyph.SetValue(c.Value);
        EXPECT_EQ(glyph.GetValue(), c.Value);
    }
}

TEST(SRBGFxKVF_OutputCoordinateSystemSelectionGlyph, AValueOfNeitherKindChangesNothing) {
    EnsureFrameworkInitialized();
    // Starts from the second entry of the list, so that a fall back to the first one, the primary
    // grid, would fail the last check.
    SRBGFxKVF_OutputCoordinateSystemSelectionGlyph glyph(SRBGFOutputCoordinateSystem_LongitudeLatitude);
    // 7 matches neither enumerator used here; the assertion it raises is collected as text, which
    // must contain "false".
    const std::string log =
        ReportedAssertions([&] { glyph.SetValue(static_cast<SRBGFOutputCoordinateSystemType>(7)); });
    EXPECT_NE(log.find("false"), std::string::npos) << log;
    EXPECT_EQ(glyph.GetValue(), SRBGFOutputCoordinateSystem_LongitudeLatitude);
}

} // namespace
