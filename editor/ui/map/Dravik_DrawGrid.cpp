/*
 * Draws the calculation grid and its nested subgrids on the map, gives their edges drag handles,
 * and adds a subgrid from a rectangle the user drags out. Subgrids are stored as point indices and
 * counts relative to a parent, whereas dragging works with areas on the ground. Every edit
 * therefore makes a list of wanted areas, one per subgrid in list order, and has one fitting
 * function turn it back into indices from the primary grid downward. A handle takes a snapshot at
 * the press and computes each later step from it, so a drag does not build up rounding errors.
 */
#include "Dravik_DrawGrid.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_NoiseModelId.h"
#include "Dravik_Picture.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KVCG_Line.h"
#include "KVF_StandardDragOperations.h"
#include "KVPIC_Brush.h"
#include "KV_Assert.h"
#include "KV_Rectangle.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr const char *SourceFile = "editor/ui/map/Dravik_DrawGrid";
constexpr const char *NestLevelAssertion =
    "ParentGeographicProperties.NestLevel == (ThisSubgridNestLevel - 1)";
// A press grabs an edge within this distance on the screen.
constexpr double GrabToleranceInMillimeters = 2.0;
// Quotients within this of a half count as the half, so that a rectangle placed exactly halfway
// between two points rounds the same way whatever the last bit of its arithmetic.
constexpr double HalfTolerance = 1e-9;
// Interval counts are kept well inside 32 bits whatever a damaged grid's spacing gives.
constexpr double MaxIntervals = 1e9;

// Rounds to the nearest whole number, halves downward; a value that is not finite gives 0.
int64_t RoundHalfDown(double v) {
    if (!std::isfinite(v))
        return 0;
    return int64_t(std::ceil(std::clamp(v, -MaxIntervals, MaxIntervals) - 0.5 - HalfTolerance));
}

// Clamps before the cast, because a value outside the 32-bit range would not survive the
// conversion.
int32_t ToInt32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A grid or subgrid as the fitting walks the list.
struct SubgridGeographicProperties {
    // 0 for the primary grid, one more for each step down. Origin is the ground position of the
    // first point, and Area is derived from the other values through AreaOf.
    int32_t NestLevel;
    KV_Point<double> Origin;
    KV_Point<double> Spacing;
    KV_Point<int32_t> NumPoints;
    Dravik_BBox Area;
};

// The area runs from the first point to the last, so n points span n - 1 intervals: 11 points 100
// m apart cover 1000 m.
Dravik_BBox AreaOf(const KV_Point<double> &origin, const KV_Point<double> &spacing,
                   const KV_Point<int32_t> &numPoints) {
    return Dravik_BBox(origin.x, origin.y, spacing.x * (numPoints.x - 1), spacing.y * (numPoints.y - 1));
}

// The origin and point count along one axis of a subgrid covering [start, start + extent) of a
// parent whose first point is at parentStart.
void FitAxis(double start, double extent, double parentStart, double parentSpacing, int32_t parentPoints,
             int32_t &origin, int32_t &numPoints) {
    // The origin is a 1-based index of a parent point and stops at the last but one, so at least
    // one parent interval remains for the subgrid. With a parent starting at 0, a spacing of 100
    // and 11 points, a start of 240 gives round(2.4) + 1 = 3, the point at 200.
    const int64_t o = std::min<int64_t>(
        parentPoints - 1, std::max<int64_t>(1, RoundHalfDown((start - parentStart) / parentSpacing) + 1));
    // The child has half the parent's spacing, so k parent intervals need 2k + 1 points, which is
    // odd and ends on a parent point. In the same example an extent of 430 gives 4 intervals and 9
    // points, from 200 to 600. The extent is rounded by itself, not the far edge. The upper limit,
    // here 2 * (11 - 3) + 1 = 17, ends the subgrid at the parent's last point; with the origin
    // limited as above it is at least 3, so the minimum of 3 still fits.
    const int64_t n = std::max<int64_t>(
        3, std::min<int64_t>(2 * (parentPoints - o) + 1, 2 * RoundHalfDown(extent / parentSpacing) + 1));
    origin = ToInt32(o);
    numPoints = ToInt32(n);
}

} // namespace

