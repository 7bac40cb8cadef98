// The run chunk: its defaults and stored keys, the skipped scenarios and profile links as they
// travel through case files, the models each metric suits, the check's rules, numbers of a newer
// or damaged file under the fatal assertion action, and the hook that prepares a run's copy.

#include "DravikRunTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_PrepareCaseForRunning.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_RunSteps.h"
#include "FlightProfileTestSupport.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

#include "KV_Exception.h"

#include <OPS_RunFileColumns.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Builds a UID from a small number: the first word is 0x7a000000 plus n and the other three are
// fixed, so two UIDs differ exactly when their numbers do. The tests use numbers no chunk was
// given, such as 13 or 91, for links that point at nothing.
KV_UID Id(uint32_t n) {
    return KV_UID(0x7a000000 + n, 0x21, 0x22, 0x23);
}

// Copies the characters into a std::string, so the result outlives a temporary KV_String, and
// GoogleTest compares and prints it as text, not as a pointer.
std::string Text(const KV_String &s) {
    return s.GetCharPtr();
}

// One message as a line: category, text and the chunks named ("run", "site", "profile", "-").
std::vector<std::string> Lines(const Dravik_MessageSet &set, const KV_UID &profile = KV_UID()) {
    // The line keeps the order of the set and of each message's chunk ids, so the expected texts
    // depend on both. A message that names no chunk ends in "[]", and a message naming the run and
    // then the site ends in "[run;site;]".
    std::vector<std::string> lines;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        std::string line = std::to_string(it.Value().Category) + " " + Text(it.Value().Description) + " [";
        // The null test matters because the profile argument defaults to the null UID: without it,
        // a null id in a message would be printed as "profile;". Callers that pass no profile see
        // a profile's id as "other;".
        for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
            line += id.Value() == Dravik_GetRunChunkTypeId()     ? "run;"
                    : id.Value() == Dravik_GetSiteChunkTypeId()  ? "site;"
                    : id.Value() == profile && !profile.IsNull() ? "profile;"
                                                                 : "other;";
        lines.push_back(line + "]");
    }
    return lines;
}

// Runs the run chunk's own check and no other chunk's, so the expected lines need not allow for
// complaints about the rest of the case. The generator is local, so messages never pile up between
// calls.
std::vector<std::string> CheckRun(Dravik_Case &aCase) {
    Dravik_MessageSetGenerator generator;
    Dravik_GetRun(aCase)->CheckCase(generator);
    return Lines(generator.GetMessageSet());
}

// Reads a stored sequence back with the same getter family the chunks use, in stored order. An
// empty name stays in the result as "", which lets a test see that names and UIDs still line up by
// position.
std::vector<std::string> SequenceTexts(const KV_RegistryFolder &folder, const char *key) {
    KV_Vector<KV_String> values;
    KV_GetSequence<KV_String>(&folder, key, KV_GetString, KV_String(), values);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < values.GetNumElements(); ++i)
        texts.push_back(Text(values[i]));
    return texts;
}

// The UID counterpart of SequenceTexts: element i here belongs to element i of the matching names
// sequence.
std::vector<KV_UID> SequenceIds(const KV_RegistryFolder &folder, const char *key) {
    KV_Vector<KV_UID> values;
    KV_GetSequence<KV_UID>(&folder, key, KV_GetUID, KV_UID(), values);
    std::vector<KV_UID> ids;
    for (int32_t i = 0; i < values.GetNumElements(); ++i)
        ids.push_back(values[i]);
    return ids;
}

// A complete line as Lines builds it: the leading 1 is the category the tests expect for a
// warning, and the tail names the run chunk alone.
const std::string RivvelWarning =
    "1 Due to issues with the current version of Rivvel, the \"Compute grid\" and \"Compute points of "
    "interest\" check boxes are ignored.  Both the grid and points of interest are always calculated when "
    "running Rivvel, regardless of the state of the two check boxes.  It is expected that in the future, a "
    "version of Rivvel will become available that will no longer require this restriction. [run;]";
// The leading 0 is the category the tests expect for an error, in contrast to the 1 of
// RivvelWarning.
const std::string BrisanError = "0 Brisan requires that elevation and ground impedance be used.  Ensure that "
                                "the \"Use elevation and ground impedance\" box is checked. [run;]";
} // namespace

