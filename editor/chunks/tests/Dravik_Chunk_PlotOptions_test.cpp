// The plot options chunk: its defaults as a new case holds them, every setting stored, read back
// and hashed under its own key, absent keys reading the defaults, the contour sequence, texts
// hashed with their lengths, and stored choices that name nothing refused as damaged fields.

#include "DravikPlotOptionsTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Runway.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_SeekableStreamSink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
using PO = Dravik_Chunk_PlotOptions;

// Reads the three checksums as the chunk stands at construction and keeps them as values. Taking
// one snapshot before a setter and another after it is how the tests below see which checksums a
// change moved.
struct Checksums {
    KV_UID Undo, List, Full;
    explicit Checksums(const Dravik_Chunk &c)
        : Undo(c.GetUndoChecksum()), List(c.GetListChecksum()), Full(c.GetFullChecksum()) {}
};

// Expands the settings table into one comparison per setting and collects the keys whose values
// differ. The result comes out in table order, so callers may compare it as a whole with AllKeys()
// or with a list written in that same order.
std::vector<std::string> SettingsDifferingFrom(const PO &a, const PO &b) {
    std::vector<std::string> keys;
// The table hands over four arguments per setting and only the key is used here. For
// Radials_LineWidth it compares a.GetRadials_LineWidth() with b.GetRadials_LineWidth() and pushes
// "Radials_LineWidth" when they differ. The name is undefined after use so that it stays local to
// this function.
#define DIFFERS(type, key, value, kind)                                                                      \
    if (!SamePlotOption(a.Get##key(), b.Get##key()))                                                         \
        keys.push_back(#key);
    DRAVIK_PLOTOPTIONS_SETTINGS(DIFFERS)
#undef DIFFERS
    return keys;
}

// Lists the keys from the same table, so a setting added there enters every test that loops over
// the keys without an edit here.
std::vector<std::string> AllKeys() {
    std::vector<std::string> keys;
#define KEY(type, key, value, kind) keys.push_back(#key);
    DRAVIK_PLOTOPTIONS_SETTINGS(KEY)
#undef KEY
    return keys;
}

// Gives a colour as decimal text such as "128,0,0", so that a failed comparison prints its
// components instead of an opaque object.
std::string Rgb(KVR_Color c) {
    return std::to_string(c.GetRed()) + "," + std::to_string(c.GetGreen()) + "," +
           std::to_string(c.GetBlue());
}
} // namespace

TEST(PlotOptions, ANewCaseHoldsOneSystemChunkWithTheTableDefaults) {
    Dravik_Case aCase;
    // Nothing is added to the case first: constructing it must already have put the chunk there.
    const PO *po = Dravik_GetPlotOptions(aCase);
    ASSERT_NE(po, nullptr);
    // The single instance goes by its type's id, unlike a chunk that can occur many times.
    EXPECT_EQ(po->GetInstanceId(), Dravik_GetPlotOptionsChunkTypeId());
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(Dravik_GetPlotOptionsChunkTypeId());
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->GetName().GetCharPtr(), "Plot Options");
    EXPECT_FALSE(type->IsMultipleInstance());
    EXPECT_EQ(type->GetCategory(), Dravik_ChunkType::Category_System);
    EXPECT_TRUE(po->GetMapAnnotationsFilterOptions(Dravik_GetRunwayChunkTypeId()).IsPassAllFilter());
    // The count, both ends and one position inside pin the size and order of the table. Adding,
    // removing or moving a setting can make these fail, and the numbers then have to follow the
    // table. Index 156 is zero-based, so it means the 157th setting.
    EXPECT_EQ(AllKeys().size(), 170u);
    EXPECT_EQ(AllKeys().front(), "PointsOfInterest_Color_Editing");
    EXPECT_EQ(AllKeys()[156], "Impedance_Contours");
    EXPECT_EQ(AllKeys().back(), "BackgroundMaps_Layers");

    // The defaults whose values stand apart from their neighbours'.
    const struct {
        const char *key;
        KVR_Color got;
        const char *rgb;
    } colours[] = {
        {"PointsOfInterest_Color_Editing", po->GetPointsOfInterest_Color_Editing(), "0,0,255"},
        {"AvoidanceAreas_Color_Normal", po->GetAvoidanceAreas_Color_Normal(), "128,0,0"},
        {"Runways_FillColor", po->GetRunways_FillColor(), "192,192,192"},
        {"FlightTracks_Color_Background", po->GetFlightTracks_Color_Background(), "128,128,128"},
        {"MilitaryTrainingRoutes_EdgeColor_Background", po->GetMilitaryTrainingRoutes_EdgeColor_Background(),
         "164,164,164"},
        {"AttackRuns_FiringVolumeEdgesColor_Editing", po->GetAttackRuns_FiringVolumeEdgesColor_Editing(),
         "64,64,255"},
        {"Elevation_PrimaryContourColor", po->GetElevation_PrimaryContourColor(), "153,102,0"},
        {"Elevation_SecondaryContourColor", po->GetElevation_SecondaryContourColor(), "204,153,102"},
        {"Impedance_ArrowColor", po->GetImpedance_ArrowColor(), "166,202,240"},
        {"Grid_GridArea_FillColor", po->GetGrid_GridArea_FillColor(), "0,255,255"},
        {"NoiseSignificanceBoundary_Color", po->GetNoiseSignificanceBoundary_Color(), "226,157,178"},
        {"BackgroundColor", po->GetBackgroundColor(), "255,255,255"},
    };
    // The key is streamed into the message because the rows share this one assertion.
    for (const auto &c : colours)
        EXPECT_EQ(Rgb(c.got), c.rgb) << c.key;
    // The two level counts are converted to double so that they fit the same table. The comparison
    // is exact, with no tolerance, so a default must be the very double that the literal gives.
    const struct {
        const char *key;
        double got, expected;
    } numbers[] = {
        {"Radials_LineWidth", po->GetRadials_LineWidth(), 0.2},
        {"Runways_OutlineWidth", po->GetRunways_OutlineWidth(), 0.5},
        {"FlightTracks_LabelLineWidth", po->GetFlightTracks_LabelLineWidth(), 0.1},
        {"FlightProfiles_ArrowSize", po->GetFlightProfiles_ArrowSize(), 5},
        {"FlightProfiles_DispersionBoundaries_LineWidth",
         po->GetFlightProfiles_DispersionBoundaries_LineWidth(), 0.25},
        {"Elevation_GridArea_FillOpacity", po->GetElevation_GridArea_FillOpacity(), 20},
        {"Elevation_NumPrimaryContourLevels", double(po->GetElevation_NumPrimaryContourLevels()), 5},
        {"Elevation_NumSecondaryContourLevels", double(po->GetElevation_NumSecondaryContourLevels()), 3},
        {"Grid_Subgrid_BorderWidth", po->GetGrid_Subgrid_BorderWidth(), 0.3},
        {"NoiseSignificanceBoundary_LineWidth", po->GetNoiseSignificanceBoundary_LineWidth(), 0.75},
    };
    for (const auto &n : numbers)
        EXPECT_EQ(n.got, n.expected) << n.key;
    EXPECT_FALSE(po->GetMilitaryOperatingAreas_Label());
    EXPECT_FALSE(po->GetElevation_LabelContours());
    EXPECT_FALSE(po->GetNoiseSignificanceBoundary_Show());
    EXPECT_TRUE(po->GetElevation_SmoothContours());
    EXPECT_TRUE(po->GetBackgroundMaps_Show());

    EXPECT_EQ(po->GetRunways_LabelFont().GetHeightInPoints(), 10);
    EXPECT_EQ(po->GetRunways_LabelFont().GetWeight(), 700);
    EXPECT_EQ(po->GetWaypoints_LabelFont().GetWeight(), 400);
    EXPECT_STREQ(po->GetPointsOfInterest_LabelFont().GetTypeface().GetCharPtr(), "Arial");
    // Geometric symbols are told apart by a numeric id, while the static pad's symbol below is
    // picked by a library id, which is text.
    EXPECT_EQ(po->GetTargets_Symbol().GetGeometricSymbolId(), 21);
    EXPECT_EQ(po->GetTargets_Symbol().GetGeometricSymbolSize(), 10);
    EXPECT_EQ(po->GetAttackRuns_FiringVolumeCenterSymbol().GetGeometricSymbolId(), 10);
    EXPECT_EQ(po->GetAttackRuns_FiringVolumeCenterSymbol().GetGeometricSymbolHaloWidth(), 0);
    EXPECT_STREQ(po->GetStaticPads_Symbol().GetLibrarySymbolId().GetCharPtr(), "Airplane");
    EXPECT_TRUE(po->GetImpedance_Points_Initial_Symbol() == KVPIC_GetSmallSquareSymbol());
    EXPECT_TRUE(po->GetNoiseSignificanceBoundary_LinePattern() ==
                KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dot));
    EXPECT_TRUE(po->GetMilitaryTrainingRoutes_EdgeLinePattern() ==
                KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid));

    // Two aircraft families share one default template; the next check spells out the text of
    // another in full.
    EXPECT_TRUE(po->GetFlightProfiles_LabelText_Kaldo() == po->GetFlightProfiles_LabelText_Orvat_TiltRotor());
    EXPECT_STREQ(po->GetFlightProfiles_LabelText_TessamHelicopter().GetCharPtr(),
                 "{Distance} {DistanceUnits}\n{Height} {HeightUnits}\n{Power}");
    // Only a fragment of the long template is checked. It has no space between the closing brace
    // and "radius", and that spelling is part of the default.
    EXPECT_NE(std::string(po->GetMilitaryTrainingRoutes_LabelText().GetCharPtr()).find("{TurnRadius}radius "),
              std::string::npos);

    const Dravik_TableDisplayOptions &table = po->GetTableOptions_TrackSegments();
    EXPECT_TRUE(table.Show);
    EXPECT_TRUE(table.ShowOnlyWhenPrinting);
    EXPECT_STREQ(table.Title.GetCharPtr(), "Flight Track {Name}");
    EXPECT_EQ(table.Location, Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation);
    EXPECT_STREQ(table.Font.GetTypeface().GetCharPtr(), "Times New Roman");

    const PO::ImpedanceContourList &levels = po->GetImpedance_Contours();
    // Stops the test here if the count is off, since the indexes up to 8 below would otherwise
    // reach past the end.
    ASSERT_EQ(levels.GetLength(), 9);
    EXPECT_EQ(levels[0].Impedance, 1);
    EXPECT_EQ(Rgb(levels[0].FillColor), "217,255,255");
    EXPECT_EQ(levels[3].Impedance, 500);
    EXPECT_EQ(Rgb(levels[3].FillColor), "153,102,0");
    EXPECT_EQ(levels[8].Impedance, 90000);
    EXPECT_EQ(Rgb(levels[8].FillColor), "0,128,255");
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(levels[i].FillOpacity, 40);
    // A null head is how the empty layer list shows itself.
    EXPECT_EQ(po->GetBackgroundMaps_Layers().GetHead(), nullptr);
}

