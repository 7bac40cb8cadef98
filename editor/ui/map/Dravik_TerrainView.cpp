/*
 * Builds one settings page for a terrain family and moves its values between the controls and the
 * current case's chunk; elevation and impedance share the template and differ through a traits
 * struct. The constructor declares the grid rows as a list of deferred placements, and
 * AddAndLoadControls later runs them through the row layout, which creates the controls, before
 * loading the values. SaveControls goes the other way and does nothing until the page has been
 * built. The idle pass notes whether the source table has the focus and whether a grid is
 * available, and the map drawing is chosen from that noted focus. Creating a grid runs from the
 * action queue, since it can end with the page being destroyed.
 */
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
#include "Dravik_RowsView.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_Workspace.h"

#include "KVF_ActionQueue.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FormLayout.h"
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

// The keys here are looked up among the chunk's declarations, so SourcesKey must name a declared
// field of the family's chunk. ChunkAssertion is the text reported when the page needs its chunk
// and there is none.
template <> struct PageTraits<Elevation> {
    static constexpr const char *SourceFile = "editor/ui/pages/Dravik_View_Elevation";
    static constexpr const char *ChunkAssertion = "Elevation";
    static constexpr const char *SourcesLabel = "Elevation Data Sources";
    static constexpr const char *SourcesKey = "ElevationDataSourceList";
    static constexpr const char *OptionsLabel = "Elevation Grid Options";
    static constexpr const char *ShowGridText = "Display elevation grid on map";
    static constexpr const char *CreateLabel = "Create Elevation Grid";
    static constexpr const char *CreateButton = "Create Ele&vation Grid";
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
    static constexpr const char *SourcesKey = "ImpedanceDataSourceList";
    static constexpr const char *OptionsLabel = "Ground Impedance Grid Options";
    static constexpr const char *ShowGridText = "Display ground impedance grid on map";
    static constexpr const char *CreateLabel = "Create Ground Impedance Grid";
    static constexpr const char *CreateButton = "Create Ground &Impedance Grid";
    static constexpr const char *CreateEnvelope = "CreateImpedanceGrid";
    static Dravik_Chunk_Impedance *GetChunk(Dravik_Case &c) { return Dravik_GetImpedance(c); }
    static bool IsGridAvailable() { return Dravik_ImpedanceGrid_IsGridAvailable(); }
    static void CreateGrid() { Dravik_ImpedanceGrid_CreateGrid(); }
    static void Draw(const Dravik_Chunk_Impedance *chunk, Dravik_ChunkDrawContext &context) {
        Dravik_DrawImpedance(chunk, context);
    }
};

// Null when there is no current case as well as when the case yields no chunk, so callers test a
// single pointer or assert on it.
template <Dravik_TerrainFamily F> auto *CurrentChunk() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? PageTraits<F>::GetChunk(*aCase) : nullptr;
}

KVF_Glyph *Envelope(KVF_Glyph *control, const char *id) {
    return new Dravik_SelectedControl_Envelope(control, KV_String(id));
}

// A stored enumeration as the index of the control's choice.
template <class Chunk, class Enum>
KVF_RowField<Chunk, int32_t> IndexOf(Enum (Chunk::*get)() const, void (Chunk::*set)(Enum)) {
    // The choice at position n stands for the enumerator of value n, in both directions. The order
    // in which choices are added to a control must therefore follow the enumeration's values: with
    // "Specify Manually" added second, picking it stores Enum(1).
    return {[get](const Chunk &chunk) { return int32_t((chunk.*get)()); },
            [set](Chunk &chunk, const int32_t &index) { (chunk.*set)(Enum(index)); }};
}

// A long distance of a grid option, within the limits its declaration holds it to.
KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph> LongDistanceRow(const KV_FieldInfo &field) {
    return Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_LongDistance>(field.Lowest, field.Highest);
}

// The map display's two choices; showing a mode tells no one, as loading does not change it.
struct MapDisplayRow : KVF_CustomRow<KVF_RadioButtonGroupGlyph> {
    explicit MapDisplayRow(const char *showGridText)
        : KVF_CustomRow([showGridText] {
              auto *choices = new KVF_RadioButtonGroupGlyph();
              // This choice is index 0 and the grid choice index 1. CreateGrid relies on that
              // order when it sets the value 1, and so does the stored display mode.
              choices->AddToBottom("Display data sources on map");
              choices->AddToBottom(showGridText);
              return choices;
          }) {}
    static void Show(KVF_RadioButtonGroupGlyph &choices, int32_t mode) { choices.SetValue(mode, false); }
};