TEST(RunChunk, AFolderWithOnlyTheBaseKeysLoadsTheDefaults) {
    Dravik_Case aCase;
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    ASSERT_NE(run, nullptr);
    // These four values all differ from the defaults expected below (DNL, grid on, 65 and
    // minimized). The load must therefore reset fields whose keys are absent; a load that merely
    // skipped them would leave these values and fail.
    run->SetNoiseMetric(TESSAM_NoiseMetric_SEL);
    run->SetGrid_Compute(false);
    run->SetRivvelNoiseCalculationCutoff(80.0);
    run->SetProcessInitialWindowState(Dravik_Chunk_Run::ProcessInitialWindowState_Hidden);
    KV_RegistryFolder base;
    // A key other than the run chunk's own settings, present so the test can tell that the folder
    // was really read.
    KV_SetString(&base, "Notes", "only the base keys");
    run->LoadFromFolder(&base);

    EXPECT_EQ(Text(run->GetNotes()), "only the base keys");
    EXPECT_EQ(run->GetNoiseMetric(), TESSAM_NoiseMetric_DNL);
    EXPECT_EQ(run->GetNoiseMetric_AdditionalIntegerParameter(), 65);
    EXPECT_EQ(run->GetNoiseMetric_AdditionalHourParameter(), 1);
    EXPECT_EQ(run->GetRivvelNoiseCalculationCutoff(), 65.0);
    EXPECT_EQ(run->GetBrisanNoiseCalculationCutoff(), -20.0);
    EXPECT_TRUE(run->GetGrid_Compute());
    EXPECT_TRUE(run->GetPointOfInterest_Compute());
    EXPECT_EQ(run->GetPointOfInterest_Ranking(), PointOfInterestRanking_Daily);
    EXPECT_FALSE(run->GetElevationAndImpedance_Use());
    EXPECT_FALSE(run->GetInsertNoTerrCheckKeyword());
    EXPECT_TRUE(run->GetRavenmillActive());
    EXPECT_EQ(Text(run->GetElevation_File().GetFileName()), "Elevation.elv");
    EXPECT_EQ(Text(run->GetImpedance_File().GetFileName()), "GroundImpedance.imp");
    EXPECT_EQ(run->GetProcessInitialWindowState(), Dravik_Chunk_Run::ProcessInitialWindowState_Minimized);
    EXPECT_EQ(run->GetProcessInitialPriority(), Dravik_Chunk_Run::ProcessInitialPriority_Normal);
    EXPECT_EQ(run->GetErrorResponse(), Dravik_Chunk_Run::ErrorResponse_HaltRun);
    EXPECT_EQ(run->GetScenariosToRunSelectionMethod(), Dravik_Chunk_Run::ScenariosToRunSelectionMethod_All);
    EXPECT_EQ(run->GetStepsToRunSelectionMethod(), Dravik_Chunk_Run::StepsToRunSelectionMethod_All);
    EXPECT_EQ(run->GetManualStepsToSkip(), 0u);
    EXPECT_EQ(run->GetManualScenariosToSkip().GetNumElements(), 0);
    EXPECT_TRUE(run->GetNoiseMetric_AdditionalFlightProfileParameter().IsNull());

    // A fresh run chunk gives the same checksums as one loaded from those defaults, and nothing
    // to the list checksum.
    Dravik_Case fresh;
    // The notes must match too, because the two chunks are compared by checksum and differ in
    // nothing else.
    Dravik_GetRun(fresh)->SetNotes("only the base keys");
    EXPECT_EQ(Dravik_GetRun(fresh)->GetFullChecksum(), run->GetFullChecksum());
    EXPECT_EQ(Dravik_GetRun(fresh)->GetUndoChecksum(), run->GetUndoChecksum());
    // Taken before the change below, so the next lines can tell the checksums apart: skipping a
    // step leaves the list checksum as it was but must change the undo checksum.
    const KV_UID list = run->GetListChecksum();
    run->SetManualStepsToSkip(0x2);
    EXPECT_EQ(run->GetListChecksum(), list);
    EXPECT_NE(run->GetUndoChecksum(), Dravik_GetRun(fresh)->GetUndoChecksum());
}

// The stored keys are not the names of the accessors: the Rivvel cutoff is kept under
// "NoiseCalculationCutoff", and the elevation settings under "Topography" keys. Renaming a key to
// match its accessor would make existing case files load the default for that field.
TEST(RunChunk, TheKeysKeepTheirOlderSpellings) {
    Dravik_Case aCase;
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetRivvelNoiseCalculationCutoff(70.5);
    run->SetElevationAndImpedance_Use(true);
    run->SetElevation_File("Other.elv");
    // The top bit is set on purpose: 0x80000002 does not fit a signed 32-bit number, so the mask
    // has to be written and read as unsigned.
    run->SetManualStepsToSkip(0x80000002u);
    KV_RegistryFolder folder;
    run->SaveToFolder(&folder);
    // Each getter is given a fallback that differs from the expected value, so a missing key fails
    // here and cannot pass by accident.
    EXPECT_EQ(KV_GetDouble(&folder, "NoiseCalculationCutoff", 0), 70.5);
    EXPECT_TRUE(KV_GetBool(&folder, "TopographyAndGroundImpedance_Use", false));
    EXPECT_EQ(Text(KV_GetFileName(&folder, "Topography_File", KV_FileName()).GetFileName()), "Other.elv");
    EXPECT_EQ(KV_GetUInt32(&folder, "ManualStepsToSkip", 0), 0x80000002u);
}

