/*
 * Draws a runway as a filled outline with its name beyond End1, and moves it through three
 * handles: one for each end and one for the middle. The outline is built in plane coordinates and
 * then converted, while the name and the handles are placed directly on the canvas. Each render
 * gives the handles the runway's UID and their areas. A drag looks the runway up by that UID at
 * every event, keeps what it needs to undo itself at the start, and writes new end locations
 * between the before and after notes of a user action.
 */
#include "Dravik_DrawRunway.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawPointSupport.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Picture.h"

#include "KVCG_TurtleCursor.h"
#include "KVGIS_Canvas.h"

namespace {
// How far beyond End1 the top of the name lies, on the extended centre line.
constexpr double LabelOffsetMillimeters = 0.2;

// Walks around the rectangle from the middle of the End1 side. With p1 (0, 0), p2 (1000, 0) and
// width 40 the corners are (0, 20), (1000, 20), (1000, -20) and (0, -20), and the closing side
// returns through p1.
KVCG_Polygon RunwayOutlineInPlane(const Dravik_Point &p1, const Dravik_Point &p2, double width) {
    const double length = KV_Distance(p1, p2);
    KVCG_PolygonTurtleCursor turtle(p1, 0);
    turtle.TurnToFacePoint(p2, 0);
    turtle.TurnLeft(90, 0);
    // The pen goes down only once the turtle faces along the End1 side, before its first move, so
    // that the first half-width belongs to the outline.
    turtle.TogglePenDown();
    turtle.GoForward(width / 2);
    turtle.TurnRight(90, 0);
    turtle.GoForward(length);
    turtle.TurnRight(90, 0);
    turtle.GoForward(width);
    turtle.TurnRight(90, 0);
    turtle.GoForward(length);
    return turtle.GetPolygon();
}

// The two points must differ, since the direction from c1 to c2 decides where the name goes and
// how it is turned.
void DrawName(const Dravik_Chunk_Runway &runway, const Dravik_Point &c1, const Dravik_Point &c2,
              const KVR_Color &color, const Dravik_Chunk_PlotOptions &options, KVGIS_Canvas &canvas) {
    KVCG_TurtleCursor turtle(c1, 0, false);
    turtle.TurnToFacePoint(c2, 0);
    // Turning half round from c2 makes the turtle leave the runway, so the offset is measured
    // outwards from End1.
    turtle.TurnRight(180, 0);
    turtle.GoForward(LabelOffsetMillimeters);
    KVR_AbstractFont font = options.GetRunways_LabelFont();
    // The text runs across the centre line: a heading of 270 gives an angle of 0, an unrotated
    // name, and other headings turn it by the difference.
    font.SetAngleInDegrees(float(turtle.GetHeading() - 270));
    canvas.SetFont(font);
    canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Top);
    canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
    canvas.SetTextColor(color);
    canvas.CanvasDraw(runway.GetInstanceName(), turtle.GetLocation());
}

// The handles keep a UID and not a pointer, so a runway that has gone from the current case shows
// up as null here.
Dravik_Chunk_Runway *FindRunway(const KV_UID &id) {
    return Dravik_GetRunway(id, *Dravik_GetCurrentCase());
}
} // namespace

Dravik_BBox Dravik_GetRunwayDefaultHomeView(const Dravik_Chunk_Runway *chunk, double minRadius) {
    return Dravik_GetBoxAroundStoredPoints(*chunk, {chunk->GetLocation_End1(), chunk->GetLocation_End2()},
                                           minRadius);
}

void Dravik_DrawRunway(const Dravik_Chunk_Runway *chunk, const Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *options = context.PlotOptions;
    // Runways are drawn in the areas stage only, handles included, so the other stages return
    // before touching the canvas or the selection.
    if (context.DrawStage != KVPIC_DrawStage_Areas || !options)
        return;
    KVGIS_Canvas &canvas = context.Canvas;
    const KVR_Color color = Dravik_ChooseMapColor(context, options->GetRunways_OutlineColor_Editing(),
                                                  options->GetRunways_OutlineColor_Normal(),
                                                  options->GetRunways_OutlineColor_Background());
    canvas.SetDrawingColor(color);
    canvas.SetBrush(options->GetRunways_FillColor(), 100);
    canvas.SetLineWidthInMillimeters(options->GetRunways_OutlineWidth());
    // The width is applied in the plane, before the conversion to the canvas, so it scales with
    // the map just as the length does.
    const Dravik_Point p1 = context.StoreageToPlane.Transform(chunk->GetLocation_End1());
    const Dravik_Point p2 = context.StoreageToPlane.Transform(chunk->GetLocation_End2());
    canvas.CanvasFill(context.PlaneToCanvas(RunwayOutlineInPlane(p1, p2, chunk->GetWidth())), true);

    const Dravik_Point c1 = context.StoreageToCanvas(chunk->GetLocation_End1());
    const Dravik_Point c2 = context.StoreageToCanvas(chunk->GetLocation_End2());
    // Ends that fall on the same canvas point give no direction for the name, so it is left out.
    if (options->GetRunways_Label() && c1 != c2)
        DrawName(*chunk, c1, c2, color, *options, canvas);

    if (!context.SelectionManager)
        return;
    // The suffixes give the three handles of one runway separate keys under its UID.
    const KV_String uid = chunk->GetInstanceId().GetTextRepresentation();
    auto *middle =
        context.SelectionManager->AccessObject<Dravik_RunwayMiddleSelectableObject>(uid + "~Middle");
    auto *end1 = context.SelectionManager->AccessObject<Dravik_RunwayEndpointSelectableObject>(uid + "~End1");
    auto *end2 = context.SelectionManager->AccessObject<Dravik_RunwayEndpointSelectableObject>(uid + "~End2");
    // The drag methods find their runway through this UID, and an end handle picks its location by
    // End, so both must be set before a drag can begin.
    middle->InstanceId = end1->InstanceId = end2->InstanceId = chunk->GetInstanceId();
    end1->End = 0;
    end2->End = 1;
    middle->SetPointArea(Dravik_Point((c1.x + c2.x) / 2, (c1.y + c2.y) / 2));
    end1->SetPointArea(c1);
    end2->SetPointArea(c2);
}

