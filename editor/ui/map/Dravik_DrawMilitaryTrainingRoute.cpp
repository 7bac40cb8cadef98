/*
 * Draws a military training route with its edges, centreline, point markers and labels, and makes
 * its points and labels draggable. The drawing function paints the lines first and then runs
 * DrawLabels twice, which also sets up the handles for the selection manager. Point handles move a
 * stored location; label handles turn a drag into a distance and direction from the point. Both
 * find the route again by id, change a copy of its segments and store the copy as a user action. A
 * label drag keeps its starting state in function-level statics that its begin call must fill
 * first.
 */
#include "Dravik_DrawMilitaryTrainingRoute.h"

#include "Dravik_CanvasDamageAccessor.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawPointSupport.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_MapLabels.h"
#include "Dravik_ObjectOptionsDialogBox.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_StringSymbolReplacers.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

namespace {

constexpr const char *SourceFile = "editor/ui/map/Dravik_DrawMilitaryTrainingRoute";
// A route of one point shows this square around it before the margin is added.
constexpr double SinglePointHomeViewSize = 20000;
// The object options dialog's page of the route's points.
constexpr int32_t SegmentPointsPage = 2;

using Segment = Dravik_MilitaryTrainingRouteSegment;
using Segments = KV_Array<Dravik_MilitaryTrainingRouteSegment>;

// Searches the current case at each call, so a case must be current; callers test the result for
// null.
Dravik_Chunk_MilitaryTrainingRoute *FindRoute(const KV_UID &id) {
    return Dravik_GetMilitaryTrainingRoute(id, *Dravik_GetCurrentCase());
}

// Names a point's handle by route id and index. The label handle adds a suffix to the same key, so
// a point and its label never share one.
KV_String SegmentKey(const KV_UID &id, int32_t index) {
    return id.GetTextRepresentation() + "~Segment~" + KV_ToString(index);
}

void SelectSegment(const KV_UID &id, int32_t index, bool edit) {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(id, index, edit);
}

// The handle of one route point; it holds no pointer to the route, and one whose route or point
// has gone changes nothing.
class Dravik_MilitaryTrainingRouteSegmentSelectableObject : public Dravik_SelectableObject {
public:
    void SetParameters(const KV_UID &id, int32_t index) {
        Id = id;
        SegmentIndex = index;
    }

    void Edit() override { SelectSegment(Id, SegmentIndex, true); }
    void NoteSelection() override { SelectSegment(Id, SegmentIndex, false); }
    void NoteDeleteRequest() override {
        Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(Id, SegmentIndex);
    }
    // Keeps the stored location for an exact restore on cancel and its canvas position as the base
    // for the mouse displacement. If the route or point is not found, DragValid stays false and
    // the rest of the drag is ignored.
    void NoteLeftMouseDragBegin(KV_Point<double>) override {
        DragValid = false;
        const Dravik_Chunk_MilitaryTrainingRoute *route = FindRoute(Id);
        if (!route || !IndexIsValid(*route))
            return;
        StartLocation = route->GetSegments()[SegmentIndex].GetLocation();
        StartPosition = Dravik_StoreageToCanvas(StartLocation);
        DragValid = true;
    }
    // The displacement is counted from the press, not from the last step, so StartPosition must
    // stay unchanged throughout the drag.
    void NoteLeftMouseDragMove(KV_Point<double> start, KV_Point<double> current) override {
        if (DragValid)
            UpdateLocation(Dravik_CanvasToStoreage(StartPosition + (current - start)),
                           Dravik_UserAction_ChangeDataWhileDragging);
    }
    void NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end, bool cancelled) override {
        if (!DragValid)
            return;
        DragValid = false;
        // Moves have already altered the route by now, so cancelling has to write the starting
        // location back and not merely stop.
        UpdateLocation(cancelled ? StartLocation : Dravik_CanvasToStoreage(StartPosition + (end - start)),
                       Dravik_UserAction_ChangeData);
    }

