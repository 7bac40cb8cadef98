// Utilities of one section: named attributes, the attribute report, headings, the convex hull of
// data points and the line of a LINC's turtle commands.
#include "SRBGFTestSupport.h"

#include "SRBGF_SectionUtil.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"

#include <gtest/gtest.h>

using namespace srbgf_test;

namespace {
TEST(SRBGF_SectionUtil, AttributesMatchByNameAndTag) {
    SRBGF_Section_PNTS point("Receptor", KV_Point<double>(1, 2));
    point.AddAsLastChild(new SRBGF_Section_ATRS("WIDTH", "wide"));
    point.AddAsLastChild(new SRBGF_Section_ATRI("Height", 7));
    // Names match without regard to case. The type must match as well: Height exists below, but
    // only as an integer, so the string and float getters return their defaults.
    EXPECT_EQ(SRBGF_SectionUtil_GetStringAttribute(point, "width", "none"), "wide");
    EXPECT_EQ(SRBGF_SectionUtil_GetStringAttribute(point, "Height", "none"), "none");
    EXPECT_EQ(SRBGF_SectionUtil_GetFloatAttribute(point, "Height", -1), -1);
    // A float of the name of an integer is a new attribute; the integer stays.
    SRBGF_SectionUtil_SetFloatAttribute(point, "height", 2.5);
    // Finds the integer in spite of the different case and changes it in place. Integer and float
    // then stand side by side under one name.
    SRBGF_SectionUtil_SetIntegerAttribute(point, "HEIGHT", 8);
    EXPECT_EQ(SRBGF_SectionUtil_GetIntegerAttribute(point, "Height", 0), 8);
    EXPECT_EQ(SRBGF_SectionUtil_GetFloatAttribute(point, "Height", 0), 2.5);
    int32_t children = 0;
    for (auto it = point.GetDirectChildIterator(); it.IsValid(); it.Increment())
        ++children;
    // The string, the integer and the new float; a fourth child would mean that setting the
    // integer had added a second one.
    EXPECT_EQ(children, 3);
    KVADT_Table table;
    table.SetName("Own name");
    SRBGF_SectionUtil_SetTableAttribute(point, "Events", table);
    // The table takes the name of the attribute, as spelled when it was set, in place of its own.
    EXPECT_EQ(SRBGF_SectionUtil_GetTableAttribute(point, "events", KVADT_Table()).GetName(), "Events");
}

TEST(SRBGF_SectionUtil, AttributeReportAlignsContinuationLines) {
    SRBGF_Section_PNTS point("Receptor", KV_Point<double>(1, 2));
    // Ends in a line end, which the report drops instead of giving an empty line. The second line
    // is indented by 6 blanks, the width of "Key = ".
    point.AddAsLastChild(new SRBGF_Section_ATRS("Key", "a\nb\n"));
    point.AddAsLastChild(new SRBGF_Section_DESS("One"));
    point.AddAsLastChild(new SRBGF_Section_DESS("Two"));
    point.AddAsLastChild(new SRBGF_Section_ATRI("Count", 3));
    point.AddAsLastChild(new SRBGF_Section_WARN(""));
    // Names come first although Key was added before them; the rest keep the order of the
    // children. A warning without text still gets its line.
    EXPECT_EQ(SRBGF_SectionUtil_GetAttributeReport(point),
              "Name = One\nName = Two\nKey = a\n      b\nCount = 3\nWarning = \n");
    // Of several DESS children the first gives the proper name.
    EXPECT_EQ(SRBGF_SectionUtil_GetProperName(point), "One");
}

TEST(SRBGF_SectionUtil, HeadingsDefaultToNorthAndFollowChanges) {
    SRBGF_Section_PNTS point("Receptor", KV_Point<double>(1, 2));
    // Asking before there is a HEAD child gives a single heading of 0. It also makes sure that a
    // list kept from this call would be stale once the children below are added.
    EXPECT_EQ(SRBGF_SectionUtil_GetHeadings(point).GetLength(), 1);
    EXPECT_EQ(SRBGF_SectionUtil_GetHeadings(point)[0], 0);
    point.AddAsLastChild(new SRBGF_Section_HEAD(90));
    point.AddAsLastChild(new SRBGF_Section_HEAD(270));
    const KV_Array<double> &h = SRBGF_SectionUtil_GetHeadings(point);
    ASSERT_EQ(h.GetLength(), 2);
    EXPECT_EQ(h[0], 90);
    EXPECT_EQ(h[1], 270);
    // The same address on a repeated call shows that the list is kept while the section is
    // unchanged, not built anew each time.
    EXPECT_EQ(&SRBGF_SectionUtil_GetHeadings(point), &h);
}

TEST(SRBGF_SectionUtil, ConvexHullOfPointsInRange) {
    KV_Array<KV_Point<double>> loc(5);
    KV_Array<double> val(5);
    const KV_Point<double> p[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {50, 50}};
    const double v[] = {1, 2, 3, 4, 99};
    for (int32_t k = 0; k < 5; ++k)
        loc[k] = p[k], val[k] = v[k];
    SRBGF_Section_DPAL dpal(5, loc, val);
    // The range counts from 1 and includes both ends, so 1 to 4 takes the four corners and leaves
    // out (50, 50). Counted from 0 it would take that point in.
    const KVCG_Line hull = SRBGF_SectionUtil_GetConvexHull(&dpal, 1, 4);
    EXPECT_EQ(hull.GetBoundingBox(), KV_Rectangle<double>(0, 0, 10, 10));
    // An end past the last point is cut back to it, so 99 means all five points. A reversed range
    // or one wholly past the end gives an empty line.
    EXPECT_EQ(SRBGF_SectionUtil_GetConvexHull(&dpal, 1, 99).GetBoundingBox(),
              KV_Rectangle<double>(0, 0, 50, 50));
    EXPECT_TRUE(SRBGF_SectionUtil_GetConvexHull(&dpal, 5, 1).IsEmpty());
    EXPECT_TRUE(SRBGF_SectionUtil_GetConvexHull(&dpal, 100, 200).IsEmpty());
}

// MSTR 100 then DSTR 100 northwards from the start draws one segment from 100 to 200 units north.
TEST(SRBGF_SectionUtil, LINCCommandsDrawOnlyWithThePenDown) {
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat();
    // The section and the result use this same local system in metres, so the expected numbers are
    // plain distances from the start.
    const KVGIS_CoordinateSystem local = KVGIS_CreateCoordinateSystem_XY(
        KVGIS_CoordinateSystemOptions_XY(KVGIS_Point(-75, 40), longLat, "local", KVGIS_Point(0, 0),
                                         KVGIS_CoordinateSystemOptions_XY::GetMeterUnits()),
        KVGIS_CoordinateSystemOptions_Global());
    KV_Array<SRBGF_Section_LINC::SRBGF_LINC_Command> commands(3);
    commands[0].Code = SRBGF_Section_LINC::MSTR, commands[0].Number1 = 100;
    commands[1].Code = SRBGF_Section_LINC::DSTR, commands[1].Number1 = 100;
    // A turn at the end must add no point of its own; the box below has no width.
    commands[2].Code = SRBGF_Section_LINC::TR90;
    SRBGF_Section_LINC linc("Track", SRBGF_Section_LINC::Unit_Meters, KV_Point<double>(0, 0), 0, 3, commands);
    const KVCG_Line line = SRBGF_SectionUtil_ConvertLINCSectionToLine(&linc, local, local);
    const KV_Rectangle<double> box = line.GetBoundingBox();
    EXPECT_NEAR(box.x, 0, 1e-6);
    EXPECT_NEAR(box.width, 0, 1e-6);
    // The line begins at 100 and not at 0, since the first leg only moves. Its height of 100 is
    // the second leg alone.
    EXPECT_NEAR(box.y, 100, 1e-6);
    EXPECT_NEAR(box.height, 100, 1e-6);

    // A move and a turn draw nothing, so the result is empty and not a line of one point.
    KV_Array<SRBGF_Section_LINC::SRBGF_LINC_Command> moves(2);
    moves[0].Code = SRBGF_Section_LINC::MSTR, moves[0].Number1 = 10;
    moves[1].Code = SRBGF_Section_LINC::TL90;
    SRBGF_Section_LINC noPen("Track", SRBGF_Section_LINC::Unit_Feet, KV_Point<double>(0, 0), 0, 2, moves);
    EXPECT_TRUE(SRBGF_SectionUtil_ConvertLINCSectionToLine(&noPen, local, local).IsEmpty());
}

TEST(SRBGF_SectionUtil, OperationDescriptionNamesTheProgram) {
    // The metrics are set for the whole program and must be registered before either of the calls
    // below reads them.
    SRBGF_RegisterAppMetrics("Lumara", "7.2", 7.2f, "/suite/lumara/lumara");
    const KV_String text = SRBGF_SectionUtil_GetOperationPerformanceDescription();
    // The time of the operation stands between the two parts checked, so the whole text cannot be
    // compared.
    EXPECT_TRUE(text.BeginsWith("The operation was performed at "));
    EXPECT_TRUE(text.EndsWith("\nby Lumara 7.2.\n"));
    std::unique_ptr<SRBGF_Section_PROG> prog(SRBGF_SectionUtil_CreateCurrentProgramSection());
    EXPECT_EQ(prog->UserName, "Lumara");
    EXPECT_EQ(prog->FileName, "/suite/lumara/lumara");
    // Compared as floats because 7.2f is not the double 7.2; widened, it is about 7.1999998.
    EXPECT_FLOAT_EQ(static_cast<float>(prog->Version), 7.2f);
}
} // namespace
