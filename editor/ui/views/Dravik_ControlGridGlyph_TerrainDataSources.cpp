#include "Dravik_ControlGridGlyph_TerrainDataSources.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_DrawElevation.h"
#include "Dravik_DrawImpedance.h"
#include "Dravik_GISPictureGlyph.h"

#include "KVF_SimpleListSelectionDialogBox.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

#include <algorithm>

namespace {
constexpr char SourceFile[] = "editor/ui/views/Dravik_ControlGridGlyph_TerrainDataSources";
constexpr char HelpTopic[] = "Dravik_ElevationAndImpedanceChunks_id";

// What the two grids differ in: the chunk they edit, their texts and the kinds they offer.
template <Dravik_TerrainFamily F> struct GridTraits;

template <> struct GridTraits<Dravik_TerrainFamily::Elevation> {
    using Chunk = Dravik_Chunk_Elevation;
    using List = Dravik_ElevationDataSourceList;
    static constexpr const char *ItemName = "Elevation Data Source";
    static constexpr const char *ChoiceTitle = "Select the elevation data source type";
    // Manual points, SRTM, NED GridFloat, then the suite's own ELV file.
    static constexpr int32_t OfferedKinds[] = {1, 3, 4, 2};
    static Chunk *Find(Dravik_Case &c) { return Dravik_GetElevation(c); }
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
    static constexpr int32_t OfferedKinds[] = {1, 2, 3, 4, 5};
    static Chunk *Find(Dravik_Case &c) { return Dravik_GetImpedance(c); }
    static const List &GetList(const Chunk &c) { return c.GetImpedanceDataSourceList(); }
    static void SetList(Chunk &c, const List &l) { c.SetImpedanceDataSourceList(l); }
    static void PlainDrawing(const Chunk *c, Dravik_ChunkDrawContext &context) {
        Dravik_DrawImpedance(c, context);
    }
};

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
    Value = source;
    SetLabelText(Value.GetDescription());
}

