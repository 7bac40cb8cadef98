#include "Dravik_TerrainView.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_DrawElevation.h"
#include "Dravik_DrawImpedance.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_Model.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_Workspace.h"

#include "KVF_ActionQueue.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"

namespace {

constexpr Dravik_TerrainFamily Elevation = Dravik_TerrainFamily::Elevation;
constexpr Dravik_TerrainFamily Impedance = Dravik_TerrainFamily::Impedance;

// What the two pages say and call differently.
template <Dravik_TerrainFamily F> struct PageTraits;

template <> struct PageTraits<Elevation> {
    static constexpr const char *SourceFile = "editor/ui/pages/Dravik_View_Elevation";
    static constexpr const char *ChunkAssertion = "Elevation";
    static constexpr const char *SourcesLabel = "Elevation Data Sources";
    static constexpr const char *SourcesEnvelope = "ElevationDataSources";
    static constexpr const char *OptionsLabel = "Elevation Grid Options";
    static constexpr const char *ShowGridText = "Display elevation grid on map";
    static constexpr const char *CreateLabel = "Create Elevation Grid";
    static constexpr const char *CreateButton = "&Create Elevation Grid";
    static constexpr const char *CreateEnvelope = "CreateElevationGrid";
    static Dravik_Chunk_Elevation *GetChunk(Dravik_Case &c) { return Dravik_GetElevation(c); }
    static bool IsGridAvailable() { return Dravik_ElevationGrid_IsGridAvailable(); }
    static void CreateGrid() { Dravik_ElevationGrid_CreateGrid(); }
    static void Draw(const Dravik_Chunk_Elevation *chunk, Dravik_ChunkDrawContext &context) {
        Dravik_DrawElevation(chunk, context);
    }
};

template <> struct PageTraits<Impedance> {
    static constexpr const char *SourceFile = "editor/ui/pages/Dravik_View_Impedance";
    static constexpr const char *ChunkAssertion = "Impedance";
    static constexpr const char *SourcesLabel = "Ground Impedance Data Sources";
    static constexpr const char *SourcesEnvelope = "ImpedanceDataSources";
    static constexpr const char *OptionsLabel = "Ground Impedance Grid Options";
    static constexpr const char *ShowGridText = "Display ground impedance grid on map";
    static constexpr const char *CreateLabel = "Create Ground Impedance Grid";
    static constexpr const char *CreateButton = "&Create Ground Impedance Grid";
    static constexpr const char *CreateEnvelope = "CreateImpedanceGrid";
    static Dravik_Chunk_Impedance *GetChunk(Dravik_Case &c) { return Dravik_GetImpedance(c); }
    static bool IsGridAvailable() { return Dravik_ImpedanceGrid_IsGridAvailable(); }
    static void CreateGrid() { Dravik_ImpedanceGrid_CreateGrid(); }
    static void Draw(const Dravik_Chunk_Impedance *chunk, Dravik_ChunkDrawContext &context) {
        Dravik_DrawImpedance(chunk, context);
    }
};

template <Dravik_TerrainFamily F> auto *CurrentChunk() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? PageTraits<F>::GetChunk(*aCase) : nullptr;
}

KVF_Glyph *Envelope(KVF_Glyph *control, const char *id) {
    return new Dravik_SelectedControl_Envelope(control, KV_String(id));
}

Dravik_ValueWithUnitsInputGlyph *LongDistanceInput(double minimum, double maximum) {
    return new Dravik_ValueWithUnitsInputGlyph_LongDistance(minimum, maximum, 0);
}

void QueueMapRedraw() {
    if (KVF_Glyph *picture = Dravik_GetGISPictureGlyph())
        picture->QueueVisualStateUpdate();
}

} // namespace

void Dravik_TerrainRowLayout::AddRow(const Placing &row, KVF_Glyph *control) {
    auto *line = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    line->AddToRightEdge(new KVF_InlineStoredLabelGlyph(row.Label));
    line->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space24));
    line->AddToRightEdge(control);
    if (!row.Unit.IsEmpty())
        line->AddToRightEdge(new KVF_InlineStoredLabelGlyph(row.Unit));
    AccessColumn()->AddToBottom(Envelope(line, EnvelopeName));
}

void Dravik_TerrainRowLayout::AddSection(const KV_String &label) {
    AccessColumn()->AddToBottom(Dravik_CreateSectionLabelGlyph(label));
}

template <Dravik_TerrainFamily F>
Dravik_TerrainView<F>::Dravik_TerrainView(const Dravik_ViewId &viewId, const char *defaultEnvelope)
    : Dravik_View(viewId), DefaultEnvelope(defaultEnvelope) {
    KV_AssertText(TheInstance == nullptr, "TheInstance == nullptr", PageTraits<F>::SourceFile);
    TheInstance = this;
}

