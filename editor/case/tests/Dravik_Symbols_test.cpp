/*
 * Checks the symbol lists of the chunk types against tables written out by hand: which records
 * each list holds, in what order, with which flags and with which texts. A list is a sequence of
 * pointers to records in which one null pointer marks the place for the case's group symbols. The
 * first four tests read only the static tables and need no case. The last one fills the current
 * case and asks a chunk type for its symbols, to see the groups put in at that place.
 */
#include "DravikTestSupport.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_Symbols.h"
#include "OperationsTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using OperationsTest::Record;
using OperationsTest::Text;

namespace {
// A list as "Symbol flags" words, "S", "D", "SD" or "-", with "|" where the group symbols go.
std::string Layout(const Dravik_SymbolList &list) {
    // Entries are joined by single spaces, and the expected strings in ListCases must be spaced
    // the same way.
    std::string text;
    for (const Dravik_SymbolInfo *entry : list.Entries) {
        if (!text.empty())
            text += ' ';
        // A null entry is the place for the groups and has no record to read, so it has to be
        // dealt with before the symbol and flags are touched.
        if (!entry) {
            text += '|';
            continue;
        }
        // Bit 1 is "S", the summary table, and bit 2 is "D", the detail table, so 3 gives "SD" and
        // 0 gives "-". The mask keeps the index within the four words; that no record has higher
        // bits is checked in the vocabulary test.
        static const char *const flags[] = {"-", "S", "D", "SD"};
        text += Text(entry->Symbol) + ' ' + flags[entry->Flags & 3];
    }
    return text;
}

// One expected list: the id by which it is looked up, and its text in the form that Layout gives.
struct ListCase {
    Dravik_SymbolListId Id;
    const char *Layout;
};

// Rows are looked up by id, so their own order is free, but the order within a row is the order of
// the symbols. Where "|" stands differs by type: right after Notes for a runway, after TrackType
// for a flight track, and at the very end for an arc.
const ListCase ListCases[] = {
    {Dravik_SymbolListId::AircraftSubstitution, "NewAircraft SD SubstitutionAircraft SD Notes SD |"},
    {Dravik_SymbolListId::PointOfInterest, "Name - LongName - Names S Notes D | Height SD Location D "
                                           "NoiseReductionWindowsOpen D NoiseReductionWindowsClosed D"},
    {Dravik_SymbolListId::NavAid, "Name - LongName - Names S Notes D | Location SD"},
    {Dravik_SymbolListId::Target, "Name - LongName - Names S Notes D | Height SD Location D"},
    {Dravik_SymbolListId::Waypoint, "Name - LongName - Names S Notes D | Location SD"},
    {Dravik_SymbolListId::Radial, "Name S Notes D NavAidName S NavAidNames D Heading SD |"},
    {Dravik_SymbolListId::Arc, "Name S Notes D NavAidName S NavAidNames D Heading SD Angle SD Radius SD |"},
    {Dravik_SymbolListId::AvoidanceArea,
     "Name - LongName - Names S Notes D | Location SD Radius SD Ceiling SD"},
    {Dravik_SymbolListId::Runway, "Name S LongName - Names - Notes D | Width SD Length SD Heading SD "
                                  "StartLocation D EndLocation D StartElevation D EndElevation D"},
    {Dravik_SymbolListId::VTOLPad, "Name - LongName - Names S Notes D | Location SD Elevation SD"},
    {Dravik_SymbolListId::FlightTrack, "Name S LongName - Names - Notes D TrackType SD | RunwayOrPadName S "
                                       "RunwayOrPadNames D TrackSegmentTable D"},
    {Dravik_SymbolListId::FlightProfile,
     "Name S LongName - Names - Notes D DayOps SD EveningOps - NightOps SD Aircraft SD Engine D "
     "PowerUnits - | RunwayOrPadName - RunwayOrPadNames D FlightTrackName S FlightTrackNames D "
     "TakeoffRollRunupTime D TakeoffRollRunupTimeDescription - TakeoffDisplacement D "
     "LandingDisplacement D TrackSegmentTable - ProfileSegmentTable D"},
    {Dravik_SymbolListId::MilitaryOperatingArea,
     "Name - LongName - Names S Notes D | Floor SD Ceiling SD Area SD"},
    {Dravik_SymbolListId::MilitaryTrainingRoute, "Name - LongName - Names S Notes D | Length SD"},
    {Dravik_SymbolListId::TrainingProfile,
     "Name S LongName - Names - Notes D DayOps SD EveningOps - NightOps SD Aircraft SD Engine D "
     "PowerUnits - PowerSetting SD Airspeed SD | ProfileType SD AreaOrRouteName S AreaOrRouteNames D "
     "AltitudeBandTable D"},
    {Dravik_SymbolListId::AttackRun,
     "Name S LongName - Names - Notes D TargetName S TargetNames D Aircraft SD "
     "Munition SD |"},
    {Dravik_SymbolListId::StaticPad, "Name - LongName - Names S Notes D | Location SD Elevation SD"},
    {Dravik_SymbolListId::StaticProfile, "Name S LongName - Names - Notes D | Aircraft SD Engine SD "
                                         "NoiseSuppressor SD PadName S PadNames D Location - Heading SD "
                                         "ProfileSegmentTable D"},
    {Dravik_SymbolListId::HistoryEvent,
     "Name - Notes D EventType S EventDate S EventTime - EventDateAndTime - "
     "EventContact SD |"},
};
} // namespace

