// Runways, VTOL pads and static pads: runway lengths and headings on the ellipsoid against
// GeographicLib's own tool, the length warning, the width limits and the elevation rule of loading,
// the checksums each field reaches, the symbols and the home views.

#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"

#include "KVFO_DocumentStream.h"
#include "KVGIS_ExternalTools.h"
#include "KVGIS_GeodesicSupport.h"
#include "KV_Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace {
// Runs the external tool on one line made of the values and collects the numbers it prints.
// Reading stops at the first token that is not a number, so an error text or an empty output gives
// a short or empty vector instead of a failure here. Callers therefore have to check the size
// before they index the result.
std::vector<double> GeodSolve(const std::vector<std::string> &args, std::initializer_list<double> values) {
    std::ostringstream line;
    // Seventeen significant digits carry a double through text and back unchanged. The default of
    // six would cut an end point's coordinates by metres, far more than the 1e-6 m the length
    // comparison allows.
    line.precision(17);
    for (double v : values)
        line << v << ' ';
    line << '\n';
    std::istringstream out(KVGIS_TestRunTool("GeodSolve", args, line.str()));
    std::vector<double> numbers;
    for (double v; out >> v;)
        numbers.push_back(v);
    return numbers;
}

std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Runs the case check of this one chunk and returns the message descriptions in the order of the
// set, so a caller can compare the whole list and notice an extra message as well as a missing
// one.
std::vector<std::string> Messages(Dravik_Chunk &chunk) {
    Dravik_MessageSetGenerator generator;
    chunk.CheckCase(generator);
    const Dravik_MessageSet set = generator.GetMessageSet();
    std::vector<std::string> texts;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        texts.push_back(Text(it.Value().Description));
    return texts;
}

// The string is both input and output: it goes in holding the symbol's name and comes back holding
// the value. An unknown symbol is reported under its name, but the function still returns whatever
// the string holds.
std::string Symbol(const Dravik_Chunk &chunk, const char *symbol, bool units) {
    KV_String text(symbol);
    EXPECT_TRUE(chunk.ProcessPlainTextSymbol(text, KV_String(), units)) << symbol;
    return Text(text);
}

// Sets the short-distance units of the case to metres shown without decimals.
void UseMetres(Dravik_Case &aCase) {
    // Works on a copy of the case's own category; the new default unit reaches the case through
    // the setter at the end, not through this object.
    KVPU_PhysicalUnitsCategory units(Dravik_GetMetrics(aCase)->GetUnits_ShortDistance(),
                                     KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    units.SetDefaultUnits(KV_String("m"));
    Dravik_GetMetrics(aCase)->SetUnits_ShortDistance(units);
}
} // namespace

