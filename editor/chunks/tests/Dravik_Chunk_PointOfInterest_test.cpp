// The four located points (points of interest, navigational aids, waypoints and targets): where a
// new one stands and what a folder of base keys loads, which checksums each field reaches, the
// distance warning, the symbols each type answers and the byte-for-byte round trip of the case file.

#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_Model.h"
#include "OperationsTestSupport.h"

#include "KVFO_DocumentStream.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <functional>

using namespace OperationsTest;

namespace {
using POI = Dravik_Chunk_PointOfInterest;

// One of the four types, reached through its base.
struct PointType {
    // Serves only to label failure messages, as the loops share their assertions.
    const char *Name;
    // Adds a new point of the type to the given case and returns it as the common base, which is
    // all that the looping tests need.
    std::function<Dravik_PointChunk *(Dravik_Case &)> Add;
};
// The default location test and the distance warning test run over this table. The others name
// their types directly, because their expectations differ by type.
const PointType PointTypes[] = {
    {"point of interest", [](Dravik_Case &c) -> Dravik_PointChunk * { return Dravik_AddPointOfInterest(c); }},
    {"navigational aid", [](Dravik_Case &c) -> Dravik_PointChunk * { return Dravik_AddNavAid(c); }},
    {"waypoint", [](Dravik_Case &c) -> Dravik_PointChunk * { return Dravik_AddWaypoint(c); }},
    {"target", [](Dravik_Case &c) -> Dravik_PointChunk * { return Dravik_AddTarget(c); }},
};
} // namespace

TEST(PointChunks, ANewPointStandsAtTheCurrentCasesDefaultLocationWhateverCaseItJoins) {
    // Coordinates are longitude, then latitude. The current case is moved to 10 east, 50 north,
    // and the case the points will join to 120 west, 35 north, so the result shows which of the
    // two was used.
    Dravik_GetSite(*Dravik_GetCurrentCase())->SetReferencePointLocation(KV_Point<double>(10.0, 50.0));
    Dravik_Case other;
    Dravik_GetSite(other)->SetReferencePointLocation(KV_Point<double>(-120.0, 35.0));
    for (const PointType &type : PointTypes) {
        const Dravik_PointChunk *point = type.Add(other);
        // The expected place is the current case's reference point plus 0.0125 degrees of
        // longitude and minus 0.0075 of latitude. An offset from the joined case would lie near
        // -120, 35.
        EXPECT_EQ(point->GetLocation(), KV_Point<double>(10.0125, 49.9925)) << type.Name;
    }
    // The current case is shared with other tests, so its reference point must not stay at 10, 50.
    Dravik_GetSite(*Dravik_GetCurrentCase())->SetReferencePointLocation(KV_Point<double>(-90.0, 40.0));
}

// A folder without the location takes the case's default location, as a new point does.
TEST(PointChunks, AFolderOfOnlyTheBaseKeysAndTheLocationLoadsTheDefaults) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    POI *poi = Dravik_AddPointOfInterest(aCase);
    // Every field is first set away from its default. Otherwise a load that ignored absent keys
    // would go unnoticed.
    poi->SetLocation(KV_Point<double>(1, 2));
    poi->SetHeight(9);
    poi->SetNoiseReduction_WindowsOpen(1);
    poi->SetNoiseReduction_WindowsClosed(2);
    Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
    target->SetHeight(7);
    KV_RegistryFolder base;
    // The qualified call saves only what the base chunk stores, so location, height and noise
    // reductions are all absent.
    poi->Dravik_Chunk::SaveToFolder(&base);
    poi->LoadFromFolder(&base);
    EXPECT_EQ(poi->GetLocation(), Dravik_GetDefaultLocation(aCase));
    // With the location now present it must win over the default, while the fields still absent
    // keep falling back. The target reads the same folder, since the key is common to both types.
    Dravik_SetPoint(&base, "Location", KV_Point<double>(3, 4));
    poi->LoadFromFolder(&base);
    target->LoadFromFolder(&base);
    EXPECT_EQ(poi->GetLocation(), KV_Point<double>(3, 4));
    // Heights are held in metres, and 1.524 is 5 ft (5 x 0.3048).
    EXPECT_EQ(poi->GetHeight(), 1.524);
    EXPECT_EQ(poi->GetNoiseReduction_WindowsOpen(), 15);
    EXPECT_EQ(poi->GetNoiseReduction_WindowsClosed(), 25);
    EXPECT_EQ(target->GetHeight(), 1.524);
    // Both chunks were added to the shared current case, so they are taken out again to leave it
    // as it was found.
    aCase.DeleteChunk(poi->GetInstanceId());
    aCase.DeleteChunk(target->GetInstanceId());
}

