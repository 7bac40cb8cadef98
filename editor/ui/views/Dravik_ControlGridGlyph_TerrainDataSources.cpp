/*
 * Edits the lists of elevation and ground impedance data sources with one set of templates. A
 * traits struct per terrain family supplies the chunk, its list, the texts, the offered kinds and
 * the fallback drawing, so the grid code itself has no branches on the family. Adding a source
 * takes two dialogs, one for the kind and one for its options, and the source is stored only after
 * both return. The grid also serves the map: it hands drawing, map names and added points to the
 * source in the selected row, as that row's control holds it.
 */
#include "Dravik_ControlGridGlyph_TerrainDataSources.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_DrawElevation.h"
#include "Dravik_DrawImpedance.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_WholeItemColumn.h"

#include "KVF_SimpleListSelectionDialogBox.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

#include <iterator>

namespace {
constexpr char SourceFile[] = "editor/ui/views/Dravik_ControlGridGlyph_TerrainDataSources";
// Both families open the same help topic.
constexpr char HelpTopic[] = "Dravik_ElevationAndImpedanceChunks_id";

// What the two grids differ in: the chunk they edit, their texts and the kinds they offer.
template <Dravik_TerrainFamily F> struct GridTraits;

// A family is complete only with the same member names as the other specialisation, since the
// templates below use them without knowing which family they serve.
template <> struct GridTraits<Dravik_TerrainFamily::Elevation> {
    using Chunk = Dravik_Chunk_Elevation;
    using List = Dravik_ElevationDataSourceList;
    static constexpr const char *ItemName = "Elevation Data Source";
    static constexpr const char *ChoiceTitle = "Select the elevation data source type";
    // Manual points, SRTM, NED GridFloat, then the suite's own ELV file.
    static constexpr int32_t OfferedKinds[] = {1, 3, 4, 2};
    static Chunk *Find(Dravik_Case &c) { return Dravik_GetElevation(c); }
    // Returns a reference into the chunk, so it must not outlive the chunk; GetItems copies the
    // sources out.
    static const List &GetList(const Chunk &c) { return c.GetElevationDataSourceList(); }
    static void SetList(Chunk &c, const List &l) { c.SetElevationDataSourceList(l); }
    static void PlainDrawing(const Chunk *c, Dravik_ChunkDrawContext &context) {
        Dravik_DrawElevation(c, context);
    }
};

template <> struct GridTraits<Dravik_TerrainFamily::Impedance> {
    using Chunk = Dravik_Chunk_Impedance;
    using List = Dravik_ImpedanceDataSourceList;
    static constexpr const char *ItemName = "Ground Impedance Data Source";
    static constexpr const char *ChoiceTitle = "Select the ground impedance data source type";
    // Here the order of the choice is simply the order of the ids, unlike the elevation list.
    static constexpr int32_t OfferedKinds[] = {1, 2, 3, 4, 5};
    static Chunk *Find(Dravik_Case &c) { return Dravik_GetImpedance(c); }
    static const List &GetList(const Chunk &c) { return c.GetImpedanceDataSourceList(); }
    static void SetList(Chunk &c, const List &l) { c.SetImpedanceDataSourceList(l); }
    static void PlainDrawing(const Chunk *c, Dravik_ChunkDrawContext &context) {
        Dravik_DrawImpedance(c, context);
    }
};

// The chunk is found through the current case on each call, and the result is null without one. Do
// not hold the pointer across a dialog, which may change the case.
template <Dravik_TerrainFamily F> typename GridTraits<F>::Chunk *CurrentChunk() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? GridTraits<F>::Find(*current) : nullptr;
}

// Toolbar with add, delete and move buttons; deleting asks first.
constexpr uint32_t GridOptions =
    Dravik_ControlGridGlyph::ControlGrid_UseAddButton | Dravik_ControlGridGlyph::ControlGrid_ConfirmDelete;
} // namespace

// --- the edit control ---

template <Dravik_TerrainFamily F>
Dravik_TerrainDataSourceEditControl<F>::Dravik_TerrainDataSourceEditControl()
    : KVF_TextRepresentedClientWithPopupButtonControlGlyph(30, 1) {
    SetLabelText(Value.GetDescription());
}

template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceEditControl<F>::SetValue(const Source &source) {
    // The value comes first because the label is made from it.
    Value = source;
    SetLabelText(Value.GetDescription());
}