// Compares 98 runways with the tool: the default one, a grid of 4 latitudes, 8 azimuths and 3
// lengths, and one across the antimeridian. For the grid the tool first places the far end (direct
// problem); for all of them it then measures length and azimuth between the ends (inverse
// problem), and the runway's properties must match that. Without the tool the test is skipped, not
// failed.
TEST(Runway, LengthAndMagneticHeadingAgreeWithGeodSolveOnTheEllipsoid) {
    if (!KVGIS_TestToolAvailable("GeodSolve"))
        GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
    struct Case {
        double Lon1, Lat1, Lon2, Lat2;
    };
    std::vector<Case> cases;
    // The default runway: 0.01 degrees of latitude north of the reference point.
    cases.push_back({-90.0, 40.0, -90.0, 40.01});
    // The azimuth steps by 45, which a double holds exactly, so the loop runs from 0 to 315 in
    // eight steps and does not reach 360 as a second north.
    for (double latitude : {0.0, 20.0, 45.0, 70.0})
        for (double azimuth = 0; azimuth < 360; azimuth += 45)
            for (double length : {100.0, 1234.5, 5500.0}) {
                // The direct problem takes latitude, longitude, azimuth and distance, and answers
                // with latitude, longitude and azimuth at the far end. The case holds longitude
                // first, hence end[1] before end[0] below.
                const std::vector<double> end = GeodSolve({"-p", "12"}, {latitude, 10.0, azimuth, length});
                ASSERT_EQ(end.size(), 3u);
                cases.push_back({10.0, latitude, end[1], end[0]});
            }
    // From 179.99 to -179.985 is 0.025 degrees eastward; a plain subtraction of the longitudes
    // would give -359.975.
    cases.push_back({179.99, -33.0, -179.985, -33.004}); // across the antimeridian
    for (const Case &c : cases) {
        Dravik_Case aCase;
        // A declination other than zero is needed for the test to notice a heading that leaves it
        // out or applies it with the wrong sign.
        Dravik_GetSite(aCase)->SetMagneticDeclination(7.25);
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
        runway->SetLocation_End1(KV_Point<double>(c.Lon1, c.Lat1));
        runway->SetLocation_End2(KV_Point<double>(c.Lon2, c.Lat2));
        // The inverse problem answers with the azimuth at the first end, the azimuth at the second
        // end and the distance, so [0] is compared with the heading and [2] with the length.
        const std::vector<double> inverse = GeodSolve({"-i", "-p", "12"}, {c.Lat1, c.Lon1, c.Lat2, c.Lon2});
        ASSERT_EQ(inverse.size(), 3u);
        const Dravik_RunwayProperties p = runway->CalculateProperties();
        EXPECT_NEAR(p.Length, inverse[2], 1e-6) << c.Lat1 << " " << c.Lon2 << " " << c.Lat2;
        EXPECT_GE(p.Heading, 0);
        EXPECT_LT(p.Heading, 360);
        // Adding the declination back turns the magnetic heading into a true one. For a runway due
        // north the heading is 0 - 7.25, wrapped to 352.75, and 352.75 + 7.25 wraps back to 0. The
        // tool's azimuth is wrapped as well, because it gives west-going directions as negative
        // numbers, such as -135 for 225.
        const double trueHeading = KV_Mod360(p.Heading + 7.25);
        double difference = std::fabs(trueHeading - KV_Mod360(inverse[0]));
        // Takes the shorter way round the circle. A true heading a hair below 360 and a tool
        // azimuth of 0 differ by almost 360 as plain numbers, though they point the same way.
        difference = std::min(difference, 360 - difference);
        EXPECT_LT(difference, 1e-9) << c.Lat1 << " " << c.Lon2 << " " << c.Lat2;
    }
}

// Checks the values a runway has before anything is set on it, then the degenerate runway whose
// two ends are the same point.
TEST(Runway, ANewRunwayRunsNorthFromTheReferencePointAndCoincidentEndsGiveZero) {
    Dravik_Case aCase;
    Dravik_GetSite(aCase)->SetMagneticDeclination(10);
    const Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    // The expected point comes from the current case, not from aCase, because a new runway's ends
    // are taken from the current case's site. The declination, in contrast, is the one set on
    // aCase, the case that holds the runway.
    const KV_Point<double> reference = Dravik_GetSite(*Dravik_GetCurrentCase())->GetReferencePointLocation();
    EXPECT_EQ(runway->GetLocation_End1(), reference);
    EXPECT_EQ(runway->GetLocation_End2(), KV_Point<double>(reference.x, reference.y + 0.01));
    EXPECT_EQ(runway->GetWidth(), 60.96);
    EXPECT_EQ(runway->GetElevationMethod(), Dravik_Chunk_Runway::ElevationMethod_ReferencePoint);
    const Dravik_RunwayProperties p = runway->CalculateProperties();
    // A hundredth of a degree of latitude is about 1110.4 m at 40 degrees north, hence the wide
    // tolerance here beside the exact comparisons above.
    EXPECT_NEAR(p.Length, 1110.4, 0.5);
    EXPECT_NEAR(p.Heading, 350, 1e-9); // due north, less the declination

    // With both ends at one point there is no direction to measure. The length is exactly 0 and
    // the true azimuth counts as 0, so the heading is 0 - 10, wrapped to 350, and not an undefined
    // number.
    Dravik_Chunk_Runway *point = Dravik_AddRunway(aCase);
    point->SetLocation_End2(point->GetLocation_End1());
    EXPECT_EQ(point->CalculateProperties().Length, 0);
    EXPECT_EQ(point->CalculateProperties().Heading, 350);
}

