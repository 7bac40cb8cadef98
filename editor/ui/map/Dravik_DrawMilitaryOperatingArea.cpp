/*
 * Draws a military operating area and lets its corner points be dragged on the map. The drawing
 * function paints the outline, markers and name, then gives each corner a handle that knows only
 * the area's id and the point's index. A drag converts between stored and canvas coordinates and
 * writes the moved point back through the area, bracketed as a user action. Selecting, editing and
 * deleting are passed on as interface messages, which the handle does not carry out itself.
 */
#include "Dravik_DrawMilitaryOperatingArea.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawPointSupport.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KV_Assert.h"
#include "KV_ToString.h"

namespace {

constexpr const char *SourceFile = "editor/ui/map/Dravik_DrawMilitaryOperatingArea";

// The handle of one corner point. It keeps no pointer to the area: every operation looks the area
// up again, and a handle whose area or point has gone changes nothing.
class Dravik_MilitaryOperatingAreaPointSelectableObject : public Dravik_SelectableObject {
public:
    void SetParameters(const KV_UID &id, int32_t index) {
        Id = id;
        PointIndex = index;
    }

    void Edit() override {
        Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(Id, PointIndex, true);
    }
    void NoteSelection() override {
        Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(Id, PointIndex, false);
    }
    void NoteDeleteRequest() override {
        Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(Id, PointIndex);
    }

    // Remembers the point both as stored, to restore it exactly on cancel, and on the canvas,
    // where the mouse displacement is added. DragValid stays false when the point cannot be found,
    // and then the later move and end calls do nothing.
    void NoteLeftMouseDragBegin(KV_Point<double>) override {
        DragValid = false;
        const Dravik_Chunk_MilitaryOperatingArea *area = Area();
        if (!area || !IndexIsValid(*area))
            return;
        StartLocation = area->GetPoints()[PointIndex];
        StartPosition = Dravik_StoreageToCanvas(StartLocation);
        DragValid = true;
    }
    // Each step starts from the position at the beginning of the drag, so rounding does not build
    // up. With the point at (40, 30), a press at (41, 30) and the mouse now at (46, 33), the
    // displacement (5, 3) puts it at (45, 33), and the offset of the press from the point is kept.
    void NoteLeftMouseDragMove(KV_Point<double> start, KV_Point<double> current) override {
        if (DragValid)
            UpdateLocation(Dravik_CanvasToStoreage(StartPosition + (current - start)),
                           Dravik_UserAction_ChangeDataWhileDragging);
    }
    void NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end, bool cancelled) override {
        if (!DragValid)
            return;
        DragValid = false;
        // A cancelled drag also stores a location, because the moves have already changed the
        // area; it puts back the stored value without a round trip through canvas coordinates.
        UpdateLocation(cancelled ? StartLocation : Dravik_CanvasToStoreage(StartPosition + (end - start)),
                       Dravik_UserAction_ChangeData);
    }

    // Changes one point in a copy of the list and stores the whole list through SetPoints. The
    // before and after calls must stay paired, so they stand outside the test for the area and its
    // point. The selection message follows even when nothing was changed.
    void UpdateLocation(const Dravik_Point &location, Dravik_UserActionType action) {
        Dravik_NoteUserAction_Before(action);
        if (Dravik_Chunk_MilitaryOperatingArea *area = Area(); area && IndexIsValid(*area)) {
            KV_Array<KV_Point<double>> points = area->GetPoints();
            points[PointIndex] = location;
            area->SetPoints(points);
        }
        Dravik_NoteUserAction_After(action);
        Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(Id, PointIndex, false);
    }

private:
    Dravik_Chunk_MilitaryOperatingArea *Area() const {
        return Dravik_GetMilitaryOperatingArea(Id, *Dravik_GetCurrentCase());
    }
    // Asserts and also returns the result, so callers must still test it before using PointIndex.
    bool IndexIsValid(const Dravik_Chunk_MilitaryOperatingArea &area) const {
        const bool valid = PointIndex >= 0 && area.GetPoints().GetLength() > PointIndex;
        KV_AssertText(valid, "Points.GetLength() > PointIndex", SourceFile);
        return valid;
    }

    KV_UID Id;
    int32_t PointIndex = 0;
    Dravik_Point StartLocation;
    Dravik_Point StartPosition;
    bool DragValid = false;
};