TEST(SymbolTable, EachTypeListHoldsItsRecordsInOrderWithTheirFlagsAndTheGroupPlace) {
    // Together with the id check below, this keeps a new list from going unnoticed: it fails here
    // until it has a row in ListCases.
    ASSERT_EQ(Dravik_GetSymbolLists().size(), std::size(ListCases));
    for (const ListCase &c : ListCases) {
        const Dravik_SymbolList &list = Dravik_GetSymbolList(c.Id);
        EXPECT_EQ(list.Id, c.Id);
        EXPECT_EQ(Layout(list), c.Layout) << "list " << static_cast<int>(c.Id);
    }
}

// Records are told apart by address, not by text. The rows of ListCases hold 152 symbols in all,
// and 152 distinct addresses are found, so no record is shared between lists, even where the
// symbol is the same, as with "Name".
TEST(SymbolTable, TheVocabularyIsOneHundredAndFiftyNineDistinctRecords) {
    std::set<const Dravik_SymbolInfo *> records;
    size_t groupPlaces = 0;
    for (const Dravik_SymbolList &list : Dravik_GetSymbolLists())
        for (const Dravik_SymbolInfo *entry : list.Entries)
            entry ? (void)records.insert(entry) : (void)++groupPlaces;
    EXPECT_EQ(records.size(), 152u);
    // As many null places as lists; with the "|" seen in each row above, that is one for each
    // list.
    EXPECT_EQ(groupPlaces, Dravik_GetSymbolLists().size());
    for (const Dravik_SymbolInfo *generic : Dravik_GetGenericSymbols()) {
        EXPECT_EQ(generic->Flags, 0u);
        // The insertion fails if the record already stands in one of the lists. The set grows by
        // the generic symbols, from 152 to 159, so there are seven of them.
        EXPECT_TRUE(records.insert(generic).second) << Text(generic->Symbol);
    }
    EXPECT_EQ(records.size(), 159u);
    for (const Dravik_SymbolInfo *record : records) {
        // The upper-case form is stored in the record beside the symbol, so the two could drift
        // apart when a symbol is renamed.
        EXPECT_EQ(Text(record->SymbolUpperCase), Text(KV_ToUpper(record->Symbol)));
        EXPECT_LE(record->Flags, 3u);
    }
}