// A runway's ends default to the reference point of the current case's site. A case whose site was
// taken away gives the site's default reference point, for a new runway and for one read from a
// folder without its ends, as the other located objects' defaults do.
TEST(Runway, WithoutASiteTheEndsDefaultToTheSitesDefaultReferencePoint) {
    // This is the program's shared current case, not a local one, so the deletion below would be
    // seen by later tests if it were not undone.
    Dravik_Case &current = *Dravik_GetCurrentCase();
    // The next test finds the current case as it was, with its site.
    struct Restore {
        Dravik_Case &Current;
        Dravik_Case Kept;
        // Takes the copy before the site is deleted. Undoing the change in a destructor means it
        // also happens when the ASSERT below leaves the test early.
        explicit Restore(Dravik_Case &c) : Current(c) { Kept.Copy(c); }
        // A copy needs the one site every case holds on both sides.
        ~Restore() {
            if (!Dravik_GetSite(Current))
                Current.AddChunk(Dravik_GetSiteChunkTypeId(), KV_UID());
            Current.Copy(Kept);
        }
    } restore(current);
    current.DeleteChunk(Dravik_GetSiteChunkTypeId());
    ASSERT_EQ(Dravik_GetSite(current), nullptr);
    // A site chunk built on its own, outside a case, still has its default values, which makes it
    // the source of the expected point.
    const KV_Point<double> reference = Dravik_Chunk_Site().GetReferencePointLocation();
    Dravik_Chunk_Runway *made = Dravik_AddRunway(current);
    const KV_RegistryFolder empty;
    Dravik_Chunk_Runway *read = Dravik_AddRunway(current);
    // The empty folder holds neither end, so the load has to supply both, again without a site to
    // ask.
    read->LoadFromFolder(&empty);
    for (const Dravik_Chunk_Runway *runway : {made, read}) {
        EXPECT_EQ(runway->GetLocation_End1(), reference);
        EXPECT_EQ(runway->GetLocation_End2(), KV_Point<double>(reference.x, reference.y + 0.01));
    }
}

// Three runways around the limit: a nanometre below it gives no message, and 5501 m gives one in
// metres and one in feet, the default unit here. 5501 / 0.3048 is 18047.9, shown as 18,048 ft.
TEST(Runway, TheLengthWarningStartsJustBeyond5500MetresInTheShortDistanceUnits) {
    const std::string warning = " seems excessive.  Are the coordinates of the runway endpoints correct?";
    // A null Expected stands for a runway that must give no message.
    const struct {
        double Length;
        bool Metres;
        const char *Expected;
    } cases[] = {{5500 - 1e-9, true, nullptr},
                 {5501, true, "Runway R1's length of 5,501 m"},
                 {5501, false, "Runway R1's length of 18,048 ft"}};
    for (const auto &c : cases) {
        Dravik_Case aCase;
        if (c.Metres)
            UseMetres(aCase);
        const KV_Point<double> start(-90.0, 40.0);
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
        runway->SetInstanceName("R1");
        runway->SetLocation_End1(start);
        // Placing the second end by the direct geodesic problem gives a runway of the wanted
        // length at a bearing of 30 degrees, so the length is not tied to a meridian or a
        // parallel.
        runway->SetLocation_End2(KVGIS_SolveDirectGeodesicProblem(start, c.Length, 30));
        ASSERT_NEAR(runway->CalculateProperties().Length, c.Length, 1e-9);
        if (!c.Expected) {
            // The tolerance above is as wide as this row's distance from the limit, so it could
            // let a length just over 5500 through. This makes sure that the row really lies on the
            // quiet side.
            ASSERT_LE(runway->CalculateProperties().Length, 5500);
        }
        const std::vector<std::string> messages = Messages(*runway);
        if (!c.Expected)
            EXPECT_TRUE(messages.empty()) << c.Length;
        else
            EXPECT_EQ(messages, std::vector<std::string>{c.Expected + warning});
    }
}

