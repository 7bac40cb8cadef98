// The labels of flight-profile points: sequence letters, which texts each aircraft class fills,
// the run-up power of a first point, and the notes symbol. The labels of training-route segment
// points: their values in the case's units, the variation names, the snapshot and the pickers' list.

#include "FlightProfileTestSupport.h"

#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_StringSymbolReplacers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Segment = Dravik_FlightProfileSegment;
using Token = Dravik_NoisefilePowerSettingToken;
using Label = Dravik_StringSymbolReplacers_FlightProfileSegmentContext;

// The label is given the profile's instance id and finds the profile by it, so the profile has to
// be added to the case first. The text is copied into the returned std::string while the temporary
// that Process returns still exists.
std::string Filled(const Dravik_Chunk_FlightProfile *profile, int32_t index, const char *text) {
    Label label(profile->GetInstanceId(), index);
    return label.Process(text).GetCharPtr();
}

// Which of the aircraft-dependent texts are filled, as "name=value" of the non-empty ones.
std::string Filled(const Dravik_Chunk_FlightProfile *profile, int32_t index) {
    // The names found are joined by single blanks in the order of this table, so the expected
    // strings of the tests depend on that order.
    const char *const symbols[] = {
        "Airspeed",        "YawAngle",          "AngleOfAttack",         "RollAngle",
        "NacelleAngle",    "ThrustVectorAngle", "AircraftConfiguration", "Power",
        "PowerDescription"};
    std::string filled;
    for (const char *symbol : symbols) {
        // A symbol the label does not know comes back as written, braces included. A misspelt name
        // in the table would therefore count as filled, not as empty.
        const std::string value = Filled(profile, index, (std::string("{") + symbol + "}").c_str());
        if (!value.empty())
            filled += std::string(filled.empty() ? "" : " ") + symbol;
    }
    return filled;
}
} // namespace

TEST(SegmentLabels, LettersRunInPointOrderAndBackwardsOnAnArrival) {
    Dravik_Case &aCase = FreshCurrentCase();
    std::vector<Segment> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(Point({1000.0 * i, 100.0 * i}));
    // The three profiles hold the same points and differ only in their track, so a difference in
    // their letters can come only from the track's type or from having none.
    const Dravik_Chunk_FlightProfile *departure =
        AddProfile(aCase, example::Kaldo, five, AddTrack(aCase, Dravik_FlightTrackType_Departure, "D"));
    const Dravik_Chunk_FlightProfile *arrival =
        AddProfile(aCase, example::Kaldo, five, AddTrack(aCase, Dravik_FlightTrackType_Arrival, "A"));
    const Dravik_Chunk_FlightProfile *alone = AddProfile(aCase, example::Kaldo, five);
    std::string out, in, free;
    for (int i = 0; i < 5; ++i) {
        // The arrival is asked with the symbol in lower case, so the loop also shows that a symbol
        // is matched whatever its case.
        out += Filled(departure, i, "{SequenceLetter}");
        in += Filled(arrival, i, "{sequenceletter}");
        free += Filled(alone, i, "{SequenceLetter}");
    }
    EXPECT_EQ(out, "abcde");
    // Index 0 of the arrival is "e" and index 4 is "a": the points keep their order and only the
    // lettering is turned round.
    EXPECT_EQ(in, "edcba");
    // A profile without a track is lettered forwards, like a departure.
    EXPECT_EQ(free, "abcde");

    // With 53 points the letters start their third round. The letter is index % 26, repeated index
    // / 26 + 1 times: index 27 gives 1, the letter b, written twice as "bb", and index 52 gives
    // "aaa".
    std::vector<Segment> many(53, Point({0}));
    const Dravik_Chunk_FlightProfile *long_ = AddProfile(aCase, example::Kaldo, many);
    const std::pair<int, const char *> letters[] = {
        {25, "z"}, {26, "aa"}, {27, "bb"}, {51, "zz"}, {52, "aaa"}};
    for (const auto &[index, letter] : letters)
        EXPECT_EQ(Filled(long_, index, "{SequenceLetter}"), letter) << index;
}

