// Flight tracks: their kinds, checks, description, symbols, sorting values and stored form, and
// their geometry in the case's plane: the start and end cursors, the displaced paths of take-off
// and landing displacements, and how far the flat plane departs from the ellipsoid.

#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVFO_DocumentStream.h"
#include "KVGIS_ExternalTools.h"
#include "KVGIS_GeodesicSupport.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_SeekableStreamSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {
// Copies by explicit length rather than up to a terminator, so the text may hold zero bytes and
// still come across whole.
std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Runs the chunk's own check into a fresh generator and returns the descriptions in the order the
// message set yields them. Callers compare whole vectors, so a missing, extra or reordered message
// fails the test, and an empty vector means the check found nothing to report.
std::vector<std::string> Messages(Dravik_Chunk &chunk) {
    Dravik_MessageSetGenerator generator;
    chunk.CheckCase(generator);
    const Dravik_MessageSet set = generator.GetMessageSet();
    std::vector<std::string> texts;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        texts.push_back(Text(it.Value().Description));
    return texts;
}

// The path gets its number of segments at construction and is then filled by index, so the counter
// has to run beside the loop over the list. An empty list gives a path of no segments.
Dravik_Path MakePath(std::initializer_list<Dravik_PathSegment> segments) {
    Dravik_Path path(static_cast<int32_t>(segments.size()));
    int32_t i = 0;
    for (const Dravik_PathSegment &s : segments)
        path.SetSegment(i++, s);
    return path;
}

// A case whose site has a declination, with a runway from the reference point due north and a
// VTOL pad.
struct Airfield {
    // The two pointers below refer to chunks that live in this case. They are good while the case
    // exists and the chunk has not been deleted from it.
    Dravik_Case Case;
    Dravik_Chunk_Runway *Runway;
    Dravik_Chunk_VTOLPad *Pad;

    // The declination is not zero, so that a magnetic heading taken for a true one shows up as an
    // error of 12.5 degrees in the geometry tests.
    Airfield() {
        Dravik_GetSite(Case)->SetMagneticDeclination(12.5);
        Runway = Dravik_AddRunway(Case);
        Runway->SetInstanceName("R36");
        Runway->SetLocation_End1(Dravik_GetSite(Case)->GetReferencePointLocation());
        KV_Point<double> north = Runway->GetLocation_End1();
        // Stored points hold longitude in x and latitude in y, in degrees. Adding 0.01 to y alone
        // moves the far end about 1.1 km along the meridian, which makes the runway's true heading
        // 0.
        north.y += 0.01;
        Runway->SetLocation_End2(north);
        Pad = Dravik_AddVTOLPad(Case);
        Pad->SetInstanceName("H1");
    }
    // Adds another track to the case at every call. A null anchor leaves the runway or pad link as
    // a new track has it, and an empty segment list gives the track an empty path; several tests
    // rely on both.
    Dravik_Chunk_FlightTrack *Track(Dravik_FlightTrackTypeType type, const Dravik_Chunk *anchor,
                                    std::initializer_list<Dravik_PathSegment> segments) {
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(Case);
        track->SetFlightTrackType(type);
        if (anchor)
            track->SetRunwayOrPad(anchor->GetInstanceId());
        track->SetPath(MakePath(segments));
        return track;
    }
    // Turns a stored longitude and latitude into the case's plane, where path cursors lie and
    // distances are in metres. Cursor locations can be compared with a runway or pad only after
    // this step.
    KV_Point<double> Plane(const KV_Point<double> &stored) {
        return Dravik_GetStoreageToPlaneTransformation(Case).Transform(stored);
    }
};

// The tolerance applies to x and y separately, not to the distance between the points. The
// expectations are not fatal, so a loop over cases carries on, and the text tells which case
// failed.
void ExpectPoint(const KV_Point<double> &actual, const KV_Point<double> &expected, double tolerance,
                 const std::string &what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}
} // namespace

// Runs the four kinds through both name conversions and the inbound question, where Arrival alone
// answers true; a closed pattern does not count as inbound although it comes back to its runway.
TEST(FlightTrackType, NamesConvertBothWaysAndUnknownOnesFailTheAssertion) {
    const struct {
        Dravik_FlightTrackTypeType Type;
        const char *Name, *Plural;
        bool Inbound;
    } types[] = {{Dravik_FlightTrackType_Arrival, "Arrival", "Arrivals", true},
                 {Dravik_FlightTrackType_Departure, "Departure", "Departures", false},
                 {Dravik_FlightTrackType_ClosedPattern, "Closed Pattern", "Closed Patterns", false},
                 {Dravik_FlightTrackType_Interfacility, "Interfacility", "Interfacilities", false}};
    for (const auto &t : types) {
        EXPECT_EQ(Text(Dravik_FlightTrackTypeToName(t.Type)), t.Name);
        EXPECT_EQ(Text(Dravik_FlightTrackTypeToPluralName(t.Type)), t.Plural);
        EXPECT_EQ(Dravik_FlightTrackNameToType(t.Name), t.Type);
        EXPECT_EQ(Dravik_PlaneInbound(t.Type), t.Inbound);
    }
    // The value 4 belongs to none of the four kinds, and the lower-case "arrival" shows that names
    // are matched with regard to case.
    const auto bad = static_cast<Dravik_FlightTrackTypeType>(4);
    EXPECT_THROW(Dravik_FlightTrackTypeToName(bad), KV_Exception);
    EXPECT_THROW(Dravik_FlightTrackNameToType("arrival"), KV_Exception);
    // From here to the end of the test a failed assertion is ignored, so the fallback results can
    // be seen: an empty plural name, and Interfacility for an unknown name. The two expectations
    // of an exception have to stand before this line.
    AssertActionScope ignore(KV_BadAssertAction_Ignore);
    EXPECT_EQ(Dravik_FlightTrackTypeToPluralName(bad).GetLength(), 0);
    EXPECT_EQ(Dravik_FlightTrackNameToType("arrival"), Dravik_FlightTrackType_Interfacility);
}