// A width outside the page's limits is read as stored (it was brought inside them before) and named
// by the case check; a runway without its width or an end takes the default.
TEST(Runway, LoadingKeepsAWidthOutsideItsLimitsForTheCheckAndKeepsTheStoredElevationMethod) {
    // The rows pair the stored width with the width after loading and with whether the limits
    // check objects. Both limits, 0.3048 and 304.4952, are themselves accepted, while 0, -3 and
    // 5000 load unchanged and are then reported. The first row stores no width and gets 60.96.
    const struct {
        bool Stored;
        double Width, Loaded;
        bool Beyond;
    } widths[] = {{false, 0, 60.96, false},         {true, 0, 0, true},   {true, 5000, 5000, true},
                  {true, 100, 100, false},          {true, -3, -3, true}, {true, 0.3048, 0.3048, false},
                  {true, 304.4952, 304.4952, false}};
    for (const auto &w : widths) {
        Dravik_Case aCase;
        KV_RegistryFolder folder;
        for (const char *end : {"Location_End1", "Location_End2"})
            Dravik_SetPoint(&folder, end, KV_Point<double>(-86.5, 35.2));
        if (w.Stored)
            KV_SetDouble(&folder, "Width", w.Width);
        KV_SetInt32(&folder, "ElevationMethod", 1);
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
        runway->LoadFromFolder(&folder);
        EXPECT_EQ(runway->GetWidth(), w.Loaded) << w.Width;
        EXPECT_EQ(static_cast<int32_t>(runway->GetElevationMethod()), 1);
        Dravik_MessageSetGenerator limits;
        // Loading and judging are separate steps: the load above accepts the width without
        // complaint, and this check on the loaded chunk is what turns it into an error.
        Dravik_CheckFieldsWithinPageLimits(*runway, limits);
        EXPECT_EQ(limits.ContainsErrors(), w.Beyond) << w.Width;
        // An elevation method outside the list is a damaged field.
        KV_SetInt32(&folder, "ElevationMethod", 7);
        // Loads into another new runway, so the exception has no bearing on the one checked above.
        // The width in the folder is irrelevant here: the refusal must come for all seven rows.
        EXPECT_THROW(Dravik_AddRunway(aCase)->LoadFromFolder(&folder), Dravik_DamagedFieldException);
    }
    Dravik_Case aCase;
    KV_RegistryFolder oneEnd;
    Dravik_SetPoint(&oneEnd, "Location_End1", KV_Point<double>(-86.5, 35.2));
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    // Read before the load, so that it holds the end a new runway starts with. The folder has only
    // the first end, and the second must equal this value afterwards.
    const KV_Point<double> defaultEnd2 = runway->GetLocation_End2();
    runway->LoadFromFolder(&oneEnd);
    EXPECT_EQ(runway->GetLocation_End1(), KV_Point<double>(-86.5, 35.2));
    EXPECT_EQ(runway->GetLocation_End2(), defaultEnd2);
}

// A case whose site was taken away reads the site's default reference point and elevation for its
// located objects, as its coordinate systems do: the elevation on the reference-point method and the
// check of the distance from the reference point read no missing site.
TEST(Places, WithoutASiteElevationsAndTheDistanceCheckTakeTheSitesDefaults) {
    // This case is not the current one, so the current case keeps its site and later tests are not
    // affected.
    Dravik_Case aCase;
    aCase.DeleteChunk(Dravik_GetSiteChunkTypeId());
    ASSERT_EQ(Dravik_GetSite(aCase), nullptr);
    const Dravik_Chunk_Site defaults;
    const KV_Point<double> reference = defaults.GetReferencePointLocation();
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    // Manual elevations are set on the runway and the pad while the method stays on the reference
    // point, so a missing site must lead to the site's default elevation and not to the manual
    // value.
    runway->SetElevation_Manual_End1(10);
    // The ends are set explicitly because a new runway takes them from the current case, while
    // this check measures from the default reference point.
    runway->SetLocation_End1(reference);
    runway->SetLocation_End2(KV_Point<double>(reference.x, reference.y + 0.01));
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
    pad->SetElevation_Manual(30);
    // Twenty degrees of longitude away is far enough for the distance check to speak up; the
    // runway, which starts at the reference point, must stay without a message.
    pad->SetLocation(KV_Point<double>(reference.x + 20.0, reference.y));
    EXPECT_EQ(runway->GetElevationToUse_End1(), defaults.GetReferencePointElevation());
    EXPECT_EQ(pad->GetElevationToUse(), defaults.GetReferencePointElevation());
    const std::string far = "The following objects are located very far from the site reference point. Are "
                            "the coordinates correct?";
    EXPECT_EQ(Messages(*runway), std::vector<std::string>{});
    EXPECT_EQ(Messages(*pad), std::vector<std::string>{far});
}

