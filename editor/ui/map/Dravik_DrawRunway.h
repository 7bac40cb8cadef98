#pragma once
// The map pane's drawing of a runway: a strip of the runway's width between its ends, filled and
// outlined in its pass's colour in the areas stage, with its name beyond End1 standing upright for
// a reader looking along the runway from End1. While it is edited on screen it offers three
// handles: one on each end, which moves that end alone, and one in the middle, which moves both
// ends by the same longitude and latitude so the runway keeps its shape. The home view covers both
// ends, widened to the radius asked for.

#include "Dravik_Chunk_Runway.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SubsystemManager.h"

#include <cstdint>

// Moves one end of a runway; End is 0 for End1 and 1 for End2.
class Dravik_RunwayEndpointSelectableObject : public Dravik_SelectableObject {
public:
    KV_UID InstanceId;
    int32_t End = 0;

    void NoteLeftMouseDragBegin(KV_Point<double> start) override;
    void NoteLeftMouseDragMove(KV_Point<double> start, KV_Point<double> current) override;
    void NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end, bool cancelled) override;
    void UpdateLocation(Dravik_Point location, Dravik_UserActionType action);

private:
    Dravik_Point SavedLocation;
    bool Dragging = false;
};

// Moves a whole runway, its middle under the mouse.
class Dravik_RunwayMiddleSelectableObject : public Dravik_SelectableObject {
public:
    KV_UID InstanceId;

    void NoteLeftMouseDragBegin(KV_Point<double> start) override;
    void NoteLeftMouseDragMove(KV_Point<double> start, KV_Point<double> current) override;
    void NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end, bool cancelled) override;
    void UpdateMiddleLocation(Dravik_Point middle, Dravik_UserActionType action);

private:
    // Storage coordinates: the middle at the start and each end's offset from it, in degrees.
    Dravik_Point SavedMiddle, OffsetEnd1, OffsetEnd2;
    bool Dragging = false;
};

Dravik_BBox Dravik_GetRunwayDefaultHomeView(const Dravik_Chunk_Runway *chunk, double minRadius);
void Dravik_DrawRunway(const Dravik_Chunk_Runway *chunk, const Dravik_ChunkDrawContext &context);