TEST(PointChunks, EveryFieldReachesTheUndoAndFullChecksumsButNotTheList) {
    Dravik_Case aCase;
    POI *poi = Dravik_AddPointOfInterest(aCase);
    Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
    Dravik_Chunk_NavAid *aid = Dravik_AddNavAid(aCase);
    Dravik_Chunk_Waypoint *waypoint = Dravik_AddWaypoint(aCase);
    struct Change {
        const char *Name;
        Dravik_Chunk *Chunk;
        std::function<void()> Apply;
    };
    // Each row needs a value that differs from what the chunk holds at that moment, such as 16
    // against the default 15 for open windows. A row that set the same value would fail.
    const Change changes[] = {
        {"poi location", poi, [&] { poi->SetLocation(KV_Point<double>(3, 4)); }},
        {"poi height", poi, [&] { poi->SetHeight(2.5); }},
        {"windows open", poi, [&] { poi->SetNoiseReduction_WindowsOpen(16); }},
        {"windows closed", poi, [&] { poi->SetNoiseReduction_WindowsClosed(26); }},
        {"target location", target, [&] { target->SetLocation(KV_Point<double>(3, 4)); }},
        {"target height", target, [&] { target->SetHeight(2.5); }},
        {"aid location", aid, [&] { aid->SetLocation(KV_Point<double>(3, 4)); }},
        {"waypoint location", waypoint, [&] { waypoint->SetLocation(KV_Point<double>(3, 4)); }},
    };
    for (const Change &c : changes) {
        // Taken just before the change, because the rows for one chunk build on each other: the
        // second finds the point of interest already moved by the first.
        const KV_UID list = c.Chunk->GetListChecksum(), undo = c.Chunk->GetUndoChecksum(),
                     full = c.Chunk->GetFullChecksum();
        c.Apply();
        EXPECT_EQ(c.Chunk->GetListChecksum(), list) << c.Name;
        EXPECT_FALSE(c.Chunk->GetUndoChecksum() == undo) << c.Name;
        EXPECT_FALSE(c.Chunk->GetFullChecksum() == full) << c.Name;
    }
}

TEST(PointChunks, EveryTypeWarnsOfAPointFarFromTheReferencePoint) {
    Dravik_Case aCase;
    for (const PointType &type : PointTypes) {
        Dravik_PointChunk *point = type.Add(aCase);
        // A new point stands close to the reference point, so it must give no message. This shows
        // that the warning below comes from the move.
        EXPECT_TRUE(Messages(*point).empty()) << type.Name;
        // Some 890 km north of the reference point at 40 degrees north.
        point->SetLocation(KV_Point<double>(-90.0, 48.0));
        // An assertion that stops the test, as the next line reads the first message.
        ASSERT_EQ(Messages(*point).size(), 1u) << type.Name;
        // "W: " marks a warning. The wording is left free and only the severity is fixed.
        EXPECT_EQ(Messages(*point)[0].substr(0, 3), "W: ") << type.Name;
    }
}