// Reads the four elevations in three situations: with the reference point at 212.5, after it moved
// to -4, and after the objects left method 0. The manual values are all different, so a mixed-up
// end or object would show.
TEST(Places, ElevationsFollowTheReferencePointOnlyOnMethodZero) {
    Dravik_Case aCase;
    Dravik_GetSite(aCase)->SetReferencePointElevation(212.5);
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    runway->SetElevation_Manual_End1(10);
    runway->SetElevation_Manual_End2(20);
    Dravik_Chunk_VTOLPad *pad = Dravik_AddVTOLPad(aCase);
    pad->SetElevation_Manual(30);
    Dravik_Chunk_StaticPad *staticPad = Dravik_AddStaticPad(aCase);
    staticPad->SetElevation_Manual(40);
    // Captures by reference and asks the objects again at each call, so the same expression shows
    // the state before and after a change.
    auto elevations = [&] {
        return std::vector<double>{runway->GetElevationToUse_End1(), runway->GetElevationToUse_End2(),
                                   pad->GetElevationToUse(), staticPad->GetElevationToUse()};
    };
    EXPECT_EQ(elevations(), (std::vector<double>{212.5, 212.5, 212.5, 212.5}));
    // Only the site is edited here. The objects must follow without being touched, so the
    // elevation cannot be a copy made when they were created. A negative value must pass through
    // as it is.
    Dravik_GetSite(aCase)->SetReferencePointElevation(-4);
    EXPECT_EQ(elevations(), (std::vector<double>{-4, -4, -4, -4}));
    // Any stored method but 0 is manual.
    runway->SetElevationMethod(static_cast<Dravik_Chunk_Runway::ElevationMethodType>(3));
    // The pad uses the named manual value, while the runway and the static pad get 3 and -1, so
    // numbers above and below the named ones are covered.
    pad->SetElevationMethod(Dravik_Chunk_VTOLPad::ElevationMethod_Manual);
    staticPad->SetElevationMethod(static_cast<Dravik_Chunk_StaticPad::ElevationMethodType>(-1));
    EXPECT_EQ(elevations(), (std::vector<double>{10, 20, 30, 40}));
}

// A folder holding only the location loads the rest as new; an empty one takes the new pad's
// location too.
TEST(Places, NewPadsLieEastAndSouthOfTheReferencePointAndFoldersOfTheLocationAloneLoadAsNew) {
    const KV_Point<double> reference = Dravik_GetSite(*Dravik_GetCurrentCase())->GetReferencePointLocation();
    // For a reference point at longitude -90 and latitude 40 this is -89.9875 and 39.9925: east by
    // 0.0125 and south by 0.0075 degrees.
    const KV_Point<double> expected(reference.x + 0.0125, reference.y - 0.0075);
    Dravik_Case aCase;
    Dravik_Chunk_VTOLPad *pad = Dravik_AddVTOLPad(aCase);
    Dravik_Chunk_StaticPad *staticPad = Dravik_AddStaticPad(aCase);
    EXPECT_EQ(pad->GetLocation(), expected);
    EXPECT_EQ(staticPad->GetLocation(), expected);
    // Location, manual elevation and method are all moved off their defaults first; otherwise a
    // load that left absent fields alone would pass unnoticed.
    pad->SetLocation(KV_Point<double>(1, 2));
    pad->SetElevation_Manual(5);
    pad->SetElevationMethod(Dravik_Chunk_VTOLPad::ElevationMethod_Manual);
    const KV_RegistryFolder empty;
    pad->LoadFromFolder(&empty);
    EXPECT_EQ(pad->GetLocation(), Dravik_GetDefaultLocation(*Dravik_GetCurrentCase()));
    KV_RegistryFolder located;
    Dravik_SetPoint(&located, "Location", expected);
    // The location comes from the folder, and the two fields it lacks return to a new pad's
    // values: elevation 0 and the reference-point method.
    pad->LoadFromFolder(&located);
    EXPECT_EQ(pad->GetLocation(), expected);
    EXPECT_EQ(pad->GetElevation_Manual(), 0);
    EXPECT_EQ(pad->GetElevationMethod(), Dravik_Chunk_VTOLPad::ElevationMethod_ReferencePoint);
}

