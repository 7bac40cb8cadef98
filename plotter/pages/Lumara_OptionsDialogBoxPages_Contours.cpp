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

KVF_FloatInputGlyph *FullRangeFloatInput(double value) {
    return new KVF_FloatInputGlyph(value, 6, KVF_FloatInputGlyph::GetMinLimit(),
                                   KVF_FloatInputGlyph::GetMaxLimit(), 0);
}
} // namespace

// ---- Contours ----

LumaraOptionsDialogBoxPage_Contours::LumaraOptionsDialogBoxPage_Contours(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Contours Description", "Contours", nullptr, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_DisplayingContours_id", 0);
}

void LumaraOptionsDialogBoxPage_Contours::AddClientControls(KVF_ColumnGlyph *column) {
    ShowContours = new KVF_CheckBoxGlyph("Show Contours");
    AddStandardControl(column, ShowContours, KV_String());
}

void LumaraOptionsDialogBoxPage_Contours::LoadControls() const {
    ShowContours->SetValue(Options->GetShowContours());
}

void LumaraOptionsDialogBoxPage_Contours::SaveControls() {
    Options->SetShowContours(ShowContours->GetValue());
}

void LumaraOptionsDialogBoxPage_Contours::CopyPageOptions(const Set &source, Set &destination) const {
    destination.SetShowContours(source.GetShowContours());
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

LumaraOptionsDialogBoxPage_Contours_Smoothing::LumaraOptionsDialogBoxPage_Contours_Smoothing(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Smoothing Description", "Smoothing", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_SmoothingContours_id", 0);
}

void LumaraOptionsDialogBoxPage_Contours_Smoothing::AddClientControls(KVF_ColumnGlyph *column) {
    Method = new Group;
    Method->AddToBottom("Do not smooth contours", nullptr, Group::ClientPlacement_Below);
    Tension = new KVF_FloatInputGlyph(2, 6, 0.1, 100, 0);
    MaximumAngle = new KVF_FloatInputGlyph(3, 6, 0.1, 30, 0);
    MinimumSegmentLength = new KVF_FloatInputGlyph(1, 6, 0.1, 1000, 0);
    KVF_ColumnGlyph *numbers = Lumara_NewPageColumn();
    numbers->AddToBottom(Lumara_NewPageRow({"Tension: ", Tension}));
    numbers->AddToBottom(Lumara_NewPageRow({"Maximum angle: ", MaximumAngle, "  degrees"}));
    numbers->AddToBottom(Lumara_NewPageRow({"Minimum segment length: ", MinimumSegmentLength, "  mm."}));
    Method->AddToBottom("Smooth contours", numbers, Group::ClientPlacement_Below);
    column->AddToBottom(Method);
}

void LumaraOptionsDialogBoxPage_Contours_Smoothing::LoadControls() const {
    Method->SetValue(Options->GetContourSmoothing_SmoothContours() ? 1 : 0);
    Tension->SetValue(Options->GetContourSmoothing_Tension());
    MaximumAngle->SetValue(Options->GetContourSmoothing_MaximumAngle());
    MinimumSegmentLength->SetValue(Options->GetContourSmoothing_MinimumSegmentLength());
}

// The numbers are kept even while smoothing is off, so that turning it on again finds them.
void LumaraOptionsDialogBoxPage_Contours_Smoothing::SaveControls() {
    Options->SetContourSmoothing_SmoothContours(Method->GetValue() == 1);
    Options->SetContourSmoothing_Tension(Tension->GetValue());
    Options->SetContourSmoothing_MaximumAngle(MaximumAngle->GetValue());
    Options->SetContourSmoothing_MinimumSegmentLength(MinimumSegmentLength->GetValue());
}

void LumaraOptionsDialogBoxPage_Contours_Smoothing::CopyPageOptions(const Set &source,
                                                                    Set &destination) const {
    destination.SetContourSmoothing_SmoothContours(source.GetContourSmoothing_SmoothContours());
    destination.SetContourSmoothing_Tension(source.GetContourSmoothing_Tension());
    destination.SetContourSmoothing_MaximumAngle(source.GetContourSmoothing_MaximumAngle());
    destination.SetContourSmoothing_MinimumSegmentLength(source.GetContourSmoothing_MinimumSegmentLength());
}

// ---- Label locations ----

LumaraOptionsDialogBoxPage_Contours_LabelLocations::LumaraOptionsDialogBoxPage_Contours_LabelLocations(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Label Locations Description", "Label Locations", parent, options,
                                          snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_ContourLabelLocations_id", 0);
}

void LumaraOptionsDialogBoxPage_Contours_LabelLocations::AddClientControls(KVF_ColumnGlyph *column) {
    Method = new Group;
    Method->AddToBottom("Do not label contours", nullptr, Group::ClientPlacement_Below);
    Spacing = new KVF_FloatInputGlyph(15, 6, 1, 1000, 0);
    Method->AddToBottom("Position contour labels automatically",
                        Lumara_NewPageRow({"Draw a label every ", Spacing, " cm. along contours"}),
                        Group::ClientPlacement_Below);
    column->AddToBottom(Method);
}

void LumaraOptionsDialogBoxPage_Contours_LabelLocations::LoadControls() const {
    Method->SetValue(Options->GetContourLabelMethod());
    Spacing->SetValue(Options->GetContourLabelAutomaticSpacing() / MillimetresPerCentimetre);
}