TEST(SegmentLabels, EachAircraftClassFillsItsOwnTexts) {
    Dravik_Case &aCase = FreshCurrentCase();
    const Token hover(Token::PowerLevel_None, -1, Token::InterpolationCode_Unspecified);
    Segment helicopterPoint = Point({800, 60, 60});
    helicopterPoint.SetNoisefilePowerSetting(hover);
    // This one point carries a value for every optional text and is used for two aircraft below,
    // so which texts are filled is decided by the aircraft and not by missing data.
    Segment point = Point({800, 60, 60});
    point.SetRollAngle(12.5);
    point.SetNacelleAngle(80);
    point.SetThrustVectorAngle(45);
    point.SetOrvatPowerSetting(95);
    point.SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_FlapsDown);

    // The point under test is the second one. The plain first point keeps it clear of what is
    // special to a first point.
    const Dravik_Chunk_FlightProfile *helicopter =
        AddProfile(aCase, example::TessamHelicopter, {Point({0}), helicopterPoint});
    const Dravik_Chunk_FlightProfile *kaldo = AddProfile(aCase, example::Kaldo, {point});
    const Dravik_Chunk_FlightProfile *vectored = AddProfile(aCase, example::OrvatVectoredThrust, {point});
    EXPECT_EQ(Filled(helicopter, 1), "Power PowerDescription");
    // The units of the airspeed are filled although the airspeed itself is left empty for a
    // helicopter, so a filled units text does not tell that there is a value.
    EXPECT_NE(Filled(helicopter, 1, "{AirspeedUnits}"), "");
    // The point also has a thrust vector angle of 45, which is left out here, while the next
    // aircraft leaves out the nacelle angle of 80.
    EXPECT_EQ(Filled(kaldo, 0), "Airspeed YawAngle AngleOfAttack RollAngle NacelleAngle");
    EXPECT_EQ(Filled(vectored, 0), "Airspeed YawAngle AngleOfAttack RollAngle ThrustVectorAngle "
                                   "AircraftConfiguration Power");
    // {PowerNumber} is the bare number and {Power} adds a blank and the units. The degree sign is
    // the single byte B0, not a UTF-8 sequence, and the bar after it ends the hex escape.
    EXPECT_EQ(Filled(vectored, 0, "{PowerNumber}|{Power}|{RollAngle}{AngleUnits}|{ThrustVectorAngle}"),
              "95|95 " + Filled(vectored, 0, "{PowerUnits}") + "|12.5\xB0|45");
    // The expected text comes from the name function itself, so the label has to use the same
    // wording, whatever that is.
    EXPECT_EQ(Filled(vectored, 0, "{AircraftConfiguration}"),
              Dravik_Orvat_AircraftConfigurationTypeToName(Dravik_Orvat_AircraftConfiguration_FlapsDown)
                  .GetCharPtr());
}

TEST(SegmentLabels, AFirstPointStandingStillShowsItsStaticPower) {
    Dravik_Case &aCase = FreshCurrentCase();
    const Token approach(Token::PowerLevel_None, 1, Token::InterpolationCode_Unspecified);
    // The first point has 0 for all its values, which makes it one that stands still; the second
    // one moves.
    std::vector<Segment> points = {Point({0, 0, 0}), Point({5000, 400, 250})};
    for (Segment &s : points)
        s.SetNoisefilePowerSetting(approach);
    // Both profiles get the same points and power tokens. Only the track type differs, so only the
    // departure may treat its first point as a run-up.
    const Dravik_Chunk_FlightProfile *runup = AddProfile(
        aCase, example::TessamFixedWing, points, AddTrack(aCase, Dravik_FlightTrackType_Departure, "D"));
    const Dravik_Chunk_FlightProfile *rolling = AddProfile(
        aCase, example::TessamFixedWing, points, AddTrack(aCase, Dravik_FlightTrackType_Arrival, "A"));
    const Token &token = points[0].GetNoisefilePowerSetting();
    const KV_String aircraft = runup->GetAircraft();
    const auto staticPower = token.GetStaticPowerSettingToDisplay(
        Dravik_NoisefileFlavor_Tessam, aircraft, runup->GetEngine(),
        Dravik_Noisefile_GetNoiseSuppressorName_None(), runup->GetPowerUnits());
    const auto flyover = token.GetFlyoverPowerSettingToDisplay(Dravik_NoisefileFlavor_Tessam, aircraft,
                                                               runup->GetEngine(), runup->GetPowerUnits());
    // If the static and the flyover text were equal, the three comparisons below could not tell
    // which one a label shows. The test stops here in that case.
    ASSERT_FALSE(staticPower.TextWithUnits == flyover.TextWithUnits);
    EXPECT_EQ(Filled(runup, 0, "{Power}"), staticPower.TextWithUnits.GetCharPtr());
    EXPECT_EQ(Filled(runup, 1, "{Power}"), flyover.TextWithUnits.GetCharPtr());
    // On an arrival even a point with all values 0 shows the flyover power.
    EXPECT_EQ(Filled(rolling, 0, "{Power}"), flyover.TextWithUnits.GetCharPtr());
}