// Whole cases through both stored forms: the skipped scenarios (one since deleted, written with an
// empty name) and the two profile links stay exactly as they were.
TEST(RunChunk, ACaseRoundTripsByteForByteThroughBothStoredForms) {
    Dravik_Case original;
    Dravik_Chunk_FlightProfile *flight = Dravik_AddFlightProfile(Id(1), original);
    flight->SetInstanceName("Departure 1");
    Dravik_Chunk_StaticProfile *stat = Dravik_AddStaticProfile(Id(2), original);
    stat->SetInstanceName("Run-up 1");
    // Scenario 12 is added before 11, so the order of adding differs from the order of the UIDs.
    for (uint32_t n : {12u, 11u})
        Dravik_AddScenario(Id(n), original)->SetInstanceName(("Scenario " + std::to_string(n)).c_str());
    Dravik_Chunk_Run *run = Dravik_GetRun(original);
    run->SetNoiseMetric(TESSAM_NoiseMetric_ALM);
    run->SetNoiseMetric_AdditionalFlightProfileParameter(Id(1));
    run->SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(Id(2));
    run->SetScenariosToRunSelectionMethod(Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual);
    // The set names 13, for which no scenario exists, and is filled from high to low. The folder
    // is expected to list 11, 12, 13, so the stored order must not follow the order of insertion.
    KV_Set<KV_UID> skip;
    for (uint32_t n : {13u, 12u, 11u})
        skip.Add(Id(n));
    run->SetManualScenariosToSkip(skip);
    // This cutoff and the Event ranking below differ from the defaults (-20 and Daily), so losing
    // either key on the way would change the loaded case.
    run->SetBrisanNoiseCalculationCutoff(-12.25);
    run->SetPointOfInterest_Ranking(PointOfInterestRanking_Event);
    Dravik_InsureRequiredChunksPresent(original);

    KV_RegistryFolder stored;
    StoreCase(original, stored);
    KV_RegistryFolder runFolder;
    run->SaveToFolder(&runFolder);
    // The two sequences run in parallel. The third UID has no scenario to take a name from, so an
    // empty string holds its place; dropping it would leave the sequences with different lengths.
    EXPECT_EQ(SequenceIds(runFolder, "ManualScenariosToSkip"), (std::vector<KV_UID>{Id(11), Id(12), Id(13)}));
    EXPECT_EQ(SequenceTexts(runFolder, "ManualScenariosToSkipNames"),
              (std::vector<std::string>{"Scenario 11", "Scenario 12", ""}));
    EXPECT_EQ(Text(KV_GetString(&runFolder, "NoiseMetric_AdditionalFlightOrStaticProfileParameterName", "")),
              "Run-up 1");

    // The text is made from the stored folder and serves twice: it is parsed into a new case here,
    // and it is the reference for the second save further down.
    const KV_String xml = CaseFileXmlText(stored);
    KV_RegistryFolder read;
    KVXREG_LoadFolderFromStringInXMLFormat(xml, read, "Dravik Case", KV_UID(0x6a11c0de, 0x1, 0x2, 0x3));
    Dravik_Case loaded;
    LoadCase(read, loaded);
    // Equal checksums show that the contents survived; the comparison of the stored forms below
    // also catches a change in order or in the way a value is written.
    EXPECT_EQ(loaded.GetFullChecksum(), original.GetFullChecksum());
    EXPECT_EQ(loaded.GetUndoChecksum(), original.GetUndoChecksum());
    EXPECT_EQ(loaded.GetListChecksum(), original.GetListChecksum());
    // Saving the loaded case again must give the same text and the same bytes as the first save.
    // Only the XML form is parsed back; the binary form is compared as written from the two
    // folders.
    KV_RegistryFolder again;
    StoreCase(loaded, again);
    // The comparison is wrapped in EXPECT_TRUE, so a failure reports just false and does not print
    // two whole case files.
    EXPECT_TRUE(CaseFileXmlText(again) == xml);
    EXPECT_TRUE(CaseFileBinaryBytes(again) == CaseFileBinaryBytes(stored));
    // All three survive, including 13, which matches no scenario in the loaded case either.
    EXPECT_EQ(Dravik_GetRun(loaded)->GetManualScenariosToSkip().GetNumElements(), 3);
    EXPECT_EQ(Text(Dravik_GetRun(loaded)->GetNoiseMetric_AdditionalFlightOrStaticProfileParameterAsName()),
              "Run-up 1");
}

// A stored link or skipped scenario whose UID names nothing is found again by its stored name, as
// after a copy between cases; one found neither way becomes the null UID (links) or stays (skips).
TEST(RunChunk, LinksAndSkippedScenariosResolveByUidByNameOrNotAtAll) {
    Dravik_Case aCase;
    Dravik_AddFlightProfile(Id(1), aCase)->SetInstanceName("Arrival");
    Dravik_AddStaticProfile(Id(2), aCase)->SetInstanceName("Engine test");
    Dravik_AddScenario(Id(11), aCase)->SetInstanceName("Night only");
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);

    // Each row gives the stored UID and name of both links and the UIDs expected after loading.
    // Numbers 91 and 92 belong to no chunk, so those rows depend on the name. In the first row the
    // UID is found, so a name that matches nothing does no harm.
    struct Case {
        const char *What;
        KV_UID FlightId;
        const char *FlightName;
        KV_UID EitherId;
        const char *EitherName;
        KV_UID ExpectedFlight, ExpectedEither;
    } const cases[] = {
        {"by UID", Id(1), "renamed since", Id(2), "", Id(1), Id(2)},
        {"by name", Id(91), "Arrival", Id(92), "Engine test", Id(1), Id(2)},
        // The flight-profile link looks among flight profiles only.
        {"by name of the wrong type", Id(91), "Engine test", Id(92), "Arrival", KV_UID(), Id(1)},
        {"not at all", Id(91), "Gone", Id(92), "", KV_UID(), KV_UID()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        KV_RegistryFolder folder;
        Dravik_SetIdAndName(&folder, "NoiseMetric_AdditionalFlightProfileParameter", c.FlightId,
                            c.FlightName);
        Dravik_SetIdAndName(&folder, "NoiseMetric_AdditionalFlightOrStaticProfileParameter", c.EitherId,
                            c.EitherName);
        // The same run chunk is loaded for every row, so a load must also clear what the row
        // before it left: the third row expects a null flight link right after the second row
        // resolved it to Id(1).
        run->LoadFromFolder(&folder);
        EXPECT_EQ(run->GetNoiseMetric_AdditionalFlightProfileParameter(), c.ExpectedFlight);
        EXPECT_EQ(run->GetNoiseMetric_AdditionalFlightOrStaticProfileParameter(), c.ExpectedEither);
    }

    KV_RegistryFolder folder;
    KV_Vector<KV_UID> ids;
    // Only 11 is the UID of a scenario. 95, 96 and 97 have to be looked up by the name at the same
    // position, where there is one.
    for (uint32_t n : {11u, 95u, 96u, 97u})
        ids.Append(Id(n));
    KV_SetSequence<KV_UID>(&folder, "ManualScenariosToSkip", KV_SetUID, ids.GetIterator());
    // The second name matches a scenario, the third names none, and the fourth UID has no name.
    KV_Vector<KV_String> names;
    // Three names for four UIDs: a names sequence shorter than the UID sequence must load without
    // losing the UIDs at the end.
    for (const char *name : {"ignored: found by UID", "Night only", "Gone"})
        names.Append(name);
    KV_SetSequence<KV_String>(&folder, "ManualScenariosToSkipNames", KV_SetString, names.GetIterator());
    run->LoadFromFolder(&folder);
    const KV_Set<KV_UID> &skip = run->GetManualScenariosToSkip();
    // Four stored entries give three: 11 is found by UID, and 95 turns into 11 through the name
    // "Night only", which the set holds once. 96 has a name that matches nothing and 97 has no
    // name, so both keep their stored UIDs.
    EXPECT_EQ(skip.GetNumElements(), 3);
    EXPECT_TRUE(skip.Contains(Id(11)));
    EXPECT_TRUE(skip.Contains(Id(96)));
    EXPECT_TRUE(skip.Contains(Id(97)));
}

