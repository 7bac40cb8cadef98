#include "Lumara_OptionsDialogBoxPages_Contours.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "Lumara_StringSymbolReplacers.h"

#include <limits>

namespace {
constexpr const char *SourceName = "plotter/pages/Lumara_OptionsDialogBoxPages_Contours";
using Set = LumaraPlotOptionsSet;
using Group = KVF_ExclusiveAlternativeControlGroupGlyph;
// The label spacing is shown in centimetres and kept in millimetres.
constexpr double MillimetresPerCentimetre = 10.0;
// More primary levels than this between the lowest and the highest are refused.
constexpr double MaximumNumberOfPrimaryLevels = 1000.0;

// The numbers are shown within their inputs' ranges, as the inputs keep them.
KVF_ShownBySetValue<KVF_FloatRow> ShownFloat(KVF_FloatRow row) {
    return KVF_ShownBySetValue<KVF_FloatRow>(std::move(row));
}

// Radio buttons down a column, one per caption; the field is the index of the chosen one.
struct RadioRow : KVF_RowKind<KVF_RadioButtonGroupGlyph> {
    explicit RadioRow(std::vector<const char *> captions) : Captions(std::move(captions)) {}
    std::vector<const char *> Captions;
    KVF_RadioButtonGroupGlyph *Make() const {
        auto *buttons = new KVF_RadioButtonGroupGlyph;
        for (const char *caption : Captions)
            buttons->AddToBottom(caption);
        return buttons;
    }
    static void Show(Control &control, int32_t index) { control.SetValue(index, false); }
    static int32_t Take(const Control &control) { return control.GetValue(); }
};

KVF_FloatInputGlyph *FullRangeFloatInput(double value) {
    return new KVF_FloatInputGlyph(value, 6, KVF_FloatInputGlyph::GetMinLimit(),
                                   KVF_FloatInputGlyph::GetMaxLimit(), 0);
}
} // namespace

// ---- Contours ----

LumaraOptionsDialogBoxPage_Contours::LumaraOptionsDialogBoxPage_Contours(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Contours Description", "Contours", nullptr, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_DisplayingContours_id", 0);
    // The box stands indented under an empty label.
    auto &show =
        Rows.Add(KV_String(), KVF_CheckRow("Show Contours"), &Set::GetShowContours, &Set::SetShowContours)
            .Within();
    Rows.Place([&show](KVF_FormColumnLayout &layout) {
        AddStandardControl(layout.AccessColumn(), show.Get(), KV_String());
    });
}

// ---- Levels ----

LumaraOptionsDialogBoxPage_Contours_Levels::LumaraOptionsDialogBoxPage_Contours_Levels(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Contour Levels Description", "Levels", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_PrimaryAndSecondaryContours_id", 0);
    AddHelpTopic("Lumara_ContourLevels_id", 0);
}

