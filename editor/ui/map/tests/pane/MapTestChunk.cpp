/*
 * Implements a marker chunk that draws a coloured cross on the map and a handle that lets the
 * mouse select, drag and delete it. Drawing in editing mode ties the two together: it gives the
 * handle the marker's id and its canvas position, and the handle finds the marker again by that id
 * for each event. Draw calls and most handle events append to one shared log, which tests read to
 * check what happened and in what order. The marker names "throws" and "renames" switch on special
 * behaviour.
 */
#include "MapTestChunk.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkType.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_NoiseModelIdSet.h"
#include "Dravik_SubsystemManager.h"

#include "KVGIS_Canvas.h"
#include "KV_MD4.h"

#include <stdexcept>

namespace {
// The id is built on first call, so it is ready even when the type object below asks for it during
// static initialization.
const KV_UID &MarkerTypeId() {
    static const KV_UID id(KV_String("7e57-0000-0000-0000-0000-0000-0000-0001"));
    return id;
}

class MapTest_MarkerType : public Dravik_ChunkType {
public:
    MapTest_MarkerType()
        : Dravik_ChunkType(MarkerTypeId(), "Marker", "Markers", InstanceNumber_Multiple, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 9000, "", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    // AddMarker casts the chunk it gets from the case to MapTest_Marker without a check, which
    // relies on the type created here.
    Dravik_Chunk *CreateNewInstance() const override { return new MapTest_Marker; }
};

// Constructed during static initialization, so the type object exists before a test body adds a
// marker.
const MapTest_MarkerType MarkerType;

std::string Name(const Dravik_Chunk &chunk) {
    const KV_String &name = chunk.GetInstanceName();
    return std::string(name.GetCharPtr(), name.GetLength());
}

// Gives null both for an id that is not in the case and for a chunk of another type, so callers
// test the result.
MapTest_Marker *FindMarker(const KV_UID &id) {
    return dynamic_cast<MapTest_Marker *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(id));
}

void Log(const MapTest_MarkerHandle &handle, const std::string &event) {
    const MapTest_Marker *marker = FindMarker(handle.Marker);
    MapTestLog().push_back((marker ? Name(*marker) : std::string("?")) + ":" + event);
}

// The action is noted even when the marker is gone. A marker called "renames" changes its name
// within the same action as the move, and does so once, since "renamed" no longer matches.
void MoveMarker(const KV_UID &id, const KV_Point<double> &canvasPoint, Dravik_UserActionType action) {
    Dravik_NoteUserAction_Before(action);
    if (MapTest_Marker *marker = FindMarker(id)) {
        marker->SetLocation(Dravik_CanvasToStoreage(canvasPoint));
        if (Name(*marker) == "renames")
            marker->SetInstanceName("renamed");
    }
    Dravik_NoteUserAction_After(action);
}
} // namespace

KV_UID MapTest_GetMarkerChunkTypeId() {
    return MarkerTypeId();
}

std::vector<std::string> &MapTestLog() {
    static std::vector<std::string> log;
    return log;
}

KVR_Color MapTestPassColor(Dravik_PlotPriorityType priority) {
    switch (priority) {
    case Dravik_PlotPriority_SingleInstance:
        return KVR_Red;
    case Dravik_PlotPriority_MultipleInstance:
        return KVR_Blue;
    default:
        return KVR_Green;
    }
}

// The location goes into the first and third hashers; the unnamed second one is left untouched, so
// a move does not show in it.
void MapTest_Marker::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    undo << Location;
    full << Location;
}

// Starts from a box of no size at the marker and widens it to the minimum radius of 500. The
// marker must be in a case, because the containing case is dereferenced.
Dravik_BBox MapTest_Marker::GetDefaultHomeView() const {
    Dravik_Case *aCase = GetContainingCase();
    const KV_Point<double> p = Dravik_GetStoreageToPlaneTransformation(*aCase).Transform(Location);
    return Dravik_InsureBoundingBoxCoversMinRadius(Dravik_BBox(p.x, p.y, 0, 0), 500);
}