template <Dravik_TerrainFamily F> void Dravik_TerrainDataSourceEditControl<F>::ProcessPopupButtonPressed() {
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
    : Dravik_ControlGridGlyph(view, GridTraits<F>::ItemName, GridOptions, KV_String()),
      ChunkInstanceId(chunkInstanceId) {}

template <Dravik_TerrainFamily F> void Dravik_ControlGridGlyph_TerrainDataSources<F>::SetFieldHeaders() {
    SetFieldHeaderText(0, "Data Sources");
}

template <Dravik_TerrainFamily F>
int32_t Dravik_ControlGridGlyph_TerrainDataSources<F>::GetNumItemsInChunk() const {
    const auto *chunk = CurrentChunk<F>();
    return chunk ? GridTraits<F>::GetList(*chunk).GetNumSources() : 0;
}

template <Dravik_TerrainFamily F>
void Dravik_ControlGridGlyph_TerrainDataSources<F>::CreateAndLoadControls() {
    const auto *chunk = CurrentChunk<F>();
    if (!chunk)
        return;
    const auto &sources = GridTraits<F>::GetList(*chunk).GetSources();
    for (size_t i = 0; i < sources.size(); ++i) {
        auto *control = new EditControl;
        control->SetValue(sources[i]);
        SetFieldGlyph(static_cast<int32_t>(i), 0, control);
    }
}

template <Dravik_TerrainFamily F> void Dravik_ControlGridGlyph_TerrainDataSources<F>::SaveControls() {
    auto *chunk = CurrentChunk<F>();
    if (!chunk)
        return;
    std::vector<Source> sources(static_cast<size_t>(GetNumItemsInControlGrid()));
    for (int32_t i = 0; i < GetNumItemsInControlGrid(); ++i) {
        auto *control = dynamic_cast<EditControl *>(GetFieldGlyph(i, 0));
        KV_AssertText(control != nullptr, "Control_EditControl", SourceFile);
        if (control)
            sources[static_cast<size_t>(i)] = control->GetValue();
    }
    typename GridTraits<F>::List list;
    list.SetSources(sources);
    GridTraits<F>::SetList(*chunk, list);
}

template <Dravik_TerrainFamily F>
std::vector<typename Dravik_TerrainDataSource<F>::TypeIdType>
Dravik_ControlGridGlyph_TerrainDataSources<F>::GetOfferedKinds() {
    return {std::begin(GridTraits<F>::OfferedKinds), std::end(GridTraits<F>::OfferedKinds)};
}

template <Dravik_TerrainFamily F>
KV_String Dravik_ControlGridGlyph_TerrainDataSources<F>::AddItems(int32_t &insertionIndex, const KV_String &,
                                                                  bool &cancelled) {
    auto *chunk = CurrentChunk<F>();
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
    for (int32_t id = 1; id < Source::GetNumTypeIds(); ++id)
        if (Source::TypeIdToName(id) == chosen) {
            typeId = id;
            break;
        }

    Source source(typeId);
    source.SetUserOptionsToDefault();
    try {
        source.RWAccessImp()->DisplayEditDialogBox();
    } catch (const KV_CancelCurrentOperationException &) {
        cancelled = true;
        return KV_String();
    }

    // The dialog may have changed the case; find the chunk again.
    chunk = CurrentChunk<F>();
    if (!chunk)
        return KV_String();
    std::vector<Source> sources = GridTraits<F>::GetList(*chunk).GetSources();
    const int32_t at = std::clamp(insertionIndex, 0, static_cast<int32_t>(sources.size()));
    sources.insert(sources.begin() + at, source);
    typename GridTraits<F>::List list;
    list.SetSources(sources);
    GridTraits<F>::SetList(*chunk, list);
    insertionIndex = at;
    return KV_String();
}

template <Dravik_TerrainFamily F>
KV_String Dravik_ControlGridGlyph_TerrainDataSources<F>::GetSelectedItemMapName() const {
    if (GetNumItemsInControlGrid() == 0 || GetSelectedItemIndex() < 0)
        return KV_String();
    return SelectedSource().GetSelectedItemMapName(GetSelectedItemIndex());
}

template <Dravik_TerrainFamily F>
void Dravik_ControlGridGlyph_TerrainDataSources<F>::ManageMapDrawing(
    const typename Dravik_TerrainFamilyTraits<F>::Chunk *chunk, Dravik_ChunkDrawContext &context) const {
    if (GetNumItemsInControlGrid() == 0 || GetSelectedItemIndex() < 0)
        GridTraits<F>::PlainDrawing(chunk, context);
    else
        SelectedSource().Draw(chunk, GetSelectedItemIndex(), context);
}

template <Dravik_TerrainFamily F>
void Dravik_ControlGridGlyph_TerrainDataSources<F>::HandleNotification_PointAddedOnMap(
    const KV_Point<double> &location) const {
    if (GetNumItemsInControlGrid() > 0 && GetSelectedItemIndex() >= 0)
        SelectedSource().ROAccessImp()->HandleNotification_PointAddedOnMap(GetSelectedItemIndex(), location);
}

template <Dravik_TerrainFamily F>
void Dravik_ControlGridGlyph_TerrainDataSources<F>::HandleNotification_SegmentSelectedInMap(const KV_UID &id,
                                                                                            int32_t index,
                                                                                            bool focus) {
    const auto *chunk = CurrentChunk<F>();
    if (chunk && id == chunk->GetInstanceId()) {
        PutOnFocusPath();
        if (Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph())
            map->PutOnFocusPath();
    }
    Dravik_ControlGridGlyph::HandleNotification_SegmentSelectedInMap(id, index, focus);
}

template <Dravik_TerrainFamily F>
const Dravik_TerrainDataSource<F> &Dravik_ControlGridGlyph_TerrainDataSources<F>::SelectedSource() const {
    static const Source null;
    auto *control = dynamic_cast<EditControl *>(GetFieldGlyph(GetSelectedItemIndex(), 0));
    KV_AssertText(control != nullptr, "Control_EditControl", SourceFile);
    return control ? control->GetValue() : null;
}

template class Dravik_TerrainDataSourceEditControl<Dravik_TerrainFamily::Elevation>;
template class Dravik_TerrainDataSourceEditControl<Dravik_TerrainFamily::Impedance>;
template class Dravik_ControlGridGlyph_TerrainDataSources<Dravik_TerrainFamily::Elevation>;
template class Dravik_ControlGridGlyph_TerrainDataSources<Dravik_TerrainFamily::Impedance>;
