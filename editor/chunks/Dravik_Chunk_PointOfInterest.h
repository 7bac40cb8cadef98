#pragma once
// The point of interest chunk type. A receptor where the noise models report levels: a location,
// the receiver's height and the noise reduction of the structure there with windows open and
// closed. Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"
#include "Dravik_PointChunk.h"
#include "Dravik_Symbols.h"

#include <cstdint>

class Dravik_Chunk_PointOfInterest : public Dravik_PointChunk {
public:
    Dravik_Chunk_PointOfInterest();
    // The location, then the height and the two noise reductions.
    static const KV_FieldList<Dravik_Chunk_PointOfInterest> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_PointOfInterest(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;

    // Metres above the ground.
    double GetHeight() const { return Height; }
    void SetHeight(double value) {
        NoteUpdate();
        Height = value;
    }
    // Decibels.
    long GetNoiseReduction_WindowsOpen() const { return NoiseReduction_WindowsOpen; }
    void SetNoiseReduction_WindowsOpen(long value) {
        NoteUpdate();
        NoiseReduction_WindowsOpen = int32_t(value);
    }
    long GetNoiseReduction_WindowsClosed() const { return NoiseReduction_WindowsClosed; }
    void SetNoiseReduction_WindowsClosed(long value) {
        NoteUpdate();
        NoiseReduction_WindowsClosed = int32_t(value);
    }

protected:
    const Dravik_PointSymbols &GetPointSymbols() const override;
    bool ProcessOwnSymbol(KV_String &symbolText, bool units) const override;

private:
    double Height;
    int32_t NoiseReduction_WindowsOpen;
    int32_t NoiseReduction_WindowsClosed;
};

KV_UID Dravik_GetPointOfInterestChunkTypeId();
const Dravik_ChunkType *Dravik_GetPointOfInterestChunkType();
Dravik_Chunk_PointOfInterest *Dravik_AddPointOfInterest(Dravik_Case &aCase);
Dravik_Chunk_PointOfInterest *Dravik_AddPointOfInterest(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_PointOfInterest *Dravik_GetPointOfInterest(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_PointOfInterest *Dravik_GetPointOfInterest(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_PointOfInterest *> Dravik_GetPointsOfInterest(Dravik_Case &aCase);