template <Dravik_TerrainFamily F> void Dravik_TerrainDataSourceEditControl<F>::ProcessPopupButtonPressed() {
    // The dialog edits this copy, so a cancel needs no undo: the copy is dropped and the row keeps
    // its source and text.
    Source copy = Value;
    try {
        copy.RWAccessImp()->DisplayEditDialogBox();
    } catch (const KV_CancelCurrentOperationException &) {
        return;
    }
    SetValue(copy);
}

// --- the grid ---

template <Dravik_TerrainFamily F>
Dravik_ControlGridGlyph_TerrainDataSources<F>::Dravik_ControlGridGlyph_TerrainDataSources(
    Dravik_View *view, const KV_UID &chunkInstanceId)
    : Dravik_ColumnGridGlyph<Chunk, Source>(view, GridTraits<F>::ItemName, GridOptions, KV_String()),
      ChunkInstanceId(chunkInstanceId) {
    // The column's address is kept because SelectedSource needs it to find the row's control. It
    // must stay valid as long as the grid, so Columns must not move or drop this column.
    Sources = &Dravik_AddWholeItemColumn<EditControl>(this->Columns, "Data Sources");
}

template <Dravik_TerrainFamily F>
typename Dravik_ControlGridGlyph_TerrainDataSources<F>::Chunk *
Dravik_ControlGridGlyph_TerrainDataSources<F>::EditedChunk() const {
    return CurrentChunk<F>();
}

template <Dravik_TerrainFamily F>
KV_Array<Dravik_TerrainDataSource<F>>
Dravik_ControlGridGlyph_TerrainDataSources<F>::GetItems(const Chunk &chunk) const {
    const std::vector<Source> &sources = GridTraits<F>::GetList(chunk).GetSources();
    // The chunk keeps a std::vector while the grid base works with KV_Array, so the sources are
    // copied one by one in the same order; an empty list gives an empty array.
    KV_Array<Source> items(static_cast<int32_t>(sources.size()));
    for (int32_t i = 0; i < items.GetLength(); ++i)
        items[i] = sources[static_cast<size_t>(i)];
    return items;
}

template <Dravik_TerrainFamily F>
void Dravik_ControlGridGlyph_TerrainDataSources<F>::SetItems(Chunk &chunk,
                                                             const KV_Array<Source> &items) const {
    // Starts from a new list, not from the chunk's current one, so the sources are the only thing
    // passed on. An empty array stores an empty list, which is how deleting the last row is saved.
    typename GridTraits<F>::List list;
    list.SetSources(std::vector<Source>(items.GetElements(), items.GetElements() + items.GetLength()));
    GridTraits<F>::SetList(chunk, list);
}

template <Dravik_TerrainFamily F>
std::vector<typename Dravik_TerrainDataSource<F>::TypeIdType>
Dravik_ControlGridGlyph_TerrainDataSources<F>::GetOfferedKinds() {
    return {std::begin(GridTraits<F>::OfferedKinds), std::end(GridTraits<F>::OfferedKinds)};
}

// A cancel in either dialog sets the flag and returns before the chunk is touched, so no
// half-configured source gets into the list.
template <Dravik_TerrainFamily F>
KV_String Dravik_ControlGridGlyph_TerrainDataSources<F>::AddItems(int32_t &insertionIndex, const KV_String &,
                                                                  bool &cancelled) {
    auto *chunk = CurrentChunk<F>();
    // Checked before the dialogs so the user is not asked for a source that has nowhere to go.
    if (!chunk)
        return KV_String();
    KV_String chosen;
    try {
        KVF_SimpleStringSelectionDialogBox dialog(GridTraits<F>::ChoiceTitle, KV_String());
        dialog.AddHelpTopic(HelpTopic, 0);
        for (int32_t kind : GetOfferedKinds())
            dialog.AddPossibleValue(Source::TypeIdToName(kind));
        dialog.Run();
        chosen = dialog.GetValue();
    } catch (const KV_CancelCurrentOperationException &) {
        cancelled = true;
        return KV_String();
    }
    // A name no kind has gives the null source.
    int32_t typeId = Dravik_TerrainDataSourceTypeId_Null;
    // Ids are searched in numeric order, whatever order the dialog showed. If the third entry of
    // the elevation choice is picked, id 4, the loop compares ids 1, 2 and 3 first and stops at 4.
    // Names must differ between kinds, as the first match wins.
    for (int32_t id = 1; id < Source::GetNumTypeIds(); ++id)
        if (Source::TypeIdToName(id) == chosen) {
            typeId = id;
            break;
        }

    Source source(typeId);
    // Must come before the dialog, which then opens on these options; called later it would
    // overwrite what the user entered.
    source.SetUserOptionsToDefault();
    try {
        source.RWAccessImp()->DisplayEditDialogBox();
    } catch (const KV_CancelCurrentOperationException &) {
        cancelled = true;
        return KV_String();
    }

    // The dialog may have changed the case; find the chunk again.
    chunk = CurrentChunk<F>();
    // The items are read again from the chunk just found, so the new source joins the list as it
    // is after the dialog. Without a chunk the source is dropped.
    if (chunk)
        SetItems(*chunk, Dravik_WithItemInserted(GetItems(*chunk), insertionIndex, source));
    return KV_String();
}