TEST(SegmentLabels, PowerNotesAnswersAndNotesStaysAsWritten) {
    Dravik_Case &aCase = FreshCurrentCase();
    Segment noted = Point({100, 50});
    noted.SetNotes("gear up");
    const Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, {noted});
    // {Notes} is not a symbol of this label, so it passes through unchanged, while {PowerNotes}
    // gives the point's notes.
    EXPECT_EQ(Filled(p, 0, "{PowerNotes} / {Notes}"), "gear up / {Notes}");
    std::vector<std::string> symbols;
    for (auto it = Label::GetSymbolInfoIterator(); it.IsValid(); it.Increment())
        symbols.push_back(it.Value().Symbol.GetCharPtr());
    // The size is checked with a fatal assertion because the lines below read index 11 and both
    // ends of the list.
    ASSERT_EQ(symbols.size(), 23u);
    EXPECT_EQ(symbols.front(), "SequenceLetter");
    EXPECT_EQ(symbols[11], "PowerNotes");
    EXPECT_EQ(symbols.back(), "DispersionWidthUnits");
}

namespace {
using RouteSegment = Dravik_MilitaryTrainingRouteSegment;
using RouteLabel = Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext;

// Gives back the id and not the route, as the labels and the later lookup both work from the id.
const KV_UID AddRoute(Dravik_Case &aCase, const std::vector<RouteSegment> &segments) {
    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(aCase);
    KV_Array<RouteSegment> array(int32_t(segments.size()));
    for (size_t i = 0; i < segments.size(); ++i)
        array[int32_t(i)] = segments[i];
    route->SetSegments(array);
    return route->GetInstanceId();
}

// Makes a new label for every call, so it shows the segment as it is now. The snapshot test relies
// on this for its second comparison.
std::string RouteFilled(const KV_UID &route, int32_t index, const char *text) {
    return RouteLabel(route, index).Process(text).GetCharPtr();
}
} // namespace