TEST(PointChunks, SymbolsFollowTheTypeAndHeightIsOnlyAnsweredWhereThereIsOne) {
    Dravik_Case aCase;
    POI *poi = Dravik_AddPointOfInterest(aCase);
    poi->SetInstanceName("R1");
    poi->SetLongName("School");
    Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
    target->SetHeight(3.048);
    Dravik_Chunk_NavAid *aid = Dravik_AddNavAid(aCase);
    Dravik_Chunk_Waypoint *waypoint = Dravik_AddWaypoint(aCase);
    struct Expected {
        const Dravik_Chunk *Chunk;
        const char *Symbol;
        // Asks for the value with its unit, as in "5 ft" against "5".
        bool Units;
        const char *Value;
    };
    // The heights come out in feet: the untouched default of 1.524 m gives 5, and the 3.048 m set
    // on the target gives 10.
    const Expected table[] = {
        {poi, "NAME", false, "R1"},
        {poi, "LONGNAME", false, "School"},
        {poi, "NAMES", false, "R1 - School"},
        {poi, "HEIGHT", false, "5"},
        {poi, "HEIGHT", true, "5 ft"},
        {poi, "NOISEREDUCTIONWINDOWSOPEN", false, "15"},
        {poi, "NOISEREDUCTIONWINDOWSCLOSED", false, "25"},
        {poi, "NOISEREDUCTIONWINDOWSCLOSED", true, "25 dB"},
        {target, "HEIGHT", true, "10 ft"},
    };
    for (const Expected &e : table)
        EXPECT_EQ(Symbol(*e.Chunk, e.Symbol, e.Units), e.Value) << e.Symbol;
    // Every type writes its location as the case's coordinate system does.
    const std::string location = Symbol(*poi, "LOCATION", false);
    // Without this check, four empty answers would agree with each other and the loop below would
    // prove nothing.
    EXPECT_FALSE(location.empty());
    // None of the four was moved after it was added, so their locations must read alike. The list
    // type is written out because the elements are pointers to different classes.
    for (const Dravik_Chunk *chunk : std::initializer_list<const Dravik_Chunk *>{target, aid, waypoint})
        EXPECT_EQ(Symbol(*chunk, "LOCATION", false), location);
    for (const Dravik_Chunk *chunk : std::initializer_list<const Dravik_Chunk *>{aid, waypoint}) {
        // A symbol the type doesn't have must be left unanswered, which is different from
        // answering with an empty text.
        EXPECT_FALSE(Answers(*chunk, "HEIGHT"));
        EXPECT_FALSE(Answers(*chunk, "NOISEREDUCTIONWINDOWSOPEN"));
    }
    EXPECT_FALSE(Answers(*target, "NOISEREDUCTIONWINDOWSCLOSED"));
    // Notes are a flow symbol, not a plain one.
    EXPECT_FALSE(Answers(*poi, "NOTES"));
}

TEST(PointChunks, TheSymbolListsPutTheCommonSymbolsAfterTheNotes) {
    struct Listed {
        const Dravik_ChunkType *Type;
        std::vector<std::string> Own;
    };
    const Listed table[] = {
        {Dravik_GetPointOfInterestChunkType(),
         {"Height", "Location", "NoiseReductionWindowsOpen", "NoiseReductionWindowsClosed"}},
        {Dravik_GetTargetChunkType(), {"Height", "Location"}},
        {Dravik_GetNavAidChunkType(), {"Location"}},
        {Dravik_GetWaypointChunkType(), {"Location"}},
    };
    for (const Listed &l : table) {
        KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
        l.Type->AddTypeSpecificSymbols(symbols);
        std::vector<std::string> names;
        for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment())
            names.push_back(Text(it.Value().Symbol));
        // Guards the iterator arithmetic below. A point of interest needs at least 4 + 4 = 8
        // names. More are allowed, since other symbols may stand between the first four and the
        // type's own.
        ASSERT_GE(names.size(), 4 + l.Own.size());
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
                  (std::vector<std::string>{"Name", "LongName", "Names", "Notes"}));
        // Counts back from the end, so the type's own symbols must be the last ones and in this
        // order. The size is made signed because it is subtracted from an iterator.
        EXPECT_EQ(std::vector<std::string>(names.end() - long(l.Own.size()), names.end()), l.Own);
    }
}

