#pragma once
// A chunk type of the map tests only: a "Marker" at a storage location that draws a cross (lines
// of its pass's colour) in the lines stage, records every Draw it receives, and, while it is the
// chunk being edited, registers one map handle keyed by its instance UID and name. The handle
// logs what reaches it and moves its marker when dragged: inside a dragging action on each move,
// and in a change-data action at the end (back to the start when the drag is cancelled). A marker
// named "renames" renames itself on its first move, so its key is no longer drawn.

#include "Dravik_Chunk.h"
#include "Dravik_Picture.h"
#include "Dravik_SelectionManager.h"

#include "KVR_Color.h"

#include <string>
#include <vector>

KV_UID MapTest_GetMarkerChunkTypeId();

class MapTest_Marker : public Dravik_Chunk {
public:
    Dravik_Chunk *Clone() const override { return new MapTest_Marker(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;

    KV_Point<double> GetLocation() const { return Location; }
    void SetLocation(const KV_Point<double> &location) {
        NoteUpdate();
        Location = location;
    }

private:
    KV_Point<double> Location{0, 0};
};

class MapTest_MarkerHandle : public Dravik_SelectableObject {
public:
    void Edit() override;
    void NoteDeleteRequest() override;
    void NoteSelection() override;
    void NoteLeftMouseDragBegin(KV_Point<double> start) override;
    void NoteLeftMouseDragMove(KV_Point<double> start, KV_Point<double> current) override;
    void NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end, bool cancelled) override;

    KV_UID Marker;
    KV_Point<double> StartLocation;
    // The start point the last drag began with, canvas millimetres.
    static KV_Point<double> LastDragStart;
};

// One entry per Draw: "<priority>/<stage>", with "e" appended when the context is editing and "d"
// when it has a damage accessor (a marker named "throws" throws in the last pass), or per
// handle event: "<name>:<event>".
std::vector<std::string> &MapTestLog();

// The colour a marker's cross takes in each pass.
KVR_Color MapTestPassColor(Dravik_PlotPriorityType priority);

// Adds a marker at the plane point of the current case.
MapTest_Marker *AddMarker(const std::string &name, const KV_Point<double> &plane);
