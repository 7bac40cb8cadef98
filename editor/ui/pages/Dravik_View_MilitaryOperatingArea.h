#pragma once
// The edit page of a military operations area: its names and notes, its groups, its floor and
// ceiling, its area (in the case's area units, refreshed at idle) and the grid of its boundary
// points. The grid is tied to the map: a point clicked with the map's add tool becomes a new row
// after the selected one; Add between two rows puts the new point at the middle of that edge, and
// before the first or after the last row extends the first or last edge by half its length.

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_MapPointGridGlyph.h"
#include "Dravik_RowsView.h"

#include "KV_Point.h"
#include "KV_UID.h"

class KVF_DynamicLabelGlyph;

// One row per boundary point, in boundary order: its coordinates.
class Dravik_ControlGridGlyph_MilitaryOperatingArea
    : public Dravik_MapPointGridGlyph<Dravik_Chunk_MilitaryOperatingArea, KV_Point<double>> {
public:
    enum FieldType : int32_t { Field_Coordinates = 0, NumFields = 1 };
    // How far east of a single point the second one goes, in degrees of longitude.
    static constexpr double SecondPointLongitudeStep = 0.0125;

    Dravik_ControlGridGlyph_MilitaryOperatingArea(Dravik_View *view, const KV_UID &areaId);

    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;

    Dravik_CoordinateInputGlyph *GetCoordinateInput(int32_t item) const { return Cell(*Coordinates, item); }

protected:
    // Looked up afresh in the current case each time; null when the area is gone.
    Dravik_Chunk_MilitaryOperatingArea *EditedChunk() const override;
    KV_Array<KV_Point<double>> GetItems(const Dravik_Chunk_MilitaryOperatingArea &area) const override {
        return area.GetPoints();
    }
    void SetItems(Dravik_Chunk_MilitaryOperatingArea &area,
                  const KV_Array<KV_Point<double>> &points) const override {
        area.SetPoints(points);
    }

private:
    Column<Dravik_CoordinateInputGlyph> *Coordinates = nullptr;
};

class Dravik_View_MilitaryOperatingArea : public Dravik_RowsView<Dravik_Chunk_MilitaryOperatingArea> {
public:
    explicit Dravik_View_MilitaryOperatingArea(const Dravik_ViewId &viewId);

    void UpdateDynamicViewState() override;
    void SaveControls() override;
    // The point grid is built from the area: a change of the area builds the page again.
    bool RefreshInPlace() override { return false; }

    Dravik_AltitudeInputGlyph *GetFloorInput() const { return Floor->Get(); }
    Dravik_AltitudeInputGlyph *GetCeilingInput() const { return Ceiling->Get(); }
    KVF_DynamicLabelGlyph *GetAreaLabel() const { return AreaLabel; }
    Dravik_ControlGridGlyph_MilitaryOperatingArea *GetPointGrid() const { return PointGrid; }

private:
    Row<KVF_CustomRow<Dravik_AltitudeInputGlyph>> *Floor = nullptr;
    Row<KVF_CustomRow<Dravik_AltitudeInputGlyph>> *Ceiling = nullptr;
    KVF_DynamicLabelGlyph *AreaLabel = nullptr;
    Dravik_ControlGridGlyph_MilitaryOperatingArea *PointGrid = nullptr;
    // What the "Area" label was last computed from; null, so that the first refresh fills it.
    KV_UID AreaShownFor;
};