// False without a case or a site. Drawing uses it to leave out the subgrids' borders and handles,
// while the primary grid is unaffected.
bool Dravik_SiteOffersSubgrids(Dravik_Case *aCase) {
    const Dravik_Chunk_Site *site = aCase ? Dravik_GetSite(*aCase) : nullptr;
    return site && site->GetNoiseModels().Contains(Dravik_NoiseModelId_Orvat);
}

KV_String Dravik_GetPrimaryGridHandleKey() {
    return KV_String("PrimaryGrid");
}

// The key follows the list index, so a subgrid inserted in front of others moves each of them to
// the next key. DrawGrid sets a handle's parameters and area again at each redraw to match.
KV_String Dravik_GetSubgridHandleKey(int32_t index) {
    return KV_String("Subgrid~") + KV_ToString(index);
}

Dravik_PrimaryGridParameters Dravik_GetPrimaryGridParameters(const Dravik_Chunk_Grid &grid) {
    return {grid.GetCenterLocation(), grid.GetSpacing(), grid.GetNumPoints()};
}

// Expects the list in tree order, each parent directly before its descendants, with areas matching
// by index. Only the origin and point count of each subgrid are written; its nest level is read to
// find the parent. The wanted areas are not changed, so a caller can fit the same ones again to
// another primary grid.
void Dravik_UpdateSubgridParametersFromGeographicAreas(
    const Dravik_PrimaryGridParameters &primary, KV_Array<Dravik_Subgrid> &subgrids,
    const KV_Array<Dravik_SubgridGeographicAreaInfoStruct> &areas) {
    if (subgrids.GetLength() == 0)
        return;
    if (areas.GetLength() != subgrids.GetLength()) {
        KV_AssertFailed("SubgridGeographicAreas.GetLength() == Subgrids.GetLength()", SourceFile);
        return;
    }
    const KV_Point<double> &spacing = primary.Spacing;
    // The primary grid is stored by its centre, so its first point lies half the extent back:
    // centre 500, spacing 100 and 11 points give 500 - 100 * 10 / 2 = 0.
    const KV_Point<double> origin(primary.CenterLocation.x - spacing.x * (primary.NumPoints.x - 1) / 2,
                                  primary.CenterLocation.y - spacing.y * (primary.NumPoints.y - 1) / 2);
    // The ancestors of the next subgrid; the primary grid, level 0, stays at the bottom.
    std::vector<SubgridGeographicProperties> stack{
        {0, origin, spacing, primary.NumPoints, AreaOf(origin, spacing, primary.NumPoints)}};
    bool reported = false;
    for (int32_t i = 0; i < subgrids.GetLength(); ++i) {
        const int32_t level = subgrids[i].GetNestLevel();
        // Drops earlier siblings and their descendants until a possible parent is on top. For
        // levels 1, 2, 2, 1 the second 2 removes the first, and the last 1 goes back to the
        // primary grid. The size test keeps that entry in place, so back() is valid even for a
        // level of 0 or less.
        while (stack.size() > 1 && stack.back().NestLevel >= level)
            stack.pop_back();
        // A list from a case file need not nest well; a subgrid without its parent, and so every
        // subgrid below it, keeps what it has. The broken list is reported once.
        if (stack.back().NestLevel != level - 1) {
            // The two texts tell the cases apart: a level of 0 or less stops at the primary grid,
            // whose level is not below it; otherwise a level was skipped, as in 1 followed by 3.
            if (!reported)
                KV_AssertFailed(stack.back().NestLevel >= level ? "N > 0" : NestLevelAssertion, SourceFile);
            reported = true;
            continue;
        }
        const SubgridGeographicProperties parent = stack.back();
        // The parent's area here is the fitted one, not the one asked for, so a child is cut to
        // where its parent really ends up. This is why parents must be fitted before their
        // children.
        const Dravik_BBox b = KV_Intersection(areas[i].SubgridArea, parent.Area);
        KV_Point<int32_t> o, n;
        FitAxis(b.x, b.width, parent.Area.x, parent.Spacing.x, parent.NumPoints.x, o.x, n.x);
        FitAxis(b.y, b.height, parent.Area.y, parent.Spacing.y, parent.NumPoints.y, o.y, n.y);
        KV_AssertText(n.x % 2 != 0, "KV_IsOdd (ThisSubgridNumPoints.X)", SourceFile);
        KV_AssertText(n.y % 2 != 0, "KV_IsOdd (ThisSubgridNumPoints.Y)", SourceFile);
        subgrids[i].SetOriginInParent(o);
        subgrids[i].SetNumPoints(n);
        const KV_Point<double> childSpacing(parent.Spacing.x * 0.5, parent.Spacing.y * 0.5);
        // The origin index counts from 1, hence the - 1: index 3 with a parent spacing of 100
        // starts the child 200 from the parent's first point.
        const KV_Point<double> childOrigin(parent.Origin.x + (o.x - 1) * parent.Spacing.x,
                                           parent.Origin.y + (o.y - 1) * parent.Spacing.y);
        // Pushed even if the next subgrid is no child of it; the loop above removes it again in
        // that case.
        stack.push_back({level, childOrigin, childSpacing, n, AreaOf(childOrigin, childSpacing, n)});
    }
}