// The row placed by the page rather than the layout: its control (under its label, indented, when
// it has one) in the selected-control envelope named.
template <class Rows, class Row> Row &PlacedInEnvelope(Rows &rows, Row &row, const char *envelope) {
    row.Within();
    // The row is captured by address and the envelope name as a bare pointer, and both are read
    // again whenever the page is built. The row must not move, and the name must live as long as
    // the list does; a literal or the text of a lasting declaration will do, a temporary string
    // will not.
    rows.Place([r = &row, envelope](Dravik_TerrainRowLayout &layout) {
        KVF_Glyph *shown = r->Get();
        if (!r->Label.IsEmpty())
            shown = KVF_FormLayout::LabelledAbove(r->Label, shown);
        layout.AccessColumn()->AddToBottom(Envelope(shown, envelope));
    });
    return row;
}

// Without a map picture there is nothing to redraw and the request is dropped.
void QueueMapRedraw() {
    if (KVF_Glyph *picture = Dravik_GetGISPictureGlyph())
        picture->QueueVisualStateUpdate();
}

} // namespace

void Dravik_TerrainRowLayout::AddRow(const Placing &row, KVF_Glyph *control) {
    // In a pane narrower than the row the control and its unit go below the label (the glue between
    // them takes no room at the start of a line).
    auto *line = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    line->SetWrapping(true);
    line->AddToRightEdge(new KVF_InlineStoredLabelGlyph(row.Label));
    line->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space24));
    line->AddToRightEdge(control);
    if (!row.Unit.IsEmpty())
        line->AddToRightEdge(new KVF_InlineStoredLabelGlyph(row.Unit));
    // Rows that come through here share the layout's one envelope name, unlike those placed with
    // PlacedInEnvelope, which bring their own.
    AccessColumn()->AddToBottom(Envelope(line, EnvelopeName));
}

void Dravik_TerrainRowLayout::AddSection(const KV_String &label) {
    AccessColumn()->AddToBottom(Dravik_CreateSectionLabelGlyph(label));
}

// TheInstance is kept per family, so an elevation and an impedance page can exist side by side,
// while a second page of the same family fails the assertion. No control exists yet after
// construction; the rows are only declared.
template <Dravik_TerrainFamily F>
Dravik_TerrainView<F>::Dravik_TerrainView(const Dravik_ViewId &viewId, const char *defaultEnvelope)
    : Dravik_View(viewId), DefaultEnvelope(defaultEnvelope) {
    KV_AssertText(TheInstance == nullptr, "TheInstance == nullptr", PageTraits<F>::SourceFile);
    TheInstance = this;
    DeclareGridRows();
}

template <Dravik_TerrainFamily F> Dravik_TerrainView<F>::~Dravik_TerrainView() {
    KV_AssertText(TheInstance != nullptr, "TheInstance", PageTraits<F>::SourceFile);
    // If another page of the family has registered itself meanwhile, its registration stays.
    if (TheInstance == this)
        TheInstance = nullptr;
}