TEST(RunChunk, MetricSupportFollowsTheTableForEveryMetric) {
    // One bit mask per metric, in the order of the metric enumeration. As the cases of the next
    // test show, Tessam is 1, Rivvel 2 and Brisan 16, so 15 covers Tessam and Rivvel but not
    // Brisan, and 16 is Brisan alone. If a metric is appended to the enumeration, its entry here
    // starts as 0 and the test fails once a model supports it; a metric inserted in the middle
    // shifts the rows after it.
    const uint32_t expected[TESSAM_NoiseMetric_Num] = {15, 15, 6, 13, 13, 2, 2, 2, 2, 2, 8,  9, 9,
                                                       8,  0,  9, 9,  9,  9, 9, 2, 8, 8, 16, 16};
    for (int32_t m = 0; m < TESSAM_NoiseMetric_Num; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(
            Dravik_GetNoiseModelsSupportingNoiseMetric(static_cast<TESSAM_NoiseMetricType>(m)).GetBits(),
            expected[m]);
    }
    // The count itself is the first number past the last metric, so the lookup must throw there
    // and not read past its table.
    EXPECT_THROW(Dravik_GetNoiseModelsSupportingNoiseMetric(TESSAM_NoiseMetric_Num), KV_Exception);
    EXPECT_EQ(Text(Dravik_PointOfInterestRankingTypeToName(PointOfInterestRanking_Event)), "Event");
    // The rankings are 0 and 1, so 2 is the first number without a name.
    EXPECT_THROW(Dravik_PointOfInterestRankingTypeToName(static_cast<Dravik_PointOfInterestRankingType>(2)),
                 KV_Exception);
}

