#pragma once
// The attack run chunk type. The passes of one aircraft against a target.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_AttackRun : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_AttackRun(*this); }
    const char *GetLinkKey() const override { return "Target"; }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    KV_UID GetTarget() const { return GetLinkedChunk(); }
    void SetTarget(const KV_UID &id) { SetLinkedChunk(id); }
};

KV_UID Dravik_GetAttackRunChunkTypeId();
const Dravik_ChunkType *Dravik_GetAttackRunChunkType();
Dravik_Chunk_AttackRun *Dravik_AddAttackRun(Dravik_Case &aCase);
Dravik_Chunk_AttackRun *Dravik_AddAttackRun(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_AttackRun *Dravik_GetAttackRun(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_AttackRun *Dravik_GetAttackRun(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_AttackRun *> Dravik_GetAttackRuns(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultAttackRunInstanceId(Dravik_Case &aCase);