// Applies twelve edits, one field at a time, and compares the case's three checksums around each
// of them. A field left out of the undo or full checksum, or wrongly fed to the list one, fails at
// its own index.
TEST(Places, EditsReachTheUndoAndFullChecksumsButNotTheListOne) {
    Dravik_Case aCase;
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    Dravik_Chunk_VTOLPad *pad = Dravik_AddVTOLPad(aCase);
    Dravik_Chunk_StaticPad *staticPad = Dravik_AddStaticPad(aCase);
    // An edit must really change its field, or the checksums would rightly stay equal: the width
    // goes to 61 because a new runway already has 60.96, and the second end to 40.02 because it
    // starts at 40.01.
    const std::function<void()> edits[] = {
        [&] { runway->SetWidth(61); },
        [&] { runway->SetLocation_End1(KV_Point<double>(-90.001, 40)); },
        [&] { runway->SetLocation_End2(KV_Point<double>(-90.001, 40.02)); },
        [&] { runway->SetElevationMethod(Dravik_Chunk_Runway::ElevationMethod_Manual); },
        [&] { runway->SetElevation_Manual_End1(1); },
        [&] { runway->SetElevation_Manual_End2(2); },
        [&] { pad->SetLocation(KV_Point<double>(-90.2, 40)); },
        [&] { pad->SetElevationMethod(Dravik_Chunk_VTOLPad::ElevationMethod_Manual); },
        [&] { pad->SetElevation_Manual(3); },
        [&] { staticPad->SetLocation(KV_Point<double>(-90.3, 40)); },
        [&] { staticPad->SetElevationMethod(Dravik_Chunk_StaticPad::ElevationMethod_Manual); },
        [&] { staticPad->SetElevation_Manual(4); },
    };
    int index = 0;
    for (const auto &edit : edits) {
        // Read again for each edit, since the edits pile up in the same case and each has to be
        // compared with the state the previous one left.
        const KV_UID list = aCase.GetListChecksum(), undo = aCase.GetUndoChecksum(),
                     full = aCase.GetFullChecksum();
        edit();
        EXPECT_EQ(aCase.GetListChecksum(), list) << index;
        EXPECT_NE(aCase.GetUndoChecksum(), undo) << index;
        EXPECT_NE(aCase.GetFullChecksum(), full) << index;
        // The printed index counts from 0 through the list above: 0 to 5 are the runway's edits, 6
        // to 8 the VTOL pad's and 9 to 11 the static pad's.
        ++index;
    }
}

// The symbols are asked for in capitals, while the type lists name them in mixed case, such as
// StartElevation. Expected texts depend on the units, declination and elevation set up first.
TEST(Places, SymbolsGiveTheirValuesInAnyLetterCaseOfTheTemplate) {
    Dravik_Case aCase;
    UseMetres(aCase);
    // A runway due north has a true heading of 0, and 0 - (-2.25) gives the 2.25 that the heading
    // rows round.
    Dravik_GetSite(aCase)->SetMagneticDeclination(-2.25);
    Dravik_GetSite(aCase)->SetReferencePointElevation(100);
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    runway->SetInstanceName("R09");
    runway->SetLongName("Main");
    runway->SetWidth(45);
    runway->SetLocation_End1(KV_Point<double>(-90, 40));
    runway->SetLocation_End2(KV_Point<double>(-90, 40.01));
    Dravik_Chunk_StaticPad *staticPad = Dravik_AddStaticPad(aCase);
    staticPad->SetInstanceName("Hush");
    staticPad->SetLocation(KV_Point<double>(-89.9875, 39.9925));
    // Names joins the short and long name with a dash, and gives the short name alone when there
    // is no long one, as for Hush. The length of about 1110.4 m appears without decimals and with
    // a thousands separator.
    const struct {
        const Dravik_Chunk *Chunk;
        const char *Symbol;
        bool Units;
        std::string Expected;
    } cases[] = {
        {runway, "NAME", false, "R09"},
        {runway, "NAMES", false, "R09 - Main"},
        {runway, "WIDTH", true, "45 m"},
        {runway, "WIDTH", false, "45"},
        {runway, "LENGTH", false, "1,110"},
        // Halves of a tenth round down: 2.25 shows as 2.2.
        {runway, "HEADING", true, "2.2\xB0 mag"},
        {runway, "HEADING", false, "2.2"},
        {runway, "STARTELEVATION", true, "100 m"},
        // Locations never take units.
        {runway, "STARTLOCATION", true, "lat: 40.000000\xB0 N    long: 90.000000\xB0 W"},
        {runway, "ENDLOCATION", false, "lat: 40.010000\xB0 N    long: 90.000000\xB0 W"},
        {staticPad, "LOCATION", false, "lat: 39.992500\xB0 N    long: 89.987500\xB0 W"},
        {staticPad, "NAMES", false, "Hush"},
        {staticPad, "ELEVATION", false, "100"},
        {staticPad, "ELEVATION", true, "100 m"},
        {runway, "OBJECTTYPENAME", false, "Runway"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Symbol(*c.Chunk, c.Symbol, c.Units), c.Expected) << c.Symbol;
    // DISPLACEMENT is not a runway symbol, and the function says so by returning false. The helper
    // is bypassed because it expects true.
    KV_String unknown("DISPLACEMENT");
    EXPECT_FALSE(runway->ProcessPlainTextSymbol(unknown, KV_String(), false));
}

TEST(Places, TypeSymbolListsPutTheCommonSymbolsAfterTheNotes) {
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> runway, pad;
    Dravik_GetRunwayChunkType()->AddTypeSpecificSymbols(runway);
    Dravik_GetVTOLPadChunkType()->AddTypeSpecificSymbols(pad);
    // Flattens an entry to its symbol, a colon and the numeric flags, so one vector comparison
    // covers names, flags and order together.
    auto names = [](KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) {
        std::vector<std::string> result;
        for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment())
            result.push_back(Text(it.Value().Symbol) + ":" + std::to_string(it.Value().Flags));
        return result;
    };
    // The order counts as well as the content: adding, moving or reflagging a symbol of these
    // types has to be matched here.
    EXPECT_EQ(names(runway),
              (std::vector<std::string>{"Name:1", "LongName:0", "Names:0", "Notes:2", "Width:3", "Length:3",
                                        "Heading:3", "StartLocation:2", "EndLocation:2", "StartElevation:2",
                                        "EndElevation:2"}));
    EXPECT_EQ(names(pad), (std::vector<std::string>{"Name:0", "LongName:0", "Names:1", "Notes:2",
                                                    "Location:3", "Elevation:3"}));
}