void MapTest_Marker::Draw(Dravik_ChunkDrawContext &context) const {
    // Logged before the throw below, so a failed draw leaves its entry too. An entry reads
    // priority/stage, then "e" when editing and "d" when there is a damage accessor.
    MapTestLog().push_back(std::to_string(context.PlotPriority) + "/" + std::to_string(context.DrawStage) +
                           (context.AreEditing() ? "e" : "") + (context.DamageAccessor ? "d" : ""));
    // Drawn at another priority, the same marker does not throw.
    if (Name(*this) == "throws" && context.PlotPriority == Dravik_PlotPriority_SingleInstance)
        throw std::runtime_error("a chunk failed to draw");
    const KV_Point<double> p = context.StoreageToCanvas(Location);
    if (context.DrawStage == KVPIC_DrawStage_Lines) {
        context.Canvas.SetDrawingColor(MapTestPassColor(context.PlotPriority));
        context.Canvas.SetLineWidthInMillimeters(0.5);
        // The arms reach 3 mm each way: a marker at (30, 30) spans 27 to 33 on both axes.
        context.Canvas.CanvasDraw(KVCG_Line(KV_Point<double>(p.x - 3, p.y), KV_Point<double>(p.x + 3, p.y)));
        context.Canvas.CanvasDraw(KVCG_Line(KV_Point<double>(p.x, p.y - 3), KV_Point<double>(p.x, p.y + 3)));
    }
    // Outside the stage test, so the handle is set up whichever stage is being drawn. The key
    // includes the name, so a renamed marker asks for its handle under a new key.
    if (context.AreEditing()) {
        KV_String key = GetInstanceId().GetTextRepresentation();
        key.Append("/");
        key.Append(GetInstanceName());
        auto *handle = context.SelectionManager->AccessObject<MapTest_MarkerHandle>(key);
        handle->Marker = GetInstanceId();
        handle->SetPointArea(p);
    }
}

void MapTest_MarkerHandle::Edit() {
    Log(*this, "edit");
}

void MapTest_MarkerHandle::NoteDeleteRequest() {
    // Logged before the deletion, while the marker's name can still be looked up; afterwards the
    // entry would start with "?".
    Log(*this, "delete");
    Dravik_NoteUserAction_Before(Dravik_UserAction_DeleteObjects);
    Dravik_GetCurrentCase()->DeleteChunk(Marker);
    Dravik_NoteUserAction_After(Dravik_UserAction_DeleteObjects);
}

void MapTest_MarkerHandle::NoteSelection() {
    Log(*this, "selected");
}

// Static, so it is shared by all handles and holds the start of the latest drag, whichever marker
// it was on.
KV_Point<double> MapTest_MarkerHandle::LastDragStart;

void MapTest_MarkerHandle::NoteLeftMouseDragBegin(KV_Point<double> start) {
    LastDragStart = start;
    // Remembers the storage location so that a cancelled drag can restore it.
    if (const MapTest_Marker *marker = FindMarker(Marker))
        StartLocation = marker->GetLocation();
    Log(*this, "begin");
}

void MapTest_MarkerHandle::NoteLeftMouseDragMove(KV_Point<double>, KV_Point<double> current) {
    // The marker goes to the pointer itself; the offset between the pointer and the marker at the
    // start is not kept.
    MoveMarker(Marker, current, Dravik_UserAction_ChangeDataWhileDragging);
}

void MapTest_MarkerHandle::NoteLeftMouseDragEnd(KV_Point<double>, KV_Point<double> end, bool cancelled) {
    Log(*this, cancelled ? "cancelled" : "end");
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    // The moves have already changed the marker, so cancelling has to write the old location back.
    // Otherwise the end point is converted from canvas to storage coordinates.
    if (MapTest_Marker *marker = FindMarker(Marker))
        marker->SetLocation(cancelled ? StartLocation : Dravik_CanvasToStoreage(end));
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
}

MapTest_Marker *AddMarker(const std::string &name, const KV_Point<double> &plane) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    auto *marker = static_cast<MapTest_Marker *>(aCase.AddChunk(MarkerTypeId(), KV_UID()));
    marker->SetInstanceName(KV_String(name.c_str()));
    marker->SetLocation(Dravik_GetPlaneToStoreageTransformation(aCase).Transform(plane));
    return marker;
}
