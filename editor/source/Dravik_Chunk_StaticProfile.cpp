/*
 * Defines the static profile chunk type, which ties engine run-up segments and an aircraft name to
 * one static pad. The pad is held only as an id in the linking base class; it is looked up in the
 * containing case at the time of drawing. The link field description tells which chunk type that
 * id may refer to, and Hash feeds the link and the profile's own data to the hashers.
 */
#include "Dravik_Chunk_StaticProfile.h"

#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_DrawStaticPad.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "TESSAM_Checksum.h"

namespace {
class Dravik_ChunkType_StaticProfile : public Dravik_OperationChunkType {
public:
    // The key functions are passed by name, not called, so no sorting key is needed yet while this
    // static object is being built.
    Dravik_ChunkType_StaticProfile()
        : Dravik_OperationChunkType("0012-fc34-0000-ce01-0330-d80f-2299-6d3a", "Static Profile",
                                    "Static Profiles", 9, 120, "Dravik_StaticProfileChunk_id", 99999,
                                    {Dravik_GetSortingAndFilteringKey_StaticPadName,
                                     Dravik_GetSortingAndFilteringKey_AircraftName,
                                     Dravik_GetSortingAndFilteringKey_EngineName,
                                     Dravik_GetSortingAndFilteringKey_NoiseSuppressorName,
                                     Dravik_GetSortingAndFilteringKey_NoiseModelName}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_StaticProfile; }
};

const Dravik_ChunkType_StaticProfile ChunkType_StaticProfile;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_StaticProfile::GetChunkLinkFields() const {
    // Built on the first call and kept from then on. At that point, in normal running, the static
    // pad type object of the other source file exists, which is not certain during static
    // initialisation. The last entry is a default KV_UID because only one chunk type can be
    // linked; the training profile puts a second type id there.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{
        0,
        "Static Pad",
        "Static Pads",
        Dravik_GetSortingAndFilteringKey_StaticPadName(),
        Dravik_GetStaticPadChunkTypeId(),
        KV_UID()};
    return Dravik_OneChunkLinkField(field);
}

Dravik_Chunk_StaticProfile::Dravik_Chunk_StaticProfile()
    : Segments(KV_Array<Dravik_StaticProfileSegment>()), Aircraft(KV_String()) {}

// The link goes to all three hashers, segments and aircraft only to undo and full. Pointing the
// profile at another pad therefore feeds a different value to the list hasher, while editing a
// segment does not.
void Dravik_Chunk_StaticProfile::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    undo << GetLinkedChunk();
    list << GetLinkedChunk();
    full << GetLinkedChunk();
    // The length marks where the segments end and the aircraft begins: two segments add 2, then
    // both segments; a new profile adds only 0.
    undo << Segments.GetLength();
    full << Segments.GetLength();
    for (int32_t i = 0; i < Segments.GetLength(); ++i) {
        undo << Segments[i];
        full << Segments[i];
    }
    TESSAM_HashText(undo, Aircraft);
    TESSAM_HashText(full, Aircraft);
}

KV_UID Dravik_GetStaticProfileChunkTypeId() {
    return ChunkType_StaticProfile.GetId();
}
const Dravik_ChunkType *Dravik_GetStaticProfileChunkType() {
    return &ChunkType_StaticProfile;
}

Dravik_Chunk_StaticProfile *Dravik_AddStaticProfile(Dravik_Case &aCase) {
    return Dravik_AddStaticProfile(KV_UID(), aCase);
}

Dravik_Chunk_StaticProfile *Dravik_AddStaticProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_StaticProfile>(ChunkType_StaticProfile.GetId(), instanceId,
                                                                aCase, "NewStaticProfile");
}

Dravik_Chunk_StaticProfile *Dravik_GetStaticProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_StaticProfile>(instanceId, aCase);
}

Dravik_Chunk_StaticProfile *Dravik_GetStaticProfile(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_StaticProfile>(ChunkType_StaticProfile.GetId(), name,
                                                                 aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_StaticProfile *> Dravik_GetStaticProfiles(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_StaticProfile>(
        aCase.GetChunksByTypeId(ChunkType_StaticProfile.GetId()));
}

void Dravik_Chunk_StaticProfile::Draw(Dravik_ChunkDrawContext &context) const {
    // The case must be tested first, since the lookup takes a reference. A profile outside a case,
    // or one whose id finds no pad, draws nothing.
    Dravik_Case *aCase = GetContainingCase();
    const Dravik_Chunk_StaticPad *pad = aCase ? Dravik_GetStaticPad(GetStaticPad(), *aCase) : nullptr;
    if (pad)
        Dravik_DrawStaticPad(pad, context, Dravik_NoHeading);
}
