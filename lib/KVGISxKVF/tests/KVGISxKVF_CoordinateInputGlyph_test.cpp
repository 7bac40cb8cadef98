// The coordinate input: the children of every layout, the point set coming back bit for bit
// until the user types into a child, the hemisphere rules at zero, the varying-zone UTM layout
// (zone 32 for 10 degrees east, a typed zone read back), a change of system keeping the point,
// the size that fits every layout, the latitude input and the grid column.

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_ProjectionFamily.h"
#include "KVGISxKVFInputTestSupport.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"

#include "KVF_ValidationFailure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

using CIG = KVGISxKVF_CoordinateInputGlyph;
using LL = KVGIS_CoordinateSystemOptions_LongLat;
// The systems built by the helpers below share this datum with the WGS84 long-lat value system, so
// no datum shift enters the expected numbers.
const KVGIS_CoordinateSystemOptions_Global WGS84{KVGIS_Datum(KVGIS_Datum_WGS84)};

// An order of 0 puts longitude first and 1 puts latitude first. The layout cases also show that
// another number, 7, counts as longitude first.
KVGIS_CoordinateSystem LongLat(LL::DegreesPresentationType presentation, int32_t order = 0) {
    LL options(presentation);
    options.Order = order;
    return KVGIS_CreateCoordinateSystem_LongLat(options, WGS84);
}

// A fixed zone appears as plain text in the layout, a varying one as a whole-number input. With a
// varying zone the number given here is replaced by the zone of the point once one is set.
KVGIS_CoordinateSystem UTM(int32_t zone, bool fixed) {
    KVGIS_CoordinateSystemOptions_UTM options;
    options.SetZone(zone);
    options.SetZoneFixed(fixed);
    return KVGIS_CreateCoordinateSystem_UTM(options, WGS84);
}

// With all names and units emptied, the layout shrinks to two number inputs with a blank label
// between them.
KVGIS_CoordinateSystem EmptyXY() {
    KVGIS_CoordinateSystemOptions_XY options;
    options.SetName("");
    options.SetXName("");
    options.SetYName("");
    options.SetXUnits(KVPU_PhysicalUnits());
    options.SetYUnits(KVPU_PhysicalUnits());
    return KVGIS_CreateCoordinateSystem_XY(options, WGS84);
}

// An input in a focused root outside any window.
struct Detached {
    // The framework is initialised before the first glyph is made, and the root is initialised
    // after the input has joined it. Values are long-lat degrees unless another value system is
    // passed, whatever system the user types in. Without xyReach an X-Y layout sets no limit.
    explicit Detached(const KVGIS_CoordinateSystem &interaction,
                      const KVGIS_CoordinateSystem &value = KVGIS_GetWGS84LongLatCoordinateSystem(),
                      bool maximum = false, std::optional<double> xyReach = std::nullopt) {
        EnsureFrameworkInitialized();
        input = new CIG(interaction, value, maximum, xyReach);
        root.AddChild(input);
        root.Initialize();
    }
    std::string Text(KVF_TextEditGlyph *edit) const { return Str(edit->GetText()); }
    std::string Choice(KVF_ParameterizedStringListDropdownGlyph<KV_String> *d) const {
        return Str(d->GetValue());
    }
    // Ask again after a change of system, because another layout has other children.
    const CIG::ChildControls &C() const { return input->GetChildControls(); }
    FocusRoot root;
    CIG *input;
};

} // namespace