// ---- the handles ----

Dravik_Chunk_Grid *Dravik_GridEdgeSelectableObject::Grid() const {
    // Looked up at each use instead of keeping a pointer, because the case or its grid can change
    // between two mouse events. A grid with another id counts as gone.
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    Dravik_Chunk_Grid *grid = aCase ? Dravik_GetGrid(*aCase) : nullptr;
    return grid && grid->GetInstanceId() == GridId ? grid : nullptr;
}

// Returns false, with Dragging off, if the grid is gone or the handle has no valid starting state;
// the later move and end events then do nothing. TakeStartingState fills OriginalArea, so it has
// to run before the edges are tested.
bool Dravik_GridEdgeSelectableObject::BeginDragAt(const Dravik_Point &start, double tolerance) {
    Dragging = false;
    DragEdges = Dravik_GridDragEdges();
    const Dravik_Chunk_Grid *grid = Grid();
    if (!grid || !TakeStartingState(*grid, OriginalArea))
        return false;
    StartPoint = start;
    const Dravik_BBox &r = OriginalArea;
    const double d = KVCG_Line(r).CalculateDistanceTo(start);
    // A press near a corner sets one edge per axis and so moves both. In a rectangle so narrow
    // that both opposite edges are in reach, west and south win. A press farther from the outline
    // still starts a drag, but with no edge set the calculated area stays the starting one.
    if (tolerance > d) {
        if (start.x < r.x + tolerance)
            DragEdges.West = true;
        else if (start.x > r.x + r.width - tolerance)
            DragEdges.East = true;
        if (start.y < r.y + tolerance)
            DragEdges.South = true;
        else if (start.y > r.y + r.height - tolerance)
            DragEdges.North = true;
    }
    Dragging = true;
    return true;
}

// Moves only the grabbed edges, by the distance from the press: with x 0 and width 1000, the west
// edge dragged by 250 gives x 250 and width 750. An edge pulled past the opposite one leaves a
// size of 0, not a negative one; the minimum of 3 points is applied later, when the area is turned
// into points.
Dravik_BBox Dravik_GridEdgeSelectableObject::CalculateUpdatedGeographicArea(const Dravik_Point &p) const {
    Dravik_BBox r = OriginalArea;
    const double dx = p.x - StartPoint.x, dy = p.y - StartPoint.y;
    if (DragEdges.West) {
        r.x += dx;
        r.width = std::max(0.0, r.width - dx);
    } else if (DragEdges.East) {
        r.width = std::max(0.0, r.width + dx);
    }
    if (DragEdges.South) {
        r.y += dy;
        r.height = std::max(0.0, r.height - dy);
    } else if (DragEdges.North) {
        r.height = std::max(0.0, r.height + dy);
    }
    return r;
}

void Dravik_GridEdgeSelectableObject::NoteLeftMouseDragBegin(KV_Point<double> start) {
    const Dravik_Point plane = Dravik_CanvasToPlane(start);
    // Measures the screen tolerance on the ground by converting a second point beside the press,
    // so the reach in metres follows the map's scale at that place.
    const Dravik_Point aside = Dravik_CanvasToPlane(start + KV_Point<double>(GrabToleranceInMillimeters, 0));
    BeginDragAt(plane, std::hypot(aside.x - plane.x, aside.y - plane.y));
}

