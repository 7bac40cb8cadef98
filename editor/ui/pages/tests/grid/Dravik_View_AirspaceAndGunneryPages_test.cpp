// The airspace and gunnery pages with the chunk they name missing from the case: a page built for
// a chunk that is not there (its members stay null) and a page whose chunk is deleted after the
// build, before the text pane rebuilds it. The idle refresh, before and after the build, passes
// over what the page never made or no longer edits, and saving changes nothing in the case.

#include "GridProgramSupport.h"

#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_View.h"

#include "KVF_Glyph.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
using namespace grid_test;

// Builds the page of the view id, refreshing it before and after the build (deleting the chunk
// in between when asked) and saving it; notes whether the case kept its chunks' checksums.
void BuildRefreshAndSave(const Dravik_ViewId &id, bool deleteAfterBuild) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const Dravik_ViewType *type = Dravik_ViewType::GetViewTypeFromId(id.GetViewTypeId());
    if (!type) {
        Note("no view type");
        return;
    }
    std::unique_ptr<Dravik_View> page(type->CreateView(id));
    page->UpdateDynamicViewState();
    std::unique_ptr<KVF_Glyph> controls(page->CreateViewLoadControls());
    if (deleteAfterBuild)
        current.DeleteChunk(id.GetInstanceId());
    const int32_t chunks = current.GetNumChunks();
    const KV_UID site = Dravik_GetSite(current)->GetFullChecksum();
    page->UpdateDynamicViewState();
    page->PublicSaveControls();
    page->UpdateDynamicViewState();
    Note(current.GetNumChunks() == chunks && Dravik_GetSite(current)->GetFullChecksum() == site
             ? "case unchanged"
             : "case changed");
    // The page reads its scroller, which the controls own, as it goes.
    page.reset();
    controls.reset();
}
} // namespace

TEST(AirspaceAndGunneryPages, PagesOfMissingChunksRefreshAndSaveNothing) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Page;
        KV_UID (*TypeId)();
        Dravik_Chunk *(*Add)(Dravik_Case &);
    };
    const Case cases[] = {
        {"operating area", Dravik_GetMilitaryOperatingAreaChunkTypeId,
         [](Dravik_Case &c) -> Dravik_Chunk * { return Dravik_AddMilitaryOperatingArea(c); }},
        {"training route", Dravik_GetMilitaryTrainingRouteChunkTypeId,
         [](Dravik_Case &c) -> Dravik_Chunk * { return Dravik_AddMilitaryTrainingRoute(c); }},
        {"airspace profile", Dravik_GetTrainingProfileChunkTypeId,
         [](Dravik_Case &c) -> Dravik_Chunk * { return Dravik_AddTrainingProfile(c); }},
        {"target", Dravik_GetTargetChunkTypeId,
         [](Dravik_Case &c) -> Dravik_Chunk * { return Dravik_AddTarget(c); }},
        {"attack run", Dravik_GetAttackRunChunkTypeId,
         [](Dravik_Case &c) -> Dravik_Chunk * { return Dravik_AddAttackRun(c); }},
        {"avoidance area", Dravik_GetAvoidanceAreaChunkTypeId,
         [](Dravik_Case &c) -> Dravik_Chunk * { return Dravik_AddAvoidanceArea(c); }},
        {"aircraft substitution", Dravik_GetAircraftSubstitutionChunkTypeId,
         [](Dravik_Case &c) -> Dravik_Chunk * { return Dravik_AddAircraftSubstitution(c); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Page);
        EXPECT_EXIT(RunEditorProgram(
                        [] {
                            Dravik_NoiseModelIdSet models;
                            models.Add(Dravik_NoiseModelId_Rivvel);
                            models.Add(Dravik_NoiseModelId_Brisan);
                            Dravik_GetSite(*Dravik_GetCurrentCase())->SetNoiseModels(models);
                            return Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID());
                        },
                        {Do([&c] {
                             BuildRefreshAndSave(Dravik_ViewId(c.TypeId(), KV_UID::GenerateUnique()), false);
                         }),
                         Do([&c] {
                             const Dravik_Chunk *added = c.Add(*Dravik_GetCurrentCase());
                             BuildRefreshAndSave(Dravik_ViewId(c.TypeId(), added->GetInstanceId()), true);
                         })}),
                    ::testing::ExitedWithCode(0), Literally("case unchanged;case unchanged;"));
    }
}