// The views are boxes in metres with the reference point at the origin. A side shorter than 16000
// m, twice a radius of 8000 m, is widened about its middle, and a longer one is left alone.
TEST(Places, HomeViewsFrameTheLocationsWidenedToTheContextRadius) {
    Dravik_Case aCase;
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    const KV_Point<double> reference = Dravik_GetSite(aCase)->GetReferencePointLocation();
    runway->SetLocation_End1(reference);
    runway->SetLocation_End2(KVGIS_SolveDirectGeodesicProblem(reference, 20000, 90));
    const Dravik_BBox runwayView = runway->GetDefaultHomeView();
    EXPECT_NEAR(runwayView.x, 0, 1e-6);
    // The ends lie 20000 m apart from west to east, more than 16000, so the width keeps its size.
    // The height starts near 0 and is widened to reach from about -8000 to 8000.
    EXPECT_NEAR(runwayView.width, 20000, 1.0);
    EXPECT_NEAR(runwayView.y, -8000, 1.0);
    EXPECT_NEAR(runwayView.height, 16000, 1e-6);

    // A pad is a single point with no extent, so both sides are widened and the box is a square
    // centred on it.
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
    pad->SetLocation(reference);
    const Dravik_BBox padView = pad->GetDefaultHomeView();
    EXPECT_NEAR(padView.x, -8000, 1e-6);
    EXPECT_NEAR(padView.y, -8000, 1e-6);
    EXPECT_EQ(padView.width, 16000);
    EXPECT_EQ(padView.height, 16000);
}

TEST(Places, TheNotesFlowSymbolWritesTheNotesAsLinesOfDocumentText) {
    Dravik_Case aCase;
    Dravik_Chunk *chunks[] = {Dravik_AddRunway(aCase), Dravik_AddVTOLPad(aCase), Dravik_AddStaticPad(aCase)};
    for (Dravik_Chunk *chunk : chunks) {
        // The notes hold the characters that have a meaning in markup, plus a line end. The former
        // must come out as numeric references, such as &#38; for the ampersand, and the latter as
        // a line break element.
        chunk->SetNotes("first & <one>\nsecond");
        KVFO_DocumentStream stream;
        EXPECT_TRUE(chunk->ProcessFlowObjectSymbol("NOTES", KV_String(), stream));
        EXPECT_EQ(Text(stream), "first &#38; &#60;one&#62;<kvfo_linebreak/>second")
            << Text(chunk->GetTypeName());
        KVFO_DocumentStream other;
        // LOCATION gives plain text on a pad but is no flow object, so this function must decline
        // it for all three kinds of chunk.
        EXPECT_FALSE(chunk->ProcessFlowObjectSymbol("LOCATION", KV_String(), other));
    }
}