// The area's id and the point's index together keep the handles of different areas and points
// apart.
KV_String PointKey(const KV_UID &id, int32_t index) {
    return id.GetTextRepresentation() + "~Point~" + KV_ToString(index);
}

} // namespace

// Five stored points whose last equals the first give 4, while five with a different last give 5.
// The test for at least two keeps a single point from being compared with itself and lost.
int32_t Dravik_GetMilitaryOperatingAreaNumHandledPoints(const KV_Array<KV_Point<double>> &points) {
    const int32_t n = points.GetLength();
    if (n >= 2 && points[n - 1].x == points[0].x && points[n - 1].y == points[0].y)
        return n - 1;
    return n;
}

Dravik_BBox Dravik_GetMilitaryOperatingAreaDefaultHomeView(const Dravik_Chunk_MilitaryOperatingArea *chunk) {
    if (!chunk->GetContainingCase() || chunk->GetPoints().GetLength() == 0)
        return Dravik_GetDefaultHomeView();
    return Dravik_OutsetByTenthOfSize(chunk->GetBoundaryPolygonInPlaneCoords().GetBoundingBox());
}

void Dravik_DrawMilitaryOperatingArea(const Dravik_Chunk_MilitaryOperatingArea *chunk,
                                      Dravik_ChunkDrawContext &context) {
    if (context.DrawStage != KVPIC_DrawStage_Lines || !chunk->GetContainingCase())
        return;
    const Dravik_Chunk_PlotOptions *options = context.PlotOptions;
    const KV_Array<KV_Point<double>> &points = chunk->GetPoints();
    const int32_t handled = Dravik_GetMilitaryOperatingAreaNumHandledPoints(points);
    KVGIS_Canvas &canvas = context.Canvas;
    // Lines and text drawn from here on belong to one clipping section, which must be closed by
    // the matching end call before the function returns.
    canvas.BeginClippingLinesFromTextAreas();
    const KVR_Color color = Dravik_ChooseMapColor(context, options->GetMilitaryOperatingAreas_Color_Editing(),
                                                  options->GetMilitaryOperatingAreas_Color_Normal(),
                                                  options->GetMilitaryOperatingAreas_Color_Background());
    canvas.SetDrawingColor(color);
    canvas.SetLineWidthInMillimeters(options->GetMilitaryOperatingAreas_LineWidth());
    const KVCG_Polygon outline = context.PlaneToCanvas(chunk->GetBoundaryPolygonInPlaneCoords());
    canvas.TurnSmoothingOff();
    canvas.SetSolidDashPattern();
    canvas.TurnLineLabelingOff();
    canvas.CanvasDraw(outline);
    if (context.AreEditing()) {
        canvas.SetLineWidthInMillimeters(0);
        for (int32_t i = 0; i < handled; ++i)
            canvas.CanvasDraw(
                Dravik_SelectableObject::GetPointAreaMarginPolygon(context.StoreageToCanvas(points[i])));
    }
    // An empty outline has no box to take a middle from. The name goes to the middle of the
    // bounding box, which for a concave outline may lie outside the area.
    if (options->GetMilitaryOperatingAreas_Label() && !outline.IsEmpty()) {
        canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
        canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Center);
        canvas.SetTextColor(color);
        canvas.SetFont(options->GetMilitaryOperatingAreas_LabelFont());
        const KVCG_BBox box = outline.GetBoundingBox();
        canvas.CanvasDraw(chunk->GetInstanceName(),
                          KVPIC_Point(box.x + box.width / 2, box.y + box.height / 2));
    }
    canvas.EndClippingLinesFromTextAreas();
    if (!context.SelectionManager)
        return;
    // Handles depend on a selection manager being present, whereas the markers above depend on the
    // editing state. Setting the parameters and the canvas position at each drawing keeps a handle
    // in step with the point's present place.
    for (int32_t i = 0; i < handled; ++i) {
        auto *handle =
            context.SelectionManager->AccessObject<Dravik_MilitaryOperatingAreaPointSelectableObject>(
                PointKey(chunk->GetInstanceId(), i));
        handle->SetParameters(chunk->GetInstanceId(), i);
        handle->SetPointArea(context.StoreageToCanvas(points[i]));
    }
}
