// The static profile's segment table and text symbols: the markup of each class's table against
// committed expected files, read back as a laid-out document; the symbols the type offers, what
// each one yields and the pad symbols it forwards.

#include "DravikTestSupport.h"
#include "Dravik_Aircraft.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_StaticProfileTable.h"
#include "Dravik_Symbols.h"
#include "SondrelOwnProcess.h"
#include "StaticProfileTestSupport.h"

#include "KVFO_DocumentStream.h"
#include "KVFO_ExportDocumentToText.h"
#include "KV_Assert.h"
#include "KV_Set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Profile = Dravik_Chunk_StaticProfile;
using Segment = Dravik_StaticProfileSegment;
using Token = Dravik_NoisefilePowerSettingToken;

const std::string ExpectedDir = std::string(AIRCRAFT_FIXTURE_DIR) + "/static-profile-tables";

class StaticProfileTableTest : public ::testing::Test {
protected:
    StaticProfileTableTest()
        : Case(CurrentCaseWithModels(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat)) {
        InstallStaticProfileAircraft();
    }

    Profile *NewProfile(const char *aircraft, std::vector<Segment> segments) {
        Profile *p = Dravik_AddStaticProfile(Case);
        p->SetAircraft(aircraft);
        p->SetEngine(Dravik_GetDefaultEngine_Static(aircraft));
        p->SetNoiseSuppressor(Dravik_GetDefaultNoiseSuppressor_Static(aircraft, p->GetEngine()));
        p->SetPowerUnits(
            Dravik_GetDefaultPowerUnits_Static(aircraft, p->GetEngine(), p->GetNoiseSuppressor()));
        KV_Array<Segment> array(int32_t(segments.size()));
        for (size_t i = 0; i < segments.size(); ++i)
            array[int32_t(i)] = segments[i];
        p->SetSegments(array);
        return p;
    }

    Dravik_Case &Case;
};

Segment Step(double day, double evening, double night, double duration, const char *notes = "") {
    Segment s;
    s.SetNumOperations_Day(day);
    s.SetNumOperations_Evening(evening);
    s.SetNumOperations_Night(night);
    s.SetDuration(duration);
    s.SetNotes(notes);
    return s;
}

std::string TableOf(const Profile *profile) {
    KVFO_DocumentStream stream;
    Dravik_CreateStaticProfileTable(stream, profile);
    return Text(stream);
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The table as laid out in a document, as plain text: it must read as a formatted document.
std::string LaidOut(const std::string &table) {
    KVFO_DocumentStream stream;
    stream << "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>" << table.c_str()
           << "</kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>";
    return Text(KV_ConvertDocumentToText(stream.GetDocument()));
}

// The table's words in reading order, blanks squeezed.
std::string Words(const std::string &text) {
    std::istringstream in(text);
    std::string word, words;
    while (in >> word)
        words += (words.empty() ? "" : " ") + word;
    return words;
}

// Compares with the committed markup; a differing table is written beside the build for review.
void ExpectTable(const Profile *profile, const std::string &name) {
    const std::string actual = TableOf(profile);
    const std::string expected = ReadFile(ExpectedDir + "/" + name + ".kvfo");
    if (actual != expected) {
        std::filesystem::create_directories(
            (std::string(SONDREL_BINARY_DIR) + "/demo/static-profile-tables").c_str());
        std::ofstream((std::string(SONDREL_BINARY_DIR) + "/demo/static-profile-tables/").c_str() + name +
                          ".kvfo",
                      std::ios::binary)
            << actual;
    }
    EXPECT_EQ(actual, expected) << name;
}
} // namespace

