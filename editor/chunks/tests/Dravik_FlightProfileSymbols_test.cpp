// The flight profile's text symbols: the type's list with the common symbols in their place, the
// plain values (counts, displacements by track kind, the run-up time and sentence), the symbols
// the linked track answers or "None" for a lost one, and the flow symbols.

#include "FlightProfileTestSupport.h"

#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Model.h"
#include "Dravik_Symbols.h"

#include "KVFO_DocumentStream.h"
#include "KV_ToString.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {
using Token = Dravik_NoisefilePowerSettingToken;

// Looks up one symbol by its upper-case key and returns the resulting text. The key goes into a
// named string because the call replaces that string's content with the value, which is read back
// afterwards. An unrecognised key fails the expectation and names the key, but the helper still
// returns whatever the string then holds, so the calling test carries on.
std::string Symbol(const Dravik_Chunk_FlightProfile *p, const char *key, bool includeUnits = true) {
    KV_String text(key);
    EXPECT_TRUE(p->ProcessPlainTextSymbol(text, "", includeUnits)) << key;
    return text.GetCharPtr();
}

// Builds the expected text with the elapsed-time units of the current case instead of a literal,
// so expectations follow whatever units that case uses. It dereferences the current case, so a
// test has to call FreshCurrentCase first.
std::string Elapsed(double seconds, bool units) {
    return Dravik_GetMetrics(*Dravik_GetCurrentCase())
        ->GetUnits_ElapsedTime()
        .Format(seconds, units)
        .GetCharPtr();
}

// Counterpart of Elapsed for lengths: the argument is in metres, and the current case's
// short-distance units decide how it is written.
std::string ShortDistance(double metres, bool units) {
    return Dravik_GetMetrics(*Dravik_GetCurrentCase())
        ->GetUnits_ShortDistance()
        .Format(metres, units)
        .GetCharPtr();
}
} // namespace

TEST(FlightProfileSymbols, TheTypeListsItsSymbolsWithTheCommonOnesBetweenPowerUnitsAndTheTrack) {
    FreshCurrentCase();
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    Dravik_GetFlightProfileChunkType()->AddTypeSpecificSymbols(symbols);
    std::vector<std::string> names;
    // Flattens an entry to "symbol|heading|units|flags", so one vector comparison checks both
    // content and order. Take-off run-up time, for instance, becomes its name, a two-line heading,
    // a units placeholder in braces and the flag value 2. Entries whose symbol starts with GROUP
    // all become the same "(common)" marker, which keeps their number and names out of this test.
    for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment())
        names.push_back(std::string(it.Value().Symbol.GetCharPtr()).substr(0, 5) == "GROUP"
                            ? "(common)"
                            : std::string(it.Value().Symbol.GetCharPtr()) + "|" +
                                  it.Value().ColumnHeading.GetCharPtr() + "|" +
                                  it.Value().Units.GetCharPtr() + "|" + std::to_string(it.Value().Flags));
    // std::unique merges only neighbouring equal entries, so an unbroken run of common symbols
    // shrinks to one marker. If they were split over two places, two markers would remain and the
    // comparison below would fail.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Name|Name||1",
                         "LongName|Long Name||0",
                         "Names|Name||0",
                         "Notes|Notes||2",
                         "DayOps|Day\nOps||3",
                         "EveningOps|Evening\nOps||0",
                         "NightOps|Night\nOps||3",
                         "Aircraft|Aircraft||3",
                         "Engine|Engine||2",
                         "PowerUnits|Power\nUnits||0",
                         "(common)",
                         "RunwayOrPadName|Runway/Pad||0",
                         "RunwayOrPadNames|Runway/Pad||2",
                         "FlightTrackName|Track||1",
                         "FlightTrackNames|Track||2",
                         "TakeoffRollRunupTime|Runup\nTime|{ElapsedTimeUnits}|2",
                         "TakeoffRollRunupTimeDescription|Runup\nTime||0",
                         "TakeoffDisplacement|Takeoff\nDisplacement|{ShortDistanceUnits}|2",
                         "LandingDisplacement|Landing\nDisplacement|{ShortDistanceUnits}|2",
                         "TrackSegmentTable|Track\nSegments||0",
                         "ProfileSegmentTable|Profile Segments||2",
                     }));
    EXPECT_EQ(
        std::string(Dravik_Symbol_FlightProfile_TakeoffRollRunupTimeDescription.Description.GetCharPtr()),
        "Description of takeoff roll runup time: displayed only for departures");
}