void Dravik_GridEdgeSelectableObject::NoteLeftMouseDragMove(KV_Point<double>, KV_Point<double> current) {
    if (Dragging)
        UpdateGeographicArea(CalculateUpdatedGeographicArea(Dravik_CanvasToPlane(current)),
                             Dravik_UserAction_ChangeDataWhileDragging);
}

void Dravik_GridEdgeSelectableObject::NoteLeftMouseDragEnd(KV_Point<double>, KV_Point<double> end,
                                                           bool cancelled) {
    if (!Dragging)
        return;
    Dragging = false;
    // Cancelling sends the starting area through the same update as any other step, which replaces
    // what the moves have already written to the grid.
    UpdateGeographicArea(cancelled ? OriginalArea : CalculateUpdatedGeographicArea(Dravik_CanvasToPlane(end)),
                         Dravik_UserAction_ChangeData);
}

bool Dravik_PrimaryGridEdgeSelectableObject::TakeStartingState(const Dravik_Chunk_Grid &grid,
                                                               Dravik_BBox &area) {
    // The subgrids' ground areas are kept along with the grid's own values, because moving the
    // west or south edge shifts the point that their origin indices count from.
    OriginalParameters = Dravik_GetPrimaryGridParameters(grid);
    OriginalSubgridGeographicAreas = grid.GetSubgridGeographicAreas();
    area = grid.GetGridBBoxInPlaneCoords();
    return true;
}

void Dravik_PrimaryGridEdgeSelectableObject::UpdateGeographicArea(const Dravik_BBox &area,
                                                                  Dravik_UserActionType action) {
    Dravik_Chunk_Grid *grid = Grid();
    if (!grid)
        return;
    const Dravik_PrimaryGridParameters &original = OriginalParameters;
    // The size changes in steps of two intervals, which keeps an odd point count odd and an even
    // one even. A width grown by 430 at a spacing of 100 gives round(430 / 200) = 2, so 11 points
    // become 15. The spacing itself is not changed.
    const int64_t kx = RoundHalfDown((area.width - OriginalArea.width) / (2 * original.Spacing.x));
    const int64_t ky = RoundHalfDown((area.height - OriginalArea.height) / (2 * original.Spacing.y));
    Dravik_PrimaryGridParameters changed = original;
    changed.NumPoints = KV_Point<int32_t>(ToInt32(std::max<int64_t>(3, original.NumPoints.x + 2 * kx)),
                                          ToInt32(std::max<int64_t>(3, original.NumPoints.y + 2 * ky)));
    // Moving the centre by half the growth holds the opposite edge still. From 11 to 15 points at
    // 100 the shift is 200: a grid from 0 to 1000 with centre 500 gets centre 700 and runs from 0
    // to 1400. The shift uses the final count, so this also holds when the minimum of 3 points
    // took effect.
    const double shiftX = original.Spacing.x * (changed.NumPoints.x - original.NumPoints.x) / 2;
    const double shiftY = original.Spacing.y * (changed.NumPoints.y - original.NumPoints.y) / 2;
    if (DragEdges.East)
        changed.CenterLocation.x += shiftX;
    else if (DragEdges.West)
        changed.CenterLocation.x -= shiftX;
    if (DragEdges.North)
        changed.CenterLocation.y += shiftY;
    else if (DragEdges.South)
        changed.CenterLocation.y -= shiftY;
    KV_Array<Dravik_Subgrid> subgrids = grid->GetSubgrids();
    const bool sameLength = OriginalSubgridGeographicAreas.GetLength() == subgrids.GetLength();
    KV_AssertText(sameLength, "OriginalSubgridGeographicAreas.GetLength() == Subgrids.GetLength()",
                  SourceFile);
    // Fits to the areas taken at the press, not to the current ones. A subgrid cut off when the
    // edge moves in therefore grows back when the edge moves out again in the same drag.
    if (sameLength)
        Dravik_UpdateSubgridParametersFromGeographicAreas(changed, subgrids, OriginalSubgridGeographicAreas);
    // The fitting is finished before this point, so the setters between the two notes bring in the
    // new point count, centre and subgrids as one user action.
    Dravik_NoteUserAction_Before(action);
    grid->SetNumPoints(changed.NumPoints);
    grid->SetCenterLocation(changed.CenterLocation);
    if (sameLength)
        grid->SetSubgrids(subgrids);
    Dravik_NoteUserAction_After(action);
}