TEST(RunChunk, TheCheckWeighsTheMetricAgainstTheSelectedModels) {
    // An error, as no selected model can compute the metric. It names the site as well as the run,
    // since either the metric or the choice of models could be changed.
    const std::string none =
        "0 You selected noise metric TA - Time Above.  This metric is not supported by any "
        "of the noise models you selected.  Either select another noise metric, or else "
        "select additional noise models. [run;site;]";
    // Adjacent literals join into one line. Only the model lacking the metric is named: Brisan is
    // selected too but computes Peak. It is a warning because Brisan can still run.
    const std::string peak =
        "1 You selected noise metric Peak.  Some of the noise models you selected (specifically, Tessam) do "
        "not "
        "support this metric.  You will not be able to run these models.\n\nYou can, however, use the "
        "\"Run\" "
        "window's \"Perform Only The Following Steps\" feature to run the other models you selected.\n\nTo "
        "run "
        "the entire case, select a noise metric supported by all of your noise models. [run;]";
    // Models is a bit mask: 17 is Tessam (1) plus Brisan (16). The other fields keep unrelated
    // messages away: terrain is on in the Peak row, or Brisan's error would join the expected
    // warning, and points of interest are off just where Rivvel's warning is wanted. With no model
    // selected there is nothing to weigh the metric against, so no message is expected.
    struct Case {
        const char *What;
        uint32_t Models;
        TESSAM_NoiseMetricType Metric;
        bool Terrain, PointsOfInterest;
        std::vector<std::string> Lines;
    } const cases[] = {
        {"TA with one model", 1, TESSAM_NoiseMetric_TA, false, true, {none}},
        {"TA with no model", 0, TESSAM_NoiseMetric_TA, false, true, {}},
        {"Peak with Tessam and Brisan", 17, TESSAM_NoiseMetric_Peak, true, true, {peak}},
        {"DNL with Tessam", 1, TESSAM_NoiseMetric_DNL, false, true, {}},
        {"Rivvel without points of interest", 2, TESSAM_NoiseMetric_DNL, false, false, {RivvelWarning}},
        {"Brisan without terrain", 16, TESSAM_NoiseMetric_CDNL, false, true, {BrisanError}},
        {"Brisan with terrain", 16, TESSAM_NoiseMetric_CDNL, true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // A new case for each row, so the settings not listed in the table, such as the grid, have
        // their defaults.
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
        Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
        run->SetNoiseMetric(c.Metric);
        run->SetElevationAndImpedance_Use(c.Terrain);
        run->SetPointOfInterest_Compute(c.PointsOfInterest);
        std::vector<std::string> lines = CheckRun(aCase);
        EXPECT_EQ(lines, c.Lines);
    }
}

// A noise metric outside the list is a damaged field: the run would compute another metric.
TEST(RunChunk, AMetricOutsideTheListIsADamagedFieldUnderTheFatalAssertionAction) {
    // The damaged number has to come back as an exception even while this action is in force, so
    // the load must refuse it by throwing and not by way of an assertion.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    // -1 lies just below the list, 25 is the first number past its 25 metrics, and 31 lies further
    // out.
    for (const int32_t metric : {-1, 25, 31}) {
        KV_RegistryFolder folder;
        KV_SetInt32(&folder, "NoiseMetric", metric);
        Dravik_Case aCase;
        try {
            Dravik_GetRun(aCase)->LoadFromFolder(&folder);
            // Reached only if the load returned normally; otherwise a value that loads without
            // complaint would pass unnoticed.
            ADD_FAILURE() << metric;
        } catch (const Dravik_DamagedFieldException &e) {
            // The exception carries the stored key and the value as decimal text, such as "-1", so
            // a message to the user can name both.
            EXPECT_STREQ(e.Key.GetCharPtr(), "NoiseMetric");
            EXPECT_EQ(std::string(e.Value.GetCharPtr()), std::to_string(metric));
        }
    }
}

// The run's choices reach the model inputs and the run itself: a number that is none of a choice's
// values is a damaged field, refused with its key and value; the edges of each range load.
TEST(RunChunk, ChoicesOutsideTheirRangeAreRefusedNamingTheFieldAndValue) {
    // Each row is one stored key with a number it must refuse. The lowest choice is 0 for every
    // key here, so only the highest is listed. ProcessInitialWindowState has two rows, to cover
    // both sides of its range of 0 to 2.
    const struct {
        const char *Key;
        int32_t Refused;
        int32_t Highest; // the last value the field takes
    } cases[] = {
        {"PointOfInterest_Ranking", 2, 1},
        {"ProcessInitialPriority", 9, 1},
        {"ProcessInitialWindowState", 9, 2},
        {"ProcessInitialWindowState", -1, 2},
        {"ErrorResponse", 7, 1},
        {"StepsToRunSelectionMethod", 5, 1},
        {"ScenariosToRunSelectionMethod", 2, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + std::to_string(c.Refused));
        Dravik_Case aCase;
        Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
        KV_RegistryFolder folder;
        // The folder holds this key alone. The other fields fall back to their defaults, so a
        // refusal can come from no other field.
        KV_SetInt32(&folder, c.Key, c.Refused);
        try {
            run->LoadFromFolder(&folder);
            ADD_FAILURE() << "loaded";
        } catch (const KV_Exception &e) {
            // The full text is compared. For ErrorResponse with 7 it reads: The field
            // "ErrorResponse" holds the value 7, which it cannot take: its choices are 0 to 1.
            EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()),
                      "The field \"" + std::string(c.Key) + "\" holds the value " +
                          std::to_string(c.Refused) + ", which it cannot take: its choices are 0 to " +
                          std::to_string(c.Highest) + ".");
        }
        // Both ends of the range must load, into the same chunk whose last load was refused, so a
        // refusal must not leave the chunk unable to load again.
        for (const int32_t edge : {0, c.Highest}) {
            KV_SetInt32(&folder, c.Key, edge);
            run->LoadFromFolder(&folder);
            KV_RegistryFolder back;
            run->SaveToFolder(&back);
            // The fallback of -1 is no choice of any of these fields, so a key missing from the
            // saved folder cannot pass for the edge 0.
            EXPECT_EQ(KV_GetInt32(&back, c.Key, -1), edge);
        }
    }
}