    // The location goes into a copy of the segments, since the route takes changes through
    // SetSegments. The before and after calls enclose the attempt even if the route or point has
    // gone, and the selection message is sent in either case.
    void UpdateLocation(const Dravik_Point &location, Dravik_UserActionType action) {
        Dravik_NoteUserAction_Before(action);
        if (Dravik_Chunk_MilitaryTrainingRoute *route = FindRoute(Id); route && IndexIsValid(*route)) {
            Segments segments = route->GetSegments();
            segments[SegmentIndex].SetLocation(location);
            route->SetSegments(segments);
        }
        Dravik_NoteUserAction_After(action);
        SelectSegment(Id, SegmentIndex, false);
    }

private:
    // A failed check asserts and then returns false, which callers rely on to leave the segments
    // alone.
    bool IndexIsValid(const Dravik_Chunk_MilitaryTrainingRoute &route) const {
        const bool valid = SegmentIndex >= 0 && route.GetSegments().GetLength() > SegmentIndex;
        KV_AssertText(valid, "Segments.GetLength() > SegmentIndex", SourceFile);
        return valid;
    }

    KV_UID Id;
    int32_t SegmentIndex = 0;
    Dravik_Point StartLocation;
    Dravik_Point StartPosition;
    bool DragValid = false;
};

// The label drag's state, one for all label handles: the selection manager runs one drag at a time.
Segment &GetOriginalProfileSpecificOptions() {
    // Holds the label's map options as they were at the press, for a cancelled drag to restore.
    static Segment options;
    return options;
}
Segment &GetSelectedProfileSpecificOptions() {
    // Holds the options being changed by the drag; each step overwrites its label place and leaves
    // the other options as they were copied at the press.
    static Segment options;
    return options;
}
KVPIC_CalloutDrawInformation &GetOriginalCalloutDrawInformation() {
    // Holds the anchor and label points drawn at the press, from which each step of the drag is
    // measured.
    static KVPIC_CalloutDrawInformation information;
    return information;
}

// The handle of one route point's label: dragging it places the label by hand beside its point.
class Dravik_MilitaryTrainingRouteLabelSelectableObject : public Dravik_SelectableObject {
public:
    // The callout information comes from the drawing that placed the label, so a drag starts from
    // where the label really appeared, also when its place was chosen automatically.
    void SetParameters(const KV_UID &id, int32_t index, const KVPIC_CalloutDrawInformation &information) {
        Id = id;
        SegmentIndex = index;
        CalloutDrawInformation = information;
    }

    // The point is selected before the dialog opens on its page and row, and again after the
    // dialog call returns, so that the selection ends on this point.
    void Edit() override {
        SelectSegment(Id, SegmentIndex, false);
        Dravik_DisplayObjectOptionsDialogBox({SegmentPointsPage, SegmentIndex});
        SelectSegment(Id, SegmentIndex, false);
    }
    void NoteSelection() override { SelectSegment(Id, SegmentIndex, false); }
    // Deleting a label keeps the route point: its text method becomes none, for which
    // ComputeLabelToUse gives an empty text and DrawLabels draws nothing. Unlike the point
    // handle's request, this one changes the route directly.
    void NoteDeleteRequest() override {
        Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
        if (Dravik_Chunk_MilitaryTrainingRoute *route = FindRoute(Id);
            route && SegmentIndex >= 0 && SegmentIndex < route->GetSegments().GetLength()) {
            Segments segments = route->GetSegments();
            segments[SegmentIndex].SetLabelTextMethod(Segment::LabelText_None);
            route->SetSegments(segments);
        }
        Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
        SelectSegment(Id, SegmentIndex, false);
    }
    void NoteLeftMouseDragBegin(KV_Point<double>) override {
        DragValid = false;
        const Dravik_Chunk_MilitaryTrainingRoute *route = FindRoute(Id);
        KV_AssertText(route, "MilitaryTrainingRoute", SourceFile);
        if (!route || !IndexIsValid(*route))
            return;
        const Segment &segment = route->GetSegments()[SegmentIndex];
        // Both copies start from the same options: one stays untouched for cancelling, the other
        // takes the new label place.
        GetOriginalProfileSpecificOptions().SetMapOptions(segment);
        GetSelectedProfileSpecificOptions().SetMapOptions(segment);
        // A copy is needed because a redraw during the drag calls SetParameters with the moved
        // label's information. Measuring the displacement from the press against that would count
        // the earlier movement twice.
        GetOriginalCalloutDrawInformation() = CalloutDrawInformation;
        DragValid = true;
    }
    void NoteLeftMouseDragMove(KV_Point<double> start, KV_Point<double> current) override {
        if (!DragValid)
            return;
        LeftMouseDrag_UpdateSelectedProfileSpecificOptions(start, current);
        UpdateSegmentMapOptions(GetSelectedProfileSpecificOptions(),
                                Dravik_UserAction_ChangeDataWhileDragging);
    }
    void NoteLeftMouseDragEnd(KV_Point<double> start, KV_Point<double> end, bool cancelled) override {
        if (!DragValid)
            return;
        DragValid = false;
        // Restoring the original options also brings back the former way of placing the label, so
        // one that was placed automatically does not stay manual after a cancelled drag.
        if (cancelled) {
            UpdateSegmentMapOptions(GetOriginalProfileSpecificOptions(), Dravik_UserAction_ChangeData);
            return;
        }
        // The end point may differ from that of the last move, so the placement is computed once
        // more before the final change is stored.
        LeftMouseDrag_UpdateSelectedProfileSpecificOptions(start, end);
        UpdateSegmentMapOptions(GetSelectedProfileSpecificOptions(), Dravik_UserAction_ChangeData);
    }