void LumaraOptionsDialogBoxPage_Contours_LabelLocations::SaveControls() {
    Options->SetContourLabelMethod(static_cast<Set::ContourLabelMethodType>(Method->GetValue()));
    Options->SetContourLabelAutomaticSpacing(Spacing->GetValue() * MillimetresPerCentimetre);
}

void LumaraOptionsDialogBoxPage_Contours_LabelLocations::CopyPageOptions(const Set &source,
                                                                         Set &destination) const {
    destination.SetContourLabelMethod(source.GetContourLabelMethod());
    destination.SetContourLabelAutomaticSpacing(source.GetContourLabelAutomaticSpacing());
}

// ---- Clipping ----

LumaraOptionsDialogBoxPage_Contours_ContourClipping::LumaraOptionsDialogBoxPage_Contours_ContourClipping(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Clipping Description", "Clipping", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_ContourClipping_id", 0);
}

void LumaraOptionsDialogBoxPage_Contours_ContourClipping::AddClientControls(KVF_ColumnGlyph *column) {
    Buttons = new KVF_RadioButtonGroupGlyph;
    Buttons->AddToBottom("Close contour by extending it along the edge of the grid");
    Buttons->AddToBottom("Clip contour at the edge of the grid");
    AddStandardControl(column, Buttons, "If a contour reaches the edge of the grid...");
}

void LumaraOptionsDialogBoxPage_Contours_ContourClipping::LoadControls() const {
    Buttons->SetValue(Options->GetClipContoursAtEdgeOfGrid() ? 1 : 0, false);
}

void LumaraOptionsDialogBoxPage_Contours_ContourClipping::SaveControls() {
    Options->SetClipContoursAtEdgeOfGrid(Buttons->GetValue() == 1);
}

void LumaraOptionsDialogBoxPage_Contours_ContourClipping::CopyPageOptions(const Set &source,
                                                                          Set &destination) const {
    destination.SetClipContoursAtEdgeOfGrid(source.GetClipContoursAtEdgeOfGrid());
}

// ---- Topology ----

LumaraOptionsDialogBoxPage_Contours_ContourTopology::LumaraOptionsDialogBoxPage_Contours_ContourTopology(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Topology Description", "Topology", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_ContourTopology_id", 0);
}

void LumaraOptionsDialogBoxPage_Contours_ContourTopology::AddClientControls(KVF_ColumnGlyph *column) {
    Buttons = new KVF_RadioButtonGroupGlyph;
    Buttons->AddToBottom("Overlapping polygons");
    Buttons->AddToBottom("Adjacent nested rings");
    AddStandardControl(column, Buttons, "Contour Topology");
}

void LumaraOptionsDialogBoxPage_Contours_ContourTopology::LoadControls() const {
    Buttons->SetValue(Options->GetContourTopology(), false);
}

void LumaraOptionsDialogBoxPage_Contours_ContourTopology::SaveControls() {
    Options->SetContourTopology(static_cast<Set::ContourTopologyType>(Buttons->GetValue()));
}

void LumaraOptionsDialogBoxPage_Contours_ContourTopology::CopyPageOptions(const Set &source,
                                                                          Set &destination) const {
    destination.SetContourTopology(source.GetContourTopology());
}

// ---- Contour cells ----

LumaraOptionsDialogBoxPage_Contours_Cells::LumaraOptionsDialogBoxPage_Contours_Cells(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Contour Cells Description", "Contour Cells", parent, options,
                                          snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Contour-Cells", 0);
}

void LumaraOptionsDialogBoxPage_Contours_Cells::AddClientControls(KVF_ColumnGlyph *column) {
    auto *table = new KVF_TableLayoutGlyph(2, 2);
    // The labels stand right-aligned against their inputs.
    table->AccessColumnFormatInfo(0).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
    ActiveEdge = new KVF_ColorInputGlyph(KVR_Black);
    InactiveEdge = new KVF_ColorInputGlyph(KVR_Black);
    table->SetClient(0, 0, new Lumara_InlineLabelGlyph("Active Edge Color:"));
    table->SetClient(0, 1, ActiveEdge);
    table->SetClient(1, 0, new Lumara_InlineLabelGlyph("Inactive Edge Color:"));
    table->SetClient(1, 1, InactiveEdge);
    Show = new KVF_CheckBoxContainerGlyph("Show contouring cells", table);
    column->AddToBottom(Show);
}

void LumaraOptionsDialogBoxPage_Contours_Cells::LoadControls() const {
    Show->SetValue(Options->GetContourCells_Show(), 0);
    ActiveEdge->SetValue(Options->GetContourCells_Color_ActiveEdge());
    InactiveEdge->SetValue(Options->GetContourCells_Color_InactiveEdge());
}

void LumaraOptionsDialogBoxPage_Contours_Cells::SaveControls() {
    Options->SetContourCells_Show(Show->GetValue(0));
    Options->SetContourCells_Color_ActiveEdge(ActiveEdge->GetValue());
    Options->SetContourCells_Color_InactiveEdge(InactiveEdge->GetValue());
}

void LumaraOptionsDialogBoxPage_Contours_Cells::CopyPageOptions(const Set &source, Set &destination) const {
    destination.SetContourCells_Show(source.GetContourCells_Show());
    destination.SetContourCells_Color_ActiveEdge(source.GetContourCells_Color_ActiveEdge());
    destination.SetContourCells_Color_InactiveEdge(source.GetContourCells_Color_InactiveEdge());
}