TEST_F(StaticProfileTableTest, ATessamTableShowsTheEveningWithThreePeriodsAndNotesWhenThereAreSome) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Segment idle = Step(2, 1, 0.5, 90, "warm-up <short> & quiet");
    idle.SetNoisefilePowerSetting(Token(70, 1, Token::InterpolationCode_Unspecified));
    Segment full = Step(1, 0, 0.25, 30);
    full.SetNoisefilePowerSetting(Token(85, -1, Token::InterpolationCode_Variable));
    const Profile *p = NewProfile("AC-A", {idle, full});
    ExpectTable(p, "tessam-two-periods");
    Dravik_GetSite(Case)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
    ExpectTable(p, "tessam-three-periods");
    const std::string words = Words(LaidOut(TableOf(p)));
    // The header's two lines, then the rows.
    EXPECT_NE(
        words.find("Power Day Evening Night Duration Number %NC Ops Ops Ops sec Engines Notes 70 Idle 2 1 "
                   "0.5 90 1 warm-up <short> & quiet 85 Variable 1 0 0.25 30 1"),
        std::string::npos)
        << words;

    const Profile *quiet = NewProfile("AC-A", {Step(1, 0, 0, 30)});
    EXPECT_EQ(TableOf(quiet).find("Notes"), std::string::npos);
}

TEST_F(StaticProfileTableTest, OrvatTablesShowTheFieldsOfTheirCategory) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Segment thrust = Step(1, 0, 2, 45);
    thrust.SetOrvatPowerSetting(95.5);
    thrust.SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_AfterburnerStaticRunup);
    thrust.SetThrustVectorAngle(30);
    ExpectTable(NewProfile("OV-1", {thrust, Step(0, 0, 1, 60)}), "orvat-vectored-thrust");
    // A configuration from a file that is not in the table has an empty name, and nothing ends.
    Segment unknown = thrust;
    unknown.SetOrvatAircraftConfiguration(static_cast<Dravik_Orvat_AircraftConfigurationType>(99));
    const Profile *odd = NewProfile("OF-1", {unknown});
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    EXPECT_NE(TableOf(odd).find("<kvfo_flowcell justification='right'>95.5</kvfo_flowcell>\n"
                                "<kvfo_flowcell justification='right'></kvfo_flowcell>\n"),
              std::string::npos);
    Segment hover = Step(3, 0, 0, 120);
    hover.SetSpeed(0);
    hover.SetNumEngines(2);
    const Profile *helicopter = NewProfile("OH-1", {hover});
    ExpectTable(helicopter, "orvat-helicopter");
    const std::string words = Words(LaidOut(TableOf(helicopter)));
    EXPECT_NE(words.find("Speed"), std::string::npos) << words;
    EXPECT_EQ(words.find("Power"), std::string::npos) << words;
}

TEST_F(StaticProfileTableTest, AnUnrecognizedAircraftShowsDurationAndNotesAndNoSegmentsOnlyTheHeader) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    ExpectTable(NewProfile("XX-9", {Step(1, 0, 0, 15, "first"), Step(1, 0, 0, 20)}), "unrecognized");
    const std::string empty = TableOf(NewProfile("AC-A", {}));
    ExpectTable(NewProfile("AC-A", {}), "no-segments");
    EXPECT_EQ(empty.substr(empty.size() - 19), "</kvfo_inlinetable>");
    LaidOut(empty);
}

