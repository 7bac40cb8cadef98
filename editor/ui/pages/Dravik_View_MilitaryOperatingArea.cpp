/*
 * Lets an analyst edit a military operations area through a page of form rows and a grid with one
 * row per boundary point. The area label and the grid are created inside their placement
 * functions, and the methods that use them test them for null first. Adding a point takes the
 * area's point list, puts the new point into it and hands the whole list back to the area. The
 * idle refresh computes the area figure only when the geometry key has changed, and a save takes
 * the rows first and then the grid.
 */
#include "Dravik_View_MilitaryOperatingArea.h"

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Model.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_ViewControls.h"

#include "KVF_LabelGlyph.h"

namespace {
class Dravik_ViewType_MilitaryOperatingArea : public Dravik_ViewType {
public:
    Dravik_ViewType_MilitaryOperatingArea() : Dravik_ViewType(Dravik_GetMilitaryOperatingAreaChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_MilitaryOperatingArea(viewId);
    }
};

const Dravik_ViewType_MilitaryOperatingArea ViewType_MilitaryOperatingArea;
} // namespace

// ---- the boundary-point grid ----

Dravik_ControlGridGlyph_MilitaryOperatingArea::Dravik_ControlGridGlyph_MilitaryOperatingArea(
    Dravik_View *view, const KV_UID &areaId)
    : Dravik_MapPointGridGlyph(view, "Point", ControlGrid_UseAddButton, KV_String(), areaId, "~Point~") {
    using Point = KV_Point<double>;
    // The grid's item is the point itself, not a record that holds one, so reading hands over the
    // whole item and writing replaces it.
    Coordinates = &Columns.Add("Coordinates", Dravik_CoordinateRow(),
                               KVF_RowField<Point, Point>{[](const Point &p) { return p; },
                                                          [](Point &p, const Point &value) { p = value; }});
}

Dravik_Chunk_MilitaryOperatingArea *Dravik_ControlGridGlyph_MilitaryOperatingArea::EditedChunk() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetMilitaryOperatingArea(GetChunkInstanceId(), *current) : nullptr;
}

KV_String Dravik_ControlGridGlyph_MilitaryOperatingArea::AddItems(int32_t &insertionIndex, const KV_String &,
                                                                  bool &nothingAdded) {
    Dravik_Chunk_MilitaryOperatingArea *area = EditedChunk();
    if (!area) {
        // Nothing to add to: the grid must not look for a new row.
        nothingAdded = true;
        return KV_String();
    }
    KV_Array<KV_Point<double>> points = area->GetPoints();
    const int32_t n = points.GetLength();
    // An index outside the list is pulled to its nearest end: with 4 points, -1 becomes 0 and 9
    // becomes 4, which appends. The caller's insertionIndex stays as it was.
    const int32_t index = insertionIndex < 0 ? 0 : (insertionIndex > n ? n : insertionIndex);
    // A point clicked on the map wins over a computed one. The computation gets the list as it
    // stands before the insertion, so index still names the gap between the old neighbours.
    const KV_Point<double> location =
        IsPointFromMapPending() ? GetPendingMapPoint()
                                : Dravik_ComputeNewPointLocation(points, index, SecondPointLongitudeStep,
                                                                 *Dravik_GetCurrentCase());
    // The insertion opens a place at index and the next line fills it: A, B, C with index 1
    // becomes A, new, B, C.
    points.InsertElement(index, n, 1);
    points[index] = location;
    area->SetPoints(points);
    return KV_String();
}

// ---- the page ----

Dravik_View_MilitaryOperatingArea::Dravik_View_MilitaryOperatingArea(const Dravik_ViewId &viewId)
    : Dravik_RowsView(viewId) {
    using Area = Dravik_Chunk_MilitaryOperatingArea;
    Dravik_AddIdentityRows(Rows, *Dravik_GetMilitaryOperatingAreaChunkType(), true);
    AddGroupRows();
    // The floor lies no lower than the ground, as the case check holds it.
    Floor = &Rows.Add("Floo&r", KVF_CustomRow<Dravik_AltitudeInputGlyph>([] {
                          auto *floor =
                              new Dravik_AltitudeInputGlyph(Dravik_AltitudeInputGlyph::Option_ShowUnitsLabel);
                          floor->SetLowestAboveGround(Dravik_DeclarationOf<Area>("Floor").Lowest);
                          return floor;
                      }),
                      &Area::GetFloor, &Area::SetFloor);
    // The ceiling's input gets a function that finds the floor's input when asked, not a pointer
    // taken now, because the floor's row may have no input yet; the function returns null in that
    // case.
    Ceiling =
        &Rows.Add("Ce&iling", KVF_CustomRow<Dravik_AltitudeInputGlyph>([this] {
                      // The route model would be given an area of no height.
                      return new Dravik_CeilingInputGlyph(
                          Dravik_AltitudeInputGlyph::Option_ShowUnitsLabel,
                          [this](const Dravik_CeilingInputGlyph &) -> const Dravik_AltitudeInputGlyph * {
                              return *Floor ? Floor->Get() : nullptr;
                          },
                          "The floor of the military operations area lies above its ceiling.  Lower the "
                          "floor or raise the ceiling.");
                  }),
                  &Area::GetCeiling, &Area::SetCeiling);
    Rows.Space();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        AreaLabel = new KVF_DynamicLabelGlyph(0, KV_String());
        layout.AccessCreator().Add("Area", AreaLabel);
    });
    Rows.Space();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        const KV_UID areaId = GetEditedChunk()->GetInstanceId();
        PointGrid = new Dravik_ControlGridGlyph_MilitaryOperatingArea(this, areaId);
        PointGrid->ActivateMulticellClipboardSupport(areaId, KV_String());
        PointGrid->Initialize();
        layout.AccessCreator().AddLabel_TopJustified("&Points");
        layout.AccessCreator().AddControl(PointGrid);
    });
}

void Dravik_View_MilitaryOperatingArea::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    const Dravik_Chunk_MilitaryOperatingArea *area = GetEditedChunkAs<Dravik_Chunk_MilitaryOperatingArea>();
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
    // Without the area, its label or the case's metrics the figure stays as it is, and the key is
    // not recorded, so a later refresh tries again.
    if (!area || !AreaLabel || !metrics)
        return;
    // The key stands for everything compared here: while it equals the stored one, the refresh
    // ends before CalculateArea is called.
    const KV_UID key = Dravik_ComputeGeometryFigureKey(*area, *Dravik_GetCurrentCase());
    if (key == AreaShownFor)
        return;
    AreaShownFor = key;
    Dravik_SetLabelTextIfChanged(AreaLabel, metrics->GetUnits_Area().Format(area->CalculateArea(), true));
}

void Dravik_View_MilitaryOperatingArea::SaveControls() {
    // If the area is gone or the grid was never created, nothing is saved, not even the rows.
    if (!GetEditedChunk() || !PointGrid)
        return;
    Dravik_RowsView::SaveControls();
    PointGrid->Save();
}