TEST(PlotOptions, EverySettingIsStoredAndReadUnderItsOwnKey) {
    // Two cases are used so that the folder is read into a chunk that still holds defaults. Had it
    // been read back into the changed chunk, a key that was never loaded would look right.
    Dravik_Case aCase, other;
    PO *changed = Dravik_GetPlotOptions(aCase);
    ChangeEveryPlotOption(*changed);
    const PO fresh;
    // Shows that the helper really altered each setting. One left at its default would pass the
    // round trip below even if it were neither stored nor read.
    EXPECT_EQ(SettingsDifferingFrom(*changed, fresh), AllKeys());

    KV_RegistryFolder folder;
    changed->SaveToFolder(&folder);
    for (const std::string &key : AllKeys())
        EXPECT_TRUE(folder.DoesExist(key.c_str())) << key;
    PO *back = Dravik_GetPlotOptions(other);
    back->LoadFromFolder(&folder);
    // Comparing with an empty vector, not testing for emptiness, makes a failure print the keys
    // that were lost.
    EXPECT_EQ(SettingsDifferingFrom(*back, *changed), std::vector<std::string>());
    const Checksums a(*changed), b(*back);
    EXPECT_EQ(a.Undo, b.Undo);
    EXPECT_EQ(a.Full, b.Full);
    // Saving the loaded chunk again and comparing the text covers the whole folder, including
    // anything beyond the settings that the comparison by key leaves out.
    KV_RegistryFolder again;
    back->SaveToFolder(&again);
    EXPECT_TRUE(again.WriteToString() == folder.WriteToString());
}

