#include "EveryEditPage.h"

#include "Dravik_CaseModifier.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_View.h"

#include <cctype>

namespace every_edit_page {
namespace {

KV_UID &AddedId() {
    static KV_UID id;
    return id;
}

// What a page's tables hold in a user's case, where an empty one would show narrower than it does
// in use: the route's points, the scenario's changes.
void FillAsInUse(Dravik_Chunk &chunk) {
    if (auto *route = dynamic_cast<Dravik_Chunk_MilitaryTrainingRoute *>(&chunk)) {
        KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(3);
        for (int32_t i = 0; i < segments.GetLength(); ++i)
            segments[i].SetLocation(KV_Point<double>(-104.8 + 0.1 * i, 39.7 + 0.05 * i));
        route->SetSegments(segments);
    } else if (auto *scenario = dynamic_cast<Dravik_Chunk_Scenario *>(&chunk)) {
        KV_Array<Dravik_CaseModifierAction> actions(2);
        actions[0] = Dravik_CaseModifierAction(Dravik_CaseModifierAction::TypeId_DeleteRunways);
        actions[1] = Dravik_CaseModifierAction(Dravik_CaseModifierAction::TypeId_DeletePointsOfInterest);
        Dravik_CaseModifier modifier;
        modifier.SetActions(actions);
        scenario->SetCaseModifier(modifier);
    }
}

} // namespace

std::vector<PageCase> Pages() {
    std::vector<PageCase> pages;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        const KV_UID typeId = type->GetId();
        if (!Dravik_ViewType::GetViewTypeFromId(typeId) || typeId == Dravik_GetMessagesChunkTypeId())
            continue;
        std::string name;
        for (const char *c = type->GetName().GetCharPtr(); *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        // The page tree lists a type only where the site's noise models use it: a type that the
        // default models do not use gets its own.
        const Dravik_NoiseModelIdSet defaults = Dravik_NoiseModelIdSet::GetDefaultNoiseModelIdSet();
        const Dravik_NoiseModelIdSet models =
            (defaults & type->GetNoiseModels()).IsAnySupportedModelSelected() ? defaults
                                                                              : type->GetNoiseModels();
        const bool multiple = type->IsMultipleInstance();
        pages.push_back(
            {name,
             [typeId, models, multiple](Dravik_Case &c) {
                 Dravik_GetSite(c)->SetNoiseModels(models);
                 if (!multiple)
                     return;
                 Dravik_Chunk *chunk = c.AddChunk(typeId, KV_UID());
                 FillAsInUse(*chunk);
                 AddedId() = chunk->GetInstanceId();
             },
             [typeId, multiple] { return Dravik_ViewId(typeId, multiple ? AddedId() : KV_UID()); }});
    }
    return pages;
}

} // namespace every_edit_page
