// The chunk tools' group in the Tools menu is rebuilt only when the current view's type changes:
// views of one type keep its entries, a view of another type rebuilds them. (The first upkeep of a
// program always rebuilds; a view type met for the first time stands for it here.)
#include "Dravik_ChunkTools.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ViewId.h"
#include "KVF_MenuElement.h"
#include "KV_UID.h"

#include <gtest/gtest.h>

namespace {

// Whether the group still holds the marker entry put in before the upkeep.
bool UpkeepKeepsMarker(KVF_GroupMenuElement &group) {
    if (!group.GetFirstChild())
        group.Add(new KVF_StandardTextMenuElement("marker"), KVF_MenuElement::AddPosition_LastChild);
    Dravik_ChunkTools_InsureChunkToolsMenuUpToDate(&group);
    return group.GetFirstChild() != nullptr;
}

void ShowView(const KV_UID &typeId, const KV_UID &instanceId) {
    Dravik_GetViewState(*Dravik_GetCurrentCase())->SetViewId(Dravik_ViewId(typeId, instanceId));
}

} // namespace

TEST(ChunkTools, GroupIsRebuiltOnlyWhenTheViewTypeChanges) {
    KVF_GroupMenuElement group;
    const KV_UID runway1 = KV_UID::GenerateUnique(), runway2 = KV_UID::GenerateUnique();
    struct Step {
        const char *What;
        KV_UID Type;
        KV_UID Instance;
        bool Kept;
    };
    const Step steps[] = {
        {"a view type not seen before", KV_UID::GenerateUnique(), KV_UID(), false},
        {"a runway", Dravik_GetRunwayChunkTypeId(), runway1, false},
        {"same view again", Dravik_GetRunwayChunkTypeId(), runway1, true},
        {"another runway", Dravik_GetRunwayChunkTypeId(), runway2, true},
        {"the site", Dravik_GetSiteChunkTypeId(), KV_UID(), false},
        {"back to a runway", Dravik_GetRunwayChunkTypeId(), runway1, false},
    };
    for (const Step &step : steps) {
        ShowView(step.Type, step.Instance);
        EXPECT_EQ(UpkeepKeepsMarker(group), step.Kept) << step.What;
    }
}