bool Dravik_SubgridEdgeSelectableObject::TakeStartingState(const Dravik_Chunk_Grid &grid, Dravik_BBox &area) {
    OriginalSubgridGeographicAreas = grid.GetSubgridGeographicAreas();
    // The list may have become shorter since the handle was given its index. Returning false keeps
    // BeginDragAt from starting a drag.
    const bool valid = PointIndex >= 0 && PointIndex < OriginalSubgridGeographicAreas.GetLength();
    KV_AssertText(valid, "PointIndex < OriginalSubgridGeographicAreas.GetLength()", SourceFile);
    if (!valid)
        return false;
    area = OriginalSubgridGeographicAreas[PointIndex].SubgridArea;
    return true;
}

void Dravik_SubgridEdgeSelectableObject::UpdateGeographicArea(const Dravik_BBox &area,
                                                              Dravik_UserActionType action) {
    Dravik_Chunk_Grid *grid = Grid();
    if (!grid)
        return;
    KV_Array<Dravik_Subgrid> subgrids = grid->GetSubgrids();
    // Checked again at every step, since both the index and the pairing of areas with subgrids
    // depend on a list that has not changed its length since the press.
    const bool valid = PointIndex >= 0 && subgrids.GetLength() > PointIndex &&
                       OriginalSubgridGeographicAreas.GetLength() == subgrids.GetLength();
    KV_AssertText(PointIndex >= 0 && subgrids.GetLength() > PointIndex, "Subgrids.GetLength() > PointIndex",
                  SourceFile);
    KV_AssertText(OriginalSubgridGeographicAreas.GetLength() == subgrids.GetLength(),
                  "OriginalSubgridGeographicAreas.GetLength() == Subgrids.GetLength()", SourceFile);
    if (!valid)
        return;
    // Only the dragged subgrid gets a new area; the others go in as they were at the press. Its
    // descendants are cut to the new area while it is small and recover when it is enlarged in the
    // same drag.
    KV_Array<Dravik_SubgridGeographicAreaInfoStruct> areas = OriginalSubgridGeographicAreas;
    areas[PointIndex].SubgridArea = area;
    Dravik_UpdateSubgridParametersFromGeographicAreas(Dravik_GetPrimaryGridParameters(*grid), subgrids,
                                                      areas);
    Dravik_NoteUserAction_Before(action);
    grid->SetSubgrids(subgrids);
    Dravik_NoteUserAction_After(action);
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(GridId, PointIndex, false);
}

void Dravik_SubgridEdgeSelectableObject::Edit() {
    // Sends the same message as a selection, but with true as the last argument.
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(GridId, PointIndex, true);
}

void Dravik_SubgridEdgeSelectableObject::NoteSelection() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(GridId, PointIndex, false);
}

void Dravik_SubgridEdgeSelectableObject::NoteDeleteRequest() {
    // Only announces the request; the list of subgrids is not changed here.
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(GridId, PointIndex);
}

// ---- drawing ----

Dravik_BBox Dravik_GetGridDefaultHomeView() {
    // An empty default box is the answer when there is no current case or it has no grid.
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    const Dravik_Chunk_Grid *grid = aCase ? Dravik_GetGrid(*aCase) : nullptr;
    return grid ? grid->GetGridBBoxInPlaneCoords() : Dravik_BBox();
}

