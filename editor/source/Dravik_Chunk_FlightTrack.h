#pragma once
// The flight track chunk type. A ground track flown from or to a runway or pad.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"
#include "Dravik_Path.h"

// The kind of flight a track carries.
enum Dravik_FlightTrackTypeType : int32_t {
    Dravik_FlightTrackType_Arrival = 0,
    Dravik_FlightTrackType_Departure = 1,
    Dravik_FlightTrackType_ClosedPattern = 2,
    Dravik_FlightTrackType_Interfacility = 3,
};
// "Arrival", "Departure", "Closed Pattern", "Interfacility"; the empty text for any other value.
KV_String Dravik_FlightTrackTypeToName(Dravik_FlightTrackTypeType type);
// An arrival is flown towards its runway or pad, against the direction of its stored path.
inline bool Dravik_PlaneInbound(Dravik_FlightTrackTypeType type) {
    return type == Dravik_FlightTrackType_Arrival;
}

class Dravik_Chunk_FlightTrack : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_FlightTrack(*this); }
    const char *GetLinkKey() const override { return "RunwayOrPad"; }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    KV_UID GetRunwayOrPad() const { return GetLinkedChunk(); }
    void SetRunwayOrPad(const KV_UID &id) { SetLinkedChunk(id); }
    Dravik_FlightTrackTypeType GetFlightTrackType() const { return FlightTrackType; }
    void SetFlightTrackType(Dravik_FlightTrackTypeType type) {
        NoteUpdate();
        FlightTrackType = type;
    }
    // The anchor names a runway or, failing that, a VTOL pad of the containing case.
    bool IsRunwayOrPadSet() const;
    bool StartsOnPad() const;
    // The path flown with the profile's displacements; empty without a defined start.
    Dravik_PathProperties GetDisplacedPathProperties(double takeoffDisplacement,
                                                     double landingDisplacement) const;

private:
    Dravik_FlightTrackTypeType FlightTrackType = Dravik_FlightTrackType_Arrival;
};

KV_UID Dravik_GetFlightTrackChunkTypeId();
const Dravik_ChunkType *Dravik_GetFlightTrackChunkType();
Dravik_Chunk_FlightTrack *Dravik_AddFlightTrack(Dravik_Case &aCase);
Dravik_Chunk_FlightTrack *Dravik_AddFlightTrack(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_FlightTrack *Dravik_GetFlightTrack(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_FlightTrack *Dravik_GetFlightTrack(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_FlightTrack *> Dravik_GetFlightTracks(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultFlightTrackInstanceId(Dravik_Case &aCase);