template <Dravik_TerrainFamily F>
KV_String Dravik_ControlGridGlyph_TerrainDataSources<F>::GetSelectedItemMapName() const {
    // An empty grid or a negative index means no row is selected. The test must come before
    // SelectedSource, which looks up a cell by that index.
    if (this->GetNumItemsInControlGrid() == 0 || this->GetSelectedItemIndex() < 0)
        return KV_String();
    return SelectedSource().GetSelectedItemMapName(this->GetSelectedItemIndex());
}

template <Dravik_TerrainFamily F>
void Dravik_ControlGridGlyph_TerrainDataSources<F>::ManageMapDrawing(const Chunk *chunk,
                                                                     Dravik_ChunkDrawContext &context) const {
    // With no row selected the chunk is drawn in the family's plain way; otherwise the selected
    // source decides how it appears.
    if (this->GetNumItemsInControlGrid() == 0 || this->GetSelectedItemIndex() < 0)
        GridTraits<F>::PlainDrawing(chunk, context);
    else
        SelectedSource().Draw(chunk, this->GetSelectedItemIndex(), context);
}

// A point added on the map goes to the selected row's source, and is ignored when no row is
// selected.
template <Dravik_TerrainFamily F>
void Dravik_ControlGridGlyph_TerrainDataSources<F>::HandleNotification_PointAddedOnMap(
    const KV_Point<double> &location) const {
    // Read access is enough here: the handler is called on the implementation the row already
    // holds, not on a private copy as in the edit dialog.
    if (this->GetNumItemsInControlGrid() > 0 && this->GetSelectedItemIndex() >= 0)
        SelectedSource().ROAccessImp()->HandleNotification_PointAddedOnMap(this->GetSelectedItemIndex(),
                                                                           location);
}

template <Dravik_TerrainFamily F>
void Dravik_ControlGridGlyph_TerrainDataSources<F>::HandleNotification_SegmentSelectedInMap(const KV_UID &id,
                                                                                            int32_t index,
                                                                                            bool focus) {
    const auto *chunk = CurrentChunk<F>();
    // The map reports segments of other chunks as well, so the instance id is compared before the
    // focus moves. The grid is put on the focus path first, then the map if there is one.
    if (chunk && id == chunk->GetInstanceId()) {
        this->PutOnFocusPath();
        if (Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph())
            map->PutOnFocusPath();
    }
    // Called whether or not the id matched, so the base class sees each notification.
    Dravik_ControlGridGlyph::HandleNotification_SegmentSelectedInMap(id, index, focus);
}

template <Dravik_TerrainFamily F>
const Dravik_TerrainDataSource<F> &Dravik_ControlGridGlyph_TerrainDataSources<F>::SelectedSource() const {
    // The function returns a reference, so the fallback must outlive the call; a static does, one
    // for each family. Callers check that a row is selected before they come here.
    static const Source null;
    const EditControl *control = this->Cell(*Sources, this->GetSelectedItemIndex());
    KV_AssertText(control != nullptr, "Control_EditControl", SourceFile);
    // If execution goes on after a failed assertion, the caller gets the null source and no null
    // pointer is dereferenced.
    return control ? control->GetValue() : null;
}

// The member definitions are in this source file, so other files can link only to the
// instantiations listed here. A new family needs its own GridTraits specialisation and a line for
// both the edit control and the grid.
template class Dravik_TerrainDataSourceEditControl<Dravik_TerrainFamily::Elevation>;
template class Dravik_TerrainDataSourceEditControl<Dravik_TerrainFamily::Impedance>;
template class Dravik_ControlGridGlyph_TerrainDataSources<Dravik_TerrainFamily::Elevation>;
template class Dravik_ControlGridGlyph_TerrainDataSources<Dravik_TerrainFamily::Impedance>;
