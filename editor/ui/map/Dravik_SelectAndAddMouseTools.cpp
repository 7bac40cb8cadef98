/*
 * Turns mouse events on the map glyph into selecting, dragging, editing or adding. The handlers
 * refuse a glyph that is not a map, then ask GetCurrentMode what the event means, so a click and
 * the cursor shown before it agree about Ctrl. A press in select mode selects at the point and
 * starts a drag operation, which converts screen positions to canvas points and reports begin,
 * move and end to the selection manager. A press in add mode tries a point object, then a subgrid,
 * and last sends a notification with the location.
 */
#include "Dravik_SelectAndAddMouseTools.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_DrawGrid.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_PointChunk.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_Subsystem_MapPane.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KVF_Metrics.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KVPICxKVF_ToolbarButtons.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

namespace {
// How far, in whole pixels, the mouse must move with the button down before a drag begins.
constexpr int32_t DragThresholdInPixels = 5;
// The last number the new-object name search tries; it is used even when taken.
constexpr int32_t LastNewObjectNumber = 9999998;

// The result is a null UID when the case has no view state. A current case must exist.
KV_UID CurrentViewTypeId() {
    const Dravik_Chunk_ViewState *viewState = Dravik_GetViewState(*Dravik_GetCurrentCase());
    return viewState ? viewState->GetViewId().GetViewTypeId() : KV_UID();
}

Dravik_GISPictureGlyph *AsMapGlyph(KVPICxKVF_PictureGlyph *glyph) {
    return dynamic_cast<Dravik_GISPictureGlyph *>(glyph);
}

// A type listed here needs chunks that ModifyChunk can place: one whose class matches none of the
// casts there would be added with a name but no location.
bool IsPointObjectType(const KV_UID &typeId) {
    for (const KV_UID &id : {Dravik_GetPointOfInterestChunkTypeId(), Dravik_GetNavAidChunkTypeId(),
                             Dravik_GetTargetChunkTypeId(), Dravik_GetWaypointChunkTypeId(),
                             Dravik_GetAvoidanceAreaChunkTypeId(), Dravik_GetVTOLPadChunkTypeId(),
                             Dravik_GetStaticPadChunkTypeId()})
        if (typeId == id)
            return true;
    return false;
}

// Counts up from 1 and stops at the first name no chunk of this type has, so gaps are filled
// again: for a type called Target with T1 and T3 present the result is T2. The lookup is by type,
// so chunks of two types may carry the same name.
KV_String NewObjectName(const Dravik_ChunkType &type) {
    const KV_String &typeName = type.GetName();
    const KV_String initial = KV_ToUpper(typeName.Left(1));
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    KV_String name;
    for (int32_t n = 1; n <= LastNewObjectNumber; ++n) {
        name = initial + KV_ToString(n);
        if (!aCase.GetChunkByInstanceName(type.GetId(), name))
            break;
    }
    return name;
}

// What a newly added point object gets.
struct PerformAddPointObjectCheck_ChunkInitializerHelperStruct {
    KV_String Name;
    KV_Point<double> Location;

    void ModifyChunk(Dravik_Chunk *chunk) const {
        chunk->SetInstanceName(Name);
        if (auto *point = dynamic_cast<Dravik_PointChunk *>(chunk))
            point->SetLocation(Location);
        else if (auto *pad = dynamic_cast<Dravik_PadChunk *>(chunk))
            pad->SetLocation(Location);
        else if (auto *area = dynamic_cast<Dravik_Chunk_AvoidanceArea *>(chunk))
            area->SetLocation(Location);
    }
};

KVR_Cursor SelectCursor() {
    static const KVR_Cursor cursor("KVF_DefaultCursor");
    return cursor;
}

KVR_Cursor AddCursor() {
    static const KVR_Cursor cursor("Dravik_AddToolCursor");
    return cursor;
}
} // namespace

// ---- the tools ----

Dravik_SelectAndAddMouseTools::~Dravik_SelectAndAddMouseTools() = default;

