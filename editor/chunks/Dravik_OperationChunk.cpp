/*
 * Carries a chunk's single link through saving and loading, and holds the helpers that operation
 * chunks share. The link lives as the linked chunk's UID plus a remembered name; Dravik_SetChunkId
 * writes both and Dravik_GetChunkId reads both back, under the one key from GetLinkKey(). Both
 * directions need the containing case, so a chunk has to belong to a case before it is saved or
 * loaded.
 */
#include "Dravik_OperationChunk.h"

#include "Dravik_ChunkLinks.h"
#include "Dravik_ChunkType.h"
#include "Dravik_FolderWalk.h"
#include "Dravik_KeysOnlySave.h"

#include "KV_Registry.h"

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_OperationChunk";
}

Dravik_OperationChunkType::Dravik_OperationChunkType(const char *id, const char *name, const char *pluralName,
                                                     uint32_t models, int32_t displayOrder,
                                                     const char *helpTopics, int32_t maxNameLength,
                                                     std::initializer_list<KV_UID (*)()> ownKeys)
    : Dravik_ChunkType(KV_UID(KV_String(id)), name, pluralName, InstanceNumber_Multiple, Category_User,
                       Dravik_NoiseModelIdSet(models), displayOrder, helpTopics, maxNameLength) {
    // The functions are kept, not the UIDs they return, and are called when the keys are listed,
    // so no key is made while the type is being constructed.
    for (auto key : ownKeys)
        OwnKeys.Append(key);
}

void Dravik_OperationChunkType::AddAvailableSortingAndFilteringKeys(
    KV_ReadOnlyValueIteratorFactory<KV_UID> &keys) const {
    Dravik_ChunkType::AddAvailableSortingAndFilteringKeys(keys);
    for (int32_t i = 0; i < OwnKeys.GetNumElements(); ++i)
        keys.AddValue(OwnKeys[i]());
}

KV_UID Dravik_LinkingOperationChunk::GetLinkedFieldChunkId(
    const Dravik_ChunkType_ChunkLinkFieldInfoType &field) const {
    // Index 0 is the one link field these chunks have. Another index asserts and answers a null
    // UID.
    if (field.Index != 0) {
        KV_AssertFailed("false", SourceFile);
        return KV_UID();
    }
    return LinkedChunkId;
}

void Dravik_LinkingOperationChunk::SetLinkedFieldChunkId(const Dravik_ChunkType_ChunkLinkFieldInfoType &field,
                                                         const KV_UID &id) {
    // A wrong index returns before SetLinkedChunk, so neither the link nor the update mark
    // changes.
    if (field.Index != 0) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    SetLinkedChunk(id);
}

void Dravik_LinkingOperationChunk::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    SaveLinkToFolder(folder);
}

// Kept apart from SaveToFolder so that the field made by AddLinkField can write the link alone.
// Without a case no link key is written.
void Dravik_LinkingOperationChunk::SaveLinkToFolder(KV_RegistryFolder *folder) const {
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase) {
        KV_AssertFailed("GetContainingCase()", SourceFile);
        return;
    }
    Dravik_SetChunkId(folder, GetLinkKey(), LinkedChunkId, PreviousLinkedChunkName, *aCase);
}

void Dravik_LinkingOperationChunk::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    Dravik_Case *aCase = GetContainingCase();
    auto fields = GetChunkType()->GetChunkLinkFields();
    // The base part is already loaded here, so a failure leaves the link as it was before the
    // call.
    if (!aCase || !fields.IsValid()) {
        KV_AssertFailed("GetContainingCase() and a link field", SourceFile);
        return;
    }
    const Dravik_ChunkType_ChunkLinkFieldInfoType &field = fields.Value();
    NoteUpdate();
    Dravik_GetChunkId(LinkedChunkId, PreviousLinkedChunkName, folder, GetLinkKey(), KV_UID(), *aCase,
                      field.TargetType, field.SecondTargetType);
}

KV_UID Dravik_GetDefaultOperationInstanceId(const KV_UID &typeId, Dravik_Case &aCase) {
    const Dravik_Chunk *chunk = aCase.GetAnyChunkOfType(typeId);
    return chunk ? chunk->GetInstanceId() : KV_UID();
}

void Dravik_CheckPointsStoredForUnknownAircraft(const Dravik_Chunk &profile, const KV_RegistryFolder &stored,
                                                const KV_String &pointsKey, const KV_String &aircraftKey,
                                                const KV_String &aircraft) {
    KV_RegistryFolder written;
    {
        // The braces end this guard right after the save, so it is in force for nothing else.
        const Dravik_KeysOnlySave keysOnly;
        profile.SaveToFolder(&written);
    }
    // Answers null when the points are absent, are not a sequence or are empty.
    const auto firstPoint = [&pointsKey](const KV_RegistryFolder &folder) -> const KV_RegistryFolder * {
        const auto *points = dynamic_cast<const KV_RegistryItemSequence *>(folder.FindItem(pointsKey));
        return points && points->GetNumItems() > 0 ? Dravik_ItemAsFolder(points->PeekItem(0)) : nullptr;
    };
    const KV_RegistryFolder *storedPoint = firstPoint(stored), *writtenPoint = firstPoint(written);
    if (!storedPoint || !writtenPoint)
        return;
    // The test runs one way: if the profile writes keys A, B and C and the stored point has A and
    // B, C is missing and the aircraft is reported. Extra stored keys pass.
    if (writtenPoint->FindKeyItemPairWhere([storedPoint](const KV_RegistryFolder::KeyItemPair &pair) {
            return !storedPoint->DoesExist(pair.Key);
        }))
        Dravik_ThrowDamagedField(aircraftKey, "\"" + aircraft + "\"",
                                 "no aircraft library knows it, and the profile's points are stored for an "
                                 "aircraft of a known kind");
}