// Builds one track per table row and compares the complete list of messages, so the rows also
// settle which rule keeps quiet when another one speaks.
TEST(FlightTrack, ChecksReportTheAnchorDestinationAndSegmentRules) {
    const std::string anchor = "The runway or VTOL pad hasn't been set for the following flight tracks.";
    const std::string destination =
        "The interfacility destination runway or VTOL pad hasn't been set for the following flight tracks.";
    const std::string none =
        "The following flight tracks have no flight track segments.  Every track must have "
        "at least one segment.";
    // The airfield model's 100 track points hold a track of 99 segments.
    const std::string tooMany =
        "The following flight tracks have too many flight track segments.  Tessam imposes "
        "an upper limit of 99 segments per flight track.";
    const std::string curved =
        "The following flight tracks begin with curved track segments.  Every track must "
        "begin with a straight segment.";
    // With angle 0 the first number is a length; with any other angle it is the radius of a turn,
    // positive angles turning right.
    const Dravik_PathSegment straight(1000, 0), turn(500, 90);
    const struct {
        const char *What;
        Dravik_FlightTrackTypeType Type;
        bool Anchored;
        int Segments;
        bool TurnFirst;
        // A set of noise models as bits: the value 1 takes in Tessam, the value 2 leaves it out
        // and with it the limit on segments.
        uint32_t Models;
        // The order matters. A new track reports the missing anchor before the missing segments.
        // With Tessam, 100 segments starting in a turn give the limit's message alone; at 99
        // segments, or without Tessam, the same start is reported as curved.
        std::vector<std::string> Expected;
    } cases[] = {
        {"new", Dravik_FlightTrackType_Arrival, false, 0, false, 1, {anchor, none}},
        {"interfacility", Dravik_FlightTrackType_Interfacility, true, 1, false, 1, {destination}},
        {"departure", Dravik_FlightTrackType_Departure, true, 1, false, 1, {}},
        {"100 with Tessam", Dravik_FlightTrackType_Departure, true, 100, true, 1, {tooMany}},
        {"100 without Tessam", Dravik_FlightTrackType_Departure, true, 100, true, 2, {curved}},
        {"99 with Tessam", Dravik_FlightTrackType_Departure, true, 99, true, 1, {curved}},
        {"100 straight without Tessam", Dravik_FlightTrackType_Departure, true, 100, false, 2, {}},
    };
    for (const auto &c : cases) {
        Airfield field;
        Dravik_GetSite(field.Case)->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
        Dravik_Chunk_FlightTrack *track = field.Track(c.Type, c.Anchored ? field.Runway : nullptr, {});
        // Sized from the table: with 0 segments the loop does not run and the track keeps an empty
        // path, which is what the "new" row needs.
        Dravik_Path path(c.Segments);
        for (int i = 0; i < c.Segments; ++i)
            path.SetSegment(i, i == 0 && c.TurnFirst ? turn : straight);
        track->SetPath(path);
        EXPECT_EQ(Messages(*track), c.Expected) << c.What;
    }
}

