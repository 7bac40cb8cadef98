#include "Dravik_View_MilitaryOperatingArea.h"

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Model.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_ViewControls.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Assert.h"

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
    : Dravik_MapPointGridGlyph(view, "Point", ControlGrid_UseAddButton, KV_String(), areaId, "~Point~") {}

Dravik_Chunk_MilitaryOperatingArea *Dravik_ControlGridGlyph_MilitaryOperatingArea::Area() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetMilitaryOperatingArea(GetChunkInstanceId(), *current) : nullptr;
}

void Dravik_ControlGridGlyph_MilitaryOperatingArea::SetFieldHeaders() {
    SetFieldHeaderText(Field_Coordinates, "Coordinates");
}

int32_t
Dravik_ControlGridGlyph_MilitaryOperatingArea::GetNumItemsInCopiedChunk(const Dravik_Chunk &chunk) const {
    const auto *copied = dynamic_cast<const Dravik_Chunk_MilitaryOperatingArea *>(&chunk);
    return copied ? copied->GetPoints().GetLength() : 0;
}

int32_t Dravik_ControlGridGlyph_MilitaryOperatingArea::GetNumItemsInChunk() const {
    const Dravik_Chunk_MilitaryOperatingArea *area = Area();
    return area ? area->GetPoints().GetLength() : 0;
}

void Dravik_ControlGridGlyph_MilitaryOperatingArea::CreateAndLoadControls() {
    const Dravik_Chunk_MilitaryOperatingArea *area = Area();
    if (!area)
        return;
    const KV_Array<KV_Point<double>> &points = area->GetPoints();
    for (int32_t i = 0; i < points.GetLength(); ++i) {
        auto *input = new Dravik_CoordinateInputGlyph();
        input->SetValue(points[i]);
        SetFieldGlyph(i, Field_Coordinates, input);
    }
}

Dravik_CoordinateInputGlyph *
Dravik_ControlGridGlyph_MilitaryOperatingArea::GetCoordinateInput(int32_t item) const {
    return dynamic_cast<Dravik_CoordinateInputGlyph *>(GetFieldGlyph(item, Field_Coordinates));
}

void Dravik_ControlGridGlyph_MilitaryOperatingArea::SaveControls() {
    Dravik_Chunk_MilitaryOperatingArea *area = Area();
    if (!area)
        return;
    const int32_t rows = GetNumItemsInControlGrid();
    KV_Array<KV_Point<double>> points(rows);
    for (int32_t i = 0; i < rows; ++i)
        if (const Dravik_CoordinateInputGlyph *input = GetCoordinateInput(i))
            points[i] = input->GetValue();
    area->SetPoints(points);
}

KV_String Dravik_ControlGridGlyph_MilitaryOperatingArea::AddItems(int32_t &insertionIndex, const KV_String &,
                                                                  bool &nothingAdded) {
    Dravik_Chunk_MilitaryOperatingArea *area = Area();
    if (!area) {
        // Nothing to add to: the grid must not look for a new row.
        nothingAdded = true;
        return KV_String();
    }
    KV_Array<KV_Point<double>> points = area->GetPoints();
    const int32_t n = points.GetLength();
    const int32_t index = insertionIndex < 0 ? 0 : (insertionIndex > n ? n : insertionIndex);
    const KV_Point<double> location =
        IsPointFromMapPending() ? GetPendingMapPoint()
                                : Dravik_ComputeNewPointLocation(points, index, SecondPointLongitudeStep,
                                                                 *Dravik_GetCurrentCase());
    points.InsertElement(index, n, 1);
    points[index] = location;
    area->SetPoints(points);
    return KV_String();
}

void Dravik_ControlGridGlyph_MilitaryOperatingArea::CopyFieldsInRow(const Dravik_Chunk *sourceChunk,
                                                                    int32_t sourceRow, int32_t destinationRow,
                                                                    const KV_Set<int32_t> &fields) {
    Dravik_Chunk_MilitaryOperatingArea *area = Area();
    if (!area)
        return;
    const auto *source = dynamic_cast<const Dravik_Chunk_MilitaryOperatingArea *>(sourceChunk);
    if (!source) {
        KV_AssertFailed("SubclassedSrcChunk", "editor/ui/pages/Dravik_View_MilitaryOperatingArea");
        return;
    }
    KV_Array<KV_Point<double>> points = area->GetPoints();
    const bool inRange = 0 <= sourceRow && sourceRow < source->GetPoints().GetLength() &&
                         0 <= destinationRow && destinationRow < points.GetLength();
    if (inRange && fields.Contains(Field_Coordinates))
        points[destinationRow] = source->GetPoints()[sourceRow];
    area->SetPoints(points);
}

// ---- the page ----

Dravik_View_MilitaryOperatingArea::Dravik_View_MilitaryOperatingArea(const Dravik_ViewId &viewId)
    : Dravik_RowsView(viewId) {
    using Area = Dravik_Chunk_MilitaryOperatingArea;
    const auto altitudeRow = [] {
        return KVF_CustomRow<Dravik_AltitudeInputGlyph>(
            [] { return new Dravik_AltitudeInputGlyph(Dravik_AltitudeInputGlyph::Option_ShowUnitsLabel); });
    };
    Dravik_AddIdentityRows(Rows, *Dravik_GetMilitaryOperatingAreaChunkType(), true);
    AddGroupRows();
    Floor = &Rows.Add("Floo&r", altitudeRow(), &Area::GetFloor, &Area::SetFloor);
    Ceiling = &Rows.Add("Ce&iling", altitudeRow(), &Area::GetCeiling, &Area::SetCeiling);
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
    if (!area || !AreaLabel || !metrics)
        return;
    const KV_UID key = Dravik_ComputeGeometryFigureKey(*area, *Dravik_GetCurrentCase());
    if (key == AreaShownFor)
        return;
    AreaShownFor = key;
    Dravik_SetLabelTextIfChanged(AreaLabel, metrics->GetUnits_Area().Format(area->CalculateArea(), true));
}

void Dravik_View_MilitaryOperatingArea::SaveControls() {
    if (!GetEditedChunk() || !PointGrid)
        return;
    Dravik_RowsView::SaveControls();
    PointGrid->Save();
}