// Ctrl swaps the mode for this one call; the stored Mode stays as it was constructed. Shift and
// Alt have no influence.
Dravik_SelectAndAddMouseTools::ModeType Dravik_SelectAndAddMouseTools::GetCurrentMode(bool, bool control,
                                                                                      bool) const {
    KV_AssertText(Mode == Mode_Select || Mode == Mode_Add, "false",
                  "editor/ui/map/Dravik_SelectAndAddMouseTools");
    if (!control || CurrentViewTypeId() == Dravik_GetFlightTrackChunkTypeId())
        return Mode;
    return Mode == Mode_Select ? Mode_Add : Mode_Select;
}

bool Dravik_SelectAndAddMouseTools::HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point,
                                                        bool, bool control, bool) {
    Dravik_GISPictureGlyph *map = AsMapGlyph(glyph);
    if (!map)
        return false;
    if (GetCurrentMode(false, control, false) == Mode_Add)
        return PerformAddPointObjectCheck(glyph, point);
    // The selection must be settled before the drag operation exists, because the drag messages go
    // to the selection manager and carry only points, not the object to move.
    Dravik_GetSelectionManager().SelectByLocation(point);
    map->QueueVisualStateUpdate();
    Dravik_SelectMouseToolDragOperation drag(map);
    KVF_PerformDraggingOperation(drag);
    return true;
}

bool Dravik_SelectAndAddMouseTools::HandleMouseLeftDoubleClick(KVPICxKVF_PictureGlyph *glyph,
                                                               KV_Point<double>, bool, bool control, bool) {
    Dravik_GISPictureGlyph *map = AsMapGlyph(glyph);
    if (!map)
        return false;
    // In add mode a double click does nothing but still counts as handled.
    if (GetCurrentMode(false, control, false) == Mode_Select) {
        Dravik_GetSelectionManager().EditSelection();
        map->QueueVisualStateUpdate();
    }
    return true;
}

bool Dravik_SelectAndAddMouseTools::HandleMouseSetCursor(KVPICxKVF_PictureGlyph *glyph, KV_Point<double>,
                                                         bool, bool control, bool) {
    if (!AsMapGlyph(glyph))
        return false;
    KVR_Cursor::SetCursor(GetCurrentMode(false, control, false) == Mode_Add ? AddCursor() : SelectCursor());
    KVR_Cursor::UseCursor();
    return true;
}

bool Dravik_SelectAndAddMouseTools::PerformAddPointObjectCheck(KVPICxKVF_PictureGlyph *glyph,
                                                               KV_Point<double> point) {
    // The cast is unchecked because HandleMouseLeftDown has already established that the glyph is
    // a map.
    auto *map = static_cast<Dravik_GISPictureGlyph *>(glyph);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const KV_Point<double> location = map->CanvasToGeographic(point, Dravik_GetStoreageCoordinateSystem());
    const KV_UID typeId = CurrentViewTypeId();
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(typeId);
    if (type && IsPointObjectType(typeId)) {
        // The functor below holds the address of this local, so it has to live until
        // Dravik_AddChunkOfSelectedType returns.
        const PerformAddPointObjectCheck_ChunkInitializerHelperStruct initializer{NewObjectName(*type),
                                                                                  location};
        // The map stays where the user clicked instead of moving to the new object.
        Dravik_Subsystem_MapPane_InhibitAutomaticHomeView inhibit;
        Dravik_AddChunkOfSelectedType(KV_Functor<void, Dravik_Chunk *>(
            &initializer, &PerformAddPointObjectCheck_ChunkInitializerHelperStruct::ModifyChunk));
        return true;
    }
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    // A subgrid is tried only in the grid view of a case whose site uses this noise model. When
    // the attempt returns false, control falls through to the notification, just as for views
    // without a point type.
    if (typeId == Dravik_GetGridChunkTypeId() && site &&
        site->GetNoiseModels().Contains(Dravik_NoiseModelId_Orvat) &&
        Dravik_AddMouseToolImp_AddNewSubgridFromGeographicArea(
            Dravik_GetStoreageToPlaneTransformation(aCase).Transform(location)))
        return true;
    Dravik_DispatchUserInterfaceChangeNotificationMessage_PointAddedOnMap(location);
    return true;
}