// Under a metric of maximum levels Tessam lays each turn out in chords, two more for every whole
// 30 degrees, into a table of 100 track points: the check counts the points from the angles the
// deck holds (29.99999999 degrees is written 29.999, 2 chords, where the unwritten value would make
// 4), refuses one point beyond, and passes a track at the limit or one flown under another metric.
TEST(FlightTrack, TheCheckHoldsATurningTrackToTessamsTrackPoints) {
    // Each row gives a metric and a track of one leading straight, then Turns equal turns, then
    // Straight more straights.
    struct Case {
        const char *What;
        TESSAM_NoiseMetricType Metric;
        double Angle; // of each turn, right positive
        int32_t Turns, Straight;
        // The count is one starting point plus one for each straight or chord. A 45 degree turn
        // holds one whole 30, so it takes 2 + 2 = 4 chords: 1 + 1 + 24 * 4 + 2 = 100 points, and a
        // third trailing straight makes 101. Laid out as arcs, the same 28 segments give 29. A
        // turn of 359 degrees holds eleven whole 30s and takes 24 chords; 360 holds twelve and
        // takes 26.
        int32_t Points; // as Tessam lays the track out under the metric
    } cases[] = {
        {"at the limit", TESSAM_NoiseMetric_NAALM, 45, 24, 2, 100},
        {"one beyond", TESSAM_NoiseMetric_NAALM, 45, 24, 3, 101},
        {"one beyond, left turns", TESSAM_NoiseMetric_TA, -45, 24, 3, 101},
        {"one beyond, time above ALM", TESSAM_NoiseMetric_TAALM, 45, 24, 3, 101},
        {"as arcs", TESSAM_NoiseMetric_DNL, 45, 24, 3, 29},
        {"as arcs, maximum level kept by other means", TESSAM_NoiseMetric_LMAX, 45, 24, 3, 29},
        {"just under 30 degrees as the deck writes it", TESSAM_NoiseMetric_NAPNLT, 29.99999999, 25, 48, 100},
        {"30 degrees", TESSAM_NoiseMetric_NAPNLT, 30, 25, 48, 150},
        {"a big turn", TESSAM_NoiseMetric_NAALM, 359, 4, 0, 2 + 4 * 24},
        {"a bigger turn", TESSAM_NoiseMetric_NAALM, 360, 4, 0, 2 + 4 * 26},
    };
    const std::string refused = "The following flight tracks have too many flight track points once Tessam "
                                "lays out their segments: ";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Airfield field;
        // The airfield adds no run itself, and the noise metric is kept on the run, so the
        // required chunks must be made before the run is fetched.
        Dravik_InsureRequiredChunksPresent(field.Case);
        Dravik_Chunk_Run *run = Dravik_GetRun(field.Case);
        ASSERT_NE(run, nullptr);
        run->SetNoiseMetric(c.Metric);
        run->SetNoiseMetric_AdditionalIntegerParameter(85);
        Dravik_Chunk_FlightTrack *track = field.Track(Dravik_FlightTrackType_Departure, field.Runway, {});
        // The leading straight keeps the rule against curved starts out of the way, so any message
        // that appears comes from the count of points. Turns fill the indexes 1 to Turns, and
        // straights the rest.
        Dravik_Path path(1 + c.Turns + c.Straight);
        path.SetSegment(0, Dravik_PathSegment(1000, 0));
        for (int32_t i = 1; i < path.GetNumSegments(); ++i)
            path.SetSegment(i, i <= c.Turns ? Dravik_PathSegment(500, c.Angle) : Dravik_PathSegment(1000, 0));
        track->SetPath(path);
        // The layout is derived from the metric's run file code, the same code the message quotes,
        // so the count tested here and the count in the message rest on one source.
        const OPS_TurnLayout layout = OPS_TrackLayout::TurnLayoutOf(Text(run->GetNoiseMetricRunFileCode()));
        EXPECT_EQ(track->GetTessamTrackPoints(layout), c.Points);

        Dravik_MessageSetGenerator generator;
        track->CheckCase(generator);
        const Dravik_MessageSet set = generator.GetMessageSet();
        std::vector<std::string> texts;
        for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
            texts.push_back(Text(it.Value().Description));
            // Ties the message to the track's segments as the field to correct, not just to the
            // track.
            EXPECT_EQ(Text(it.Value().FieldKey), "Segments");
        }
        if (c.Points <= 100) {
            EXPECT_EQ(texts, std::vector<std::string>{});
            // Rows within the limit end here. The rest of the loop deals with refused tracks:
            // their exact wording, and their acceptance once Tessam is left out.
            continue;
        }
        const std::string code = Text(run->GetNoiseMetricRunFileCode());
        EXPECT_EQ(texts, std::vector<std::string>{
                             refused + std::to_string(c.Points) + " under the noise metric " + code +
                             ", where Tessam lays each turn out in chords, two more for every "
                             "whole 30 degrees of the turn.  Tessam imposes an upper limit "
                             "of 100 points per flight track.  Use fewer or smaller turns, "
                             "or another noise metric."});

        // Without Tessam the track is not the airfield model's to lay out.
        Dravik_GetSite(field.Case)->SetNoiseModels(Dravik_NoiseModelIdSet(2));
        // The metric and the path are unchanged since the refusal above, so the silence is owed to
        // the change of noise models alone.
        EXPECT_EQ(Messages(*track), std::vector<std::string>{});
    }
}

// Separates a link that was set and no longer finds its chunk from one that was never set; the
// check words the two differently. The link is broken once by deletion and once by loading into
// another case.
TEST(FlightTrack, ATrackWhoseRunwayWasDeletedOrLeftInAnotherCaseIsNamedByTheCheck) {
    const std::string lost =
        "The runway or VTOL pad of the following flight tracks is no longer in the case: it "
        "was deleted, or the tracks were pasted from another case.  Choose one on each "
        "track's page.";
    Airfield field;
    Dravik_Chunk_FlightTrack *track =
        field.Track(Dravik_FlightTrackType_Departure, field.Runway, {{1000, 0}});
    EXPECT_EQ(Messages(*track), std::vector<std::string>{});
    // The track keeps the identifier of the deleted runway, so its link is not null but finds
    // nothing. The Runway pointer of the airfield must not be used after this.
    field.Case.DeleteChunk(field.Runway->GetInstanceId());
    EXPECT_EQ(Messages(*track), std::vector<std::string>{lost});

    // Pasted into a case without a runway of that name: the name is remembered, the link lost.
    Airfield source;
    KV_RegistryFolder copied;
    // Saving writes the name of the runway along with its identifier, which is how the loading
    // track can still tell what it was linked to.
    source.Track(Dravik_FlightTrackType_Departure, source.Runway, {{1000, 0}})->SaveToFolder(&copied);
    Dravik_Case other;
    // This case gets its required chunks but no runway, so the identifier from the source case
    // cannot be found when the track is loaded.
    Dravik_InsureRequiredChunksPresent(other);
    Dravik_Chunk_FlightTrack *pasted = Dravik_AddFlightTrack(other);
    pasted->LoadFromFolder(&copied);
    EXPECT_EQ(Text(pasted->GetPreviousLinkedChunkName()), "R36");
    EXPECT_EQ(Messages(*pasted), std::vector<std::string>{lost});
}

