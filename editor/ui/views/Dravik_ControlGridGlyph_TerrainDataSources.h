#pragma once
// The edit views' table of a terrain source list: one row per source of the chunk's list, in list
// order, each row an edit control that shows the source's description and opens the kind's dialog
// from its button. The first source that covers a node gives it its value, so the order matters and
// rows can be moved. New sources go into the chunk at once; edits, moves and deletions when the
// grid is saved. The elevation and impedance grids are one template over the family; the one
// column, the whole source, is declared once (Dravik_ColumnGridGlyph).

#include "Dravik_ColumnGridGlyph.h"
#include "Dravik_TerrainDataSource.h"

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KV_UID.h"

#include <vector>

// Shows one source, read-only, 30 characters wide; only its button opens the kind's dialog.
template <Dravik_TerrainFamily F>
class Dravik_TerrainDataSourceEditControl : public KVF_TextRepresentedClientWithPopupButtonControlGlyph {
public:
    using Source = Dravik_TerrainDataSource<F>;

    Dravik_TerrainDataSourceEditControl();

    const Source &GetValue() const { return Value; }
    // Shares the source's implementation until the first edit.
    void SetValue(const Source &source);

    // Edits a detached copy; a cancelled dialog leaves the value and the text as they were.
    void ProcessPopupButtonPressed() override;
    bool Cust_ShowPopupOnClientClick() const override { return false; }
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to edit this data source"; }

private:
    Source Value;
};

template <Dravik_TerrainFamily F>
class Dravik_ControlGridGlyph_TerrainDataSources
    : public Dravik_ColumnGridGlyph<typename Dravik_TerrainFamilyTraits<F>::Chunk,
                                    Dravik_TerrainDataSource<F>> {
public:
    using Chunk = typename Dravik_TerrainFamilyTraits<F>::Chunk;
    using Source = Dravik_TerrainDataSource<F>;
    using EditControl = Dravik_TerrainDataSourceEditControl<F>;

    Dravik_ControlGridGlyph_TerrainDataSources(Dravik_View *view, const KV_UID &chunkInstanceId);

    // The table keeps an empty field after the sources: its column's margin gives the grid its width.
    int32_t GetNumFields() const override { return 2; }
    // Asks for the kind, shows the new source's dialog and inserts it into the chunk's list at the
    // index; a cancel of either dialog sets the flag and changes nothing.
    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &cancelled) override;

    // The map object to select for the selected row; empty with no rows.
    KV_String GetSelectedItemMapName() const override;
    // The selected row's source draws itself; with no rows the chunk's plain drawing is used.
    void ManageMapDrawing(const Chunk *chunk, Dravik_ChunkDrawContext &context) const;
    // Hands a point added on the map to the selected row's source; nothing with no rows.
    void HandleNotification_PointAddedOnMap(const KV_Point<double> &location) const;
    // A point of this chunk's sources selected or changed on the map: the grid and then the map
    // take the focus path, so that the view keeps drawing the selected row's source for editing
    // (also after a change has made the view anew), and the row is selected.
    void HandleNotification_SegmentSelectedInMap(const KV_UID &id, int32_t index, bool focus) override;

    // The kinds offered when adding, in the order of the choice.
    static std::vector<typename Source::TypeIdType> GetOfferedKinds();

protected:
    Chunk *EditedChunk() const override;
    KV_Array<Source> GetItems(const Chunk &chunk) const override;
    void SetItems(Chunk &chunk, const KV_Array<Source> &sources) const override;

private:
    KV_UID ChunkInstanceId;
    typename Dravik_ColumnGridGlyph<Chunk, Source>::template Column<EditControl> *Sources = nullptr;
    const Source &SelectedSource() const;
};

using Dravik_ElevationDataSourceEditControl =
    Dravik_TerrainDataSourceEditControl<Dravik_TerrainFamily::Elevation>;
using Dravik_ImpedanceDataSourceEditControl =
    Dravik_TerrainDataSourceEditControl<Dravik_TerrainFamily::Impedance>;
using Dravik_ControlGridGlyph_ElevationDataSources =
    Dravik_ControlGridGlyph_TerrainDataSources<Dravik_TerrainFamily::Elevation>;
using Dravik_ControlGridGlyph_ImpedanceDataSources =
    Dravik_ControlGridGlyph_TerrainDataSources<Dravik_TerrainFamily::Impedance>;
