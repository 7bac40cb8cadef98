#pragma once
// The flight track chunk type. A ground track flown from or to a runway or a VTOL pad: its kind,
// its anchor (and, for interfacility flights, the destination), the heading off a pad, and the
// chain of straight and turning segments stored from the anchor outward. An arrival's path is
// therefore stored against its direction of flight.
// Its type registers itself; the adders and finders below are its case access. The geometry in
// the case's plane coordinates (start and end cursors, displaced paths) is computed on each call.

#include "Dravik_ObjectSpecificTableDisplayOptions.h"
#include "Dravik_OperationChunk.h"
#include "Dravik_Path.h"
#include "Dravik_Symbols.h"

#include "KV_FieldList.h"

#include <OPS_FlightPath.h>
#include <OPS_TrackLayout.h>

enum Dravik_FlightTrackTypeType : int32_t {
    Dravik_FlightTrackType_Arrival = 0,
    Dravik_FlightTrackType_Departure = 1,
    Dravik_FlightTrackType_ClosedPattern = 2,
    Dravik_FlightTrackType_Interfacility = 3,
};

// Empty for a value outside the table (after a failed assertion).
KV_String Dravik_FlightTrackTypeToName(Dravik_FlightTrackTypeType type);
KV_String Dravik_FlightTrackTypeToPluralName(Dravik_FlightTrackTypeType type);
// Exact names only; any other gives Interfacility after a failed assertion.
Dravik_FlightTrackTypeType Dravik_FlightTrackNameToType(const KV_String &name);
// An arrival is flown towards its anchor.
inline bool Dravik_PlaneInbound(Dravik_FlightTrackTypeType type) {
    return type == Dravik_FlightTrackType_Arrival;
}

class Dravik_Chunk_Runway;
class Dravik_Chunk_VTOLPad;

class Dravik_Chunk_FlightTrack : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_FlightTrack(*this); }
    const char *GetLinkKey() const override { return "RunwayOrPad"; }
    static const KV_FieldList<Dravik_Chunk_FlightTrack> &GetFieldList();
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
    KV_String GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase, bool flag) const override;

    // As stored: a value outside the table is kept.
    Dravik_FlightTrackTypeType GetFlightTrackType() const { return FlightTrackType; }
    void SetFlightTrackType(Dravik_FlightTrackTypeType value) {
        NoteUpdate();
        FlightTrackType = value;
    }
    KV_UID GetRunwayOrPad() const { return GetLinkedChunk(); }
    void SetRunwayOrPad(const KV_UID &id) { SetLinkedChunk(id); }
    const KV_UID &GetSecondaryDestinationRunwayOrPad() const { return SecondaryDestinationRunwayOrPad; }
    void SetSecondaryDestinationRunwayOrPad(const KV_UID &id) {
        NoteUpdate();
        SecondaryDestinationRunwayOrPad = id;
    }
    const KV_String &GetPreviousSecondaryDestinationName() const { return PreviousSecondaryDestinationName; }
    // Degrees magnetic.
    double GetInitialPadHeading() const { return InitialPadHeading; }
    void SetInitialPadHeading(double value) {
        NoteUpdate();
        InitialPadHeading = value;
    }
    const Dravik_Path &GetPath() const { return Path; }
    void SetPath(const Dravik_Path &value) {
        NoteUpdate();
        Path = value;
    }
    const Dravik_ObjectSpecificTableDisplayOptions &GetLocalTrackTableOptions() const {
        return LocalTrackTableOptions;
    }
    void SetLocalTrackTableOptions(const Dravik_ObjectSpecificTableDisplayOptions &value) {
        NoteUpdate();
        LocalTrackTableOptions = value;
    }
    static const Dravik_ObjectSpecificTableDisplayOptions &GetDefaultValue_LocalTrackTableOptions();

    // The anchor is a runway or, failing that, a VTOL pad of the containing case.
    bool IsRunwayOrPadSet() const;
    // True unless the anchor is a VTOL pad: also when it names nothing.
    bool StartsOnRunway() const;
    bool StartsOnPad() const { return !StartsOnRunway(); }

    // Where the stored path begins: the runway's first end heading down the runway, or the pad
    // with the initial pad heading; reversed for an arrival. Undefined without a runway; without
    // a pad only the location is undefined.
    Dravik_PathCursor GetCursor_Start() const;
    // Where a closed pattern or an interfacility flight ends; undefined for other kinds and
    // without a destination, and without a heading at a pad.
    Dravik_PathCursor GetCursor_End() const;
    // The path as flown by a profile with these take-off and landing displacements (metres):
    // the start moved along its heading and the first segment shortened to match, and for a
    // closed pattern the last segment extended. False, leaving the path alone, without a start.
    bool GetDisplacedPath(double takeoff, double landing, Dravik_PathCursor &start, Dravik_Path &path) const;
    // Empty without a start.
    Dravik_PathProperties GetDisplacedPathProperties(double takeoff, double landing) const;

    // Below this magnitude (degrees) a segment's angle makes it straight, in the case and its decks.
    static constexpr double StraightAngle = 1e-12;

    // A segment's turn angle (degrees, right positive, 0 for a straight segment) as Tessam reads it
    // from the operations deck the case writes.
    float GetOPSTurnAngle(int32_t segment) const;
    // A segment as the operations deck writes it: its length, or a turn's radius, in whole feet,
    // and its turn angle as Tessam reads it.
    OPS_PathSegment GetOPSSegment(int32_t segment) const;
    // The distance a segment covers along the track as the deck writes it (ft): a straight
    // segment's length, or a turn's arc from its radius and the angle's digits in the deck.
    double GetOPSSegmentLength(int32_t segment) const;
    // The track's length as the deck writes it (ft): its segments' lengths summed in order.
    double GetOPSTrackLength() const;
    // The points Tessam lays the track out as, with its turns laid out so.
    int32_t GetTessamTrackPoints(OPS_TurnLayout layout) const;

private:
    Dravik_FlightTrackTypeType FlightTrackType = Dravik_FlightTrackType_Arrival;
    KV_UID SecondaryDestinationRunwayOrPad;
    KV_String PreviousSecondaryDestinationName;
    double InitialPadHeading = 0;
    Dravik_Path Path;
    Dravik_ObjectSpecificTableDisplayOptions LocalTrackTableOptions =
        GetDefaultValue_LocalTrackTableOptions();

    // The runway's first end and true heading, or the pad's place without a heading.
    bool GetAnchorCursor(const KV_UID &id, Dravik_PathCursor &cursor) const;
    // Refuses a track that Tessam would lay out as more points than its table holds, under the
    // case's noise metric.
    void CheckTessamTrackPoints(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) const;
};

KV_UID Dravik_GetFlightTrackChunkTypeId();
const Dravik_ChunkType *Dravik_GetFlightTrackChunkType();
Dravik_Chunk_FlightTrack *Dravik_AddFlightTrack(Dravik_Case &aCase);
Dravik_Chunk_FlightTrack *Dravik_AddFlightTrack(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_FlightTrack *Dravik_GetFlightTrack(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_FlightTrack *Dravik_GetFlightTrack(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_FlightTrack *> Dravik_GetFlightTracks(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultFlightTrackInstanceId(Dravik_Case &aCase);

// One line of running text per segment in the order flown: an arrival's segments backwards with
// left and right exchanged.
void Dravik_CreateFlightTrackTable(KVFO_DocumentStream &stream, const Dravik_Chunk_FlightTrack *track);