// ---- the end handle ----

void Dravik_RunwayEndpointSelectableObject::NoteLeftMouseDragBegin(KV_Point<double>) {
    // If the runway is not found Dragging stays false, and the later move and end calls of this
    // drag do nothing.
    const Dravik_Chunk_Runway *runway = FindRunway(InstanceId);
    Dragging = runway != nullptr;
    if (runway)
        SavedLocation = End == 0 ? runway->GetLocation_End1() : runway->GetLocation_End2();
}

void Dravik_RunwayEndpointSelectableObject::NoteLeftMouseDragMove(KV_Point<double>,
                                                                  KV_Point<double> current) {
    if (Dragging)
        UpdateLocation(Dravik_CanvasToStoreage(current), Dravik_UserAction_ChangeDataWhileDragging);
}

void Dravik_RunwayEndpointSelectableObject::NoteLeftMouseDragEnd(KV_Point<double>, KV_Point<double> end,
                                                                 bool cancelled) {
    if (!Dragging)
        return;
    // The release ends the drag and writes once more as a full change of data, with the kept
    // location if it was cancelled.
    Dragging = false;
    UpdateLocation(cancelled ? SavedLocation : Dravik_CanvasToStoreage(end), Dravik_UserAction_ChangeData);
}

void Dravik_RunwayEndpointSelectableObject::UpdateLocation(Dravik_Point location,
                                                           Dravik_UserActionType action) {
    // The before and after notes stay paired even if the runway has gone; only the write between
    // them is skipped.
    Dravik_NoteUserAction_Before(action);
    if (Dravik_Chunk_Runway *runway = FindRunway(InstanceId)) {
        if (End == 0)
            runway->SetLocation_End1(location);
        else
            runway->SetLocation_End2(location);
    }
    Dravik_NoteUserAction_After(action);
}

// ---- the middle handle ----

void Dravik_RunwayMiddleSelectableObject::NoteLeftMouseDragBegin(KV_Point<double>) {
    const Dravik_Chunk_Runway *runway = FindRunway(InstanceId);
    Dragging = runway != nullptr;
    if (!runway)
        return;
    // The ends are kept as offsets from their midpoint in storage coordinates: (0, 0) and (10, 4)
    // give the middle (5, 2) and the offsets (-5, -2) and (5, 2).
    const Dravik_Point e1 = runway->GetLocation_End1(), e2 = runway->GetLocation_End2();
    SavedMiddle = Dravik_Point((e1.x + e2.x) / 2, (e1.y + e2.y) / 2);
    OffsetEnd1 = Dravik_Point(e1.x - SavedMiddle.x, e1.y - SavedMiddle.y);
    OffsetEnd2 = Dravik_Point(e2.x - SavedMiddle.x, e2.y - SavedMiddle.y);
}

void Dravik_RunwayMiddleSelectableObject::NoteLeftMouseDragMove(KV_Point<double>, KV_Point<double> current) {
    if (Dragging)
        UpdateMiddleLocation(Dravik_CanvasToStoreage(current), Dravik_UserAction_ChangeDataWhileDragging);
}

void Dravik_RunwayMiddleSelectableObject::NoteLeftMouseDragEnd(KV_Point<double>, KV_Point<double> end,
                                                               bool cancelled) {
    if (!Dragging)
        return;
    Dragging = false;
    // Going back to the saved middle also restores both ends, because the offsets do not change
    // during the drag.
    UpdateMiddleLocation(cancelled ? SavedMiddle : Dravik_CanvasToStoreage(end),
                         Dravik_UserAction_ChangeData);
}

void Dravik_RunwayMiddleSelectableObject::UpdateMiddleLocation(Dravik_Point middle,
                                                               Dravik_UserActionType action) {
    Dravik_NoteUserAction_Before(action);
    if (Dravik_Chunk_Runway *runway = FindRunway(InstanceId)) {
        // Both ends follow the new middle, so their difference in storage coordinates stays the
        // same: with offsets (-5, -2) and (5, 2), a middle of (8, 3) gives (3, 1) and (13, 5).
        runway->SetLocation_End1(Dravik_Point(middle.x + OffsetEnd1.x, middle.y + OffsetEnd1.y));
        runway->SetLocation_End2(Dravik_Point(middle.x + OffsetEnd2.x, middle.y + OffsetEnd2.y));
    }
    Dravik_NoteUserAction_After(action);
}