TEST(PlotOptions, AbsentKeysReadTheDefaultsAndOnlyThoseReset) {
    Dravik_Case aCase;
    PO *po = Dravik_GetPlotOptions(aCase);
    ChangeEveryPlotOption(*po);
    KV_RegistryFolder stored;
    po->SaveToFolder(&stored);
    // These must stand in table order, because the list is compared below with the result of
    // SettingsDifferingFrom, which is in that order.
    const std::vector<std::string> removed = {"Radials_LineWidth", "FlightProfiles_LabelText_Kaldo",
                                              "Impedance_Contours", "TableOptions_TrackSegments",
                                              "BackgroundMaps_Layers"};
    for (const std::string &key : removed)
        stored.Delete(key.c_str());
    // Copied before the load, as the state to measure the load against.
    PO changed(*po);
    po->LoadFromFolder(&stored);
    Dravik_Case freshCase;
    const PO &fresh = *Dravik_GetPlotOptions(freshCase);
    // The chunk held changed values before the load, so a setting differs from the copy only if
    // the load wrote something else. Exactly the removed keys may do so.
    EXPECT_EQ(SettingsDifferingFrom(*po, changed), removed);
    // The other half of the proof: whatever still differs from a fresh chunk must not be a removed
    // key, so the removed ones are back at their defaults and not merely different.
    for (const std::string &key : SettingsDifferingFrom(*po, fresh))
        EXPECT_EQ(std::find(removed.begin(), removed.end(), key), removed.end()) << key;

    // A folder with only the base chunk's keys gives every default, the nine levels included.
    KV_RegistryFolder baseOnly;
    // The qualified call runs the base class's save and bypasses the override, so no setting's key
    // is written.
    fresh.Dravik_Chunk::SaveToFolder(&baseOnly);
    // Apart from the five removed keys the chunk still holds changed values here, so this load has
    // to reset all the others.
    po->LoadFromFolder(&baseOnly);
    EXPECT_EQ(SettingsDifferingFrom(*po, fresh), std::vector<std::string>());
    EXPECT_EQ(po->GetImpedance_Contours().GetLength(), 9);
    EXPECT_EQ(Checksums(*po).Undo, Checksums(fresh).Undo);
    EXPECT_EQ(Checksums(*po).Full, Checksums(fresh).Full);
}

