/*
 * Declares the airspace profile as a linking chunk with three operation counts, plus the functions
 * that reach such profiles in a case. Setters report the update before they store, and the
 * implementation hashes the link and counts.
 */
#pragma once
// The airspace profile chunk type. The operations of one aircraft in an operating area or along a training
// route. Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_TrainingProfile : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk_TrainingProfile();
    // The copy constructor takes over new members by itself; the caller receives the raw pointer
    // to the copy.
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_TrainingProfile(*this); }
    const char *GetLinkKey() const override { return "AreaOrRoute"; }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    KV_UID GetAreaOrRoute() const { return GetLinkedChunk(); }
    void SetAreaOrRoute(const KV_UID &id) { SetLinkedChunk(id); }
    // Returns a reference to the member, not a copy. A reference kept while the count is 2 reads 5
    // after SetNumOperations_Day(5), and it must not outlive the chunk.
    const double &GetNumOperations_Day() const { return NumOperations_Day; }
    // NoteUpdate runs even when the value is unchanged. The value is stored as given, fractions
    // included.
    void SetNumOperations_Day(const double &value) {
        NoteUpdate();
        NumOperations_Day = value;
    }
    const double &GetNumOperations_Evening() const { return NumOperations_Evening; }
    void SetNumOperations_Evening(const double &value) {
        NoteUpdate();
        NumOperations_Evening = value;
    }
    const double &GetNumOperations_Night() const { return NumOperations_Night; }
    void SetNumOperations_Night(const double &value) {
        NoteUpdate();
        NumOperations_Night = value;
    }

private:
    // These get their starting zeros from the constructor. A further count also needs a line in
    // Hash.
    double NumOperations_Day;
    double NumOperations_Evening;
    double NumOperations_Night;
};

KV_UID Dravik_GetTrainingProfileChunkTypeId();
const Dravik_ChunkType *Dravik_GetTrainingProfileChunkType();
Dravik_Chunk_TrainingProfile *Dravik_AddTrainingProfile(Dravik_Case &aCase);
Dravik_Chunk_TrainingProfile *Dravik_AddTrainingProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_TrainingProfile *Dravik_GetTrainingProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_TrainingProfile *Dravik_GetTrainingProfile(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_TrainingProfile *> Dravik_GetTrainingProfiles(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultTrainingProfileInstanceId(Dravik_Case &aCase);