TEST(PointChunks, ACaseOfEveryPointTypeRoundTripsByteForByte) {
    Dravik_Case built;
    POI *poi = Dravik_AddPointOfInterest(built);
    poi->SetInstanceName("Receiver");
    // The angle brackets and the ampersand have a meaning in markup, so they come back intact only
    // if the file escapes them.
    poi->SetNotes("by the <road> & fields");
    // Many decimal digits, so a number written with too little precision would come back as
    // another double.
    poi->SetLocation(KV_Point<double>(-90.123456789, 40.0987654321));
    poi->SetHeight(0.25);
    // Zero is a real value here. If it were dropped as though absent, the load would give the
    // default of 15.
    poi->SetNoiseReduction_WindowsOpen(0);
    poi->SetNoiseReduction_WindowsClosed(99);
    Dravik_Chunk_Target *target = Dravik_AddTarget(built);
    target->SetLocation(KV_Point<double>(-89.9, 40.2));
    target->SetHeight(12.75);
    Dravik_AddNavAid(built)->SetLocation(KV_Point<double>(-90.3, 39.9));
    Dravik_AddWaypoint(built)->SetLocation(KV_Point<double>(-90.4, 39.8));
    Dravik_Case loaded;
    ExpectRoundTripByteForByte(built, loaded);
    // Looked up by name in the loaded case, so the values checked below are the ones that went
    // through the file.
    const POI *back = Dravik_GetPointOfInterest(KV_String("Receiver"), loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetHeight(), 0.25);
    EXPECT_EQ(back->GetNoiseReduction_WindowsOpen(), 0);
    EXPECT_EQ(back->GetNoiseReduction_WindowsClosed(), 99);
    EXPECT_EQ(back->GetLocation(), KV_Point<double>(-90.123456789, 40.0987654321));
}

TEST(PointChunks, TheSymbolRecordsOfEachType) {
    // Each expected text joins the parts of a record with bars, and two bars in a row mean that it
    // has no unit. A unit in braces is a placeholder, not fixed text. The types have records of
    // their own: the location's ends in 2 for a target and in 3 for a waypoint.
    const std::pair<const Dravik_SymbolInfo *, const char *> table[] = {
        {&Dravik_Symbol_PointOfInterest_Name, "Name|Name|Name||0"},
        {&Dravik_Symbol_PointOfInterest_LongName, "LongName|Long name|Long Name||0"},
        {&Dravik_Symbol_PointOfInterest_Names, "Names|Name and long name|Name||1"},
        {&Dravik_Symbol_PointOfInterest_Notes, "Notes|Notes|Notes||2"},
        {&Dravik_Symbol_PointOfInterest_Location, "Location|Location|Location||2"},
        {&Dravik_Symbol_PointOfInterest_Height, "Height|Height|Height|{ShortDistanceUnits}|3"},
        {&Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsOpen,
         "NoiseReductionWindowsOpen|Noise reduction, windows open|Noise\nReduction,\nWindows\nOpen|dB|2"},
        {&Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsClosed,
         "NoiseReductionWindowsClosed|Noise reduction, windows "
         "closed|Noise\nReduction,\nWindows\nClosed|dB|2"},
        {&Dravik_Symbol_Target_Location, "Location|Location|Location||2"},
        {&Dravik_Symbol_Target_Height, "Height|Height|Height|{ShortDistanceUnits}|3"},
        {&Dravik_Symbol_NavAid_Names, "Names|Name and long name|Name||1"},
        {&Dravik_Symbol_NavAid_Location, "Location|Location|Location||3"},
        {&Dravik_Symbol_Waypoint_Location, "Location|Location|Location||3"},
        {&Dravik_Symbol_Waypoint_Notes, "Notes|Notes|Notes||2"},
    };
    for (const auto &[record, expected] : table)
        EXPECT_EQ(Record(*record), expected);
}