void LumaraOptionsDialogBoxPage_Contours_Levels::AddClientControls(KVF_ColumnGlyph *column) {
    Method = new Group;

    KVF_ColumnGlyph *automatic = Lumara_NewPageColumn();
    AutomaticPrimary = new KVF_IntegerInputGlyph(2, 2, 1000, 5);
    automatic->AddToBottom(Lumara_NewLeftLabel("Approximate number of primary levels:", AutomaticPrimary));
    AutomaticSecondary = new KVF_IntegerInputGlyph(0, 0, 1000, 5);
    automatic->AddToBottom(
        Lumara_NewLeftLabel("Number of secondary levels between each primary level:", AutomaticSecondary));
    Method->AddToBottom("Automatically calculate contour levels", automatic, Group::ClientPlacement_Below);

    KVF_ColumnGlyph *manual = Lumara_NewPageColumn();
    Lowest = FullRangeFloatInput(0);
    Highest = FullRangeFloatInput(0);
    manual->AddToBottom(Lumara_NewPageRow({"Lowest primary level: ", Lowest, "     Highest: ", Highest}));
    Spacing = new KVF_FloatInputGlyph(1, 6, 0, KVF_FloatInputGlyph::GetMaxLimit(), 0);
    manual->AddToBottom(Lumara_NewLeftLabel("Spacing between primary levels:", Spacing));
    ManualSecondary = new KVF_IntegerInputGlyph(0, 0, 1000, 5);
    manual->AddToBottom(
        Lumara_NewLeftLabel("Number of secondary levels between each primary level:", ManualSecondary));
    Method->AddToBottom("Manually specify contour levels", manual, Group::ClientPlacement_Below);

    // The style choices are the styles as they stand now, edited on the styles page or not.
    StyleColumn.ClearElements();
    const Set::ContourStyleListType styles = Options->GetContourStyles();
    for (auto *s = styles.GetHead(); s; s = s->Next)
        StyleColumn.AddElement(s->Value.ID.Name);
    ExactLevels = Lumara_InitializeRuleGrid(
        new KVF_SimpleGridGlyph(Lumara_AllRuleGridButtons, KVF_SimpleGridGlyph::ButtonsBelow));
    ExactLevels->AccessStandardGrid()->AddColumn(LevelsColumn);
    ExactLevels->AccessStandardGrid()->AddColumn(StyleColumn);
    Method->AddToBottom("Manually specify each contour level", ExactLevels, Group::ClientPlacement_Below);

    column->AddToBottom(Method);
}

void LumaraOptionsDialogBoxPage_Contours_Levels::LoadControls() const {
    Method->SetValue(Options->GetContourLevelsMethod());
    AutomaticPrimary->SetValue(Options->GetContourLevels_Automatic_NumPrimaryLevels());
    AutomaticSecondary->SetValue(Options->GetContourLevels_Automatic_NumSecondaryLevels());
    Lowest->SetValue(Options->GetContourLevels_Manual_LowestPrimaryLevel());
    Highest->SetValue(Options->GetContourLevels_Manual_HighestPrimaryLevel());
    Spacing->SetValue(Options->GetContourLevels_Manual_PrimaryLevelSpacing());
    ManualSecondary->SetValue(Options->GetContourLevels_Manual_NumSecondaryLevels());
    KVF_StandardGridGlyph *grid = ExactLevels->AccessStandardGrid();
    grid->ClearRows();
    for (auto *l = Options->GetContourLevels_ManualExact_Levels().GetHead(); l; l = l->Next) {
        KVF_StandardGridRow *row = grid->AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
        LevelsColumn.SetValue(grid->GetElementGlyph(row, &LevelsColumn), l->Value.Levels);
        // A style deleted since falls back on the first style.
        const KV_String style = Options->GetStyleByID(l->Value.StyleID).ID.Name;
        if (StyleColumn.IsElement(style))
            StyleColumn.SetValue(grid->GetElementGlyph(row, &StyleColumn), style);
    }
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
}

void LumaraOptionsDialogBoxPage_Contours_Levels::SaveControls() {
    Options->SetContourLevelsMethod(static_cast<Set::ContourLevelsMethodType>(Method->GetValue()));
    Options->SetContourLevels_Automatic_NumPrimaryLevels(AutomaticPrimary->GetValue());
    Options->SetContourLevels_Automatic_NumSecondaryLevels(AutomaticSecondary->GetValue());
    Options->SetContourLevels_Manual_LowestPrimaryLevel(Lowest->GetValue());
    Options->SetContourLevels_Manual_HighestPrimaryLevel(Highest->GetValue());
    Options->SetContourLevels_Manual_PrimaryLevelSpacing(Spacing->GetValue());
    Options->SetContourLevels_Manual_NumSecondaryLevels(ManualSecondary->GetValue());
    KVF_StandardGridGlyph *grid = ExactLevels->AccessStandardGrid();
    Set::ContourLevels_ManualExact_LevelsListType levels;
    for (int32_t i = 0; i < grid->GetNumRows(); ++i) {
        Set::ContourLevels_ManualExact_LevelType level;
        level.Levels = LevelsColumn.GetValue(grid->GetElementGlyph(i, &LevelsColumn));
        level.StyleID =
            Options->GetStyleByName(StyleColumn.GetValue(grid->GetElementGlyph(i, &StyleColumn))).ID;
        levels.AddToTail(level);
    }
    Options->SetContourLevels_ManualExact_Levels(levels);
}