// As each type has its own record even for a common symbol, nothing in the data itself keeps their
// texts alike. This test does so by comparing every record whose symbol is in the table with one
// agreed text.
TEST(SymbolTable, SymbolsSharedByTypesReadTheSameEverywhere) {
    // symbol -> "description|heading|units"
    const std::map<std::string, std::string> shared = {
        {"Name", "Name|Name|"},
        {"LongName", "Long name|Long Name|"},
        {"Names", "Name and long name|Name|"},
        {"Notes", "Notes|Notes|"},
        {"Location", "Location|Location|"},
        {"Heading", "Heading|Heading|\xB0 mag"},
        {"Aircraft", "Aircraft|Aircraft|"},
        {"Engine", "Engine|Engine|"},
        {"Height", "Height|Height|{ShortDistanceUnits}"},
        {"Elevation", "Elevation|Elevation|{ShortDistanceUnits}"},
        {"Radius", "Radius|Radius|{LongDistanceUnits}"},
        {"Ceiling", "Ceiling|Ceiling|{ShortDistanceUnits}"},
        {"NavAidName", "Navigational aid name|NavAid|"},
        {"NavAidNames", "Navigational aid name and long name|NavAid|"},
        {"RunwayOrPadName", "Runway or VTOL pad name|Runway/Pad|"},
        {"RunwayOrPadNames", "Runway or VTOL pad name and long name|Runway/Pad|"},
        {"TrackSegmentTable", "Flight track segment table|Track\nSegments|"},
        {"PowerUnits", "Power units|Power\nUnits|"},
    };
    std::map<std::string, int> seen;
    for (const Dravik_SymbolList &list : Dravik_GetSymbolLists())
        for (const Dravik_SymbolInfo *entry : list.Entries) {
            // The null test must come first, since the lookup reads the entry's symbol.
            if (!entry || !shared.count(Text(entry->Symbol)))
                continue;
            ++seen[Text(entry->Symbol)];
            EXPECT_EQ(Text(entry->Description) + "|" + Text(entry->ColumnHeading) + "|" + Text(entry->Units),
                      shared.at(Text(entry->Symbol)));
        }
    // The counts show that the loop really met the symbols; without them, a symbol missing from
    // the lists would pass unseen. "Name" is in 18 of the 19 lists, as aircraft substitutions have
    // none.
    EXPECT_EQ(seen["Name"], 18);
    EXPECT_EQ(seen["Heading"], 4);
    EXPECT_EQ(seen["TrackSegmentTable"], 2);
}

TEST(SymbolTable, RecordsOfTheirOwnKeepTheirHeadingLinesAndUnits) {
    // The expected text is symbol, description, column heading, units and flags. Equal symbols may
    // differ between types: Length is in short distance units for a runway and in long ones for a
    // training route, and the two ProfileSegmentTable headings differ in their line break. Such
    // symbols cannot go into the shared table above.
    const std::pair<const Dravik_SymbolInfo *, const char *> cases[] = {
        {&Dravik_Symbol_Runway_Length, "Length|Length|Length|{ShortDistanceUnits}|3"},
        {&Dravik_Symbol_MilitaryTrainingRoute_Length, "Length|Length|Length|{LongDistanceUnits}|3"},
        {&Dravik_Symbol_FlightProfile_ProfileSegmentTable,
         "ProfileSegmentTable|Flight profile segment table|Profile Segments||2"},
        {&Dravik_Symbol_StaticProfile_ProfileSegmentTable,
         "ProfileSegmentTable|Static profile segment table|Profile\nSegments||2"},
        {&Dravik_Symbol_HistoryEvent_EventDateAndTime,
         "EventDateAndTime|Event date and time|Event\nDate\\Time||0"},
        {&Dravik_Symbol_Arc_Angle, "Angle|Angle|Angle|\xB0|3"},
        {&Dravik_Symbol_AircraftSubstitution_NewAircraftName, "NewAircraft|New aircraft|New\nAircraft||3"},
        {&Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsClosed,
         "NoiseReductionWindowsClosed|Noise reduction, windows "
         "closed|Noise\nReduction,\nWindows\nClosed|dB|2"},
        {&Dravik_Symbol_FlightProfile_TrackName, "FlightTrackName|Flight track name|Track||1"},
        {&Dravik_Symbol_TrainingProfile_Type, "ProfileType|Profile type (MOA or MTR)|Profile\nType||3"},
        {&Dravik_Symbol_TrainingProfile_DayOps, "DayOps|Number of annual day operations|Annual\nDay\nOps||3"},
        {&Dravik_Symbol_TrainingProfile_Airspeed, "Airspeed|Airspeed|Airspeed|{AirspeedUnits}|3"},
        {&Dravik_Symbol_MilitaryOperatingArea_Area, "Area|Area|Area|{AreaUnits}|3"},
        {&Dravik_Symbol_FlightProfile_TakeoffRollRunupTime,
         "TakeoffRollRunupTime|Takeoff roll runup time|Runup\nTime|{ElapsedTimeUnits}|2"},
    };
    for (const auto &[record, expected] : cases)
        EXPECT_EQ(Record(*record), expected);
    // Ties the flag numbers to the two queries: the runway's Width is "SD" in ListCases and its
    // StartLocation is "D", so only the width belongs in the summary.
    EXPECT_TRUE(Dravik_Symbol_Runway_Width.IncludeInSummaryTable());
    EXPECT_FALSE(Dravik_Symbol_Runway_StartLocation.IncludeInSummaryTable());
    EXPECT_TRUE(Dravik_Symbol_Runway_StartLocation.IncludeInDetailTable());
}