TEST(FlightTrack, TheDescriptionReadsAnArrivalBackwardsWithLeftAndRightExchanged) {
    Airfield field;
    // Changes a copy of the unit settings, kept out of registration, and puts it back into the
    // metrics. The expected texts below are in metres, so the test must not depend on the default
    // unit.
    KVPU_PhysicalUnitsCategory units(Dravik_GetMetrics(field.Case)->GetUnits_LongDistance(),
                                     KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    units.SetDefaultUnits(KV_String("m"));
    Dravik_GetMetrics(field.Case)->SetUnits_LongDistance(units);
    Dravik_Chunk_FlightTrack *track =
        field.Track(Dravik_FlightTrackType_Arrival, field.Runway, {{1000, 0}, {500, 90}, {2000, 0}});
    // Uses a new stream for each call, so one description does not run into the next. The symbol
    // must be recognised even when it produces no text, as with the empty path at the end.
    auto describe = [&] {
        KVFO_DocumentStream stream;
        EXPECT_TRUE(track->ProcessFlowObjectSymbol("TRACKSEGMENTTABLE", KV_String(), stream));
        return Text(stream);
    };
    // Segments are stored outward from the runway: 1000 straight, 90 to the right, 2000 straight.
    // An aircraft arriving flies them from the far end, so the 2000 comes first and the right turn
    // becomes a left one.
    EXPECT_EQ(describe(), "Go straight 2,000 m<kvfo_linebreak/>Turn left 90\xB0 with radius 500 m"
                          "<kvfo_linebreak/>Go straight 1,000 m");
    // Changing the kind leaves the stored path alone; the same three segments are now read in
    // stored order with the turn to the right.
    track->SetFlightTrackType(Dravik_FlightTrackType_Departure);
    EXPECT_EQ(describe(), "Go straight 1,000 m<kvfo_linebreak/>Turn right 90\xB0 with radius 500 m"
                          "<kvfo_linebreak/>Go straight 2,000 m");
    track->SetPath(Dravik_Path());
    EXPECT_EQ(describe(), "");
}

TEST(FlightTrack, AnchorSymbolsAndSortingValuesComeFromTheRunwayOrPadOrSayNone) {
    Airfield field;
    field.Pad->SetLongName("North pad");
    Dravik_Chunk_FlightTrack *onRunway = field.Track(Dravik_FlightTrackType_Departure, field.Runway, {});
    Dravik_Chunk_FlightTrack *onPad = field.Track(Dravik_FlightTrackType_ClosedPattern, field.Pad, {});
    Dravik_Chunk_FlightTrack *lost = field.Track(Dravik_FlightTrackType_Arrival, nullptr, {});
    // An identifier that no chunk in the case has. The link is not null, yet the symbols and the
    // question whether a runway or pad is set must treat it as missing.
    lost->SetRunwayOrPad(KV_UID(0x1234, 1, 2, 3));
    // The text goes in as the symbol's name and comes back as its value, so it must be a variable
    // made anew for each call.
    auto symbol = [](const Dravik_Chunk_FlightTrack *track, const char *name) {
        KV_String text(name);
        EXPECT_TRUE(track->ProcessPlainTextSymbol(text, KV_String(), false));
        return Text(text);
    };
    EXPECT_EQ(symbol(onRunway, "RUNWAYORPADNAME"), "R36");
    // The plural symbol joins the pad's short and long names, where the singular one gives the
    // short name.
    EXPECT_EQ(symbol(onPad, "RUNWAYORPADNAMES"), "H1 - North pad");
    EXPECT_EQ(symbol(lost, "RUNWAYORPADNAME"), "None");
    EXPECT_EQ(symbol(onPad, "TRACKTYPE"), "Closed Pattern");
    EXPECT_FALSE(lost->IsRunwayOrPadSet());
    // A track whose anchor cannot be found still counts as starting on a runway, although no
    // runway is set.
    EXPECT_TRUE(lost->StartsOnRunway());
    EXPECT_TRUE(onPad->StartsOnPad());

    const KV_UID key = Dravik_GetSortingAndFilteringKey_RunwayOrPadName();
    EXPECT_EQ(Text(onPad->GetSortingAndFilteringKeyValue(key, field.Case, true)), "H1");
    // Nothing has been loaded into this track yet, so it has no former name to show and the value
    // is empty. After the load further down, the same call gives "None (was Gone)".
    EXPECT_EQ(Text(lost->GetSortingAndFilteringKeyValue(key, field.Case, true)), "");
    EXPECT_EQ(Text(onRunway->GetSortingAndFilteringKeyValue(
                  Dravik_GetSortingAndFilteringKey_FlightTrackType(), field.Case, false)),
              "Departure");

    // A link lost on load remembers the name it had.
    KV_RegistryFolder folder;
    onRunway->SaveToFolder(&folder);
    // Overwrites what the save has just written, so it has to come after it. The folder then
    // describes a link to an unknown chunk whose name was "Gone".
    KV_SetUID(&folder, "RunwayOrPad", KV_UID(0x999, 1, 2, 3));
    KV_SetString(&folder, "RunwayOrPadName", "Gone");
    lost->LoadFromFolder(&folder);
    // Loading clears an identifier it cannot find and keeps the name apart from it. The name
    // appears when the last argument is true; with false the value stays empty.
    EXPECT_TRUE(lost->GetRunwayOrPad().IsNull());
    EXPECT_EQ(Text(lost->GetSortingAndFilteringKeyValue(key, field.Case, true)), "None (was Gone)");
    EXPECT_EQ(Text(lost->GetSortingAndFilteringKeyValue(key, field.Case, false)), "");
}

TEST(FlightTrack, TableOptionsAreStoredOnlyAwayFromTheirDefaults) {
    Airfield field;
    Dravik_Chunk_FlightTrack *track =
        field.Track(Dravik_FlightTrackType_Departure, field.Runway, {{1000, 0}});
    Dravik_ObjectSpecificTableDisplayOptions titled;
    // A title without Show does not count as a departure from the defaults, so the save leaves the
    // whole entry out and the title is not kept.
    titled.Title = "A title alone";
    track->SetLocalTrackTableOptions(titled);
    KV_RegistryFolder folder;
    track->SaveToFolder(&folder);
    EXPECT_FALSE(folder.DoesExist("LocalTrackTableOptions"));

    Dravik_ObjectSpecificTableDisplayOptions shown;
    shown.Show = 1;
    shown.Title = "Legs";
    track->SetLocalTrackTableOptions(shown);
    // Saves into the folder already used, so the entry found afterwards must come from this second
    // save.
    track->SaveToFolder(&folder);
    ASSERT_TRUE(folder.DoesExist("LocalTrackTableOptions"));
    Dravik_Chunk_FlightTrack *loaded = field.Track(Dravik_FlightTrackType_Arrival, nullptr, {});
    loaded->LoadFromFolder(&folder);
    EXPECT_EQ(loaded->GetLocalTrackTableOptions().Show, 1);
    EXPECT_EQ(Text(loaded->GetLocalTrackTableOptions().Title), "Legs");
    // Location was not set on the saved options, so 5 is its default and must come through storing
    // and loading unchanged.
    EXPECT_EQ(loaded->GetLocalTrackTableOptions().Location, 5);
}

// A track's path is laid out from its anchor in the plane whatever its kind. The start cursor
// gives that point and a true heading; an end cursor exists where the kind fixes the end: a closed
// pattern or an interfacility track.
TEST(FlightTrackGeometry, StartAndEndCursorsFollowTheAnchorAndTheKind) {
    Airfield field;
    const KV_Point<double> runwayStart = field.Plane(field.Runway->GetLocation_End1());
    const KV_Point<double> pad = field.Plane(field.Pad->GetLocation());
    Dravik_Chunk_VTOLPad *secondPad = Dravik_AddVTOLPad(field.Case);
    // Placed away from the first pad and the runway, so an end cursor that took the wrong anchor
    // would miss the expected point.
    secondPad->SetLocation(KV_Point<double>(-89.9, 40.05));
    const struct {
        const char *What;
        Dravik_FlightTrackTypeType Type;
        bool OnPad;
        // Magnetic, as stored on the track, while the start heading beside it is true. A pad
        // heading of 90 with declination 12.5 gives 90 + 12.5 = 102.5 for a departure; an arrival
        // is laid out the opposite way, so 102.5 + 180 = 282.5.
        double PadHeading;
        double StartHeading;
    } starts[] = {
        // The runway runs due north: its magnetic heading converts back to 0 true.
        {"departure", Dravik_FlightTrackType_Departure, false, 0, 0},
        {"arrival", Dravik_FlightTrackType_Arrival, false, 0, 180},
        {"pad departure", Dravik_FlightTrackType_Departure, true, 90, 102.5},
        {"pad arrival", Dravik_FlightTrackType_Arrival, true, 90, 282.5},
    };
    for (const auto &s : starts) {
        // The cast gives both branches of the conditional the common base type; a pad pointer and
        // a runway pointer would not otherwise combine.
        Dravik_Chunk_FlightTrack *track =
            field.Track(s.Type, s.OnPad ? static_cast<Dravik_Chunk *>(field.Pad) : field.Runway, {{1000, 0}});
        track->SetInitialPadHeading(s.PadHeading);
        const Dravik_PathCursor start = track->GetCursor_Start();
        ASSERT_TRUE(start.IsLocationDefined() && start.IsHeadingDefined()) << s.What;
        ExpectPoint(start.GetLocation(), s.OnPad ? pad : runwayStart, 1e-9, s.What);
        EXPECT_NEAR(start.GetHeading(), s.StartHeading, 1e-9) << s.What;
        // A departure or arrival ends wherever its segments lead, so there is no fixed end to
        // report.
        EXPECT_FALSE(track->GetCursor_End().IsLocationDefined()) << s.What;
    }

    Dravik_Chunk_FlightTrack *pattern = field.Track(Dravik_FlightTrackType_ClosedPattern, field.Runway, {});
    const Dravik_PathCursor patternEnd = pattern->GetCursor_End();
    // A closed pattern comes back to its start, at the same point and with the runway's heading.
    ExpectPoint(patternEnd.GetLocation(), runwayStart, 1e-9, "pattern end");
    EXPECT_NEAR(patternEnd.GetHeading(), 0, 1e-9);
    Dravik_Chunk_FlightTrack *transfer = field.Track(Dravik_FlightTrackType_Interfacility, field.Runway, {});
    transfer->SetSecondaryDestinationRunwayOrPad(secondPad->GetInstanceId());
    const Dravik_PathCursor transferEnd = transfer->GetCursor_End();
    ExpectPoint(transferEnd.GetLocation(), field.Plane(secondPad->GetLocation()), 1e-9, "interfacility end");
    // The destination pad fixes where the track ends but not the direction in which it is reached,
    // so the location is defined without a heading.
    EXPECT_FALSE(transferEnd.IsHeadingDefined());

    Dravik_Chunk_FlightTrack *lost = field.Track(Dravik_FlightTrackType_Departure, nullptr, {{1000, 0}});
    lost->SetRunwayOrPad(KV_UID(0x77, 1, 2, 3));
    EXPECT_FALSE(lost->GetCursor_Start().IsLocationDefined());
    EXPECT_FALSE(lost->GetCursor_Start().IsHeadingDefined());
    Dravik_PathCursor cursor;
    // Holds a recognisable segment so that the test can tell a refused call leaves the caller's
    // path as it was. The return value is the sign that no start was found.
    Dravik_Path untouched = MakePath({{5, 0}});
    EXPECT_FALSE(lost->GetDisplacedPath(300, 300, cursor, untouched));
    EXPECT_EQ(untouched.GetSegment(0).GetDistance(), 5);
    EXPECT_TRUE(lost->GetDisplacedPathProperties(0, 0).IsEmpty());
}

// Takes two displacements and uses the one that suits the kind: landing for arrivals, take-off for
// departures, closed patterns and interfacility tracks. The start moves along the runway and the
// first segment makes up for it, so the rest of the track stays in place.
TEST(FlightTrackGeometry, DisplacementsMoveTheStartAndAdjustTheEndSegments) {
    const struct {
        const char *What;
        Dravik_FlightTrackTypeType Type;
        std::vector<Dravik_PathSegment> Segments;
        double Takeoff, Landing;
        // Can be a single number because the runway runs due north, so a displacement changes y
        // alone.
        double StartNorth; // the displaced start, metres north of the runway's first end
        // A departure moved 300 has 1000 - 300 = 700 left to its first turn. An arrival is laid
        // out backwards from the runway, so 300 lengthens it to 1300. When 100 - 500 falls below
        // zero, the segment is held at 0.3048, one foot in metres. A closed pattern moved 200 also
        // gets a longer last segment, 3000 + 200 = 3200, but moving it by -200 leaves the last
        // segment at 3000.
        double First, Last;
    } cases[] = {
        {"departure", Dravik_FlightTrackType_Departure, {{1000, 0}, {2000, 0}}, 300, 500, 300, 700, 2000},
        {"arrival", Dravik_FlightTrackType_Arrival, {{1000, 0}, {2000, 0}}, 500, 300, 300, 1300, 2000},
        {"short first segment",
         Dravik_FlightTrackType_Departure,
         {{100, 0}, {2000, 0}},
         500,
         0,
         500,
         0.3048,
         2000},
        {"closed pattern",
         Dravik_FlightTrackType_ClosedPattern,
         {{1000, 0}, {500, -180}, {3000, 0}},
         200,
         0,
         200,
         800,
         3200},
        {"closed pattern, negative",
         Dravik_FlightTrackType_ClosedPattern,
         {{1000, 0}, {3000, 0}},
         -200,
         0,
         -200,
         1200,
         3000},
        {"closed pattern ending in a turn",
         Dravik_FlightTrackType_ClosedPattern,
         {{1000, 0}, {500, 90}},
         100,
         0,
         100,
         900,
         600},
        {"interfacility",
         Dravik_FlightTrackType_Interfacility,
         {{1000, 0}, {2000, 0}},
         250,
         900,
         250,
         750,
         2000},
        {"stored type 9",
         static_cast<Dravik_FlightTrackTypeType>(9),
         {{1000, 0}, {2000, 0}},
         250,
         900,
         0,
         1000,
         2000},
    };
    for (const auto &c : cases) {
        // A failed assertion is fatal here, so the stored type 9, which is none of the known
        // kinds, has to go through without raising one. It gets its path back with no
        // displacement.
        AssertActionScope fatal(KV_BadAssertAction_FatalError);
        Airfield field;
        Dravik_Chunk_FlightTrack *track = field.Track(c.Type, field.Runway, {});
        Dravik_Path stored(static_cast<int32_t>(c.Segments.size()));
        for (size_t i = 0; i < c.Segments.size(); ++i)
            stored.SetSegment(static_cast<int32_t>(i), c.Segments[i]);
        track->SetPath(stored);
        Dravik_PathCursor start;
        Dravik_Path path;
        ASSERT_TRUE(track->GetDisplacedPath(c.Takeoff, c.Landing, start, path)) << c.What;
        const Dravik_PathCursor original = track->GetCursor_Start();
        ExpectPoint(start.GetLocation(),
                    KV_Point<double>(original.GetLocation().x, original.GetLocation().y + c.StartNorth), 1e-6,
                    c.What);
        EXPECT_NEAR(start.GetHeading(), original.GetHeading(), 1e-9) << c.What;
        ASSERT_EQ(path.GetNumSegments(), stored.GetNumSegments());
        EXPECT_NEAR(path.GetSegment(0).GetDistance(), c.First, 1e-9) << c.What;
        EXPECT_NEAR(path.GetSegment(path.GetNumSegments() - 1).GetDistance(), c.Last, 1e-9) << c.What;
        // The displaced path is handed back separately; the track's own segments must still hold
        // their stored lengths.
        EXPECT_EQ(track->GetPath().GetSegment(0).GetDistance(), c.Segments[0].GetDistance()) << c.What;
    }
}

// Lays a straight departure in the flat plane, converts its end back to longitude and latitude,
// and measures how far that lies from the end GeodSolve finds for the same start, azimuth and
// distance.
TEST(FlightTrackGeometry, AStraightDepartureMeetsTheEllipsoidNearTheReferencePoint) {
    if (!KVGIS_TestToolAvailable("GeodSolve"))
        GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
    std::ostringstream note;
    for (double latitude : {0.0, 40.0, 70.0}) {
        // A new case for each latitude, because the plane is tied to the site's reference point.
        // The reference point is set before the runway is placed on it.
        Dravik_Case aCase;
        const KV_Point<double> reference(-90.0, latitude);
        Dravik_GetSite(aCase)->SetReferencePointLocation(reference);
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
        runway->SetLocation_End1(reference);
        runway->SetLocation_End2(KVGIS_SolveDirectGeodesicProblem(reference, 3000, 60));
        // The azimuth is read back from the runway by way of its magnetic heading, so GeodSolve
        // starts in the same direction as the track and the comparison measures the plane alone.
        const double azimuth =
            Dravik_MagneticHeadingToTrueHeading(runway->CalculateProperties().Heading, aCase);
        for (double distance : {1000.0, 10000.0, 50000.0}) {
            Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
            track->SetFlightTrackType(Dravik_FlightTrackType_Departure);
            track->SetRunwayOrPad(runway->GetInstanceId());
            track->SetPath(MakePath({{distance, 0}}));
            // Both displacements are zero, so the path begins at the runway's end and its full
            // length is the distance asked for.
            const Dravik_PathProperties path = track->GetDisplacedPathProperties(0, 0);
            const KV_Point<double> end = Dravik_GetPlaneToStoreageTransformation(aCase).Transform(
                path.GetCursorFromPathDistance(distance).GetLocation());
            std::ostringstream input;
            // Seventeen significant digits carry a double through text without loss, so rounding
            // of the input adds nothing to the measured difference.
            input.precision(17);
            // GeodSolve reads latitude before longitude, the reverse of the x and y order in
            // stored points. Its answer comes in the same order and is turned round again when the
            // point is built below.
            input << latitude << ' ' << reference.x << ' ' << azimuth << ' ' << distance << '\n';
            std::istringstream direct(KVGIS_TestRunTool("GeodSolve", {"-p", "12"}, input.str()));
            double lat2 = 0, lon2 = 0, azi2 = 0;
            ASSERT_TRUE(direct >> lat2 >> lon2 >> azi2);
            // The gap in metres between the two end points, not a track of the departure kind.
            const double departure = KVGIS_ComputeDistanceInMeters(end, KV_Point<double>(lon2, lat2));
            note << latitude << " deg, " << distance / 1000 << " km: " << departure << " m\n";
            if (latitude == 40.0 && distance == 1000.0) {
                EXPECT_LT(departure, 0.2);
            }
            // The flat plane departs from the ellipsoid with the square of the distance: 5.5 m at
            // 50 km and 70 degrees.
            EXPECT_LT(departure, 1e-3 + 3e-9 * distance * distance) << latitude << " " << distance;
        }
    }
    // Printed whether or not the bounds held, so the measured differences can be read from a
    // passing run too.
    std::cout << "Plane against ellipsoid, straight departures from the reference point:\n" << note.str();
}

namespace {
// Runways, pads and tracks with every field away from its default.
void MakePlaces(Dravik_Case &aCase) {
    Dravik_GetSite(aCase)->SetMagneticDeclination(-4.75);
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    runway->SetInstanceName("R27");
    // The ampersand and angle brackets here, and the line break in the notes, have to be escaped
    // or preserved in XML for the text to come back unchanged.
    runway->SetLongName("Runway 27 & <main>");
    runway->SetNotes("two\nlines");
    // Twelve decimals make a loss of digits in the XML form visible; a rounded coordinate would
    // change the second XML text or the checksums.
    runway->SetLocation_End1(KV_Point<double>(-117.123456789012, 34.987654321098));
    runway->SetLocation_End2(KV_Point<double>(-117.143456789012, 34.997654321098));
    runway->SetElevationMethod(Dravik_Chunk_Runway::ElevationMethod_Manual);
    runway->SetElevation_Manual_End1(701.125);
    runway->SetElevation_Manual_End2(-3.5);
    runway->SetWidth(45.72);
    Dravik_Chunk_VTOLPad *pad = Dravik_AddVTOLPad(aCase);
    pad->SetInstanceName("H2");
    pad->SetLocation(KV_Point<double>(-117.1, 34.9));
    pad->SetElevationMethod(Dravik_Chunk_VTOLPad::ElevationMethod_Manual);
    pad->SetElevation_Manual(12.75);
    Dravik_Chunk_StaticPad *staticPad = Dravik_AddStaticPad(aCase);
    staticPad->SetInstanceName("Hush house");
    staticPad->SetLocation(KV_Point<double>(-117.2, 34.8));
    staticPad->SetElevationMethod(Dravik_Chunk_StaticPad::ElevationMethod_Manual);
    staticPad->SetElevation_Manual(99.5);
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
    track->SetInstanceName("T1");
    track->SetFlightTrackType(Dravik_FlightTrackType_Interfacility);
    track->SetRunwayOrPad(runway->GetInstanceId());
    // Gives the file a second link of another kind beside the runway; the round trip looks this
    // one up again by the pad's name.
    track->SetSecondaryDestinationRunwayOrPad(pad->GetInstanceId());
    track->SetInitialPadHeading(33.3);
    track->SetPath(MakePath({{1234.5, 0}, {800, -135.25}, {6000, 0}}));
    Dravik_ObjectSpecificTableDisplayOptions options;
    options.Show = 1;
    options.ShowTitle = 1;
    options.Title = "Legs <of> T1";
    options.Location = 2;
    track->SetLocalTrackTableOptions(options);
    Dravik_Chunk_FlightTrack *fromPad = Dravik_AddFlightTrack(aCase);
    fromPad->SetInstanceName("T2");
    fromPad->SetFlightTrackType(Dravik_FlightTrackType_ClosedPattern);
    fromPad->SetRunwayOrPad(pad->GetInstanceId());
    fromPad->SetInitialPadHeading(271);
    fromPad->SetPath(MakePath({{900, 0}, {300, 180}}));
}

// Gathers a case's three checksums at the moment of construction, so two cases can be compared in
// one step. Later changes to the case do not alter the stored values.
struct Checksums {
    KV_UID List, Undo, Full;
    explicit Checksums(Dravik_Case &c)
        : List(c.GetListChecksum()), Undo(c.GetUndoChecksum()), Full(c.GetFullChecksum()) {}
    bool operator==(const Checksums &o) const { return List == o.List && Undo == o.Undo && Full == o.Full; }
};
} // namespace

// Stores a case, reads it back from each form, and stores the result again. Comparing both forms
// after either reading shows that nothing is lost and that XML and binary lead to the same case.
TEST(FlightTrackCaseFile, PlacesAndTracksRoundTripByteForByteAsXmlAndBinary) {
    Dravik_Case original;
    Dravik_InsureRequiredChunksPresent(original);
    MakePlaces(original);
    KV_RegistryFolder stored;
    StoreCase(original, stored);
    const KV_String xml = CaseFileXmlText(stored);
    const KV_String bytes = CaseFileBinaryBytes(stored);

    // One folder is parsed from the XML text and the other from the folder's own binary string, so
    // neither borrows contents from the folder that was first stored.
    KV_RegistryFolder fromXml;
    KVXREG_LoadFolderFromStringInXMLFormat(xml, fromXml, "Dravik Case", TestCaseFileType);
    KV_RegistryFolder fromBinary;
    fromBinary.ReadFromString(stored.WriteToString());
    for (const KV_RegistryFolder *read : {&fromXml, &fromBinary}) {
        Dravik_Case loaded;
        LoadCase(*read, loaded);
        EXPECT_TRUE(Checksums(loaded) == Checksums(original));
        KV_RegistryFolder again;
        StoreCase(loaded, again);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two complete case files.
        EXPECT_TRUE(CaseFileXmlText(again) == xml);
        EXPECT_TRUE(CaseFileBinaryBytes(again) == bytes);
        const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack("T1", loaded);
        ASSERT_TRUE(track);
        // Both sides come from the loaded case, so this shows that the link leads to the pad
        // actually present there.
        EXPECT_EQ(track->GetSecondaryDestinationRunwayOrPad(),
                  Dravik_GetVTOLPad("H2", loaded)->GetInstanceId());
        // Exact comparison is right here: 135.25 is a sum of powers of two, so a double holds it
        // without rounding.
        EXPECT_EQ(track->GetPath().GetSegment(1).GetAngleToRight(), -135.25);
        EXPECT_EQ(Dravik_GetVTOLPad("H2", loaded)->GetElevationMethod(),
                  Dravik_Chunk_VTOLPad::ElevationMethod_Manual);
    }
}

// Gives every loader values of the wrong type or form and expects defaults in their place, with
// assertions set to fatal so that damaged input must not raise one.
TEST(FlightTrackCaseFile, DamagedFoldersLoadWithDefaultsUnderTheFatalAssertionAction) {
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    Airfield field;
    // One folder serves track, runway and pads alike; it mixes the keys of all of them.
    KV_RegistryFolder damaged;
    KV_SetString(&damaged, "FlightTrackType", "Departure");
    KV_SetString(&damaged, "Segments", "not a sequence");
    KV_SetDouble(&damaged, "LocalTrackTableOptions", 3);
    KV_SetInt32(&damaged, "RunwayOrPad", 12);
    KV_SetString(&damaged, "Width", "wide");
    KV_SetDouble(&damaged, "Location", 1);
    KV_SetString(&damaged, "Location_End1", "here");
    KV_SetString(&damaged, "Location_End2", "there");
    KV_SetString(&damaged, "ElevationMethod", "manual");
    // Starts as a departure with an anchor and a segment, so the defaults seen after loading show
    // that old values were replaced and not merely left standing.
    Dravik_Chunk_FlightTrack *track =
        field.Track(Dravik_FlightTrackType_Departure, field.Runway, {{1000, 0}});
    track->LoadFromFolder(&damaged);
    // The folder held the kind as the text "Departure", which is not accepted as a stored kind, so
    // the track falls back to Arrival.
    EXPECT_EQ(track->GetFlightTrackType(), Dravik_FlightTrackType_Arrival);
    EXPECT_EQ(track->GetPath().GetNumSegments(), 0);
    EXPECT_TRUE(track->GetRunwayOrPad().IsNull());
    EXPECT_TRUE(track->GetLocalTrackTableOptions().AllOptionsSetToDefault());
    field.Runway->LoadFromFolder(&damaged);
    // The default width, 200 feet in metres, takes the place of the text "wide".
    EXPECT_EQ(field.Runway->GetWidth(), 60.96);
    field.Pad->LoadFromFolder(&damaged);
    Dravik_AddStaticPad(field.Case)->LoadFromFolder(&damaged);
    EXPECT_EQ(field.Pad->GetElevationMethod(), Dravik_Chunk_VTOLPad::ElevationMethod_ReferencePoint);
    // The results of the checksum and the check are not compared. What counts is that both run to
    // the end on chunks loaded from damaged data while assertions are fatal.
    field.Case.GetFullChecksum();
    Messages(*track);
}