template <Dravik_TerrainFamily F> Dravik_TerrainView<F>::~Dravik_TerrainView() {
    KV_AssertText(TheInstance != nullptr, "TheInstance", PageTraits<F>::SourceFile);
    if (TheInstance == this)
        TheInstance = nullptr;
}

template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::AddAndLoadControls(KVF_ColumnGlyph *column) {
    using T = PageTraits<F>;
    RootColumn = column;
    Chunk *chunk = CurrentChunk<F>();
    if (chunk) {
        Dravik_TerrainRowLayout layout(column, DefaultEnvelope);
        DefaultRows.Build(layout, *chunk);
    }
    column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));

    column->AddToBottom(Dravik_CreateSectionLabelGlyph(T::SourcesLabel));
    Control_DataSources = new SourceGrid(this, GetViewId().GetInstanceId());
    Control_DataSources->Initialize();
    column->AddToBottom(Envelope(Control_DataSources, T::SourcesEnvelope));
    column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));

    column->AddToBottom(Dravik_CreateSectionLabelGlyph(T::OptionsLabel));
    Control_GridPointSpacing = new Dravik_ValueWithUnitsInputGlyph_ShortDistance(
        Dravik_GetMinGridSpacing(), Dravik_GetMaxGridSpacing(), 0);
    column->AddToBottom(
        Envelope(new KVF_StoredTextClientLabelGlyph(Control_GridPointSpacing, "Grid Point &Spacing",
                                                    KVF_ClientLabelGlyph::LabelPosition_AboveIndented),
                 "GridPointSpacing"));

    Control_GridAreaMethod = new KVF_ExclusiveAlternativeControlGroupGlyph();
    auto *goToNoiseGrid = new KVF_CallbackTextButtonGlyph(
        "Go to Noise Grid", KV_Functor<void>(this, &Dravik_TerrainView::GoToNoiseGrid));
    goToNoiseGrid->SetIsHorizontallyStretchable(false);
    Control_GridAreaMethod->AddToBottom("Same as Noise Grid", goToNoiseGrid,
                                        KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    Control_GridCenterEast =
        LongDistanceInput(Dravik_GetMinGridCenterLocation(), Dravik_GetMaxGridCenterLocation());
    Control_GridCenterNorth =
        LongDistanceInput(Dravik_GetMinGridCenterLocation(), Dravik_GetMaxGridCenterLocation());
    Control_GridSizeEastWest = LongDistanceInput(Dravik_GetMinGridExtent(), Dravik_GetMaxGridExtent());
    Control_GridSizeNorthSouth = LongDistanceInput(Dravik_GetMinGridExtent(), Dravik_GetMaxGridExtent());
    auto *manual = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    {
        Dravik_TableCreator creator(manual);
        creator.AddLabel("Location of Grid Center");
        creator.AddControl_Start();
        creator.AddControl_AddControl(Control_GridCenterEast);
        creator.AddControl_AddLabel(" east and  ");
        creator.AddControl_AddControl(Control_GridCenterNorth);
        creator.AddControl_AddLabel(" north of case reference point");
        creator.AddControl_End();
        creator.AddLabel("Grid Size");
        creator.AddControl_Start();
        creator.AddControl_AddControl(Control_GridSizeEastWest);
        creator.AddControl_AddLabel(" in east-west direction and  ");
        creator.AddControl_AddControl(Control_GridSizeNorthSouth);
        creator.AddControl_AddLabel(" in north-south direction");
        creator.AddControl_End();
    }
    Control_GridAreaMethod->AddToBottom("Specify Manually", manual,
                                        KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    column->AddToBottom(
        Envelope(new KVF_StoredTextClientLabelGlyph(Control_GridAreaMethod, "&Grid Location and Size",
                                                    KVF_ClientLabelGlyph::LabelPosition_AboveIndented),
                 "GridAreaMethod"));
    column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space12));

    column->AddToBottom(Dravik_CreateSectionLabelGlyph("Map Display"));
    Control_MapDisplay = new KVF_RadioButtonGroupGlyph();
    Control_MapDisplay->AddToBottom("Display data sources on map");
    Control_MapDisplay->AddToBottom(T::ShowGridText);
    column->AddToBottom(Envelope(Control_MapDisplay, "MapDisplay"));
    column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space12));

    column->AddToBottom(Dravik_CreateSectionLabelGlyph(T::CreateLabel));
    Control_CreateGrid = new KVF_CallbackTextButtonGlyph(
        T::CreateButton, KV_Functor<void>(this, &Dravik_TerrainView::QueueCreateGrid));
    Control_CreateGrid->SetIsHorizontallyStretchable(false);
    column->AddToBottom(Envelope(Control_CreateGrid, T::CreateEnvelope));

    if (!chunk)
        return;
    if constexpr (F == Impedance)
        DefaultRows.Load(*chunk);
    Control_GridPointSpacing->LoadStoredValue(chunk->GetGridSpacing_Manual());
    Control_GridAreaMethod->SetValue(int32_t(chunk->GetGridAreaMethod()));
    Control_GridCenterEast->LoadStoredValue(chunk->GetGridArea_Manual_CenterLocation().x);
    Control_GridCenterNorth->LoadStoredValue(chunk->GetGridArea_Manual_CenterLocation().y);
    Control_GridSizeEastWest->LoadStoredValue(chunk->GetGridArea_Manual_Extent().x);
    Control_GridSizeNorthSouth->LoadStoredValue(chunk->GetGridArea_Manual_Extent().y);
    Control_MapDisplay->SetValue(int32_t(chunk->GetMapDisplayMode()), false);
    if constexpr (F == Elevation)
        DefaultRows.Load(*chunk);
}