// The order of the calls is the order on the page. The placements run later, when the rows are
// built, so they must not capture this function's locals by reference.
template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::DeclareGridRows() {
    using T = PageTraits<F>;
    const auto space = [](KVF_SizeMetricType metric) {
        return [metric](Dravik_TerrainRowLayout &layout) {
            layout.AccessColumn()->AddToBottom(new KVF_VerticalGlueGlyph(metric));
        };
    };
    GridRows.Space();
    GridRows.Section(T::SourcesLabel);
    GridRows.Place([this](Dravik_TerrainRowLayout &layout) {
        // The table comes into being only when the rows are built. Until then ManageMapDrawing
        // finds no table to ask and draws the terrain itself.
        Control_DataSources = new SourceGrid(this, GetViewId().GetInstanceId());
        Control_DataSources->Initialize();
        // Named by the list's declared label, whose envelope id is that of the sources' sequence name.
        layout.AccessColumn()->AddToBottom(
            Envelope(Control_DataSources, Dravik_DeclarationOf<Chunk>(T::SourcesKey).Label.GetCharPtr()));
    });
    GridRows.Space();

    GridRows.Section(T::OptionsLabel);
    // Each row takes its label and limits from the grid options' declarations.
    const auto declared = [](const char *key) -> const KV_FieldInfo & {
        return Dravik_DeclarationOf<Chunk>(key);
    };
    const KV_FieldInfo &spacing = declared("GridSpacing_Manual");
    PlacedInEnvelope(GridRows,
                     GridRows.Add(spacing.Label,
                                  Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_ShortDistance>(
                                      spacing.Lowest, spacing.Highest),
                                  &Chunk::GetGridSpacing_Manual, &Chunk::SetGridSpacing_Manual),
                     "GridPointSpacing");
    using Point = KV_Point<double>;
    // Gives one coordinate of a stored point its own field, so that x and y can be edited by two
    // separate controls.
    const auto center = [](double Point::*part) {
        return Dravik_PartOf(&Chunk::GetGridArea_Manual_CenterLocation,
                             &Chunk::SetGridArea_Manual_CenterLocation, part);
    };
    const auto extent = [](double Point::*part) {
        return Dravik_PartOf(&Chunk::GetGridArea_Manual_Extent, &Chunk::SetGridArea_Manual_Extent, part);
    };
    const KV_FieldInfo &centre = declared("GridArea_Manual_CenterLocation");
    const KV_FieldInfo &size = declared("GridArea_Manual_Extent");
    // These four rows are declared apart from the method row that shows them; Within keeps the
    // layout from placing them itself. Both rows of a pair carry the same declared label, of which
    // makeMethod shows one, ahead of the pair.
    auto &east = GridRows.Add(centre.Label, LongDistanceRow(centre), center(&Point::x)).Within();
    auto &north = GridRows.Add(centre.Label, LongDistanceRow(centre), center(&Point::y)).Within();
    auto &eastWest = GridRows.Add(size.Label, LongDistanceRow(size), extent(&Point::x)).Within();
    auto &northSouth = GridRows.Add(size.Label, LongDistanceRow(size), extent(&Point::y)).Within();
    // Holds the addresses of the four rows above, so they must stay in place for as long as the
    // method row can be built. The choices are added in the order of the stored method's values: 0
    // takes the noise grid's area, 1 the manual fields.
    const auto makeMethod = [this, e = &east, n = &north, ew = &eastWest, ns = &northSouth] {
        auto *method = new KVF_ExclusiveAlternativeControlGroupGlyph();
        auto *goToNoiseGrid = new KVF_CallbackTextButtonGlyph(
            "Go to Noise Grid", KV_Functor<void>(this, &Dravik_TerrainView::GoToNoiseGrid));
        goToNoiseGrid->SetIsHorizontallyStretchable(false);
        method->AddToBottom("Same as Noise Grid", goToNoiseGrid,
                            KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        auto *manual = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        {
            // In a narrow pane each pair's second field goes below its first.
            Dravik_TableCreator creator(manual);
            creator.StackWhenNarrow();
            // The x part fills the first field and the y part the second: a centre of (500, 200)
            // reads as 500 east and 200 north of the reference point.
            Dravik_AddControlPairRow(creator, e->Label, e->Get(), " east and  ", n->Get(),
                                     " north of case reference point");
            Dravik_AddControlPairRow(creator, ew->Label, ew->Get(), " in east-west direction and  ",
                                     ns->Get(), " in north-south direction");
        }
        method->AddToBottom("Specify Manually", manual,
                            KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        return method;
    };
    PlacedInEnvelope(GridRows,
                     GridRows.Add(declared("GridAreaMethod").Label,
                                  KVF_CustomRow<KVF_ExclusiveAlternativeControlGroupGlyph>(makeMethod),
                                  IndexOf(&Chunk::GetGridAreaMethod, &Chunk::SetGridAreaMethod)),
                     "GridAreaMethod");
    GridRows.Place(space(KVF_SizeMetric_Space12));

    GridRows.Section("Map Display");
    // The label is empty, so the choices stand directly under the section heading. The pointer
    // kept on placement is what CreateGrid uses to switch the display to the grid.
    PlacedInEnvelope(GridRows,
                     GridRows.Add(KV_String(), MapDisplayRow(T::ShowGridText),
                                  IndexOf(&Chunk::GetMapDisplayMode, &Chunk::SetMapDisplayMode)),
                     // Named by its declaration's label, whose envelope id is that of "MapDisplay".
                     declared("MapDisplayMode").Label.GetCharPtr())
        .Placed([this](KVF_RadioButtonGroupGlyph &choices) { Control_MapDisplay = &choices; });
    GridRows.Place(space(KVF_SizeMetric_Space12));

    GridRows.Section(T::CreateLabel);
    GridRows.Place([this](Dravik_TerrainRowLayout &layout) {
        auto *create = new KVF_CallbackTextButtonGlyph(
            T::CreateButton, KV_Functor<void>(this, &Dravik_TerrainView::QueueCreateGrid));
        create->SetIsHorizontallyStretchable(false);
        layout.AccessColumn()->AddToBottom(Envelope(create, T::CreateEnvelope));
    });
}

// Searches the default rows before the grid rows. The search needs a chunk, so without one no
// control is found, even though the grid rows may be on show.
template <Dravik_TerrainFamily F>
KVF_Glyph *Dravik_TerrainView<F>::FindFieldControl(const KV_String &key) const {
    const Chunk *chunk = CurrentChunk<F>();
    if (!chunk)
        return nullptr;
    KVF_Glyph *control = Dravik_FindRowEditingField(DefaultRows, *chunk, key);
    return control ? control : Dravik_FindRowEditingField(GridRows, *chunk, key);
}

// An empty label counts as not found and sends the search on to the grid rows. A control whose own
// row has no label, such as the map display choices, therefore gives an empty result too.
template <Dravik_TerrainFamily F>
KV_String Dravik_TerrainView<F>::GetRowLabelOfControl(const KVF_Glyph *control) const {
    const KV_String label = Dravik_RowLabelOfControl(DefaultRows, control);
    return label.IsEmpty() ? Dravik_RowLabelOfControl(GridRows, control) : label;
}

// RootColumn is set before the chunk is looked at, so it tells later calls that the page was laid
// out, not that values were loaded. Without a chunk the default rows are left out altogether.
template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::AddAndLoadControls(KVF_ColumnGlyph *column) {
    RootColumn = column;
    Chunk *chunk = CurrentChunk<F>();
    Dravik_TerrainRowLayout layout(column, DefaultEnvelope);
    if (!chunk) {
        // Without its chunk the page shows the controls empty.
        GridRows.Build(layout, Chunk());
        return;
    }
    DefaultRows.Build(layout, *chunk);
    GridRows.Build(layout, *chunk);
    // Both families show the default rows first, but they load in different orders: impedance
    // loads them before the grid rows, elevation after. SaveControls follows the same order for
    // each family, so change the two together.
    if constexpr (F == Impedance)
        DefaultRows.Load(*chunk);
    GridRows.Load(*chunk);
    if constexpr (F == Elevation)
        DefaultRows.Load(*chunk);
}

// Runs as the page's idle pass and directly after a grid was created. It needs a chunk and a
// laid-out page, and asserts both.
template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    KV_AssertText(CurrentChunk<F>() != nullptr, PageTraits<F>::ChunkAssertion, PageTraits<F>::SourceFile);
    KV_AssertText(RootColumn != nullptr, "RootColumn", PageTraits<F>::SourceFile);
    bool focused = false;
    // Follows the focus from the page's column downwards. The table counts as focused when it lies
    // anywhere on that path, so a focused cell inside it is enough.
    for (KVF_Glyph *g = RootColumn; g && !focused; g = g->GetFocusChild())
        focused = g == Control_DataSources;
    // Redraws on a change alone, as this runs again and again. The flag has to be set first,
    // because ManageMapDrawing reads it to choose what to draw.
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
    GridRows.Save(*chunk);
    // The table was placed by a callback and not added as a row with a field, so the rows' own
    // save does not reach it.
    Control_DataSources->Save();
    if constexpr (F == Elevation)
        DefaultRows.Save(*chunk);
}

// Goes by the focus noted at the last idle pass, not the focus of this moment. While the table has
// it, the table draws its sources; otherwise the family's ordinary drawing is used, whatever the
// display mode.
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

// Creating the grid may rebuild the page and so delete the button that was clicked. Queued at the
// back, it runs after the click has been handled and after the actions already waiting.
template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::QueueCreateGrid() {
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback(this, &Dravik_TerrainView::CreateGrid), this,
                                        KVF_ActionQueue::AddLocation_Back);
}

