// The chunk tools' group in the Tools menu is rebuilt only when the current view's type changes:
// views of one type keep its entries, a view of another type rebuilds them. (The first upkeep of a
// program always rebuilds; a view type met for the first time stands for it here.) The entries
// follow the viewed type, its link fields and the case's groups.
#include "Dravik_ChunkTools.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ViewId.h"
#include "KVF_MenuElement.h"
#include "KV_UID.h"

#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Whether the group still holds the marker entry put in before the upkeep (a rebuild deletes it
// with the tools' entries).
bool UpkeepKeepsMarker(KVF_GroupMenuElement &group) {
    group.Add(new KVF_StandardTextMenuElement("marker"), KVF_MenuElement::AddPosition_LastChild);
    Dravik_ChunkTools_InsureChunkToolsMenuUpToDate(&group);
    return MenuTexts(&group).find("marker;") != std::string::npos;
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

// The entries the tools add for the viewed type, in tool order: the link-field submenus, the
// groups that apply to the type and have items, the home-view tool for multiple-instance types and
// the pattern-altitude tool on the flight profile view.
TEST(ChunkTools, EntriesFollowTheViewedTypeItsLinkFieldsAndTheCasesGroups) {
    Dravik_Case fresh;
    Dravik_Case &current = *Dravik_GetCurrentCase();
    current.Copy(fresh);
    const auto addGroup = [&current](const char *name, const KV_UID &type, int items) {
        Dravik_Chunk_Group *group = Dravik_AddGroup(KV_UID::GenerateUnique(), current);
        group->SetInstanceName(name);
        KV_Set<KV_UID> types;
        types.Add(type);
        group->SetApplicableChunkTypes(types);
        KV_Array<Dravik_GroupItem> array(items);
        for (int i = 0; i < items; ++i) {
            array[i].SetId(KV_UID::GenerateUnique());
            array[i].SetName("item");
        }
        group->SetItems(array);
    };
    addGroup("Surface", Dravik_GetRunwayChunkTypeId(), 2);
    addGroup("Empty", Dravik_GetRunwayChunkTypeId(), 0);
    addGroup("Tracks", Dravik_GetFlightTrackChunkTypeId(), 1);

    struct Case {
        const char *View;
        KV_UID Type;
        const char *Entries;
    };
    const Case cases[] = {
        {"site", Dravik_GetSiteChunkTypeId(), ""},
        {"runway", Dravik_GetRunwayChunkTypeId(),
         "Surface Assignment Tool  (Run on Selected Runways);Home View Tool  (Run on Selected Runways);"},
        {"flight track", Dravik_GetFlightTrackChunkTypeId(),
         "Runway or Pad Assignment Tool[Run Tool on Selected Flight Tracks;"
         "Run Tool on Every Flight Track with an Undefined Runway or Pad;]"
         "Tracks Assignment Tool  (Run on Selected Flight Tracks);"
         "Home View Tool  (Run on Selected Flight Tracks);"},
        {"flight profile", Dravik_GetFlightProfileChunkTypeId(),
         "Flight Track Assignment Tool[Run Tool on Selected Flight Profiles;"
         "Run Tool on Every Flight Profile with an Undefined Flight Track;]"
         "Home View Tool  (Run on Selected Flight Profiles);"
         "Pattern Altitude Tool  (Run on Selected Closed Pattern Flight Profiles);"},
        {"no chunk type", KV_UID::GenerateUnique(), ""},
    };
    const auto entries = [] {
        KVF_GroupMenuElement group;
        Dravik_ChunkTools_SetChunkLinkField_UpdateChunkToolsMenu(&group);
        Dravik_ChunkTools_SetGroup_UpdateChunkToolsMenu(&group);
        Dravik_ChunkTools_SetHomeView_UpdateChunkToolsMenu(&group);
        Dravik_ChunkTools_SetPatternAltitude_UpdateChunkToolsMenu(&group);
        Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateChunkToolsMenu(&group);
        return MenuTexts(&group);
    };
    for (const Case &c : cases) {
        ShowView(c.Type, KV_UID());
        EXPECT_EQ(entries(), c.Entries) << c.View;
    }
    // With Orvat among the site's models the flight profile view also offers the conversion, last.
    Dravik_GetSite(current)->SetNoiseModels(
        Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat));
    ShowView(Dravik_GetFlightProfileChunkTypeId(), KV_UID());
    EXPECT_NE(
        entries().find("Pattern Altitude Tool  (Run on Selected Closed Pattern Flight Profiles);"
                       "Tessam-to-Orvat Flight Profile Conversion Tool  (Run on Selected Flight Profiles);"),
        std::string::npos)
        << entries();
    ShowView(Dravik_GetRunwayChunkTypeId(), KV_UID());
    EXPECT_EQ(entries().find("Tessam-to-Orvat"), std::string::npos) << "only on the flight profile view";
}