    // Copies the given map options onto the one segment and stores the list. It serves drag steps,
    // the final change and the restore alike; the action type tells them apart.
    void UpdateSegmentMapOptions(const Segment &options, Dravik_UserActionType action) {
        Dravik_NoteUserAction_Before(action);
        Dravik_Chunk_MilitaryTrainingRoute *route = FindRoute(Id);
        KV_AssertText(route, "MilitaryTrainingRoute", SourceFile);
        if (route && IndexIsValid(*route)) {
            Segments segments = route->GetSegments();
            segments[SegmentIndex].SetMapOptions(options);
            route->SetSegments(segments);
        }
        Dravik_NoteUserAction_After(action);
        SelectSegment(Id, SegmentIndex, false);
    }

    // Adds the mouse displacement to the label's original place and expresses the result relative
    // to the anchor. With the label drawn at (60, 50), a press at (62, 51) and the mouse at (62,
    // 56), the displacement is (0, 5) and the placement is computed for (60, 55). Only the static
    // options change here; the caller must store them.
    static void LeftMouseDrag_UpdateSelectedProfileSpecificOptions(KV_Point<double> start,
                                                                   KV_Point<double> current) {
        const KVPIC_CalloutDrawInformation &original = GetOriginalCalloutDrawInformation();
        const Dravik_MapLabelPlacement placement =
            Dravik_ComputeMapLabelPlacement(original.AnchorPoint, original.LabelPoint + (current - start));
        Segment &selected = GetSelectedProfileSpecificOptions();
        // The method has to become manual along with the two values, since DrawLabels reads
        // distance and direction only for manually placed labels.
        selected.SetLabelLocation(Segment::LabelLocation_Manual);
        selected.SetManualLabelLocation_Distance(placement.Distance);
        selected.SetManualLabelLocation_Direction(placement.Direction);
    }

private:
    bool IndexIsValid(const Dravik_Chunk_MilitaryTrainingRoute &route) const {
        const bool valid = SegmentIndex >= 0 && SegmentIndex < route.GetSegments().GetLength();
        KV_AssertText(valid, "Index >= 0 and Index < N", SourceFile);
        return valid;
    }

    KV_UID Id;
    int32_t SegmentIndex = 0;
    KVPIC_CalloutDrawInformation CalloutDrawInformation;
    bool DragValid = false;
};

// Gives the text before symbols are replaced: the plot options' common text, nothing, or the
// segment's own text. An empty result makes DrawLabels skip the label.
KV_String ComputeLabelToUse(const Dravik_ChunkDrawContext &context, const Segment &segment) {
    switch (segment.GetLabelTextMethod()) {
    case Segment::LabelText_Default:
        return context.PlotOptions->GetMilitaryTrainingRoutes_LabelText();
    case Segment::LabelText_None:
        return KV_String();
    case Segment::LabelText_Manual:
        return segment.GetManualLabelText();
    }
    // A stored method outside the table (a hand-edited case) draws no label.
    return KV_String();
}

