/*
 * Checks how the steps of a noise run are described and chosen. A step has two numbers that must
 * not be mixed up: its enum value, which is its place in the run order, and its identifier, a
 * single bit used in skip masks. One test pins the table that ties value, bit, name and noise
 * models together, and the others expect the steps chosen from the site's models, the selection
 * method and the skip mask. The choice takes no case argument and reads the current case, so
 * SetUpCase has to prepare that shared case before PerformedSteps asks.
 */
#include "Dravik_RunSteps.h"

#include "DravikTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t AllModels = Dravik_AllNoiseModelBits;

// A fresh current case whose site uses the models and whose Run chunk selects the steps.
void SetUpCase(uint32_t models, Dravik_Chunk_Run::StepsToRunSelectionMethodType method, uint32_t skip) {
    // Copying an empty case over the current one clears what an earlier test left in it, since all
    // these tests share that object.
    Dravik_Case fresh;
    Dravik_GetCurrentCase()->Copy(fresh);
    Dravik_GetSite(*Dravik_GetCurrentCase())->SetNoiseModels(Dravik_NoiseModelIdSet(models));
    Dravik_Chunk_Run *run = Dravik_GetRun(*Dravik_GetCurrentCase());
    run->SetStepsToRunSelectionMethod(method);
    run->SetManualStepsToSkip(skip);
}

// Gives enum values in ascending order, not identifier bits, so the expected lists below are
// positions in the run order.
std::vector<int> PerformedSteps() {
    std::vector<int> steps;
    for (int32_t i = 0; i < Dravik_NumRunSteps; ++i)
        if (Dravik_ShouldRunStepBePerformed(static_cast<Dravik_RunStepType>(i)))
            steps.push_back(i);
    return steps;
}

TEST(RunSteps, IdentifiersNamesAndModelsAreThePersistentTable) {
    struct Row {
        Dravik_RunStepType Step;
        uint32_t Id;
        const char *Name;
        uint32_t Models;
    };
    // Row order is the enum order, while the identifiers follow no such order: step 0 has bit 0x8
    // and step 3 has bit 0x1. Renumbering an identifier would change which step a stored skip mask
    // refers to.
    const Row rows[] = {
        {Dravik_RunStep_CreateTessamZephalInputFiles, 0x8,
         "Create Zephal 10 and 11 Input Files for Tessam Operations", 1},
        {Dravik_RunStep_RunTessamZephals, 0x10, "Run Zephal 10 and 11 for Tessam Operations", 1},
        {Dravik_RunStep_CreateTessamOPSFile, 0x20, "Create Tessam OPS File", 1},
        {Dravik_RunStep_CreateTessamOPXFile, 0x1, "Create Tessam OPX File", 1},
        {Dravik_RunStep_RunTessam, 0x2, "Run Tessam", 1},
        {Dravik_RunStep_CreateRivvelZephal10RInputFiles, 0x400,
         "Create Zephal10R Input Files for Rivvel Operations", 2},
        {Dravik_RunStep_RunRivvelZephal10R, 0x800, "Run Zephal10R for Rivvel Operations", 2},
        {Dravik_RunStep_CreateRivvelINSFile, 0x200, "Create Rivvel INS File", 2},
        {Dravik_RunStep_CreateRivvelINXFile, 0x1000, "Create Rivvel INX File", 2},
        {Dravik_RunStep_RunRivvel, 0x2000, "Run Rivvel", 2},
        {Dravik_RunStep_CreateOrvatOPSFile, 0x4000, "Create Orvat OPS File", 8},
        {Dravik_RunStep_RunOrvat, 0x8000, "Run Orvat", 8},
        {Dravik_RunStep_RunBrisan, 0x10000, "Run Brisan", 16},
        {Dravik_RunStep_CreateKaldoOPSFile, 0x40, "Create Kaldo OPS File", 4},
        {Dravik_RunStep_RunKaldo, 0x4, "Run Kaldo", 4},
        {Dravik_RunStep_CreateGrid, 0x80, "Create Grid", 0xFFFFFFFFu},
        {Dravik_RunStep_ExportContours, 0x100, "Export Contours", 0xFFFFFFFFu},
    };
    ASSERT_EQ(std::size(rows), static_cast<size_t>(Dravik_NumRunSteps));
    uint32_t seen = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(static_cast<int32_t>(row.Step), static_cast<int32_t>(i));
        EXPECT_EQ(Dravik_RunStepTypeToId(row.Step), row.Id);
        EXPECT_EQ(std::string(Dravik_RunStepTypeToName(row.Step).GetCharPtr()), row.Name);
        EXPECT_EQ(Dravik_GetNoiseModelsRelevantToRunStep(row.Step).GetBits(), row.Models);
        EXPECT_EQ(seen & row.Id, 0u) << "identifiers are distinct bits";
        seen |= row.Id;
    }
    // Bits 0 to 16 are all taken, one for each of the 17 rows, so the mask has no gap.
    EXPECT_EQ(seen, 0x1FFFFu);
    // The run's stored mask is held to the steps' bits.
    EXPECT_EQ(Dravik_GetMaxRunStepsToSkip(), seen);
}