TEST(FlightProfileSymbols, PlainValuesAreTheStoredOnes) {
    Dravik_Case &aCase = FreshCurrentCase();
    // No track is passed here: the values checked below come from the profile itself.
    Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, {Point({0})});
    p->SetInstanceName("P1");
    p->SetLongName("Long");
    p->SetNumOperations_Day(12.5);
    p->SetNumOperations_Evening(0);
    p->SetNumOperations_Night(3);
    p->SetEngine("Eng");
    p->SetPowerUnits("PU");
    EXPECT_EQ(Symbol(p, "NAME"), "P1");
    EXPECT_EQ(Symbol(p, "LONGNAME"), "Long");
    EXPECT_EQ(Symbol(p, "NAMES"), "P1 - Long");
    // Counts are expected in the "-e" format of KV_ToString. The zero evening count goes through
    // the same formatting as 12.5 and 3, so zero is a value to be shown like the others.
    EXPECT_EQ(Symbol(p, "DAYOPS"), KV_ToString(12.5, "-e").GetCharPtr());
    EXPECT_EQ(Symbol(p, "EVENINGOPS"), KV_ToString(0.0, "-e").GetCharPtr());
    EXPECT_EQ(Symbol(p, "NIGHTOPS"), KV_ToString(3.0, "-e").GetCharPtr());
    EXPECT_EQ(Symbol(p, "AIRCRAFT"), example::Kaldo);
    EXPECT_EQ(Symbol(p, "ENGINE"), "Eng");
    EXPECT_EQ(Symbol(p, "POWERUNITS"), "PU");
    EXPECT_EQ(Symbol(p, "OBJECTTYPENAME"), "Flight Profile");
    // Called directly because the Symbol helper expects success; an unknown key must be reported
    // by a false return.
    KV_String unknown("NOSUCHSYMBOL");
    EXPECT_FALSE(p->ProcessPlainTextSymbol(unknown, "", true));
}

TEST(FlightProfileSymbols, DisplacementsFollowTheTracksKind) {
    Dravik_Case &aCase = FreshCurrentCase();
    // One row per track kind: What labels a failure, while Takeoff and Landing are the expected
    // displacements in metres, not the stored ones.
    struct Case {
        const char *What;
        Dravik_Chunk_FlightTrack *Track;
        double Takeoff, Landing;
    };
    // An arrival shows only its landing displacement, the three other kinds only the take-off one,
    // and a profile without a track shows zero for both.
    const Case cases[] = {
        {"arrival", AddTrack(aCase, Dravik_FlightTrackType_Arrival), 0, 150},
        {"departure", AddTrack(aCase, Dravik_FlightTrackType_Departure), 300, 0},
        {"closed pattern", AddTrack(aCase, Dravik_FlightTrackType_ClosedPattern), 300, 0},
        {"interfacility", AddTrack(aCase, Dravik_FlightTrackType_Interfacility), 300, 0},
        {"no track", nullptr, 0, 0},
    };
    for (const Case &c : cases) {
        Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, {Point({0})}, c.Track);
        // Both displacements are stored whatever the track, so an expected zero can only come from
        // the track's kind. With 300 and 150 stored, the arrival row must give 0 and 150, and the
        // departure row 300 and 0.
        p->SetDisplacement_Takeoff(300);
        p->SetDisplacement_Landing(150);
        EXPECT_EQ(Symbol(p, "TAKEOFFDISPLACEMENT"), ShortDistance(c.Takeoff, true)) << c.What;
        EXPECT_EQ(Symbol(p, "LANDINGDISPLACEMENT"), ShortDistance(c.Landing, true)) << c.What;
        EXPECT_EQ(Symbol(p, "TAKEOFFDISPLACEMENT", false), ShortDistance(c.Takeoff, false)) << c.What;
    }
    // Makes sure the units flag changes the text; if both forms were equal, the check without
    // units in the loop would prove nothing.
    EXPECT_NE(ShortDistance(300, true), ShortDistance(300, false));
}