TEST(RunChunk, TheHookTurnsTheGridOffForProbabilityOfAwakeningInTheRunsCopyOnly) {
    Dravik_Case user;
    Dravik_Chunk_Run *run = Dravik_GetRun(user);
    run->SetNoiseMetric(TESSAM_NoiseMetric_PA);
    // Points of interest start off, so for PA the hook has to turn them on as well as turning the
    // grid off; otherwise the run would have nothing left to compute.
    run->SetPointOfInterest_Compute(false);
    // Taken while the metric is PA; the last lines of the test return to that metric before
    // comparing.
    const KV_UID userChecksum = user.GetFullChecksum();

    // SEL is the counterexample: its copy must keep the user's own choices, grid on and points of
    // interest off.
    for (TESSAM_NoiseMetricType metric : {TESSAM_NoiseMetric_PA, TESSAM_NoiseMetric_SEL}) {
        SCOPED_TRACE(metric);
        run->SetNoiseMetric(metric);
        Dravik_Case copy;
        // Copied after the metric is set, so the hooks see the metric of this pass. They are given
        // the copy, never the user's case.
        copy.Copy(user);
        Dravik_MessageSetGenerator generator;
        // Every registered hook runs, as the list does not tell which one belongs to the run
        // chunk. The count guards against an empty list, with which the SEL pass would succeed
        // without testing anything.
        int hooks = 0;
        for (auto it = Dravik_GetPrepareCaseForRunningHooks(); it.IsValid(); it.Increment(), ++hooks)
            it.Value()->PrepareCaseForRunning(copy, generator);
        EXPECT_GE(hooks, 1);
        const bool pa = metric == TESSAM_NoiseMetric_PA;
        EXPECT_EQ(Dravik_GetRun(copy)->GetGrid_Compute(), !pa);
        EXPECT_EQ(Dravik_GetRun(copy)->GetPointOfInterest_Compute(), pa);
        EXPECT_FALSE(generator.GetMessageSet().AreAnyMessages());
        EXPECT_TRUE(run->GetGrid_Compute());
        EXPECT_FALSE(run->GetPointOfInterest_Compute());
    }
    // The loop ended with SEL. Once the metric is back at PA, an equal checksum shows that no hook
    // changed anything in the user's case.
    run->SetNoiseMetric(TESSAM_NoiseMetric_PA);
    EXPECT_EQ(user.GetFullChecksum(), userChecksum);
}

namespace {
// The messages of the check that say whether the models a run starts can take its metric and its
// profile, one line each ("<category> <text>" up to its first full stop after the model list).
std::vector<std::string> MetricChoiceLines(Dravik_Case &aCase) {
    // Keeps the lines of the run check that contain the shared phrase "You selected noise metric",
    // in their order. Other complaints, such as Rivvel's about its check boxes, drop out, so the
    // tests can compare the whole list.
    std::vector<std::string> lines;
    for (const std::string &line : CheckRun(aCase))
        if (line.find("You selected noise metric") != std::string::npos)
            lines.push_back(line);
    return lines;
}
} // namespace