TEST(RunSteps, ValueOutsideTheStepsIsAnAssertionAndGivesNothing) {
    {
        AssertActionScope quiet(KV_BadAssertAction_Ignore);
        // The values just outside both ends of the valid range 0 to 16.
        for (int32_t value : {-1, 17}) {
            const auto step = static_cast<Dravik_RunStepType>(value);
            EXPECT_EQ(Dravik_RunStepTypeToId(step), 0u);
            EXPECT_TRUE(Dravik_RunStepTypeToName(step).IsEmpty());
            EXPECT_EQ(Dravik_GetNoiseModelsRelevantToRunStep(step).GetBits(), 0u);
        }
    }
    AssertActionScope throwing(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(Dravik_RunStepTypeToId(static_cast<Dravik_RunStepType>(17)), KV_Exception);
}

TEST(RunSteps, PerformedStepsFollowTheSiteModelsAndTheManualSkipMask) {
    using Run = Dravik_Chunk_Run;
    struct Row {
        const char *What;
        uint32_t Models;
        Run::StepsToRunSelectionMethodType Method;
        uint32_t Skip;
        std::vector<int> Steps;
    };
    // With no model on the site, steps 15 and 16 are still expected, although 0 has no bit in
    // common with their 0xFFFFFFFF. In the mask 0x1 | 0x80 the bits belong to steps 3 and 15, so a
    // Tessam site keeps 0, 1, 2, 4 and 16. The makeopx rows invert the set of steps to run,
    // because the case stores the steps to skip.
    const Row rows[] = {
        {"all steps ignore the mask",
         AllModels,
         Run::StepsToRunSelectionMethod_All,
         0xFFFFFFFFu,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"no model still combines and exports", 0, Run::StepsToRunSelectionMethod_All, 0, {15, 16}},
        {"Kaldo alone", Dravik_NoiseModelId_Kaldo, Run::StepsToRunSelectionMethod_All, 0, {13, 14, 15, 16}},
        {"manual with an empty mask",
         Dravik_NoiseModelId_Tessam,
         Run::StepsToRunSelectionMethod_Manual,
         0,
         {0, 1, 2, 3, 4, 15, 16}},
        {"bits above the steps skip nothing",
         Dravik_NoiseModelId_Tessam,
         Run::StepsToRunSelectionMethod_Manual,
         0xFFFE0000u,
         {0, 1, 2, 3, 4, 15, 16}},
        {"skipping by identifier, not by run order",
         Dravik_NoiseModelId_Tessam,
         Run::StepsToRunSelectionMethod_Manual,
         0x1 | 0x80,
         {0, 1, 2, 4, 16}},
        {"makeopx",
         AllModels,
         Run::StepsToRunSelectionMethod_Manual,
         ~Dravik_GetIdsOfRunStepsToRunForMakeOPXCommandLineParameter(),
         {0, 1, 2, 3, 5, 6, 7, 8, 10, 13}},
        {"makeopx on a Tessam site",
         Dravik_NoiseModelId_Tessam,
         Run::StepsToRunSelectionMethod_Manual,
         ~Dravik_GetIdsOfRunStepsToRunForMakeOPXCommandLineParameter(),
         {0, 1, 2, 3}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        SetUpCase(row.Models, row.Method, row.Skip);
        EXPECT_EQ(PerformedSteps(), row.Steps);
    }
}

// Method 7 is none of the known ones. The expected result is that of manual selection: bit 0x2
// belongs to step 4, which drops out of the Tessam steps.
TEST(RunSteps, AnUnknownSelectionMethodAssertsAndAppliesTheMask) {
    SetUpCase(Dravik_NoiseModelId_Tessam, static_cast<Dravik_Chunk_Run::StepsToRunSelectionMethodType>(7),
              0x2);
    AssertActionScope quiet(KV_BadAssertAction_Ignore);
    EXPECT_EQ(PerformedSteps(), (std::vector<int>{0, 1, 2, 3, 15, 16}));
}

TEST(RunSteps, TheAnswerReadsTheCaseOpenInTheEditor) {
    SetUpCase(Dravik_NoiseModelId_Tessam, Dravik_Chunk_Run::StepsToRunSelectionMethod_All, 0);
    Dravik_Case scenarioCopy;
    scenarioCopy.Copy(*Dravik_GetCurrentCase());
    // Only the copy changes to Kaldo. The answers must still be those for Tessam, which also shows
    // that the copy has a site of its own.
    Dravik_GetSite(scenarioCopy)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Kaldo));
    EXPECT_TRUE(Dravik_ShouldRunStepBePerformed(Dravik_RunStep_RunTessam));
    EXPECT_FALSE(Dravik_ShouldRunStepBePerformed(Dravik_RunStep_RunKaldo));
}

} // namespace
