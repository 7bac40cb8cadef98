#pragma once
// The static profile chunk type. The engine run-ups of one aircraft on one static pad, as segments with their
// counts. Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"
#include "Dravik_StaticProfileSegment.h"

#include "KV_Array.h"

class Dravik_Chunk_StaticProfile : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk_StaticProfile();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_StaticProfile(*this); }
    const char *GetLinkKey() const override { return "StaticPad"; }
    // Draws its pad, when the case holds it.
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    KV_UID GetStaticPad() const { return GetLinkedChunk(); }
    void SetStaticPad(const KV_UID &id) { SetLinkedChunk(id); }
    const KV_Array<Dravik_StaticProfileSegment> &GetSegments() const { return Segments; }
    void SetSegments(const KV_Array<Dravik_StaticProfileSegment> &value) {
        NoteUpdate();
        Segments = value;
    }
    const KV_String &GetAircraft() const { return Aircraft; }
    void SetAircraft(const KV_String &value) {
        NoteUpdate();
        Aircraft = value;
    }

private:
    KV_Array<Dravik_StaticProfileSegment> Segments;
    KV_String Aircraft;
};

KV_UID Dravik_GetStaticProfileChunkTypeId();
const Dravik_ChunkType *Dravik_GetStaticProfileChunkType();
Dravik_Chunk_StaticProfile *Dravik_AddStaticProfile(Dravik_Case &aCase);
Dravik_Chunk_StaticProfile *Dravik_AddStaticProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_StaticProfile *Dravik_GetStaticProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_StaticProfile *Dravik_GetStaticProfile(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_StaticProfile *> Dravik_GetStaticProfiles(Dravik_Case &aCase);