// The manual numbers are checked whichever method is chosen, since they are kept with the plot.
void LumaraOptionsDialogBoxPage_Contours_Levels::ValidatePage() {
    const double range = Highest->GetValue() - Lowest->GetValue();
    if (range <= 0)
        ReportPageValidationError("Invalid manual contour level options",
                                  "The lowest primary level must be less than the highest primary level.",
                                  Lowest, Highest);
    const double spacing = Spacing->GetValue();
    if (spacing == 0 || range / spacing > MaximumNumberOfPrimaryLevels)
        ReportPageValidationError(
            "Invalid manual contour level options",
            "The primary contour spacing is too small, and would result in an excessive number of contours.",
            Spacing, Spacing);
    KVF_StandardGridGlyph *grid = ExactLevels->AccessStandardGrid();
    for (int32_t i = 0; i < grid->GetNumRows(); ++i) {
        KVF_Glyph *cell = grid->GetElementGlyph(i, &LevelsColumn);
        try {
            Set::ParseNumberList(LevelsColumn.GetValue(cell));
        } catch (const KV_Exception &e) {
            ReportPageValidationError(e.GetName(), e.GetDescription(), cell, cell);
        }
    }
}

void LumaraOptionsDialogBoxPage_Contours_Levels::CopyPageOptions(const Set &source, Set &destination) const {
    destination.SetContourLevelsMethod(source.GetContourLevelsMethod());
    destination.SetContourLevels_Automatic_NumPrimaryLevels(
        source.GetContourLevels_Automatic_NumPrimaryLevels());
    destination.SetContourLevels_Automatic_NumSecondaryLevels(
        source.GetContourLevels_Automatic_NumSecondaryLevels());
    destination.SetContourLevels_Manual_LowestPrimaryLevel(
        source.GetContourLevels_Manual_LowestPrimaryLevel());
    destination.SetContourLevels_Manual_HighestPrimaryLevel(
        source.GetContourLevels_Manual_HighestPrimaryLevel());
    destination.SetContourLevels_Manual_PrimaryLevelSpacing(
        source.GetContourLevels_Manual_PrimaryLevelSpacing());
    destination.SetContourLevels_Manual_NumSecondaryLevels(
        source.GetContourLevels_Manual_NumSecondaryLevels());
    destination.SetContourLevels_ManualExact_Levels(source.GetContourLevels_ManualExact_Levels());
}

// ---- Styles ----

bool LumaraOptionsDialogBoxPage_Contours_Styles__SimpleGridStandardGridGlyph::Cust_CanDeleteFocusRow() const {
    const KVF_StandardGridRow *row = GetFocusRow();
    return row != nullptr && !Page.IsFixedStyleRow(row);
}

LumaraOptionsDialogBoxPage_Contours_Styles_SimpleGridGlyph::
    LumaraOptionsDialogBoxPage_Contours_Styles_SimpleGridGlyph(
        const LumaraOptionsDialogBoxPage_Contours_Styles &page)
    : KVF_SimpleGridGlyph(Lumara_AllRuleGridButtons, ButtonsBelow), Page(page) {}

KVF_SimpleGridStandardGridGlyph *
LumaraOptionsDialogBoxPage_Contours_Styles_SimpleGridGlyph::Cust_CreateStandardGrid() {
    return new LumaraOptionsDialogBoxPage_Contours_Styles__SimpleGridStandardGridGlyph(this, Page);
}

LumaraOptionsDialogBoxPage_Contours_Styles::LumaraOptionsDialogBoxPage_Contours_Styles(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Styles Description", "Styles", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_PrimaryAndSecondaryContours_id", 0);
    AddHelpTopic("Lumara_ContourStyles_id", 0);
    LabelColumn.AddSymbolInfo(Lumara_StringSymbolReplacers_ContourContext::GetSymbolInfoIterator());
    LabelColumn.AddSymbolInfo(Lumara_StringSymbolReplacers_PlotContext::GetSymbolInfoIterator());
}