TEST(PlotOptions, EachSettingMovesTheUndoAndFullChecksumsButNotTheList) {
    Dravik_Case changedCase;
    PO *changed = Dravik_GetPlotOptions(changedCase);
    ChangeEveryPlotOption(*changed);
    // Collects failures of either kind: a setting that left the undo or full checksum alone, and
    // one that moved the list checksum.
    std::vector<std::string> unmoved;
// Each expansion is a block with a case of its own, so every setting is changed alone on top of
// the defaults and no earlier change can hide that it isn't hashed.
#define ONE_SETTING(type, key, value, kind)                                                                  \
    {                                                                                                        \
        Dravik_Case aCase;                                                                                   \
        PO *po = Dravik_GetPlotOptions(aCase);                                                               \
        const Checksums before(*po);                                                                         \
        po->Set##key(changed->Get##key());                                                                   \
        const Checksums after(*po);                                                                          \
        if (after.Undo == before.Undo || after.Full == before.Full || after.List != before.List)             \
            unmoved.push_back(#key);                                                                         \
    }
    DRAVIK_PLOTOPTIONS_SETTINGS(ONE_SETTING)
#undef ONE_SETTING
    EXPECT_EQ(unmoved, std::vector<std::string>());
}

TEST(PlotOptions, AdjacentTemplatesCannotTradeCharactersUnnoticed) {
    PO a, b;
    // Joined end to end, both pairs read "{Power}X{Height}". A checksum over the bare characters
    // would be the same for a and b; the boundary between the two texts has to count for them to
    // differ.
    a.SetFlightProfiles_LabelText_TessamFixedWing("{Power}X");
    a.SetFlightProfiles_LabelText_TessamHelicopter("{Height}");
    b.SetFlightProfiles_LabelText_TessamFixedWing("{Power}");
    b.SetFlightProfiles_LabelText_TessamHelicopter("X{Height}");
    EXPECT_NE(Checksums(a).Undo, Checksums(b).Undo);
    EXPECT_NE(Checksums(a).Full, Checksums(b).Full);
}

TEST(PlotOptions, TheContourSequenceIsReadExactly) {
    Dravik_Case aCase;
    PO *po = Dravik_GetPlotOptions(aCase);
    KV_RegistryFolder folder;
    // This creates the key with no items under it, which is different from leaving the key out: an
    // absent key would give the nine default levels.
    KV_GetClearedSequence(&folder, "Impedance_Contours");
    po->LoadFromFolder(&folder);
    EXPECT_EQ(po->GetImpedance_Contours().GetLength(), 0) << "an empty sequence is no default";

    // A level lacking fields reads them as zero and black; an item that is no folder reads as the
    // all-zero level.
    KV_RegistryItemSequence *sequence = KV_GetClearedSequence(&folder, "Impedance_Contours");
    KV_RegistryFolder scratch;
    // An item is built under a throwaway name in a scratch folder and then moved into the
    // sequence. This level has an impedance and nothing else.
    KV_SetDouble(scratch.GetFolder("X"), "Impedance", 75);
    KV_MoveSequenceItem(scratch, sequence);
    KV_RegistryFolder notAFolder;
    // The second item is a plain string where a level's folder belongs.
    KV_SetString(&notAFolder, "X", "level");
    KV_MoveSequenceItem(notAFolder, sequence);
    po->LoadFromFolder(&folder);
    const PO::ImpedanceContourList &levels = po->GetImpedance_Contours();
    // Both items must arrive. The malformed one is neither skipped nor allowed to shorten the
    // list, so later levels would keep their positions.
    ASSERT_EQ(levels.GetLength(), 2);
    EXPECT_EQ(levels[0].Impedance, 75);
    EXPECT_EQ(levels[0].FillOpacity, 0);
    EXPECT_EQ(Rgb(levels[0].FillColor), "0,0,0");
    EXPECT_TRUE(levels[1] == PO::Impedance_ContourInfoStruct());
}

// A stored table location or geometric symbol id that names nothing was kept as stored and drawn
// nowhere or as the error image. Each is a damaged field named by its path below the setting; the
// last of each list still reads.
TEST(PlotOptions, ATableLocationOrASymbolIdThatNamesNothingIsADamagedField) {
    // The rows lie on and just beyond the limits: -1 and 9 against 0 to 5, 27 against 0 to 26, and
    // the largest 32-bit integer. The limits 5 and 26 themselves are accepted.
    const struct {
        const char *Setting;
        const char *Key;
        int32_t Value;
        const char *Refusal; // empty where the value reads
    } cases[] = {
        {"TableOptions_ProfileSegments", "Location", 9, "its choices are 0 to 5"},
        {"TableOptions_TrackSegments", "Location", -1, "its choices are 0 to 5"},
        {"TableOptions_TrackSegments", "Location", 5, ""},
        {"Waypoints_Symbol", "GeometricId", 27, "the geometric symbols' ids are 0 to 26"},
        {"Elevation_Points_Symbol", "GeometricId", 2147483647, "the geometric symbols' ids are 0 to 26"},
        {"Elevation_Points_Symbol", "GeometricId", 26, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Setting) + "/" + c.Key + " " + std::to_string(c.Value));
        PO po;
        KV_RegistryFolder folder;
        po.SaveToFolder(&folder);
        // Overwrites one field in an otherwise complete and valid folder, so a refusal can only
        // come from that field.
        KV_SetInt32(folder.GetFolder(c.Setting), c.Key, c.Value);
        // An empty refusal marks a row whose value must load. It is proved by saving again and
        // getting the same text, so the value was kept as it was and not clamped or replaced.
        if (*c.Refusal == 0) {
            po.LoadFromFolder(&folder);
            KV_RegistryFolder again;
            po.SaveToFolder(&again);
            EXPECT_TRUE(again.WriteToString() == folder.WriteToString());
            continue;
        }
        try {
            po.LoadFromFolder(&folder);
            // Reached only if the load returned without throwing.
            ADD_FAILURE() << "read without a word";
        } catch (const Dravik_DamagedFieldException &e) {
            // The exception carries the path, the stored value as text and the permitted range.
            // For the fourth row these are "Waypoints_Symbol/GeometricId", "27" and the sentence
            // about ids 0 to 26.
            EXPECT_EQ(std::string(e.Key.GetCharPtr()), std::string(c.Setting) + "/" + c.Key);
            EXPECT_EQ(std::string(e.Value.GetCharPtr()), std::to_string(c.Value));
            EXPECT_EQ(std::string(e.Expected.GetCharPtr()), c.Refusal);
        }
    }
}

// Every key, item type and default of the stored form, as a new chunk writes them.
TEST(PlotOptions, ANewChunkStoresTheCommittedDefaults) {
    Dravik_Case aCase;
    KV_RegistryFolder folder;
    Dravik_GetPlotOptions(aCase)->SaveToFolder(&folder);
    // Opened in binary mode so that line ends aren't translated, since the comparison below is
    // byte for byte. If the file can't be opened the expected text stays empty and the test fails
    // there.
    std::ifstream in(std::string(SONDREL_TEST_DATA_DIR) + "/PlotOptions_Defaults.xml", std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    KV_String xml;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(xml), folder, "Plot Options",
                                         Dravik_GetPlotOptionsChunkTypeId());
    // Built from pointer and length, so the whole of the written text is compared even if it held
    // a null byte.
    const std::string written(xml.GetCharPtr(), size_t(xml.GetLength()));
    // A deliberate change to a default, a key or an item type has to be made in the data file as
    // well.
    EXPECT_EQ(written, expected.str());
}