TEST(SymbolTable, AChunkTypeHandsOutItsListWithTheCaseGroupsInTheirPlace) {
    // The groups are set up in a case of their own, which then replaces the contents of the
    // current one. The call under test takes no case, so the groups have to be in the current case
    // by then.
    Dravik_Case prepared;
    Dravik_InsureRequiredChunksPresent(prepared);
    KV_Set<KV_UID> runways;
    runways.Add(Dravik_GetRunwayChunkTypeId());
    std::vector<std::string> groupSymbols;
    for (const char *name : {"Side", "Side"}) {
        Dravik_Chunk_Group *group = Dravik_AddGroup(KV_UID(), prepared);
        group->SetInstanceName(name);
        group->SetApplicableChunkTypes(runways);
        // A group's symbol is "GROUP " and the text of its instance id. The ids are taken from the
        // prepared case, so the test also relies on Copy keeping them.
        groupSymbols.push_back("GROUP " + Text(group->GetInstanceId().GetTextRepresentation()));
    }
    Dravik_GetCurrentCase()->Copy(prepared);

    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    Dravik_ChunkType::GetTypeFromId(Dravik_GetRunwayChunkTypeId())->AddTypeSpecificSymbols(symbols);
    std::vector<std::string> texts;
    // Only a column heading of "Side" adds the suffix, which makes the group's heading part of the
    // comparison while the other symbols stay bare.
    for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment())
        texts.push_back(Text(it.Value().Symbol) + (it.Value().ColumnHeading == "Side" ? "/Side" : ""));
    // Two groups of one name give two symbols of one heading; the case keeps groups in its own order.
    std::sort(groupSymbols.begin(), groupSymbols.end());
    // The two groups stand at positions 4 and 5, after Name, LongName, Names and Notes. Sorting
    // just those two, as was done with the expected symbols, removes the unknown group order and
    // leaves all other positions under test. The size check keeps the range within the vector when
    // too few symbols come back.
    if (texts.size() > 5)
        std::sort(texts.begin() + 4, texts.begin() + 6);
    const std::vector<std::string> expected = {"Name",
                                               "LongName",
                                               "Names",
                                               "Notes",
                                               groupSymbols[0] + "/Side",
                                               groupSymbols[1] + "/Side",
                                               "Width",
                                               "Length",
                                               "Heading",
                                               "StartLocation",
                                               "EndLocation",
                                               "StartElevation",
                                               "EndElevation"};
    EXPECT_EQ(texts, expected);
}