template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    KV_AssertText(CurrentChunk<F>() != nullptr, PageTraits<F>::ChunkAssertion, PageTraits<F>::SourceFile);
    KV_AssertText(RootColumn != nullptr, "RootColumn", PageTraits<F>::SourceFile);
    bool focused = false;
    for (KVF_Glyph *g = RootColumn; g && !focused; g = g->GetFocusChild())
        focused = g == Control_DataSources;
    if (focused != DataSourcesHaveFocus) {
        DataSourcesHaveFocus = focused;
        QueueMapRedraw();
    }
    const bool available = PageTraits<F>::IsGridAvailable();
    if (available != GridWasAvailable) {
        GridWasAvailable = available;
        QueueMapRedraw();
    }
}

template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::SaveControls() {
    Chunk *chunk = CurrentChunk<F>();
    if (!chunk || !RootColumn)
        return;
    if constexpr (F == Impedance)
        DefaultRows.Save(*chunk);
    chunk->SetGridSpacing_Manual(Control_GridPointSpacing->GetValue());
    chunk->SetGridAreaMethod(typename Chunk::GridAreaMethodType(Control_GridAreaMethod->GetValue()));
    chunk->SetGridArea_Manual_CenterLocation(
        {Control_GridCenterEast->GetValue(), Control_GridCenterNorth->GetValue()});
    chunk->SetGridArea_Manual_Extent(
        {Control_GridSizeEastWest->GetValue(), Control_GridSizeNorthSouth->GetValue()});
    chunk->SetMapDisplayMode(typename Chunk::MapDisplayModeType(Control_MapDisplay->GetValue()));
    Control_DataSources->Save();
    if constexpr (F == Elevation)
        DefaultRows.Save(*chunk);
}

template <Dravik_TerrainFamily F>
void Dravik_TerrainView<F>::ManageMapDrawing(const Chunk *chunk, Dravik_ChunkDrawContext &context) const {
    if (DataSourcesHaveFocus && Control_DataSources)
        Control_DataSources->ManageMapDrawing(chunk, context);
    else
        PageTraits<F>::Draw(chunk, context);
}

template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::GoToNoiseGrid() {
    Dravik_GoToView(Dravik_ViewId(Dravik_GetGridChunkTypeId(), KV_UID()));
}

template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::QueueCreateGrid() {
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback(this, &Dravik_TerrainView::CreateGrid), this,
                                        KVF_ActionQueue::AddLocation_Back);
}

template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::CreateGrid() {
    try {
        Control_MapDisplay->SetValue(1, false);
        PublicSaveControls();
        KV_AssertText(CurrentChunk<F>() != nullptr, PageTraits<F>::ChunkAssertion, PageTraits<F>::SourceFile);
        // Recording the grid file's name in the run chunk is a user action, after which the text
        // pane may rebuild the page: this page is then gone, and the new one checks at its idle pass.
        const std::weak_ptr<bool> alive = Alive;
        PageTraits<F>::CreateGrid();
        if (!alive.expired())
            UpdateDynamicViewState();
        if (KVF_Glyph *workspace = Dravik_GetWorkspace())
            workspace->QueueVisualStateUpdate();
    } catch (const KV_Exception &e) {
        KV_ReportError(e, KV_ReportErrorLevel_Error);
    }
}

template class Dravik_TerrainView<Elevation>;
template class Dravik_TerrainView<Impedance>;