// ---- the drag ----

Dravik_SelectMouseToolDragOperation::Dravik_SelectMouseToolDragOperation(KVPICxKVF_PictureGlyph *glyph)
    : KVF_DragOperation(glyph), Glyph(glyph), SelectionManager(Dravik_GetSelectionManager()),
      ClipArea(KVF_GetVirtualScreenArea()), Autoscroller(glyph) {}

Dravik_SelectMouseToolDragOperation::~Dravik_SelectMouseToolDragOperation() = default;

KVR_Cursor Dravik_SelectMouseToolDragOperation::GetCursor() {
    return SelectCursor();
}

KV_Rectangle<int32_t> Dravik_SelectMouseToolDragOperation::GetCursorClipArea() {
    return KV_Intersection(KVF_GetVirtualScreenArea(), ClipArea);
}

KV_Point<double> Dravik_SelectMouseToolDragOperation::CurrentCanvasPoint() const {
    // Converted afresh on each call, so the result follows the glyph's present mapping even if the
    // map has scrolled during the drag.
    return Glyph->ClientToCanvas(Glyph->ScreenToClient(CurrentMouseLocation));
}

void Dravik_SelectMouseToolDragOperation::ProcessMouseMove() {
    if (!Started) {
        // The distance is measured in screen pixels, so the zoom does not matter: 4 pixels
        // sideways is still a click, 5 starts the drag. Once Started is set the test is skipped,
        // and moving back near the start does not end the drag.
        if (KV_Distance(InitialMouseLocation, CurrentMouseLocation) < DragThresholdInPixels)
            return;
        // The start is where the button went down, not where the threshold was crossed, so the
        // object also makes up the first pixels of movement.
        DragStart = Glyph->ClientToCanvas(Glyph->ScreenToClient(InitialMouseLocation));
        SelectionManager.NoteLeftMouseDragBegin(DragStart);
        Started = true;
    }
    DragCurrent = CurrentCanvasPoint();
    SelectionManager.NoteLeftMouseDragMove(DragStart, DragCurrent);
    LastMouse = CurrentMouseLocation;
}

void Dravik_SelectMouseToolDragOperation::FinishDrag(bool cancelled) {
    // Without a begin no end is sent, so the selection manager gets the two only as a pair.
    if (!Started)
        return;
    DragCurrent = CurrentCanvasPoint();
    SelectionManager.NoteLeftMouseDragEnd(DragStart, DragCurrent, cancelled);
}

// ---- the program's tools and their buttons ----

KVPICxKVF_PictureGlyphMouseTool *Dravik_SelectAndAddMouseTools_GetTheSelectTool() {
    // Built on first use and kept for the rest of the program, so the toolbar button and other
    // callers share one object.
    static Dravik_SelectAndAddMouseTools tool(Dravik_SelectAndAddMouseTools::Mode_Select);
    return &tool;
}

KVPICxKVF_PictureGlyphMouseTool *Dravik_SelectAndAddMouseTools_GetTheAddTool() {
    static Dravik_SelectAndAddMouseTools tool(Dravik_SelectAndAddMouseTools::Mode_Add);
    return &tool;
}

void Dravik_SelectAndAddMouseTools_AddSelectToolButton(KVF_ToolbarGlyph *toolbar) {
    KVPICxKVF_ToolbarButtons::AddMouseToolButton(toolbar, Dravik_SelectAndAddMouseTools_GetTheSelectTool(),
                                                 "KVF_ArrowMouseCursorToolbarButtonBitmap",
                                                 "Select and Edit Tool", "Dravik_MouseTool_SelectAndEdit_id");
}

void Dravik_SelectAndAddMouseTools_AddAddToolButton(KVF_ToolbarGlyph *toolbar) {
    KVPICxKVF_ToolbarButtons::AddMouseToolButton(toolbar, Dravik_SelectAndAddMouseTools_GetTheAddTool(),
                                                 "Dravik_AddTool_ToolbarButton", "Add Tool",
                                                 "Dravik_MouseTool_Add_id");
}
