#pragma once
// The map pane's home view, drawing and handles of one flight profile. The profile is drawn on
// its track displaced by its take-off and landing displacements: the track line, the dispersion
// boundaries, an arrowhead at every profile point and, as the map's single instance, a callout
// label at every point and the profile's segment table. While the profile is edited on screen
// every point has two handles: one slides the point along the track, one drags its label to a
// manual place. Handles look the profile up at every step and change nothing when the profile
// or the point they name is gone.

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_Path.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SubsystemManager.h"

#include "KVPIC_Callout.h"
#include "KVPIC_Types.h"
#include "KV_UID.h"

#include <cstdint>

Dravik_BBox Dravik_GetFlightProfileDefaultHomeView(const Dravik_Chunk_FlightProfile *chunk);
void Dravik_DrawFlightProfile(const Dravik_Chunk_FlightProfile *chunk,
                              const Dravik_ChunkDrawContext &context);

// The label template of a point by its label text method (and the profile's aircraft kind).
KV_String Dravik_GetFlightProfileLabelTemplate(const Dravik_Chunk_FlightProfile &profile,
                                               const Dravik_FlightProfileSegment &point,
                                               const class Dravik_Chunk_PlotOptions &plot);

// Slides a profile point along its track: the point keeps to the pass of the track nearest, in
// path distance, to where it was.
class Dravik_FlightProfilePointSelectableObject : public Dravik_SelectableObject {
public:
    void Edit() override;
    void NoteDeleteRequest() override;
    void NoteSelection() override;
    void NoteLeftMouseDragBegin(KVPIC_Point start) override;
    void NoteLeftMouseDragMove(KVPIC_Point start, KVPIC_Point current) override;
    void NoteLeftMouseDragEnd(KVPIC_Point start, KVPIC_Point end, bool cancelled) override;

    void SetParameters(const KV_UID &profileId, int32_t segmentIndex, const Dravik_PathProperties &path);
    // Within the track distance limits; stored in one user action when the point still exists.
    void UpdateDistance(double distance, Dravik_UserActionType action);
    double ComputeDistanceFromLocation(KVPIC_Point point);

private:
    KV_UID ProfileId;
    int32_t SegmentIndex = 0;
    double DragBeginDistance = 0;
    double CurrentDistance = 0;
    Dravik_PathProperties Path;
};

// Drags a point's callout label to a manual place, kept as a direction and distance in
// millimetres from the point. One drag runs at a time: the state at drag start is shared.
class Dravik_FlightProfileLabelSelectableObject : public Dravik_SelectableObject {
public:
    void Edit() override;
    // Hides the label (text method "no label"); the point keeps its handle.
    void NoteDeleteRequest() override;
    void NoteSelection() override;
    void NoteLeftMouseDragBegin(KVPIC_Point start) override;
    void NoteLeftMouseDragMove(KVPIC_Point start, KVPIC_Point current) override;
    void NoteLeftMouseDragEnd(KVPIC_Point start, KVPIC_Point end, bool cancelled) override;

    void SetParameters(const KV_UID &profileId, int32_t segmentIndex,
                       const KVPIC_CalloutDrawInformation &info);
    void UpdateSegmentMapOptions(const Dravik_FlightProfileSegment &mapOptions, Dravik_UserActionType action);
    // The manual place of the label moved by the mouse from the start to the current point.
    static void LeftMouseDrag_UpdateSelectedProfileSpecificOptions(KVPIC_Point start, KVPIC_Point current);

    // Holders of the dragged point's map options at drag start and as the drag changes them.
    static Dravik_FlightProfileSegment &GetOriginalProfileSpecificOptions();
    static Dravik_FlightProfileSegment &GetSelectedProfileSpecificOptions();
    static KVPIC_CalloutDrawInformation &GetOriginalCalloutDrawInformation();

private:
    KV_UID ProfileId;
    int32_t SegmentIndex = 0;
    KVPIC_CalloutDrawInformation DrawInformation;
    // The drag began on a point that exists.
    bool Dragging = false;
};
