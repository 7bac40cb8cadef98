#include "Dravik_Subsystem_ListPane.h"

void Dravik_Subsystem_ListPane_NoteUserAction_Before(Dravik_UserActionType) {}

void Dravik_Subsystem_ListPane_NoteUserAction_After(Dravik_UserActionType) {}

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_ViewState.h"

Dravik_Chunk *Dravik_AddChunkOfSelectedType(KV_Functor<void, Dravik_Chunk *> initializer) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const Dravik_Chunk_ViewState *viewState = Dravik_GetViewState(aCase);
    if (!viewState)
        return nullptr;
    const KV_UID typeId = viewState->GetViewId().GetViewTypeId();
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(typeId);
    if (!type || !type->IsMultipleInstance() || type->GetCategory() != Dravik_ChunkType::Category_User)
        return nullptr;
    Dravik_NoteUserAction_Before(Dravik_UserAction_AddObject);
    Dravik_Chunk *chunk = aCase.AddChunk(typeId, KV_UID::GenerateUnique());
    initializer(chunk);
    Dravik_NoteUserAction_After(Dravik_UserAction_AddObject);
    return chunk;
}