void LumaraOptionsDialogBoxPage_Contours_Styles::AddClientControls(KVF_ColumnGlyph *column) {
    Grid = Lumara_InitializeRuleGrid(new LumaraOptionsDialogBoxPage_Contours_Styles_SimpleGridGlyph(*this));
    KVF_StandardGridGlyph *grid = Grid->AccessStandardGrid();
    for (KVF_StandardGridColumnBase *c : std::initializer_list<KVF_StandardGridColumnBase *>{
             &NameColumn, &DrawLineColumn, &LineColorColumn, &LineWidthColumn, &PatternColumn, &LabelColumn,
             &FontColumn, &FillColumn, &FillColorColumn, &FillOpacityColumn, &LinesLayerColumn,
             &LabelsLayerColumn})
        grid->AddColumn(*c);
    column->AddToBottom(Grid);
}

bool LumaraOptionsDialogBoxPage_Contours_Styles::IsFixedStyleRow(const KVF_StandardGridRow *row) const {
    const auto *edit = dynamic_cast<const KVF_TextEditGlyph *>(
        Grid->AccessStandardGrid()->GetElementGlyph(row, &NameColumn));
    return edit != nullptr && edit->GetReadOnlyMode();
}

void LumaraOptionsDialogBoxPage_Contours_Styles::LoadControls() const {
    KVF_StandardGridGlyph *grid = Grid->AccessStandardGrid();
    grid->ClearRows();
    const Set::ContourStyleListType styles = Options->GetContourStyles();
    for (auto *l = styles.GetHead(); l; l = l->Next) {
        const Set::ContourStyleType &s = l->Value;
        KVF_StandardGridRow *row = grid->AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
        const auto cell = [&](const KVF_StandardGridColumnBase &c) { return grid->GetElementGlyph(row, &c); };
        NameColumn.SetValue(cell(NameColumn), s.ID);
        DrawLineColumn.SetValue(cell(DrawLineColumn), s.DrawOutline);
        LineColorColumn.SetValue(cell(LineColorColumn), s.Color);
        LineWidthColumn.SetValue(cell(LineWidthColumn), s.WidthInMillimeters);
        PatternColumn.SetValue(cell(PatternColumn), s.DashLinePattern);
        LabelColumn.SetValue(cell(LabelColumn), s.Label);
        FontColumn.SetValue(cell(FontColumn), s.LabelFont);
        FillColumn.SetValue(cell(FillColumn), s.FillContour);
        FillColorColumn.SetValue(cell(FillColorColumn), s.FillColor);
        FillOpacityColumn.SetValue(cell(FillOpacityColumn), s.FillOpacity);
        LinesLayerColumn.SetValue(cell(LinesLayerColumn), s.ContourLineLayerName);
        LabelsLayerColumn.SetValue(cell(LabelsLayerColumn), s.ContourLabelsLayerName);
        // The primary and secondary styles keep their names: the level computation refers to them.
        if (s.ID.UID == Set::GetContourStyleID_Primary().UID ||
            s.ID.UID == Set::GetContourStyleID_Secondary().UID) {
            auto *edit = dynamic_cast<KVF_TextEditGlyph *>(cell(NameColumn));
            KV_AssertText(edit != nullptr, "TEG", SourceName);
            if (edit)
                edit->SetReadOnlyMode(true);
        }
    }
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
}

