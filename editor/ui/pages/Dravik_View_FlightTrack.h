#pragma once
// The edit page of a flight track: its names and notes, its kind, its groups, the runway or pad it
// starts from (and, for an interfacility flight, the one it leads to), the heading off a pad, and
// the grid of its segments. The destination selector and the heading row are shown only where
// they apply, following the controls at idle time before anything is saved; hidden, they keep
// their values and are saved all the same.

#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_ColumnGridGlyph.h"
#include "Dravik_Path.h"
#include "Dravik_RowsView.h"
#include "Dravik_View.h"

#include "KV_Set.h"
#include "KV_UID.h"

class Dravik_Chunk;
class Dravik_Chunk_FlightTrack;
class Dravik_ChunkInstanceSelectionGlyph;
class KVF_RowGlyph;
class KVF_StoredLabelGlyph;
class KVF_TableLayoutGlyph;
class KVF_TextEditGlyph;
class KVPUxKVF_ValueWithUnitsInputGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

// One row per path segment: its angle and its distance (a straight leg's length or a turn's
// radius) as inputs, then its length, the length along the track to its end and the heading flown
// at its end, shown from the inputs as typed. The heading column is shown as the site asks.
class Dravik_ControlGridGlyph_FlightTrack
    : public Dravik_ColumnGridGlyph<Dravik_Chunk_FlightTrack, Dravik_PathSegment> {
public:
    enum FieldType : int32_t {
        Field_Angle = 0,
        Field_Distance = 1,
        Field_Length = 2,
        Field_CumulativeLength = 3,
        Field_Heading = 4,
        NumFields = 5,
    };

    Dravik_ControlGridGlyph_FlightTrack(Dravik_View *view, const KV_UID &flightTrackId);

    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;
    KV_String GetQuickAddHints() const override;
    void UpdateDynamicViewState() override;
    KV_String GetSelectedItemMapName() const override;

    // The angle or distance input of a row; null for the other fields.
    KVPUxKVF_ValueWithUnitsInputGlyph *GetInput(int32_t item, FieldType field) const;
    // The shown text of a read-only cell.
    KV_String GetLabelFieldText(int32_t item, FieldType field) const;

protected:
    // Looked up afresh in the current case each time; null when the track is gone.
    Dravik_Chunk_FlightTrack *EditedChunk() const override;
    KV_Array<Dravik_PathSegment> GetItems(const Dravik_Chunk_FlightTrack &track) const override;
    void SetItems(Dravik_Chunk_FlightTrack &track,
                  const KV_Array<Dravik_PathSegment> &segments) const override;

private:
    using Input = Column<KVPUxKVF_ValueWithUnitsInputGlyph>;
    using Label = Column<KVF_StoredAttributeLabelGlyph>;
    // The read-only columns from the inputs, when anything they depend on changed.
    void RefreshReadOnlyFields();

    KV_UID FlightTrackId;
    // What the read-only columns were last filled from; null, so that the first refresh fills them.
    KV_UID ShownInputsHash;
    Input *Angle = nullptr;
    Input *Distance = nullptr;
    Label *Length = nullptr;
    Label *CumulativeLength = nullptr;
    Label *Heading = nullptr;
};

class Dravik_View_FlightTrack : public Dravik_RowsView<Dravik_Chunk_FlightTrack> {
public:
    explicit Dravik_View_FlightTrack(const Dravik_ViewId &viewId);
    ~Dravik_View_FlightTrack() override;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;
    // The segment grid is built from the track: a change of the track builds the page again.
    bool RefreshInPlace() override { return false; }

    Dravik_ControlGridGlyph_FlightTrack *GetSegmentGrid() const { return SegmentGrid; }
    Dravik_ChunkInstanceSelectionGlyph *GetStartSelector() const { return StartSelector->Get(); }
    Dravik_ChunkInstanceSelectionGlyph *GetDestinationSelector() const { return DestinationSelector->Get(); }
    KVF_StoredLabelGlyph *GetStartLabel() const { return StartLabel; }
    KVF_StoredLabelGlyph *GetDestinationLabel() const { return DestinationLabel; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetTrackTypeDropdown() const {
        return TrackType->Get();
    }
    KVF_TableLayoutGlyph *GetLayoutTable() const { return LayoutTable; }
    int32_t GetInitialHeadingRowIndex() const { return InitialHeadingRowIndex; }

private:
    using SelectorRowType = Row<KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>>;

    Row<KVF_ChoiceRow> *TrackType = nullptr;
    SelectorRowType *StartSelector = nullptr;
    SelectorRowType *DestinationSelector = nullptr;
    Dravik_ControlGridGlyph_FlightTrack *SegmentGrid = nullptr;
    KVF_TableLayoutGlyph *LayoutTable = nullptr;
    int32_t InitialHeadingRowIndex = 0;
    // None of the four kinds, so that the first refresh applies the dropdown's.
    int32_t LastAppliedTrackType = 4;
    KVF_RowGlyph *SelectorRow = nullptr;
    KVF_StoredLabelGlyph *StartLabel = nullptr;
    KVF_StoredLabelGlyph *DestinationLabel = nullptr;
};
