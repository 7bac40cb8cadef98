#pragma once
// The edit page of a military training route: its names and notes, its groups, the length of its
// centreline (in the case's long-distance units, refreshed at idle) and the grid of its segment
// points. A point is added from the grid's quick-add text (location in the case's current
// coordinate system, distances and floors in the case's units), after the selected row by the
// edge rule of the map-tied grids, or at a point clicked with the map's add tool. Each row carries
// its point's map label options in a hidden cell, so that they stay with the row through moves and
// saves and are never copied to another row.

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_MapPointGridGlyph.h"
#include "Dravik_RowsView.h"

#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_Set.h"
#include "KV_UID.h"

class KVF_DynamicLabelGlyph;

class Dravik_ControlGridGlyph_MilitaryTrainingRoute
    : public Dravik_MapPointGridGlyph<Dravik_Chunk_MilitaryTrainingRoute,
                                      Dravik_MilitaryTrainingRouteSegment> {
public:
    using Segment = Dravik_MilitaryTrainingRouteSegment;
    enum FieldType : int32_t {
        Field_Coordinates = 0,
        Field_TurnRadius = 1,
        Field_LeftWidth = 2,
        Field_RightWidth = 3,
        Field_WidthVariation = 4,
        Field_Floor = 5,
        Field_TurnExitFloor = 6,
        Field_FloorVariation = 7,
        Field_HiddenMapOptions = 8,
        Field_Notes = 9,
        NumFields = 10,
    };
    // How far east of a single point the second one goes, in degrees of longitude.
    static constexpr double SecondPointLongitudeStep = 0.1;

    Dravik_ControlGridGlyph_MilitaryTrainingRoute(Dravik_View *view, const KV_UID &routeId);

    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;
    KV_String GetQuickAddHints() const override;
    void UpdateDynamicViewState() override;
    // The column of a segment point's field stored under the key; the label's place and text are
    // edited in the map options dialog, not in a column.
    int32_t FindFieldOfKey(const KV_String &listKey, const KV_String &itemKey) const override;

    // The quick-add text applied to the segment; an empty message on success.
    static KV_String ParseQuickAddText(const KV_String &text, Segment &segment);

    // The turn radius or a width input of a row; null for the other fields.
    KVPUxKVF_ValueWithUnitsInputGlyph *GetDistanceInput(int32_t item, FieldType field) const;
    // The floor or turn exit floor input of a row; null for the other fields.
    Dravik_AltitudeInputGlyph *GetAltitudeInput(int32_t item, FieldType field) const;

protected:
    // Looked up afresh in the current case each time; null when the route is gone.
    Dravik_Chunk_MilitaryTrainingRoute *EditedChunk() const override;
    KV_Array<Segment> GetItems(const Dravik_Chunk_MilitaryTrainingRoute &route) const override {
        return route.GetSegments();
    }
    void SetItems(Dravik_Chunk_MilitaryTrainingRoute &route,
                  const KV_Array<Segment> &segments) const override {
        route.SetSegments(segments);
    }

private:
    using Distance = Column<KVPUxKVF_ValueWithUnitsInputGlyph>;
    using Altitude = Column<Dravik_AltitudeInputGlyph>;

    Distance *TurnRadius = nullptr;
    Distance *LeftWidth = nullptr;
    Distance *RightWidth = nullptr;
    Altitude *Floor = nullptr;
    Altitude *TurnExitFloor = nullptr;
    const KVF_GridColumns<Segment>::ColumnBase *MapOptions = nullptr;
};

class Dravik_View_MilitaryTrainingRoute : public Dravik_RowsView<Dravik_Chunk_MilitaryTrainingRoute> {
public:
    explicit Dravik_View_MilitaryTrainingRoute(const Dravik_ViewId &viewId);

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;
    // The segment grid is built from the route: a change of the route builds the page again.
    bool RefreshInPlace() override { return false; }

    KVF_DynamicLabelGlyph *GetLengthLabel() const { return LengthLabel; }
    Dravik_ControlGridGlyph_MilitaryTrainingRoute *GetSegmentGrid() const { return SegmentGrid; }

private:
    KVF_DynamicLabelGlyph *LengthLabel = nullptr;
    Dravik_ControlGridGlyph_MilitaryTrainingRoute *SegmentGrid = nullptr;
    // What the "Length" label was last computed from; null, so that the first refresh fills it.
    KV_UID LengthShownFor;
};