void LumaraOptionsDialogBoxPage_Contours_Styles::SaveControls() {
    KVF_StandardGridGlyph *grid = Grid->AccessStandardGrid();
    Set::ContourStyleListType styles;
    for (int32_t i = 0; i < grid->GetNumRows(); ++i) {
        const auto cell = [&](const KVF_StandardGridColumnBase &c) { return grid->GetElementGlyph(i, &c); };
        Set::ContourStyleType s;
        s.ID = NameColumn.GetValue(cell(NameColumn));
        s.DrawOutline = DrawLineColumn.GetValue(cell(DrawLineColumn));
        s.Color = LineColorColumn.GetValue(cell(LineColorColumn));
        s.WidthInMillimeters = LineWidthColumn.GetValue(cell(LineWidthColumn));
        s.DashLinePattern = PatternColumn.GetValue(cell(PatternColumn));
        s.Label = LabelColumn.GetValue(cell(LabelColumn));
        s.LabelFont = FontColumn.GetValue(cell(FontColumn));
        s.FillContour = FillColumn.GetValue(cell(FillColumn));
        s.FillColor = FillColorColumn.GetValue(cell(FillColorColumn));
        s.FillOpacity = FillOpacityColumn.GetValue(cell(FillOpacityColumn));
        s.ContourLineLayerName = LinesLayerColumn.GetValue(cell(LinesLayerColumn));
        s.ContourLabelsLayerName = LabelsLayerColumn.GetValue(cell(LabelsLayerColumn));
        styles.AddToTail(s);
    }
    Options->SetContourStyles(styles);
}

void LumaraOptionsDialogBoxPage_Contours_Styles::CopyPageOptions(const Set &source, Set &destination) const {
    destination.SetContourStyles(source.GetContourStyles());
}

// ---- Smoothing ----

// The numbers are kept even while smoothing is off, so that turning it on again finds them.
LumaraOptionsDialogBoxPage_Contours_Smoothing::LumaraOptionsDialogBoxPage_Contours_Smoothing(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Smoothing Description", "Smoothing", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_SmoothingContours_id", 0);
    auto &tension = Rows.Add(KV_String(), ShownFloat(KVF_FloatRow(2, 6, 0.1, 100)),
                             &Set::GetContourSmoothing_Tension, &Set::SetContourSmoothing_Tension)
                        .Within();
    auto &angle = Rows.Add(KV_String(), ShownFloat(KVF_FloatRow(3, 6, 0.1, 30)),
                           &Set::GetContourSmoothing_MaximumAngle, &Set::SetContourSmoothing_MaximumAngle)
                      .Within();
    auto &length = Rows.Add(KV_String(), ShownFloat(KVF_FloatRow(1, 6, 0.1, 1000)),
                            &Set::GetContourSmoothing_MinimumSegmentLength,
                            &Set::SetContourSmoothing_MinimumSegmentLength)
                       .Within();
    Rows.Add(
        KV_String(), KVF_CustomRow<Group>([&tension, &angle, &length] {
            auto *method = new Group;
            method->AddToBottom("Do not smooth contours", nullptr, Group::ClientPlacement_Below);
            KVF_ColumnGlyph *numbers = Lumara_NewPageColumn();
            numbers->AddToBottom(Lumara_NewPageRow({"Tension: ", tension.Get()}));
            numbers->AddToBottom(Lumara_NewPageRow({"Maximum angle: ", angle.Get(), "  degrees"}));
            numbers->AddToBottom(Lumara_NewPageRow({"Minimum segment length: ", length.Get(), "  mm."}));
            method->AddToBottom("Smooth contours", numbers, Group::ClientPlacement_Below);
            return method;
        }),
        KVF_RowField<Set, int32_t>{
            [](const Set &set) { return set.GetContourSmoothing_SmoothContours() ? 1 : 0; },
            [](Set &set, const int32_t &method) { set.SetContourSmoothing_SmoothContours(method == 1); }});
}

// ---- Label locations ----