// The labels of one pass over the route's points: the manual ones first, then the default ones.
void DrawLabels(const Dravik_Chunk_MilitaryTrainingRoute &route, Dravik_ChunkDrawContext &context,
                bool manualPass) {
    const Dravik_Chunk_PlotOptions *options = context.PlotOptions;
    KVGIS_Canvas &canvas = context.Canvas;
    const Segments &segments = route.GetSegments();
    const KVGIS_CoordinateSystemTransformation toPlane =
        Dravik_GetStoreageToPlaneTransformation(*route.GetContainingCase());
    for (int32_t i = 0; i < segments.GetLength(); ++i) {
        const Segment &segment = segments[i];
        const KV_Point<double> p = context.PlaneToCanvas(toPlane.Transform(segment.GetLocation()));
        // Point handles are set in the manual pass alone, so two passes do not repeat the work.
        // This comes before the label tests, so points whose label is hidden, empty or placed
        // automatically get their handle too.
        if (manualPass && context.SelectionManager) {
            auto *handle =
                context.SelectionManager->AccessObject<Dravik_MilitaryTrainingRouteSegmentSelectableObject>(
                    SegmentKey(route.GetInstanceId(), i));
            handle->SetParameters(route.GetInstanceId(), i);
            handle->SetPointArea(p);
        }
        // Everything but the default place counts as manual here, including a value outside the
        // table. Such a value thus reaches the last branch below in the manual pass and is never
        // placed automatically.
        const bool manual = segment.GetLabelLocation() != Segment::LabelLocation_Default;
        if (manual != manualPass || !options->GetMilitaryTrainingRoutes_ShowLabels())
            continue;
        canvas.SetDrawingColor(options->GetMilitaryTrainingRoutes_CalloutColor());
        canvas.SetLineWidthInMillimeters(options->GetMilitaryTrainingRoutes_CalloutWidth());
        // The replacer is given the route and the point's index, so the same label text can come
        // out differently from point to point.
        Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext replacer(route.GetInstanceId(), i);
        const KV_String text =
            Dravik_StripTrailingWhiteSpaceOfLines(replacer.Process(ComputeLabelToUse(context, segment)));
        // Tested after the replacement and stripping, because a text made only of symbols or
        // blanks may end up with nothing to show.
        if (text.IsEmpty())
            continue;
        KVPIC_CalloutDrawInformation information;
        KVPIC_Canvas &picture = canvas.GetPictureCanvas();
        // An automatic label is placed with the help of the damage accessor, which is dereferenced
        // here, so callers must make sure that it exists.
        if (segment.GetLabelLocation() == Segment::LabelLocation_Default) {
            information = KVPIC_CalloutDrawInBestLocation(picture, text, p, *context.DamageAccessor,
                                                          Dravik_GetMapLabelCalloutOptions());
        } else if (segment.GetLabelLocation() == Segment::LabelLocation_Manual) {
            // The stored direction is a heading and is converted to a mathematical angle for the
            // callout. This reads back the distance and direction that a label drag stored.
            information = KVPIC_CalloutDraw(
                picture, text, p,
                KVPIC_CalloutRelativeLocation(KV_HeadingToMath(segment.GetManualLabelLocation_Direction()),
                                              segment.GetManualLabelLocation_Distance(),
                                              KVPIC_CalloutRelativeLocation::Attachment_Automatic));
        } else {
            // A stored label place outside the table (a hand-edited case): the label is left out.
            continue;
        }
        // The handle covers the label as it was just drawn, with a margin around it, and receives
        // the same callout information as the starting point of its next drag.
        if (context.SelectionManager) {
            auto *handle =
                context.SelectionManager->AccessObject<Dravik_MilitaryTrainingRouteLabelSelectableObject>(
                    SegmentKey(route.GetInstanceId(), i) + "~LabelPosition");
            handle->SetArea(KVPIC_GetCalloutDrawLabelAreaInCanvasCoords(picture, text, information,
                                                                        Dravik_MapLabelHandleMargin));
            handle->SetParameters(route.GetInstanceId(), i, information);
        }
    }
}

} // namespace

// Uses the default view when there is no case to convert coordinates with or no point to show;
// otherwise it boxes the route and widens the box by the common margin.
Dravik_BBox Dravik_GetMilitaryTrainingRouteDefaultHomeView(const Dravik_Chunk_MilitaryTrainingRoute *chunk) {
    Dravik_Case *aCase = chunk->GetContainingCase();
    const Segments &segments = chunk->GetSegments();
    if (!aCase || segments.GetLength() == 0)
        return Dravik_GetDefaultHomeView();
    Dravik_BBox box;
    // A single point has no extent, so it gets a square centred on it. A point at (1000, 2000)
    // gives x from -9000 to 11000 and y from -8000 to 12000, and a tenth added on every side makes
    // the square 24000 wide.
    if (segments.GetLength() == 1) {
        const KV_Point<double> p =
            Dravik_GetStoreageToPlaneTransformation(*aCase).Transform(segments[0].GetLocation());
        box = Dravik_BBox(p.x - SinglePointHomeViewSize / 2, p.y - SinglePointHomeViewSize / 2,
                          SinglePointHomeViewSize, SinglePointHomeViewSize);
    } else {
        // The edges can lie well outside the centreline, so both go into the box. Empty edges are
        // left out, as they have no extent to add.
        box = chunk->GetCenterlineLineInPlaneCoords().GetBoundingBox();
        const KVCG_Line edges =
            chunk->GetEdgeLineInPlaneCoords(Dravik_Chunk_MilitaryTrainingRoute::Side_Both);
        if (!edges.IsEmpty())
            box = KV_Union(box, edges.GetBoundingBox());
    }
    return Dravik_OutsetByTenthOfSize(box);
}