TEST_F(StaticProfileTableTest, TheTypeOffersItsSymbolsAroundThoseOfTheGroups) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Chunk_Group *group = Dravik_AddGroup(KV_UID(), Case);
    group->SetInstanceName("Squadron");
    KV_Set<KV_UID> types;
    types.Add(Dravik_GetStaticProfileChunkTypeId());
    group->SetApplicableChunkTypes(types);
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    Dravik_GetStaticProfileChunkType()->AddTypeSpecificSymbols(symbols);
    std::vector<std::string> rows;
    for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_SymbolInfo &s = it.Value();
        const bool isGroup = Text(s.ColumnHeading) == "Squadron";
        rows.push_back(isGroup ? "group"
                               : Text(s.Symbol) + "|" + Text(s.Description) + "|" + Text(s.ColumnHeading) +
                                     "|" + Text(s.Units) + "|" + std::to_string(s.Flags));
    }
    const std::vector<std::string> expected = {
        "Name|Name|Name||1",
        "LongName|Long name|Long Name||0",
        "Names|Name and long name|Name||0",
        "Notes|Notes|Notes||2",
        "group",
        "Aircraft|Aircraft|Aircraft||3",
        "Engine|Engine|Engine||3",
        "NoiseSuppressor|Noise suppressor|Suppressor||3",
        "PadName|Static pad name|Pad||1",
        "PadNames|Static pad name and long name|Pad||2",
        "Location|Location|Location||0",
        "Heading|Heading|Heading|\xB0 mag|3",
        "ProfileSegmentTable|Static profile segment table|Profile\nSegments||2",
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(StaticProfileTableTest, SymbolsYieldTheProfilesValuesAndForwardThePadSymbols) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Substitute("NEW-1", "AC-A");
    Profile *p = NewProfile("NEW-1", {Step(1, 0, 0, 30)});
    p->SetInstanceName("Run 7");
    p->SetLongName("Night run");
    p->SetEngine("E1");
    p->SetNoiseSuppressor("NONE");
    p->SetHeading(90);
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(Case);
    pad->SetInstanceName("Pad A");
    pad->SetLongName("North apron");
    p->SetStaticPad(pad->GetInstanceId());
    const auto yields = [&](const char *symbol, bool units = false) {
        KV_String text = symbol;
        const bool answered = p->ProcessPlainTextSymbol(text, KV_String(), units);
        return (answered ? "" : "unanswered:") + Text(text);
    };
    const auto padYields = [&](const char *symbol, bool units = false) {
        KV_String text = symbol;
        const bool answered = pad->ProcessPlainTextSymbol(text, KV_String(), units);
        return (answered ? "" : "unanswered:") + Text(text);
    };
    EXPECT_EQ(yields("NAME"), "Run 7");
    EXPECT_EQ(yields("LONGNAME"), "Night run");
    EXPECT_EQ(yields("NAMES"), "Run 7 - Night run");
    // As entered, not the substitute.
    EXPECT_EQ(yields("AIRCRAFT"), "NEW-1");
    EXPECT_EQ(yields("ENGINE"), "E1");
    EXPECT_EQ(yields("NOISESUPPRESSOR"), "NONE");
    EXPECT_EQ(yields("HEADING"), "90");
    EXPECT_EQ(yields("HEADING", true), "90\xB0 mag");
    EXPECT_EQ(yields("OBJECTTYPENAME"), "Static Profile");
    EXPECT_EQ(yields("WINGSPAN"), "unanswered:WINGSPAN");
    // Exactly what the pad answers, units flag included.
    EXPECT_EQ(yields("PADNAME"), padYields("NAME"));
    EXPECT_EQ(yields("PADNAMES"), padYields("NAMES"));
    EXPECT_EQ(yields("LOCATION", true), padYields("LOCATION", true));

    Case.DeleteChunk(pad->GetInstanceId());
    for (const char *symbol : {"PADNAME", "PADNAMES", "LOCATION"})
        EXPECT_EQ(yields(symbol), "None") << symbol;
}

TEST_F(StaticProfileTableTest, FlowSymbolsWriteTheNotesAndTheTable) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Profile *p = NewProfile("XX-9", {Step(1, 0, 0, 15)});
    p->SetNotes("one < two\nthree & four");
    const auto flow = [&](const char *symbol) {
        KVFO_DocumentStream stream;
        const bool answered = p->ProcessFlowObjectSymbol(symbol, KV_String(), stream);
        return (answered ? "" : "unanswered:") + Text(stream);
    };
    EXPECT_EQ(flow("NOTES"), "one &#60; two<kvfo_linebreak/>three &#38; four");
    EXPECT_EQ(flow("PROFILESEGMENTTABLE"), TableOf(p));
    EXPECT_EQ(flow("OBJECTNOTES"), flow("NOTES"));
    EXPECT_EQ(flow("AIRCRAFT"), "unanswered:");
}
