#pragma once
// The target chunk type. A gunnery target: the aim point of attack runs, with its height above the ground.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"
#include "Dravik_PointChunk.h"
#include "Dravik_Symbols.h"

class Dravik_Chunk_Target : public Dravik_PointChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Target(*this); }
    // The location, then the height.
    static const KV_FieldList<Dravik_Chunk_Target> &GetFieldList();
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;

    // Metres above the ground.
    double GetHeight() const { return Height; }
    void SetHeight(double value) {
        NoteUpdate();
        Height = value;
    }

protected:
    const Dravik_PointSymbols &GetPointSymbols() const override;
    bool ProcessOwnSymbol(KV_String &symbolText, bool units) const override;

private:
    double Height = Dravik_DefaultPointHeight;
};

KV_UID Dravik_GetTargetChunkTypeId();
const Dravik_ChunkType *Dravik_GetTargetChunkType();
Dravik_Chunk_Target *Dravik_AddTarget(Dravik_Case &aCase);
Dravik_Chunk_Target *Dravik_AddTarget(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Target *Dravik_GetTarget(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Target *Dravik_GetTarget(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Target *> Dravik_GetTargets(Dravik_Case &aCase);
