/*
 * Declares a chunk that ties an aircraft and its day, evening and night counts to one flight
 * track. The track is held as the inherited link, the rest in private fields that the setters
 * change after calling NoteUpdate. The functions after the class reach the profiles of a case by
 * instance id, by name or as a sequence.
 */
#pragma once
// The flight profile chunk type. The operations of one aircraft along one flight track, with their counts.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_FlightProfile : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk_FlightProfile();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_FlightProfile(*this); }
    const char *GetLinkKey() const override { return "FlightTrack"; }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    // The inherited link under another name, so a call to SetLinkedChunk also changes the id
    // returned here.
    KV_UID GetFlightTrack() const { return GetLinkedChunk(); }
    void SetFlightTrack(const KV_UID &id) { SetLinkedChunk(id); }
    // The reference points at the field itself, so it shows later changes and must not outlive the
    // chunk.
    const double &GetNumOperations_Day() const { return NumOperations_Day; }
    // NoteUpdate runs before the assignment, so the field still holds the old value during that
    // call. It runs even when the new value equals the old one.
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
    const KV_String &GetAircraft() const { return Aircraft; }
    void SetAircraft(const KV_String &value) {
        NoteUpdate();
        Aircraft = value;
    }

private:
    double NumOperations_Day;
    double NumOperations_Evening;
    double NumOperations_Night;
    KV_String Aircraft;
};

KV_UID Dravik_GetFlightProfileChunkTypeId();
const Dravik_ChunkType *Dravik_GetFlightProfileChunkType();
Dravik_Chunk_FlightProfile *Dravik_AddFlightProfile(Dravik_Case &aCase);
Dravik_Chunk_FlightProfile *Dravik_AddFlightProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_FlightProfile *Dravik_GetFlightProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_FlightProfile *Dravik_GetFlightProfile(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_FlightProfile *> Dravik_GetFlightProfiles(Dravik_Case &aCase);
