#pragma once
// The map pane's home view, drawing and handles of one flight track. The track is drawn as its
// path line; as the map's single instance it also gets a dimension line with the length of every
// straight leg, the radius of every turn and its segment table. While the track is edited on
// screen each segment has a handle: a straight leg's end sets its length, the end of a straight
// leg after a turn sets the turn's angle and the leg's length, a turn's end its angle and the
// midpoint of its arc its radius. Handles look their track up at every step and change nothing
// when the track or the segment they name is gone.

#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Path.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SubsystemManager.h"

#include "KVCG_Line.h"
#include "KVCG_TurtleCursor.h"
#include "KVPIC_Types.h"
#include "KV_UID.h"

#include <cstdint>

Dravik_BBox Dravik_GetFlightTrackDefaultHomeView(const Dravik_Chunk_FlightTrack *chunk);
// The line with every straight piece longer than 5000 m cut into equal pieces, so that the
// projection to the canvas can bend it; parts of fewer than two points are dropped. The line
// must carry no per-point information.
KVCG_Line Dravik_PreparePathLineForDrawing(KVCG_Line lineInPlaneCoords);
// Keeps each track's path and its line projected to the canvas between redraws, computing them
// again when the track, the runway or pad it starts from, the site or the map's view changed.
void Dravik_DrawFlightTrack(const Dravik_Chunk_FlightTrack *chunk, const Dravik_ChunkDrawContext &context);
// Forgets every kept track line, so the next redraw computes each again.
void Dravik_EmptyFlightTrackLineCache();

// The end of the first leg, or of a straight leg after a straight leg: sets the leg's length.
class Dravik_FlightTrackStraightSegmentEndpointSelectableObject : public Dravik_SelectableObject {
public:
    void Edit() override;
    void NoteDeleteRequest() override;
    void NoteSelection() override;
    void NoteLeftMouseDragBegin(KVPIC_Point start) override;
    void NoteLeftMouseDragMove(KVPIC_Point start, KVPIC_Point current) override;
    void NoteLeftMouseDragEnd(KVPIC_Point start, KVPIC_Point end, bool cancelled) override;

    void SetParameters(const KV_UID &trackId, int32_t segmentIndex, Dravik_PathCursor startCursor);
    // Along the leg's start heading from its start; within the segment distance limits.
    double CalculateLengthFromMouseLocation(KVPIC_Point point) const;
    void UpdateLength(double length, Dravik_UserActionType action) const;

private:
    KV_UID TrackId;
    int32_t SegmentIndex = 0;
    Dravik_PathCursor StartCursor;
    double DragBeginDistance = 0;
};

// The end of a straight leg after a turn: sets the turn's angle and the leg's length; Control at
// drag start keeps the length, Shift the angle.
class Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject : public Dravik_SelectableObject {
public:
    void Edit() override;
    void NoteDeleteRequest() override;
    void NoteSelection() override;
    void NoteLeftMouseDragBegin(KVPIC_Point start) override;
    void NoteLeftMouseDragMove(KVPIC_Point start, KVPIC_Point current) override;
    void NoteLeftMouseDragEnd(KVPIC_Point start, KVPIC_Point end, bool cancelled) override;

    void SetParameters(const KV_UID &trackId, int32_t straightSegmentIndex,
                       Dravik_PathCursor curveStartCursor);
    // Nothing happens when the point lies inside both turning circles.
    void UpdateDistanceAndAngleFromMouseLocation(KVPIC_Point point, Dravik_UserActionType action) const;
    void UpdateDistanceAndAngle(double distance, double angle, Dravik_UserActionType action) const;

private:
    KV_UID TrackId;
    int32_t StraightSegmentIndex = 1;
    Dravik_PathCursor CurveStartCursor;
    double DragBeginDistance = 0;
    double DragBeginAngle = 0;
    bool ChangeAngle = true;
    bool ChangeDistance = true;
};

// The end of a turn: sets its angle, keeping the turn's side.
class Dravik_FlightTrackCurvedSegmentEndpointSelectableObject : public Dravik_SelectableObject {
public:
    void Edit() override;
    void NoteDeleteRequest() override;
    void NoteSelection() override;
    void NoteLeftMouseDragBegin(KVPIC_Point start) override;
    void NoteLeftMouseDragMove(KVPIC_Point start, KVPIC_Point current) override;
    void NoteLeftMouseDragEnd(KVPIC_Point start, KVPIC_Point end, bool cancelled) override;

    void SetParameters(const KV_UID &trackId, int32_t segmentIndex, const Dravik_Point &startLocation,
                       const Dravik_Point &centre);
    double CalculateAngleFromMouseLocation(KVPIC_Point point) const;
    void UpdateAngle(double angle, Dravik_UserActionType action) const;

private:
    KV_UID TrackId;
    int32_t SegmentIndex = 0;
    // At the turn's centre, facing its start (a mathematical heading).
    KVCG_TurtleCursor CentreCursor{KVCG_Point(0, 0), 0, false};
    double DragBeginAngle = 0;
};

// The midpoint of a turn's arc: sets its radius.
class Dravik_FlightTrackCurvedSegmentMidpointSelectableObject : public Dravik_SelectableObject {
public:
    void Edit() override;
    void NoteDeleteRequest() override;
    void NoteSelection() override;
    void NoteLeftMouseDragBegin(KVPIC_Point start) override;
    void NoteLeftMouseDragMove(KVPIC_Point start, KVPIC_Point current) override;
    void NoteLeftMouseDragEnd(KVPIC_Point start, KVPIC_Point end, bool cancelled) override;

    void SetParameters(const KV_UID &trackId, int32_t segmentIndex, const Dravik_Point &centre,
                       const Dravik_Point &arcMidpoint);
    double CalculateRadiusFromMouseLocation(KVPIC_Point point) const;
    void UpdateRadius(double radius, Dravik_UserActionType action) const;

private:
    KV_UID TrackId;
    int32_t SegmentIndex = 0;
    // At the turn's centre, facing the arc's midpoint.
    KVCG_TurtleCursor CentreCursor{KVCG_Point(0, 0), 0, false};
    double DragBeginRadius = 0;
};