template <Dravik_TerrainFamily F> void Dravik_TerrainView<F>::CreateGrid() {
    try {
        // Must come before the save, which carries the new mode into the chunk along with the
        // values on the page, so the grid is created from what the user sees. The change is made
        // silently.
        Control_MapDisplay->SetValue(1, false);
        PublicSaveControls();
        KV_AssertText(CurrentChunk<F>() != nullptr, PageTraits<F>::ChunkAssertion, PageTraits<F>::SourceFile);
        // Recording the grid file's name in the run chunk is a user action, after which the text
        // pane may rebuild the page: this page is then gone, and the new one checks at its idle pass.
        const std::weak_ptr<bool> alive = Alive;
        // From here on no member may be touched without testing the weak pointer, which expires
        // with the page.
        PageTraits<F>::CreateGrid();
        // Notices the new grid at once and queues the map's redraw, instead of waiting for the
        // next idle pass.
        if (!alive.expired())
            UpdateDynamicViewState();
        // Uses no member of the page, so it is right even when the page is gone.
        if (KVF_Glyph *workspace = Dravik_GetWorkspace())
            workspace->QueueVisualStateUpdate();
    } catch (const KV_Exception &e) {
        // When creating the grid fails, the user gets the error, but the switched display mode and
        // the saved values remain, as both were stored beforehand.
        KV_ReportError(e, KV_ReportErrorLevel_Error);
    }
}

// The member functions are defined in this source file alone, so other sources can link against
// just the families instantiated here.
template class Dravik_TerrainView<Elevation>;
template class Dravik_TerrainView<Impedance>;