TEST(FlightProfileSymbols, TheRunupTimeAndSentenceOfAProfileStartingStill) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *departure = AddTrack(aCase, Dravik_FlightTrackType_Departure);
    Dravik_FlightProfileSegment first = Point({0, 0, 0});
    // The first point carries two power settings at once, so it can serve both fixed-wing
    // profiles: the Tessam one reads this token, the Orvat one the 85 set next.
    first.SetNoisefilePowerSetting(Token(Token::PowerLevel_None, 1, Token::InterpolationCode_Unspecified));
    first.SetOrvatPowerSetting(85);
    Dravik_Chunk_FlightProfile *tessam =
        AddProfile(aCase, example::TessamFixedWing, {first, Point({1000})}, departure);
    tessam->SetRunupDuration(45);
    EXPECT_EQ(Symbol(tessam, "TAKEOFFROLLRUNUPTIME"), Elapsed(45, true));
    EXPECT_EQ(Symbol(tessam, "TAKEOFFROLLRUNUPTIME", false), Elapsed(45, false));
    const std::string power =
        first.GetNoisefilePowerSetting()
            .GetStaticPowerSettingToDisplay(Dravik_NoisefileFlavor_Tessam, example::TessamFixedWing,
                                            tessam->GetEngine(), "NONE", tessam->GetPowerUnits())
            .TextWithUnits.GetCharPtr();
    // Pins the derived power text to a literal, the same one the sentence below has to contain.
    EXPECT_EQ(power, "70 %NC Idle");
    // The sentence carries its units whatever the caller asks.
    EXPECT_EQ(Symbol(tessam, "TAKEOFFROLLRUNUPTIMEDESCRIPTION", false),
              "Prior to brake release, aircraft sits at 70 %NC Idle for " + Elapsed(45, true));

    Dravik_Chunk_FlightProfile *orvat =
        AddProfile(aCase, example::OrvatFixedWing, {first, Point({1000})}, departure);
    orvat->SetRunupDuration(20);
    EXPECT_EQ(Symbol(orvat, "TAKEOFFROLLRUNUPTIMEDESCRIPTION"),
              "Prior to brake release, aircraft sits at 85 %NC for " + Elapsed(20, true));

    // A run-up of no length shows its time but no sentence; no run-up shows neither.
    orvat->SetRunupDuration(0);
    // A zero duration is still a run-up, so it is formatted as a time and stays distinct from the
    // "----" used when there is none.
    EXPECT_EQ(Symbol(orvat, "TAKEOFFROLLRUNUPTIME"), Elapsed(0, true));
    EXPECT_EQ(Symbol(orvat, "TAKEOFFROLLRUNUPTIMEDESCRIPTION"), "");
    // These profiles store 45 seconds on a departure track and still show no run-up: a stored
    // duration alone is not enough.
    for (const char *aircraft : {example::TessamHelicopter, example::OrvatHelicopter, example::Kaldo}) {
        Dravik_Chunk_FlightProfile *p = AddProfile(aCase, aircraft, {first}, departure);
        p->SetRunupDuration(45);
        EXPECT_EQ(Symbol(p, "TAKEOFFROLLRUNUPTIME"), "----") << aircraft;
        EXPECT_EQ(Symbol(p, "TAKEOFFROLLRUNUPTIMEDESCRIPTION"), "") << aircraft;
    }
    // Only the track changes here. The Tessam profile keeps its 45 seconds and its points, so the
    // dashes result from the move to an arrival.
    tessam->SetFlightTrack(AddTrack(aCase, Dravik_FlightTrackType_Arrival)->GetInstanceId());
    EXPECT_EQ(Symbol(tessam, "TAKEOFFROLLRUNUPTIME"), "----");
}

TEST(FlightProfileSymbols, TrackSymbolsAreTheTracksOwnOrNoneForALostTrack) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure, "Dep 5");
    track->SetLongName("Departure five");
    // The profile reaches the runway through its track, so renaming the runway must show up in the
    // profile's own symbol.
    Dravik_GetRunway(track->GetRunwayOrPad(), aCase)->SetInstanceName("32R");
    Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, {Point({0})}, track);
    EXPECT_EQ(Symbol(p, "FLIGHTTRACKNAME"), "Dep 5");
    EXPECT_EQ(Symbol(p, "FLIGHTTRACKNAMES"), "Dep 5 - Departure five");
    EXPECT_EQ(Symbol(p, "RUNWAYORPADNAME"), "32R");
    // Removes the track while the profile still refers to it. From here on only the profile is
    // used, not the track pointer.
    aCase.DeleteChunk(track->GetInstanceId());
    for (const char *key : {"FLIGHTTRACKNAME", "FLIGHTTRACKNAMES", "RUNWAYORPADNAME", "RUNWAYORPADNAMES"})
        EXPECT_EQ(Symbol(p, key), Dravik_GetNoneLabel().GetCharPtr()) << key;
    EXPECT_EQ(Symbol(p, "TAKEOFFDISPLACEMENT"), ShortDistance(0, true));
    EXPECT_EQ(Symbol(p, "TAKEOFFROLLRUNUPTIME"), "----");
    KVFO_DocumentStream stream;
    // A true result means the key was recognised, not that something was written: with the track
    // gone, the table leaves the stream empty.
    EXPECT_TRUE(p->ProcessFlowObjectSymbol("TRACKSEGMENTTABLE", "", stream));
    EXPECT_EQ(stream.GetLength(), 0);
}

TEST(FlightProfileSymbols, NotesAreWrittenLineByLineAsDocumentText) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, {Point({0})});
    // The text holds angle brackets, a newline and an ampersand. The special characters must come
    // out as numeric references (60, 62 and 38) and the newline as a line-break element whose own
    // brackets stay unescaped, so escaping must not be applied to the inserted element.
    p->SetNotes("first <line>\nR&D");
    KVFO_DocumentStream stream;
    EXPECT_TRUE(p->ProcessFlowObjectSymbol("NOTES", "", stream));
    EXPECT_EQ(std::string(stream.GetCharPtr()), "first &#60;line&#62;<kvfo_linebreak/>R&#38;D");
    KVFO_DocumentStream other;
    EXPECT_FALSE(p->ProcessFlowObjectSymbol("NOSUCHSYMBOL", "", other));
}