void Dravik_DrawMilitaryTrainingRoute(const Dravik_Chunk_MilitaryTrainingRoute *chunk,
                                      Dravik_ChunkDrawContext &context) {
    if (context.DrawStage != KVPIC_DrawStage_Lines || !chunk->GetContainingCase())
        return;
    const Dravik_Chunk_PlotOptions *options = context.PlotOptions;
    KVGIS_Canvas &canvas = context.Canvas;
    // Opens the clipping section that the last call of this function closes; the lines and labels
    // between them must stay inside it, with no return on the way.
    canvas.BeginClippingLinesFromTextAreas();
    const KVR_Color centerlineColor =
        Dravik_ChooseMapColor(context, options->GetMilitaryTrainingRoutes_CenterlineColor_Editing(),
                              options->GetMilitaryTrainingRoutes_CenterlineColor_Normal(),
                              options->GetMilitaryTrainingRoutes_CenterlineColor_Background());
    const KVR_Color edgeColor =
        Dravik_ChooseMapColor(context, options->GetMilitaryTrainingRoutes_EdgeColor_Editing(),
                              options->GetMilitaryTrainingRoutes_EdgeColor_Normal(),
                              options->GetMilitaryTrainingRoutes_EdgeColor_Background());
    // Both lines are brought to canvas coordinates before the drawing starts; each is then drawn
    // with its own colour, width and pattern.
    const KVCG_Line centerline = context.PlaneToCanvas(chunk->GetCenterlineLineInPlaneCoords());
    const KVCG_Line edges =
        context.PlaneToCanvas(chunk->GetEdgeLineInPlaneCoords(Dravik_Chunk_MilitaryTrainingRoute::Side_Both));
    canvas.SetDrawingColor(edgeColor);
    canvas.SetLineWidthInMillimeters(options->GetMilitaryTrainingRoutes_EdgeLineWidth());
    canvas.SetDashLinePattern(options->GetMilitaryTrainingRoutes_EdgeLinePattern());
    canvas.TurnLineLabelingOff();
    canvas.TurnSmoothingOff();
    canvas.CanvasDraw(edges);
    // The centreline follows the edges, so it lies on top where they meet. The pattern set for the
    // edges would carry over to it and to the markers, hence the switch to solid.
    canvas.SetDrawingColor(centerlineColor);
    canvas.SetLineWidthInMillimeters(options->GetMilitaryTrainingRoutes_CenterlineLineWidth());
    canvas.SetSolidDashPattern();
    canvas.CanvasDraw(centerline);
    const Segments &segments = chunk->GetSegments();
    // The marker's shape comes from the handle class itself, so what is seen matches the area in
    // which a point can be grabbed.
    if (context.AreEditing()) {
        canvas.SetLineWidthInMillimeters(0);
        for (int32_t i = 0; i < segments.GetLength(); ++i)
            canvas.CanvasDraw(Dravik_SelectableObject::GetPointAreaMarginPolygon(
                context.StoreageToCanvas(segments[i].GetLocation())));
    }
    // The text settings are made once for both label passes; DrawLabels sets only the callout
    // line's colour and width.
    canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Center);
    canvas.SetTextColor(options->GetMilitaryTrainingRoutes_LabelTextColor());
    canvas.SetFont(options->GetMilitaryTrainingRoutes_LabelFont());
    // Hand-placed labels are drawn first, so the automatic ones can be fitted around them. Without
    // a damage accessor neither pass runs, and the point handles, which are set within the first
    // pass, are not updated either.
    if (context.DamageAccessor) {
        DrawLabels(*chunk, context, true);
        DrawLabels(*chunk, context, false);
    }
    canvas.EndClippingLinesFromTextAreas();
}
