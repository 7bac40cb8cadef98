/*
 * Supplies the shared parts of operation chunks: a chunk type that adds its own sorting and
 * filtering keys to the base type's, and a chunk that exposes its single link through the generic
 * link field interface.
 */
#include "Dravik_OperationChunk.h"

#include "Dravik_ChunkType.h"

namespace {
constexpr char SourceFile[] = "editor/source/Dravik_OperationChunk";
}

Dravik_OperationChunkType::Dravik_OperationChunkType(const char *id, const char *name, const char *pluralName,
                                                     uint32_t models, int32_t displayOrder,
                                                     const char *helpTopics, int32_t maxNameLength,
                                                     std::initializer_list<KV_UID (*)()> ownKeys)
    : Dravik_ChunkType(KV_UID(KV_String(id)), name, pluralName, InstanceNumber_Multiple, Category_User,
                       Dravik_NoiseModelIdSet(models), displayOrder, helpTopics, maxNameLength) {
    // Stores the key functions themselves; they are first called when the keys are listed.
    for (auto key : ownKeys)
        OwnKeys.Append(key);
}

void Dravik_OperationChunkType::AddAvailableSortingAndFilteringKeys(
    KV_ReadOnlyValueIteratorFactory<KV_UID> &keys) const {
    // Base keys come first, which also sets their order in lists built from these keys.
    Dravik_ChunkType::AddAvailableSortingAndFilteringKeys(keys);
    for (int32_t i = 0; i < OwnKeys.GetNumElements(); ++i)
        keys.AddValue(OwnKeys[i]());
}

KV_UID Dravik_LinkingOperationChunk::GetLinkedFieldChunkId(
    const Dravik_ChunkType_ChunkLinkFieldInfoType &field) const {
    // Index 0 is the only link field; another index fails an assertion and yields a
    // default-constructed id.
    if (field.Index != 0) {
        KV_AssertFailed("false", SourceFile);
        return KV_UID();
    }
    return LinkedChunkId;
}

void Dravik_LinkingOperationChunk::SetLinkedFieldChunkId(const Dravik_ChunkType_ChunkLinkFieldInfoType &field,
                                                         const KV_UID &id) {
    if (field.Index != 0) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    // Goes through SetLinkedChunk, the same path as a direct change of the link.
    SetLinkedChunk(id);
}

KV_UID Dravik_GetDefaultOperationInstanceId(const KV_UID &typeId, Dravik_Case &aCase) {
    const Dravik_Chunk *chunk = aCase.GetAnyChunkOfType(typeId);
    // A case without a chunk of this type gives a default-constructed id.
    return chunk ? chunk->GetInstanceId() : KV_UID();
}