TEST(RouteSegmentLabels, EachSymbolGivesItsSegmentsValueInTheCasesUnits) {
    Dravik_Case &aCase = FreshCurrentCase();
    RouteSegment first;
    first.SetLocation({-77.5, 38.5});
    // Lengths are stored in metres and 1852 m is one nautical mile, so this radius has to be shown
    // as 2.00 NM.
    first.SetTurnRadius(1852.0 * 2);
    first.SetLeftWidth(1852.0 * 4);
    first.SetRightWidth(1852.0 * 5);
    // One foot is 0.3048 m, so the two floors are 500 ft and 1500 ft. They differ in reference as
    // well, which shows that each units text follows its own altitude.
    first.SetFloor(Dravik_Altitude(0.3048 * 500, Dravik_AltitudeReference_AGL));
    first.SetTurnExitFloor(Dravik_Altitude(0.3048 * 1500, Dravik_AltitudeReference_MSL));
    first.SetNotes("low level entry");
    // The copy differs from the first segment only in its width variation, so nothing else can
    // change the variation texts at index 1.
    RouteSegment second = first;
    second.SetWidthVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear);
    const KV_UID route = AddRoute(aCase, {first, second});

    EXPECT_EQ(RouteFilled(route, 0, "{TurnRadius} {TurnRadiusUnits}|{LeftWidth}/{RightWidth} {WidthUnits}"),
              "2.00 NM|4.00/5.00 NM");
    EXPECT_EQ(RouteFilled(route, 0, "{Floor} {FloorUnits}|{TurnExitFloor} {TurnExitFloorUnits}"),
              "500 ft AGL|1,500 ft MSL");
    EXPECT_EQ(RouteFilled(route, 0, "{notes}"), "low level entry");
    EXPECT_EQ(RouteFilled(route, 0, "{Location}"),
              Dravik_FormatStoredLocation(aCase, first.GetLocation()).GetCharPtr());
    // Rules out that the comparison above passed only because both texts were empty.
    EXPECT_NE(RouteFilled(route, 0, "{Location}"), "");

    // The bars and brackets make an empty text visible. A constant variation gives its name in the
    // plain symbol and nothing in the IfNotConstant one.
    const char *variations = "[{WidthVariation}|{WidthVariationIfNotConstant}|{FloorVariation}|"
                             "{FloorVariationIfNotConstant}]";
    EXPECT_EQ(RouteFilled(route, 0, variations), "[constant||constant|]");
    EXPECT_EQ(RouteFilled(route, 1, variations), "[linear|linear|constant|]");
    EXPECT_EQ(RouteFilled(route, 1, "{PowerNotes}"), "{PowerNotes}");

    // A template leaves the radius out of a segment without a turn.
    RouteSegment straight = first;
    straight.SetTurnRadius(0);
    const KV_UID straightRoute = AddRoute(aCase, {straight});
    // The inner {TurnRadius} right after IfNotZero is the value tested and the rest is the text to
    // show. A radius of 0 drops the whole text, the word "radius" and the units included.
    const char *turn = "[{IfNotZero {TurnRadius}radius {TurnRadius} {TurnRadiusUnits}}]";
    EXPECT_EQ(RouteFilled(route, 0, turn), "[radius 2.00 NM]");
    EXPECT_EQ(RouteFilled(straightRoute, 0, turn), "[]");
}

TEST(RouteSegmentLabels, ALabelIsASnapshotOfTheSegmentWhenItWasMade) {
    Dravik_Case &aCase = FreshCurrentCase();
    RouteSegment segment;
    segment.SetNotes("before");
    const KV_UID id = AddRoute(aCase, {segment});
    RouteLabel label(id, 0);
    // This changes only the local copy. The route in the case changes when the new array is set
    // below, after the label was made.
    segment.SetNotes("after");
    KV_Array<RouteSegment> changed(1);
    changed[0] = segment;
    Dravik_GetMilitaryTrainingRoute(id, aCase)->SetSegments(changed);
    EXPECT_EQ(std::string(label.Process("{Notes}").GetCharPtr()), "before");
    EXPECT_EQ(RouteFilled(id, 0, "{Notes}"), "after");
}

TEST(RouteSegmentLabels, PickersListTheFifteenSymbolsInTheirOrder) {
    std::vector<std::string> symbols;
    for (auto it = RouteLabel::GetSymbolInfoIterator(); it.IsValid(); it.Increment())
        symbols.push_back(it.Value().Symbol.GetCharPtr());
    const std::vector<std::string> expected = {"Location",
                                               "TurnRadius",
                                               "TurnRadiusUnits",
                                               "LeftWidth",
                                               "RightWidth",
                                               "WidthUnits",
                                               "WidthVariation",
                                               "WidthVariationIfNotConstant",
                                               "Floor",
                                               "TurnExitFloor",
                                               "FloorUnits",
                                               "TurnExitFloorUnits",
                                               "FloorVariation",
                                               "FloorVariationIfNotConstant",
                                               "Notes"};
    // Compares the whole list, so a symbol added, dropped or moved fails here.
    EXPECT_EQ(symbols, expected);
}