// The small airfield (operations of the airfield model only) beside a route model without any:
// a metric the airfield model cannot compute stops its run at its step, so the check refuses it,
// naming the model, the metric and the page; with every step of the airfield model skipped, or for
// the route model, which has nothing to compute, it only warns, as the run leaves them out. A
// metric of one profile's events with no profile named stops the airfield model's run file the same
// way, for every such metric of the metric list.
TEST(RunChunk, AChoiceTheModelsARunStartsCannotTakeIsAnErrorOfTheCheck) {
    // The airfield model's steps: all of them, and the one that starts its program.
    uint32_t everyTessamStep = 0;
    // Collects the bits of the steps whose set of relevant models is exactly Tessam. A step shared
    // with another model is left out, so skipping this mask leaves the steps of the other models
    // in the run.
    for (int32_t k = 0; k < Dravik_NumRunSteps; ++k)
        if (Dravik_GetNoiseModelsRelevantToRunStep(static_cast<Dravik_RunStepType>(k)) ==
            Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam))
            everyTessamStep |= Dravik_RunStepTypeToId(static_cast<Dravik_RunStepType>(k));
    const uint32_t runTessam = Dravik_RunStepTypeToId(Dravik_RunStep_RunTessam);
    // Replaces the models, the metric and the skipped steps together, so one case can serve
    // several settings in turn. A mask of 0 selects the All method and any other mask the Manual
    // one. The run chunk is returned for callers that go on to set a profile.
    const auto runWith = [](Dravik_Case &aCase, TESSAM_NoiseMetricType metric, uint32_t skipped,
                            bool withRivvel = true) {
        Dravik_NoiseModelIdSet models(Dravik_NoiseModelId_Tessam);
        if (withRivvel)
            models.Add(Dravik_NoiseModelId_Rivvel);
        Dravik_GetSite(aCase)->SetNoiseModels(models);
        Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
        run->SetNoiseMetric(metric);
        run->SetStepsToRunSelectionMethod(skipped ? Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual
                                                  : Dravik_Chunk_Run::StepsToRunSelectionMethod_All);
        run->SetManualStepsToSkip(skipped);
        return run;
    };
    {
        Dravik_Case &aCase = MakeAirfieldCase();
        // The steps that write the model's inputs refuse the metric too: skipping its program alone
        // leaves the error.
        for (const uint32_t skippedSteps : {0u, runTessam}) {
            // Rivvel is selected too but is not named, as it computes LEQ24. The exact one-line
            // list also shows that the error takes the place of the warning and does not come on
            // top of it.
            runWith(aCase, TESSAM_NoiseMetric_LEQ24, skippedSteps);
            EXPECT_EQ(
                MetricChoiceLines(aCase),
                std::vector<std::string>{
                    "0 You selected noise metric LEQ24 on the \"Run\" page, which these noise models of the "
                    "case cannot compute, though the case has operations for them: Tessam.  Select a noise "
                    "metric that every model of the case computes, remove those models from the case's "
                    "noise models, or skip all their steps with the \"Run\" page's \"Perform Only The "
                    "Following Steps\". [run;site;]"});
        }
        runWith(aCase, TESSAM_NoiseMetric_LEQ24, everyTessamStep);
        const std::vector<std::string> skipped = MetricChoiceLines(aCase);
        ASSERT_EQ(skipped.size(), 1u);
        // rfind with position 0 can match only at the start, so this tests for a prefix: category
        // 1 and the opening sentences, without fixing the advice that follows.
        EXPECT_EQ(
            skipped[0].rfind("1 You selected noise metric LEQ24.  Some of the noise models you selected "
                             "(specifically, Tessam) do not support this metric.",
                             0),
            0u)
            << skipped[0];
        // AMAX, which only Orvat computes: the route model cannot compute it either, but has no
        // operation to stop on.
        runWith(aCase, TESSAM_NoiseMetric_AMAX, 0u);
        // runWith has just set the models to Tessam and Rivvel, so Orvat must be added after it.
        // Without Orvat no selected model would compute AMAX, and the check would have a different
        // complaint to make.
        Dravik_NoiseModelIdSet three = Dravik_GetSite(aCase)->GetNoiseModels();
        three.Add(Dravik_NoiseModelId_Orvat);
        Dravik_GetSite(aCase)->SetNoiseModels(three);
        const std::vector<std::string> amax = MetricChoiceLines(aCase);
        // The two models are reported apart: first the error for Tessam, which has operations,
        // then the warning for Rivvel, which has none.
        ASSERT_EQ(amax.size(), 2u);
        EXPECT_NE(amax[0].find("operations for them: Tessam."), std::string::npos) << amax[0];
        EXPECT_NE(amax[1].find("(specifically, Rivvel)"), std::string::npos) << amax[1];
    }
    int32_t profileMetrics = 0;
    for (int32_t m = 0; m < TESSAM_NoiseMetric_Num; ++m) {
        const auto metric = static_cast<TESSAM_NoiseMetricType>(m);
        const bool flight = TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(metric);
        const bool either = TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(metric);
        // Only metrics that take a profile and that Tessam computes matter here; for the others,
        // the missing profile is not what would stop Tessam.
        if ((!flight && !either) ||
            !Dravik_GetNoiseModelsSupportingNoiseMetric(metric).Contains(Dravik_NoiseModelId_Tessam))
            continue;
        ++profileMetrics;
        SCOPED_TRACE(Text(TESSAM_NoiseMetricTypeToName(metric)));
        Dravik_Case &aCase = MakeAirfieldCase();
        // Rivvel is left out, so no warning about a model lacking the metric can mix with the
        // profile messages.
        Dravik_Chunk_Run *run = runWith(aCase, metric, 0u, false);
        const std::string refused = "0 You selected noise metric " +
                                    Text(TESSAM_NoiseMetricTypeToName(metric)) +
                                    " on the \"Run\" page, which is computed for the events of one " +
                                    (flight ? "flight profile" : "flight or static profile") +
                                    ", but no profile of the case is selected for it there.";
        const std::vector<std::string> lines = MetricChoiceLines(aCase);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(refused, 0), 0u) << lines[0];
        // One flight profile serves both kinds of metric, since the flight-or-static link accepts
        // a flight profile as well.
        const KV_UID profile = Dravik_GetFlightProfile(KV_String("DEP16"), aCase)->GetInstanceId();
        if (flight)
            run->SetNoiseMetric_AdditionalFlightProfileParameter(profile);
        if (either)
            run->SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(profile);
        EXPECT_EQ(MetricChoiceLines(aCase), std::vector<std::string>{});
        // A profile of an aircraft the airfield model does not know is none of its deck's.
        Dravik_Chunk_FlightProfile *named = Dravik_GetFlightProfile(KV_String("DEP16"), aCase);
        // Kept so that the profile can be given back its own aircraft below; the skipped-step
        // check at the end should differ from the first one in the skipped step alone.
        const KV_String aircraft = named->GetAircraft();
        named->SetAircraft(example::Kaldo);
        const std::vector<std::string> other = MetricChoiceLines(aCase);
        ASSERT_EQ(other.size(), 1u);
        // The profile appears as "other;" because CheckRun passes no profile UID to Lines.
        EXPECT_EQ(other[0],
                  "0 You selected noise metric " + Text(TESSAM_NoiseMetricTypeToName(metric)) +
                      " on the \"Run\" page for profile DEP16, whose aircraft is none of the Tessam noise "
                      "model's, so Tessam cannot find it among its profiles.  Select a profile of a "
                      "Tessam aircraft on the \"Run\" page. [run;other;]");
        named->SetAircraft(aircraft);
        // Clearing the link brings back the state that was refused at the start of this pass, so
        // the next check shows that skipping the step is what silences the error.
        if (flight)
            run->SetNoiseMetric_AdditionalFlightProfileParameter(KV_UID());
        if (either)
            run->SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(KV_UID());
        // Skipping the one step that starts Tessam's program is enough here, unlike for a metric
        // Tessam cannot compute, where the error stays until all its steps are skipped.
        runWith(aCase, metric, runTessam, false);
        EXPECT_EQ(MetricChoiceLines(aCase), std::vector<std::string>{}) << "no run file is written";
    }
    // Without this count, the loop would pass without testing anything if its filter matched no
    // metric.
    EXPECT_GE(profileMetrics, 2) << "SEL and ALM at least";
}