// Called once per drawing stage: the areas stage fills the primary grid, the lines stage draws the
// subgrid borders and sets up the handles, and other stages do nothing. The grid and its plot
// options must not be null.
void Dravik_DrawGrid(const Dravik_Chunk_Grid *grid, Dravik_ChunkDrawContext &context) {
    const Dravik_Chunk_PlotOptions *options = context.PlotOptions;
    KVGIS_Canvas &canvas = context.Canvas;
    const KVCG_Polygon outline = context.PlaneToCanvas(KVCG_Polygon(grid->GetGridBBoxInPlaneCoords()));
    if (context.DrawStage == KVPIC_DrawStage_Areas) {
        canvas.SetToDefaultGraphicsState();
        canvas.SetBrush(KVPIC_Brush(options->GetGrid_GridArea_FillColor(),
                                    int32_t(options->GetGrid_GridArea_FillOpacity())));
        canvas.CanvasFill(outline, false);
        return;
    }
    if (context.DrawStage != KVPIC_DrawStage_Lines)
        return;
    // Without a selection manager the map is drawn with no handles. The primary grid's handle is
    // set before the subgrid checks below, so it is there even when the site offers no subgrids.
    if (context.SelectionManager) {
        auto *handle = context.SelectionManager->AccessObject<Dravik_PrimaryGridEdgeSelectableObject>(
            Dravik_GetPrimaryGridHandleKey());
        handle->SetParameters(grid->GetInstanceId());
        handle->SetArea(outline);
        handle->SetSelectionPriority(Dravik_SelectableObject::SelectionPriority_Edge);
    }
    if (!Dravik_SiteOffersSubgrids(grid->GetContainingCase()))
        return;
    const KV_Array<Dravik_SubgridGeographicAreaInfoStruct> &areas = grid->GetSubgridGeographicAreas();
    if (areas.GetLength() == 0)
        return;
    canvas.TurnSmoothingOff();
    canvas.SetSolidDashPattern();
    canvas.TurnLineLabelingOff();
    canvas.SetDrawingColor(options->GetGrid_Subgrid_BorderColor());
    canvas.SetLineWidthInMillimeters(options->GetGrid_Subgrid_BorderWidth());
    // A subgrid without its parent in the list has no place on the ground: neither drawn nor
    // handled. The others keep the handle key of their index.
    for (int32_t i = 0; i < areas.GetLength(); ++i)
        if (areas[i].Nested)
            canvas.CanvasDraw(context.PlaneToCanvas(KVCG_Line(areas[i].SubgridArea)));
    if (!context.SelectionManager)
        return;
    for (int32_t i = 0; i < areas.GetLength(); ++i) {
        if (!areas[i].Nested)
            continue;
        auto *handle = context.SelectionManager->AccessObject<Dravik_SubgridEdgeSelectableObject>(
            Dravik_GetSubgridHandleKey(i));
        // The list index goes in as the handle's PointIndex, so it has to count the subgrids
        // skipped above as well.
        handle->SetParameters(grid->GetInstanceId(), i);
        handle->SetArea(context.PlaneToCanvas(KVCG_Polygon(areas[i].SubgridArea)));
        handle->SetSelectionPriority(Dravik_SelectableObject::SelectionPriority_Edge);
    }
}

// ---- the add tool ----

Dravik_NewSubgridPlace Dravik_FindNewSubgridPlace(const Dravik_Chunk_Grid &grid, const Dravik_Point &p) {
    Dravik_NewSubgridPlace place;
    const Dravik_BBox primaryArea = grid.GetGridBBoxInPlaneCoords();
    // A point outside the primary grid returns the place with its default values; the caller tests
    // Found.
    if (!primaryArea.Contains(p))
        return place;
    const KV_Array<Dravik_Subgrid> &subgrids = grid.GetSubgrids();
    const KV_Array<Dravik_SubgridGeographicAreaInfoStruct> &areas = grid.GetSubgridGeographicAreas();
    place = {true, primaryArea, 1, subgrids.GetLength()};
    // The last match wins. Children follow their parent in the list, so within one branch this is
    // the innermost subgrid; where siblings overlap it is the later one. The new subgrid goes
    // directly behind its parent: for levels 1, 2, 1 and a point in the second, it gets level 3
    // and index 2. With no match it becomes a level 1 subgrid at the end of the list.
    for (int32_t i = 0; i < subgrids.GetLength() && i < areas.GetLength(); ++i)
        if (areas[i].Nested && areas[i].SubgridArea.Contains(p))
            place = {true, areas[i].SubgridArea, subgrids[i].GetNestLevel() + 1, i + 1};
    return place;
}