TEST(KVGISxKVF_CoordinateInputGlyph, EachSystemGetsItsLayout) {
    EnsureFrameworkInitialized();
    const std::string deg = "'  \xB0   '";
    const std::string ew = "[East|West]", ns = "[North|South]";
    KVGIS_CoordinateSystemOptions_XY named;
    named.SetName("Range");
    named.SetXName("East");
    named.SetYName("North");
    named.SetXUnits(KVGIS_CoordinateSystem::GetFeetUnits());
    named.SetYUnits(KVGIS_CoordinateSystem::GetFeetUnits());
    // The unit name is taken from the library, so the expected layout follows whatever it calls
    // feet.
    const std::string feet = Str(KVGIS_CoordinateSystem::GetFeetUnits().GetName());
    const struct {
        const char *name;
        KVGIS_CoordinateSystem system;
        CIG::InteractionClassificationType classification;
        std::string layout;
    } cases[] = {
        {"decimal", LongLat(LL::DecimalDegrees), CIG::InteractionClassification_LongLat_Decimal,
         "'Long:  ' F " + deg + " " + ew + " '      ' 'Lat:  ' F " + deg + " " + ns},
        {"decimal, latitude first", LongLat(LL::DecimalDegrees, 1),
         CIG::InteractionClassification_LatLong_Decimal,
         "'Lat:  ' F " + deg + " " + ns + " '      ' 'Long:  ' F " + deg + " " + ew},
        {"degree-minute", LongLat(LL::DegreesDecimalMinutes), CIG::InteractionClassification_LongLat_DegMin,
         "'Long:  ' I " + deg + " F '  '   ' " + ew + " / '      Lat:  ' I " + deg + " F '  '   ' " + ns +
             " /"},
        {"degree-minute, latitude first", LongLat(LL::DegreesDecimalMinutes, 1),
         CIG::InteractionClassification_LatLong_DegMin,
         "'      Lat:  ' I " + deg + " F '  '   ' " + ns + " / 'Long:  ' I " + deg + " F '  '   ' " + ew +
             " /"},
        {"degree-minute-second", LongLat(LL::DegreesMinutesSeconds),
         CIG::InteractionClassification_LongLat_DegMinSec,
         "'Long:  ' I " + deg + " I '  '   ' F '  \"   ' " + ew + " / '      Lat:  ' I " + deg +
             " I '  '   ' F '  \"   ' " + ns + " /"},
        {"degree-minute-second, order 7 counts as long-lat", LongLat(LL::DegreesMinutesSeconds, 7),
         CIG::InteractionClassification_LongLat_DegMinSec,
         "'Long:  ' I " + deg + " I '  '   ' F '  \"   ' " + ew + " / '      Lat:  ' I " + deg +
             " I '  '   ' F '  \"   ' " + ns + " /"},
        {"empty local X-Y", EmptyXY(), CIG::InteractionClassification_XY, "F '      ' F"},
        {"named local X-Y", KVGIS_CreateCoordinateSystem_XY(named, WGS84), CIG::InteractionClassification_XY,
         "'Range  ' 'East:  ' F '  " + feet + "     ' 'North:  ' F '  " + feet + "'"},
        {"UTM fixed zone", UTM(17, true), CIG::InteractionClassification_UTM_FixedZone,
         "'UTM  easting:  ' F '  m      northing:  ' F '  m      zone:  17'"},
        {"UTM varying zone", UTM(17, false), CIG::InteractionClassification_UTM_VaryingZone,
         "'UTM  easting:  ' F '   m      northing:  ' F '   m      zone:  ' I"},
        {"Web Mercator", KVGIS_GetCoordinateSystem_WebMercator(), CIG::InteractionClassification_Default,
         "'x:  ' F '  m      y:  ' F '  m'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Detached d(c.system);
        // Both checks are needed: the empty and the named X-Y systems share a classification but
        // differ in layout, while orders 0 and 7 must agree in both.
        EXPECT_EQ(d.input->GetInteractionClassification(), c.classification);
        EXPECT_EQ(DescribeTree(d.input), c.layout);
    }
}

TEST(KVGISxKVF_CoordinateInputGlyph, ThePointSetComesBackExactlyAndShowsByTheHemisphereRules) {
    // Zero longitude reads West in the decimal layout but East in the layout of degrees and
    // minutes, while zero latitude reads North in both. A longitude of 190 shows as 190 - 360 =
    // -170, so 170 West. For -77.5125 the fraction gives 0.5125 * 60 = 30.75 minutes, and 0.75 *
    // 60 = 45 seconds.
    const struct {
        const char *name;
        KVGIS_CoordinateSystem system;
        KVGIS_Point point;
        // The children's texts and choices, longitude then latitude.
        std::string shown;
    } cases[] = {
        {"decimal",
         LongLat(LL::DecimalDegrees),
         {-77.123456789012, 38.98765432109},
         "77.123457 West 38.987654 North"},
        {"decimal at zero", LongLat(LL::DecimalDegrees), {0, 0}, "0 West 0 North"},
        {"decimal, half a degree south", LongLat(LL::DecimalDegrees), {12.5, -0.5}, "12.5 East 0.5 South"},
        {"decimal, longitude normalised", LongLat(LL::DecimalDegrees), {190, 20}, "170 West 20 North"},
        {"degree-minute at zero", LongLat(LL::DegreesDecimalMinutes), {0, 0}, "0 0 East 0 0 North"},
        {"degree-minute, half a degree south",
         LongLat(LL::DegreesDecimalMinutes),
         {-0.25, -0.5},
         "0 15 West 0 30 South"},
        {"degree-minute-second",
         LongLat(LL::DegreesMinutesSeconds),
         {-77.5125, 38.25},
         "77 30 45 West 38 15 0 North"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Detached d(c.system);
        d.input->SetValue(c.point);
        const CIG::ChildControls &k = d.C();
        std::string shown;
        // Puts a blank before every part but the first.
        const auto add = [&shown](const std::string &s) { shown += (shown.empty() ? "" : " ") + s; };
        // The meaning of the whole-number children depends on the layout. The decimal layout has
        // none. With minutes only, the first and second are the degrees of longitude and latitude.
        // With seconds, the first and second are longitude's degrees and minutes, the third and
        // fourth latitude's. A non-null ThirdWholeNumber therefore marks the seconds layout.
        if (k.FirstWholeNumber) {
            add(d.Text(k.FirstWholeNumber));
            if (k.ThirdWholeNumber)
                add(d.Text(k.SecondWholeNumber));
        }
        add(d.Text(k.FirstNumber));
        add(d.Choice(k.EastWest));
        if (k.ThirdWholeNumber) {
            add(d.Text(k.ThirdWholeNumber));
            add(d.Text(k.FourthWholeNumber));
        } else if (k.SecondWholeNumber) {
            // Reached only in the degree-minute layout, where the second whole number holds the
            // degrees of latitude.
            add(d.Text(k.SecondWholeNumber));
        }
        add(d.Text(k.SecondNumber));
        add(d.Choice(k.NorthSouth));
        EXPECT_EQ(shown, c.shown);
        const KVGIS_Point back = d.input->GetValue();
        // Exact equality on purpose: the inputs show -77.123456789012 as 77.123457 West and 190 as
        // 170 West, so a point rebuilt from what is shown would differ.
        EXPECT_EQ(back.x, c.point.x);
        EXPECT_EQ(back.y, c.point.y);
    }
}

TEST(KVGISxKVF_CoordinateInputGlyph, ASystemChangeKeepsTheCachedPointUnchanged) {
    Detached d(LongLat(LL::DegreesDecimalMinutes));
    const KVGIS_Point p(10.123456789123, 49.987654321987);
    d.input->SetValue(p);
    // Nothing is typed between the changes, so the point must pass through both of them from the
    // cache and not through the numbers on display.
    d.input->SetInteractionCoordinateSystem(UTM(32, true));
    EXPECT_EQ(d.input->GetInteractionClassification(), CIG::InteractionClassification_UTM_FixedZone);
    // The children show the projected easting and northing, so they are compared with a separate
    // transform, to within a millionth of a metre.
    const KVGIS_Point utm = KVGIS_Transform(p, KVGIS_GetWGS84LongLatCoordinateSystem(), UTM(32, true));
    EXPECT_NEAR(d.C().FirstNumber->GetValue(), utm.x, 1e-6);
    EXPECT_NEAR(d.C().SecondNumber->GetValue(), utm.y, 1e-6);
    // Latitude comes first in this layout, yet x of the returned point stays the longitude and y
    // the latitude.
    d.input->SetInteractionCoordinateSystem(LongLat(LL::DegreesMinutesSeconds, 1));
    const KVGIS_Point back = d.input->GetValue();
    EXPECT_EQ(back.x, p.x);
    EXPECT_EQ(back.y, p.y);
}

TEST(KVGISxKVF_CoordinateInputGlyph, TheMaximumSizeFitsEveryLayoutAndStaysAcrossChanges) {
    Detached d(UTM(15, false), KVGIS_GetWGS84LongLatCoordinateSystem(), true);
    d.input->UpdateDesiredSize();
    // A copy, so it still holds the first size after the second update below.
    const auto size = d.input->GetDesiredSize();
    d.input->SetInteractionCoordinateSystem(LongLat(LL::DegreesMinutesSeconds));
    d.input->UpdateDesiredSize();
    EXPECT_EQ(d.input->GetDesiredSize(), size);

    // These two are made without the maximum flag and so take the size of their own layout. The
    // widest is the single UTM row with its zone input, the tallest the degree table with its two
    // rows, and the maximum must take its width from the one and its height from the other.
    Detached utm(UTM(15, false)), dms(LongLat(LL::DegreesMinutesSeconds));
    utm.input->UpdateDesiredSize();
    dms.input->UpdateDesiredSize();
    EXPECT_EQ(size.Natural.x, utm.input->GetDesiredSize().Natural.x);
    EXPECT_EQ(size.Natural.y, dms.input->GetDesiredSize().Natural.y);
    EXPECT_GT(size.Natural.y, utm.input->GetDesiredSize().Natural.y) << "the table has two rows";
}

TEST(KVGISxKVF_CoordinateInputGlyph, TheLatitudeInputReadsItsHemisphere) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *latitude = new KVGISxKVF_LatitudeInputGlyph;
    root.AddChild(latitude);
    // Covers both hemispheres and zero, which counts as North. The number input holds the size
    // without the sign, so -29.99 is 29.99 with South, and GetValue must put the sign back.
    for (const double value : {30.0, -29.99, 0.0}) {
        latitude->SetValue(value);
        EXPECT_EQ(Str(latitude->GetHemisphereChoice()->GetValue()), value < 0 ? "South" : "North");
        EXPECT_EQ(latitude->GetNumberInput()->GetValue(), std::fabs(value));
        EXPECT_EQ(latitude->GetValue(), value);
    }
}

TEST(KVGISxKVF_CoordinateInputGlyph, TheGridColumnCopiesAPointThroughTheValueSystem) {
    EnsureFrameworkInitialized();
    // The first system is the one the user types in, the second the one the values are kept in.
    // The inputs show degrees and minutes while SetValue and GetValue deal in metres of zone 18.
    const KVGISxKVF_StandardGridColumn_CoordinateInput column("Position", LongLat(LL::DegreesDecimalMinutes),
                                                              UTM(18, true));
    FocusRoot root;
    KVF_Glyph *from = column.CreateNewElementGlyph();
    KVF_Glyph *to = column.CreateNewElementGlyph();
    root.AddChild(from);
    root.AddChild(to);
    // The element must be ready as soon as it has joined the root, since this test makes no
    // Initialize call of its own.
    EXPECT_TRUE(from->IsInitialized());
    const KVGIS_Point p(350000.25, 4300000.75);
    column.SetValue(from, p);
    column.CopyValue(from, to);
    // Exact equality again: the copy must hand over the point itself, not one that went through
    // degrees and minutes and back.
    EXPECT_EQ(column.GetValue(to), p);
    FixedGlyph other;
    // A glyph that is not a coordinate input must raise an assertion, recognised by CIG in its
    // text.
    EXPECT_NE(ReportedAssertions([&] { column.GetValue(&other); }).find("CIG"), std::string::npos);
}

// ---- Typed by the user in a program ----

TEST(KVGISxKVF_CoordinateInputGlyph, TypingIntoAChildEndsTheCachedPoint) {
    RUN_IN_A_FRESH_PROCESS();
    // Shared between the steps and the expectations. The set point is a local constant instead,
    // captured by value in the step that needs it.
    static CIG *input = nullptr;
    static KVGIS_Point beforeTyping, afterMinutes, afterHemisphere;
    static PlacingRecorder *recorder = nullptr;
    static std::string notifications;
    const KVGIS_Point set(-77.123456789012, 38.98765432109);
    RunProgramHere(
        [] {
            recorder = new PlacingRecorder;
            // Built inside the callback that makes the program's main glyph, not before the
            // program starts, and given a place so that the clicks of later steps can hit its
            // children.
            input =
                new CIG(LongLat(LL::DegreesDecimalMinutes), KVGIS_GetWGS84LongLatCoordinateSystem(), false);
            recorder->Add(input, KVF_Rectangle(10, 10, 380, 60));
            return recorder;
        },
        {
            [set] {
                // The point is read back before the first edit, so it must still be the very one
                // that was set.
                input->SetValue(set);
                beforeTyping = input->GetValue();
                // In this layout the second number is the minutes of latitude. The degrees stay
                // 38, so the latitude becomes 38 + 30 / 60 = 38.5.
                ReplaceText(input->GetChildControls().SecondNumber, "30");
            },
            [] {
                afterMinutes = input->GetValue();
                // The click gives the hemisphere dropdown the focus. The S and Enter of the next
                // two steps then choose South, which turns 38.5 into -38.5.
                ClickOn(input->GetChildControls().NorthSouth);
            },
            [] { TypeKeyAndGoOn('S'); },
            [] { TypeKeyAndGoOn(VK_RETURN); },
            [] {
                afterHemisphere = input->GetValue();
                notifications = Joined(recorder->Log);
                // This step injects no mouse or key of its own, so it has to move the program on
                // itself.
                KeepGoing();
            },
        });
    EXPECT_EQ(beforeTyping, set);
    // Once the cache has ended, the longitude is put together again from its degrees and minutes.
    // It may differ in the last bits, hence the near comparison, but it must not drop to the six
    // decimals on display.
    EXPECT_DOUBLE_EQ(afterMinutes.x, set.x) << "the untouched inputs keep the values they were given";
    EXPECT_DOUBLE_EQ(afterMinutes.y, 38.5);
    EXPECT_DOUBLE_EQ(afterHemisphere.y, -38.5);
    EXPECT_NE(notifications.find("change"), std::string::npos) << "the edits travel on upwards";
}

TEST(KVGISxKVF_CoordinateInputGlyph, AVaryingZoneShowsTheZoneOfThePointAndReadsATypedZone) {
    RUN_IN_A_FRESH_PROCESS();
    static CIG *input = nullptr;
    static std::string zoneShown;
    static KVGIS_Point shownEN, typedBack;
    const KVGIS_Point set(10, 50);
    RunProgramHere(
        [] {
            auto *recorder = new WidePlacingRecorder;
            // The starting zone of 15 has no say in the result: setting the point at 10 degrees
            // east replaces it.
            input = new CIG(UTM(15, false), KVGIS_GetWGS84LongLatCoordinateSystem(), false);
            recorder->Add(input, KVF_Rectangle(10, 10, 760, 30));
            return recorder;
        },
        {
            [set] {
                input->SetValue(set);
                zoneShown = Str(input->GetChildControls().FirstWholeNumber->GetText());
                // The easting and northing are taken before the zone is typed, because typing
                // leaves them alone and the result must follow from exactly these numbers.
                shownEN = KVGIS_Point(input->GetChildControls().FirstNumber->GetValue(),
                                      input->GetChildControls().SecondNumber->GetValue());
                ReplaceText(input->GetChildControls().FirstWholeNumber, "33");
            },
            [] {
                typedBack = input->GetValue();
                KeepGoing();
            },
        });
    // Zones are 6 degrees wide and counted from 180 degrees west: (10 + 180) / 6 is 31.67, so 31
    // full zones lie to the west and the point is in zone 32.
    EXPECT_EQ(zoneShown, "32");
    const KVGIS_Point in32 = KVGIS_Transform(set, KVGIS_GetWGS84LongLatCoordinateSystem(), UTM(32, true));
    EXPECT_NEAR(shownEN.x, in32.x, 1e-6);
    EXPECT_NEAR(shownEN.y, in32.y, 1e-6);
    // The expected place comes from the numbers shown, read as zone 33, and not from the point
    // that was set, since typing a zone ends the cached point.
    const KVGIS_Point expected =
        KVGIS_Transform(shownEN, UTM(33, true), KVGIS_GetWGS84LongLatCoordinateSystem());
    EXPECT_NEAR(typedBack.x, expected.x, 1e-9);
    EXPECT_NEAR(typedBack.y, expected.y, 1e-9);
    // The central meridian moves from 9 to 15 degrees east, so a point about 1 degree east of it
    // goes from 10 to about 16.
    EXPECT_GT(typedBack.x, 15) << "the same easting in the zone to the east lies 6 degrees further east";
}

namespace {
// With the southern default the equator has a northing of 10,000,000 m and the numbers fall
// towards the south pole. The valid range runs from 0 to 10,000,000 as in the north, but its ends
// mean other places.
KVGIS_CoordinateSystem UTMSouth(int32_t zone, bool fixed) {
    KVGIS_CoordinateSystemOptions_UTM options;
    options.SetZone(zone);
    options.SetZoneFixed(fixed);
    options.SetFalseNorthingMethod(
        KVGIS_CoordinateSystemOptions_UTM::FalseNorthing_SouthernHemisphereDefault);
    return KVGIS_CreateCoordinateSystem_UTM(options, WGS84);
}
} // namespace

// A UTM easting is held to its zone (500 km either side of the false easting) and a northing to its
// hemisphere (10,000 km from the equator or from the false northing of the south), so that a
// slipped digit (7486000 for 748600) is refused at the field instead of coming back from the
// projection as an impossible place.
TEST(KVGISxKVF_CoordinateInputGlyph, AUTMNumberIsHeldToItsZoneAndHemisphere) {
    // The easting limits are 500,000 - 500,000 = 0 and 500,000 + 500,000 = 1,000,000, and both
    // ends are taken while half a metre beyond is refused. The limits hold with a varying zone
    // too, since they do not depend on the zone number.
    const struct {
        const char *What;
        KVGIS_CoordinateSystem System;
        bool Northing;
        double Typed;
        bool Taken;
    } cases[] = {
        {"an easting", UTM(26, true), false, 748600, true},
        {"a slipped digit", UTM(26, true), false, 7486000, false},
        {"the zone's west edge", UTM(26, true), false, 0, true},
        {"the zone's east edge", UTM(26, true), false, 1000000, true},
        {"west of the zone", UTM(26, true), false, -0.5, false},
        {"east of the zone", UTM(26, true), false, 1000000.5, false},
        {"an easting, varying zone", UTM(26, false), false, 7486000, false},
        {"a northing", UTM(26, true), true, 4000000, true},
        {"the north pole's", UTM(26, true), true, 9997965, true},
        {"a billion metres north", UTM(26, true), true, 1e9, false},
        {"south of the equator, north zone", UTM(26, true), true, -1, false},
        {"a south northing", UTMSouth(26, true), true, 6000000, true},
        {"the equator, south zone", UTMSouth(26, true), true, 10000000, true},
        {"north of the equator, south zone", UTMSouth(26, true), true, 10000001, false},
        {"beyond the south pole", UTMSouth(26, false), true, -1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Detached d(c.System);
        // In both UTM layouts the first number is the easting and the second the northing.
        KVF_FloatInputGlyph *number = c.Northing ? d.C().SecondNumber : d.C().FirstNumber;
        // The number is loaded and its validity flag read, so no typing, message or exception is
        // involved.
        number->LoadStoredValue(c.Typed);
        EXPECT_EQ(number->GetIsValid(), c.Taken);
    }
}

// The parts of a degree layout each keep their own limits (degrees of latitude to 90, minutes to
// 60), so together they could make 90 degrees 30 minutes: the input refuses an angle beyond the
// globe when validated, and takes the pole and the date line themselves.
TEST(KVGISxKVF_CoordinateInputGlyph, AnAngleOfPartsBeyondTheGlobeIsRefused) {
    // Rest is the last part of the angle: minutes in the degree-minute layout, seconds in the
    // other. Minutes is used only in the layout with seconds and stays 0 elsewhere. For example 89
    // degrees 59.9 minutes is 89.9983 and taken, while 90 degrees 0 minutes 1 second is 90.00028
    // and refused.
    const struct {
        const char *What;
        LL::DegreesPresentationType Layout;
        bool Latitude;
        int32_t Degrees, Minutes;
        double Rest;
        bool Refused;
    } cases[] = {
        {"90 degrees 30 minutes north", LL::DegreesDecimalMinutes, true, 90, 0, 30, true},
        {"the pole", LL::DegreesDecimalMinutes, true, 90, 0, 0, false},
        {"89 degrees 59.9 minutes", LL::DegreesDecimalMinutes, true, 89, 0, 59.9, false},
        {"180 degrees 0.5 minutes east", LL::DegreesDecimalMinutes, false, 180, 0, 0.5, true},
        {"90 degrees 0 minutes 1 second", LL::DegreesMinutesSeconds, true, 90, 0, 1, true},
        {"90 degrees 1 minute", LL::DegreesMinutesSeconds, true, 90, 1, 0, true},
        {"the date line", LL::DegreesMinutesSeconds, false, 180, 0, 0, false},
        {"180 degrees 1 minute east", LL::DegreesMinutesSeconds, false, 180, 1, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Detached d(LongLat(c.Layout));
        const bool dms = c.Layout == LL::DegreesMinutesSeconds;
        // Latitude's degrees are the third whole number when there are seconds and the second
        // otherwise, because longitude then needs one whole number less.
        if (c.Latitude) {
            (dms ? d.C().ThirdWholeNumber : d.C().SecondWholeNumber)->SetValue(c.Degrees);
            if (dms)
                d.C().FourthWholeNumber->SetValue(c.Minutes);
            d.C().SecondNumber->SetValue(c.Rest);
        } else {
            d.C().FirstWholeNumber->SetValue(c.Degrees);
            if (dms)
                d.C().SecondWholeNumber->SetValue(c.Minutes);
            d.C().FirstNumber->SetValue(c.Rest);
        }
        bool refused = false;
        try {
            // The whole input is validated, not its children: each part here is within its own
            // limits, and only their sum can be too large.
            d.input->Validate();
        } catch (const KVF_ValidationFailureException &) {
            // Only a validation failure counts as a refusal. Another kind of exception would
            // escape and fail the test.
            refused = true;
        }
        EXPECT_EQ(refused, c.Refused);
    }
}

namespace {
// A local X-Y system whose own origin (the user reference point) lies at origin, in units.
KVGIS_CoordinateSystem XYFrom(const KVGIS_Point &origin, const KVPU_PhysicalUnits &units) {
    // The point at 80 degrees west, 35 north bears the coordinates given by origin. An origin of
    // (5000, -200) therefore moves the middle of the permitted range there, not to (0, 0).
    return KVGIS_CreateCoordinateSystem_XY(
        KVGIS_CoordinateSystemOptions_XY(KVGIS_Point(-80, 35), KVGIS_GetWGS84LongLatCoordinateSystem(),
                                         "Site", origin, units),
        WGS84);
}
} // namespace

// With a reach, an X-Y layout holds each number within it of the system's own origin, in the
// system's units (a reach of 1,000 m is 3,280.84 ft); without one, any number is taken.
TEST(KVGISxKVF_CoordinateInputGlyph, AnXYNumberIsHeldToTheReachOfItsOrigin) {
    const KVPU_PhysicalUnits metres = KVGIS_CoordinateSystemOptions_XY::GetMeterUnits(),
                             feet = KVGIS_CoordinateSystemOptions_XY::GetFeetUnits();
    // Around the origin (5000, -200) a reach of 1,000 m permits x from 4000 to 6000 and y from
    // -1200 to 800. So 5999 and -1200 are taken while 6000.01 and 801 are refused. The reach is
    // given in metres even where the system counts in feet.
    const struct {
        const char *What;
        KVGIS_CoordinateSystem System;
        std::optional<double> Reach;
        bool Y;
        double Typed;
        bool Taken;
    } cases[] = {
        {"at the reach east", XYFrom({0, 0}, metres), 1000, false, 1000, true},
        {"beyond it east", XYFrom({0, 0}, metres), 1000, false, 1000.01, false},
        {"at the reach south", XYFrom({0, 0}, metres), 1000, true, -1000, true},
        {"beyond it south", XYFrom({0, 0}, metres), 1000, true, -1000.01, false},
        {"in feet, at the reach", XYFrom({0, 0}, feet), 1000, false, 3280.83, true},
        {"in feet, beyond it", XYFrom({0, 0}, feet), 1000, false, 3280.85, false},
        {"from a shifted origin", XYFrom({5000, -200}, metres), 1000, false, 5999, true},
        {"past a shifted origin's reach", XYFrom({5000, -200}, metres), 1000, false, 6000.01, false},
        {"a shifted origin's Y", XYFrom({5000, -200}, metres), 1000, true, -1200, true},
        {"past a shifted origin's Y", XYFrom({5000, -200}, metres), 1000, true, 801, false},
        {"no reach", XYFrom({0, 0}, metres), std::nullopt, false, 1e9, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Detached d(c.System, KVGIS_GetWGS84LongLatCoordinateSystem(), false, c.Reach);
        KVF_FloatInputGlyph *number = c.Y ? d.C().SecondNumber : d.C().FirstNumber;
        number->LoadStoredValue(c.Typed);
        EXPECT_EQ(number->GetIsValid(), c.Taken);
    }
    // The reach stays with the input when its system changes.
    Detached d(XYFrom({0, 0}, metres), KVGIS_GetWGS84LongLatCoordinateSystem(), false, 1000);
    // The limit must be worked out again in the new units. If the reach were lost in the change,
    // 3280.85 ft would be taken like any other number.
    d.input->SetInteractionCoordinateSystem(XYFrom({0, 0}, feet));
    d.C().FirstNumber->LoadStoredValue(3280.85);
    EXPECT_FALSE(d.C().FirstNumber->GetIsValid());
}

// A number typed beyond its part's limits is refused naming the limits in the part's unit: the
// degree, minute and second marks follow the number, metres and an X-Y system's units follow a
// blank.
TEST(KVGISxKVF_CoordinateInputGlyph, ARefusalNamesTheLimitsInThePartsUnit) {
    // Part is a function because the children exist only once the input of the case has been made.
    // Ends holds just the tail of the message, so the wording before the limits is left open.
    // Degree, minute and second limits are written as whole numbers, metres with one decimal.
    const struct {
        const char *What;
        KVGIS_CoordinateSystem System;
        std::function<KVF_ValidatedTextEditGlyph *(const CIG::ChildControls &)> Part;
        const char *Typed;
        const char *Ends;
    } cases[] = {
        {"latitude", LongLat(LL::DecimalDegrees), [](const CIG::ChildControls &c) { return c.SecondNumber; },
         "95", "between 0 and 90\xB0."},
        {"degrees", LongLat(LL::DegreesDecimalMinutes),
         [](const CIG::ChildControls &c) { return c.SecondWholeNumber; }, "95", "between 0 and 90\xB0."},
        {"minutes", LongLat(LL::DegreesDecimalMinutes),
         [](const CIG::ChildControls &c) { return c.FirstNumber; }, "61", "between 0 and 60'."},
        {"seconds", LongLat(LL::DegreesMinutesSeconds),
         [](const CIG::ChildControls &c) { return c.FirstNumber; }, "61", "between 0 and 60\"."},
        {"a northing", UTM(26, true), [](const CIG::ChildControls &c) { return c.SecondNumber; }, "-5",
         "between 0.0 and 10000000.0 m."},
        {"an easting", UTM(26, true), [](const CIG::ChildControls &c) { return c.FirstNumber; }, "7486000",
         "between 0.0 and 1000000.0 m."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Detached d(c.System);
        KVF_ValidatedTextEditGlyph *part = c.Part(d.C());
        // A part missing from the layout ends the whole test here, before the pointer is used.
        ASSERT_NE(part, nullptr);
        // Selecting everything first makes the typed text replace what the input held instead of
        // being inserted into it.
        part->SetSelection(0, part->GetText().GetLength());
        part->SetSelectionText(c.Typed, false);
        // Stays empty when nothing is thrown, so a number wrongly taken fails at the length check
        // below.
        std::string refusal;
        try {
            part->Validate();
        } catch (const KVF_ValidationFailureException &failure) {
            refusal = Str(failure.GetDescription());
        }
        // Must come before the substr: with a message shorter than the expected end, the unsigned
        // subtraction would wrap and substr would throw.
        ASSERT_GE(refusal.size(), std::string(c.Ends).size()) << refusal;
        EXPECT_EQ(refusal.substr(refusal.size() - std::string(c.Ends).size()), c.Ends) << refusal;
    }
}