// A number-above or time-above threshold at the page's lowest, below Tessam's: refused when Tessam
// computes the metric in the run, naming the page, the threshold as the page shows it and Tessam's
// limits; the same case run only by an outside model, or with Tessam's steps skipped, passes.
TEST(RunChunk, AThresholdBelowTessamsLowestIsRefusedOnlyWhereTessamComputesTheMetric) {
    namespace L = OPS_MetricParameterLimits;
    // What the run's own check and the page-limit check say of the threshold.
    const auto thresholdLines = [](Dravik_Case &aCase) {
        // Both checks write into one generator, so a threshold reported by each of them would show
        // up as two lines and fail the exact comparison.
        Dravik_MessageSetGenerator generator;
        Dravik_GetRun(aCase)->CheckCase(generator);
        Dravik_CheckFieldsWithinPageLimits(*Dravik_GetRun(aCase), generator);
        std::vector<std::string> lines;
        // Keeps a line if it speaks of a threshold or names the stored field. Complaints about the
        // metric itself, as when the selected model does not compute it, are not this test's
        // concern and drop out.
        for (const std::string &line : Lines(generator.GetMessageSet()))
            if (line.find("threshold") != std::string::npos ||
                line.find("NoiseMetric_AdditionalIntegerParameter") != std::string::npos)
                lines.push_back(line);
        return lines;
    };
    uint32_t everyTessamStep = 0;
    for (int32_t k = 0; k < Dravik_NumRunSteps; ++k)
        if (Dravik_GetNoiseModelsRelevantToRunStep(static_cast<Dravik_RunStepType>(k)) ==
            Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam))
            everyTessamStep |= Dravik_RunStepTypeToId(static_cast<Dravik_RunStepType>(k));
    int32_t tessamMetrics = 0;
    for (int32_t m = 0; m < TESSAM_NoiseMetric_Num; ++m) {
        const auto metric = static_cast<TESSAM_NoiseMetricType>(m);
        if (!TESSAM_DoesNoiseMetricHaveAdditionalIntegerParameter(metric))
            continue;
        const Dravik_NoiseModelIdSet support = Dravik_GetNoiseModelsSupportingNoiseMetric(metric);
        const bool tessam = support.Contains(Dravik_NoiseModelId_Tessam);
        // Adds 1 or 0, counting the metrics for which the first row below really expects a
        // refusal.
        tessamMetrics += tessam;
        SCOPED_TRACE(Text(TESSAM_NoiseMetricTypeToName(metric)));
        // The first row expects a refusal only if Tessam computes the metric. The limit constant
        // is itself excluded, so Tessam's lowest threshold is one above it, and the second row
        // must pass. The last two rows keep the refused threshold but take Tessam out of the run,
        // by its steps or by the choice of models.
        const struct {
            const char *What;
            uint32_t Models;
            int32_t Threshold;
            uint32_t Skipped;
            bool Refused;
        } cases[] = {
            {"Tessam at the page's lowest", Dravik_NoiseModelId_Tessam, Dravik_GetMinNoiseMetricLevel(), 0,
             tessam},
            {"Tessam at its own lowest", Dravik_NoiseModelId_Tessam, L::ThresholdAboveDecibels + 1, 0, false},
            {"Tessam with its steps skipped", Dravik_NoiseModelId_Tessam, Dravik_GetMinNoiseMetricLevel(),
             everyTessamStep, false},
            {"an outside model only", Dravik_NoiseModelId_Orvat, Dravik_GetMinNoiseMetricLevel(), 0, false},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.What);
            Dravik_Case &aCase = MakeAirfieldCase();
            Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
            Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
            run->SetNoiseMetric(metric);
            run->SetNoiseMetric_AdditionalIntegerParameter(c.Threshold);
            run->SetStepsToRunSelectionMethod(c.Skipped ? Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual
                                                        : Dravik_Chunk_Run::StepsToRunSelectionMethod_All);
            run->SetManualStepsToSkip(c.Skipped);
            const std::vector<std::string> lines = thresholdLines(aCase);
            // An empty list also proves that the page-limit check accepts the value: the page's
            // lowest threshold lies within the page's own range.
            if (!c.Refused) {
                EXPECT_EQ(lines, std::vector<std::string>{});
                continue;
            }
            // Builds the threshold as prefix, number and suffix from the metric's own functions,
            // so the expected text follows each metric's way of showing it.
            const std::string shown = Text(TESSAM_GetNoiseMetricAdditionalParameterPrefix(metric)) +
                                      std::to_string(c.Threshold) +
                                      Text(TESSAM_GetNoiseMetricAdditionalParameterSuffix(metric));
            // Both limits come from the constants, so the expected text moves with them, and the
            // lower one is again the excluded limit plus 1. The message names the run alone.
            EXPECT_EQ(lines, std::vector<std::string>{
                                 "0 You selected noise metric " + Text(TESSAM_NoiseMetricTypeToName(metric)) +
                                 " on the \"Run\" page with the threshold \"" + shown +
                                 "\", which Tessam cannot compute: its threshold must be between " +
                                 std::to_string(L::ThresholdAboveDecibels + 1) + " and " +
                                 std::to_string(L::MaxThresholdDecibels) +
                                 ".  Raise the threshold on the \"Run\" page to at least " +
                                 std::to_string(L::ThresholdAboveDecibels + 1) +
                                 ", or leave Tessam out of the run. [run;]"});
        }
    }
    // Guards the first row in the same way: if Tessam computed none of these metrics, every row
    // would expect silence and no refusal would be tested.
    EXPECT_GE(tessamMetrics, 3) << "NASEL, NAALM and TAALM at least";
}