// False means that no drag was started: there is no grid, its lists do not match or the point is
// outside it. True is returned once the drag has run, even if it was cancelled and nothing was
// added.
bool Dravik_AddMouseToolImp_AddNewSubgridFromGeographicArea(const Dravik_Point &p) {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    Dravik_Chunk_Grid *grid = aCase ? Dravik_GetGrid(*aCase) : nullptr;
    if (!grid)
        return false;
    KV_Array<Dravik_Subgrid> subgrids = grid->GetSubgrids();
    KV_Array<Dravik_SubgridGeographicAreaInfoStruct> areas = grid->GetSubgridGeographicAreas();
    const int32_t oldNumSubgrids = subgrids.GetLength();
    if (areas.GetLength() != oldNumSubgrids) {
        KV_AssertFailed("SubgridGeographicAreas.GetLength() == OldNumSubgrids", SourceFile);
        return false;
    }
    const Dravik_NewSubgridPlace place = Dravik_FindNewSubgridPlace(*grid, p);
    if (!place.Found)
        return false;
    const Dravik_BBox &parentArea = place.ParentArea;
    const int32_t nestLevel = place.NestLevel, insertAt = place.InsertAt;
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    const KVGIS_CoordinateSystem plane = Dravik_GetPlaneCoordinateSystem(*aCase);
    const KVF_Point a =
        map->ClientToScreen(map->GeographicToClient(KV_Point<double>(parentArea.x, parentArea.y), plane));
    const KVF_Point b = map->ClientToScreen(
        map->GeographicToClient(KV_Point<double>(parentArea.GetX2(), parentArea.GetY2()), plane));
    // Screen y may run against the plane's y, so the corners are sorted by min and abs. The + 1
    // takes in both corner pixels: corners at 100 and 300 give a width of 201.
    const KV_Rectangle<int32_t> limit(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1,
                                      std::abs(a.y - b.y) + 1);
    KVF_RectangularAreaDragOperation drag(map, KV_Point<int32_t>(0, 0), KV_Point<int32_t>(1, 1), limit,
                                          KVF_RectangularAreaDragCallback());
    KVF_PerformDraggingOperation(drag);
    if (drag.WasCanceled())
        return true;
    const KV_Rectangle<int32_t> screen = drag.GetFinalRectangularArea();
    const KVF_Point c1 = map->ScreenToClient(KVF_Point(screen.x, screen.y));
    const KVF_Point c2 = map->ScreenToClient(KVF_Point(screen.x + screen.width, screen.y + screen.height));
    const KV_Point<double> g1 = map->ClientToGeographic(c1, plane), g2 = map->ClientToGeographic(c2, plane);
    // Sorted once more after the way back, since the upper left corner on the screen need not have
    // the smallest plane coordinates.
    const Dravik_BBox area(std::min(g1.x, g2.x), std::min(g1.y, g2.y), std::abs(g1.x - g2.x),
                           std::abs(g1.y - g2.y));
    // The drag ran a message loop of its own: the grid is found again, and one whose subgrids
    // changed meanwhile is left alone.
    grid = Dravik_GetGrid(*aCase);
    if (!grid || grid->GetSubgrids().GetLength() != oldNumSubgrids)
        return true;

    Dravik_Subgrid added;
    // Only the level is set here; the origin and point count come from the fitting below.
    added.SetNestLevel(nestLevel);
    subgrids.InsertElement(insertAt, oldNumSubgrids, 1);
    subgrids[insertAt] = added;
    // Both lists get their new entry at the same index, because the fitting pairs them by
    // position. It reads only SubgridArea, so the other members can keep their defaults.
    areas.InsertElement(insertAt, oldNumSubgrids, 1);
    areas[insertAt] = Dravik_SubgridGeographicAreaInfoStruct();
    areas[insertAt].SubgridArea = area;
    KV_AssertText(subgrids.GetLength() == oldNumSubgrids + 1, "Subgrids.GetLength() == OldNumSubgrids+1",
                  SourceFile);
    // Runs over the whole list, but only the subgrids are stored afterwards; the local areas serve
    // as input alone.
    Dravik_UpdateSubgridParametersFromGeographicAreas(Dravik_GetPrimaryGridParameters(*grid), subgrids,
                                                      areas);
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    grid->SetSubgrids(subgrids);
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
    // Sent after the change is stored, so that the index already refers to the new subgrid.
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(grid->GetInstanceId(),
                                                                               insertAt, false);
    return true;
}