LumaraOptionsDialogBoxPage_Contours_LabelLocations::LumaraOptionsDialogBoxPage_Contours_LabelLocations(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Label Locations Description", "Label Locations", parent, options,
                                      snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_ContourLabelLocations_id", 0);
    // Centimetres along the contour; the option holds millimetres.
    auto &spacing = Rows.Add(KV_String(), ShownFloat(KVF_FloatRow(15, 6, 1, 1000)),
                             KVF_RowField<Set, double>{[](const Set &set) {
                                                           return set.GetContourLabelAutomaticSpacing() /
                                                                  MillimetresPerCentimetre;
                                                       },
                                                       [](Set &set, const double &centimetres) {
                                                           set.SetContourLabelAutomaticSpacing(
                                                               centimetres * MillimetresPerCentimetre);
                                                       }})
                        .Within();
    Rows.Add(KV_String(), KVF_CustomRow<Group>([&spacing] {
                 auto *method = new Group;
                 method->AddToBottom("Do not label contours", nullptr, Group::ClientPlacement_Below);
                 method->AddToBottom(
                     "Position contour labels automatically",
                     Lumara_NewPageRow({"Draw a label every ", spacing.Get(), " cm. along contours"}),
                     Group::ClientPlacement_Below);
                 return method;
             }),
             KVF_RowField<Set, int32_t>{[](const Set &set) { return int32_t(set.GetContourLabelMethod()); },
                                        [](Set &set, const int32_t &method) {
                                            set.SetContourLabelMethod(
                                                static_cast<Set::ContourLabelMethodType>(method));
                                        }});
}

// ---- Clipping ----

LumaraOptionsDialogBoxPage_Contours_ContourClipping::LumaraOptionsDialogBoxPage_Contours_ContourClipping(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Clipping Description", "Clipping", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_ContourClipping_id", 0);
    Rows.Add("If a contour reaches the edge of the grid...",
             RadioRow({"Close contour by extending it along the edge of the grid",
                       "Clip contour at the edge of the grid"}),
             KVF_RowField<Set, int32_t>{
                 [](const Set &set) { return set.GetClipContoursAtEdgeOfGrid() ? 1 : 0; },
                 [](Set &set, const int32_t &choice) { set.SetClipContoursAtEdgeOfGrid(choice == 1); }});
}

// ---- Topology ----

LumaraOptionsDialogBoxPage_Contours_ContourTopology::LumaraOptionsDialogBoxPage_Contours_ContourTopology(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Topology Description", "Topology", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_ContourTopology_id", 0);
    Rows.Add("Contour Topology", RadioRow({"Overlapping polygons", "Adjacent nested rings"}),
             KVF_RowField<Set, int32_t>{[](const Set &set) { return int32_t(set.GetContourTopology()); },
                                        [](Set &set, const int32_t &topology) {
                                            set.SetContourTopology(
                                                static_cast<Set::ContourTopologyType>(topology));
                                        }});
}

// ---- Contour cells ----

LumaraOptionsDialogBoxPage_Contours_Cells::LumaraOptionsDialogBoxPage_Contours_Cells(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Contour Cells Description", "Contour Cells", parent, options,
                                      snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Contour-Cells", 0);
    auto &active = Rows.Add(KV_String(), KVF_ColorRow(), &Set::GetContourCells_Color_ActiveEdge,
                            &Set::SetContourCells_Color_ActiveEdge)
                       .Within();
    auto &inactive = Rows.Add(KV_String(), KVF_ColorRow(), &Set::GetContourCells_Color_InactiveEdge,
                              &Set::SetContourCells_Color_InactiveEdge)
                         .Within();
    Rows.Add(KV_String(),
             KVF_SwitchRow("Show contouring cells",
                           [&active, &inactive] {
                               auto *table = new KVF_TableLayoutGlyph(2, 2);
                               // The labels stand right-aligned against their inputs.
                               table->AccessColumnFormatInfo(0).HorizontalJustification =
                                   KVF_Rectangle::HorizontalJustification_Right;
                               table->SetClient(0, 0, new Lumara_InlineLabelGlyph("Active Edge Color:"));
                               table->SetClient(0, 1, active.Get());
                               table->SetClient(1, 0, new Lumara_InlineLabelGlyph("Inactive Edge Color:"));
                               table->SetClient(1, 1, inactive.Get());
                               return table;
                           }),
             &Set::GetContourCells_Show, &Set::SetContourCells_Show);
}
