#include "Lumara_OptionsDialogBoxPages_Annotations.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FontInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KV_Assert.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr const char *SourceName = "plotter/pages/Lumara_OptionsDialogBoxPages_Annotations";
using Set = LumaraPlotOptionsSet;
using Gradient = KVGIS_FieldGradientImageOptions;
using Group = KVF_ExclusiveAlternativeControlGroupGlyph;
using Column = Lumara_PlotOptionsDialogBox_CategoryAndNameColumn;

// The dropdown's texts of the interpolation spaces, by their stored value.
constexpr const char *InterpolationSpaceNames[] = {"Red Green Blue", "Hue Luminance Saturation", "CIE-LAB"};
// The dropdown's texts of the grid point steps 1 to 20.
constexpr const char *GridPointStepNames[] = {
    "every",           "every second",      "every third",      "every fourth",     "every fifth",
    "every sixth",     "every seventh",     "every eighth",     "every ninth",      "every tenth",
    "every eleventh",  "every twelfth",     "every thirteenth", "every fourteenth", "every fifteenth",
    "every sixteenth", "every seventeenth", "every eighteenth", "every nineteenth", "every twentieth"};
constexpr int32_t NumGridPointSteps = int32_t(std::size(GridPointStepNames));

KVF_ParameterizedStringListDropdownGlyph<KV_String> *NewDropdown(std::initializer_list<const char *> texts) {
    auto *dropdown = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
        KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    for (const char *text : texts)
        dropdown->AddElement(text);
    return dropdown;
}

// A cell of the row in the column.
struct Cells {
    KVF_StandardGridGlyph *Grid;
    int32_t Row;
    KVF_Glyph *operator()(const KVF_StandardGridColumnBase &column) const {
        return Grid->GetElementGlyph(Row, &column);
    }
};

KVF_StandardGridGlyph *ClearedGrid(KVF_StandardGridGlyph *grid) {
    grid->ClearRows();
    return grid;
}

// Adds a row; the caller fills its cells.
Cells NewRow(KVF_StandardGridGlyph *grid) {
    grid->AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
    return Cells{grid, grid->GetNumRows() - 1};
}
} // namespace

// ---- Colour gradient ----

LumaraOptionsDialogBoxPage_ColorGradient::LumaraOptionsDialogBoxPage_ColorGradient(Set *options,
                                                                                   Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Color Gradient Description", "Color Gradient", nullptr, options,
                                          snapshot) {
    AddHelpTopic("Lumara_ColorGradientPlots_id", 0);
}

void LumaraOptionsDialogBoxPage_ColorGradient::AddClientControls(KVF_ColumnGlyph *column) {
    KVF_ColumnGlyph *settings = Lumara_NewPageColumn();
    Resolution = new KVF_IntegerInputGlyph(10, 2, 10000, 5);
    settings->AddToBottom(Lumara_NewPageRow({"Resolution: ", Resolution, " pixels"}));
    InterpolationSpace =
        NewDropdown({InterpolationSpaceNames[0], InterpolationSpaceNames[1], InterpolationSpaceNames[2]});
    settings->AddToBottom(Lumara_NewPageRow({"Color interpolation space: ", InterpolationSpace}));

    auto *automatic = new KVF_TableLayoutGlyph(2, 5, KVF_TableLayoutGlyph::CenteredRowsWithoutLeftMargin);
    LowColor = new KVF_ColorInputGlyph(KVR_Black);
    LowOpacity = new KVF_FloatInputGlyph(100, 4, 0, 100, 0);
    HighColor = new KVF_ColorInputGlyph(KVR_Black);
    HighOpacity = new KVF_FloatInputGlyph(100, 4, 0, 100, 0);
    const auto fillRow = [automatic](int32_t row, const char *label, KVF_Glyph *color, KVF_Glyph *opacity) {
        automatic->SetClient(row, 0, new Lumara_InlineLabelGlyph(label));
        automatic->SetClient(row, 1, color);
        automatic->SetClient(row, 2, new Lumara_InlineLabelGlyph("      Opacity: "));
        automatic->SetClient(row, 3, opacity);
        automatic->SetClient(row, 4, new Lumara_InlineLabelGlyph(" %"));
    };
    fillRow(0, "Color of lowest level: ", LowColor, LowOpacity);
    fillRow(1, "Color of highest level: ", HighColor, HighOpacity);

    ManualPoints = new KVF_SimpleGridGlyph(KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton,
                                           KVF_SimpleGridGlyph::ButtonsBelow);
    ManualPoints->SetVerifyRowDelete(false);
    Lumara_InitializeRuleGrid(ManualPoints);
    ManualPoints->AccessStandardGrid()->AddColumn(LevelColumn);
    ManualPoints->AccessStandardGrid()->AddColumn(ColorColumn);
    ManualPoints->AccessStandardGrid()->AddColumn(OpacityColumn);

    Mapping = new Group;
    Mapping->AddToBottom("Automatically compute mapping of grid levels to colors", automatic,
                         Group::ClientPlacement_Below);
    Mapping->AddToBottom("Manually specify mapping of grid levels to colors", ManualPoints,
                         Group::ClientPlacement_Below);
    settings->AddToBottom(Mapping);

    Show = new KVF_CheckBoxContainerGlyph("Show grid using color gradient", settings);
    column->AddToBottom(Show);
}

void LumaraOptionsDialogBoxPage_ColorGradient::LoadControls() const {
    Show->SetValue(Options->GetColorGradient_Show(), 0);
    const Gradient &g = Options->GetColorGradient_Options();
    Resolution->SetValue(g.Resolution);
    const int32_t space = g.ColorInterpolationSpace;
    KV_AssertText(space >= 0 && space <= Gradient::ColorInterpolationSpace_CIELAB, "false", SourceName);
    if (space >= 0 && space <= Gradient::ColorInterpolationSpace_CIELAB)
        InterpolationSpace->SetValue(InterpolationSpaceNames[space]);
    KV_AssertText(g.ColorMappingComputationMethod == Gradient::ColorMappingComputationMethod_Manual ||
                      g.ColorMappingComputationMethod == Gradient::ColorMappingComputationMethod_Automatic,
                  "false", SourceName);
    Mapping->SetValue(g.ColorMappingComputationMethod == Gradient::ColorMappingComputationMethod_Manual ? 1
                                                                                                        : 0);
    LowColor->SetValue(g.AutomaticLowColor);
    LowOpacity->SetValue(g.AutomaticLowOpacity);
    HighColor->SetValue(g.AutomaticHighColor);
    HighOpacity->SetValue(g.AutomaticHighOpacity);
    KVF_StandardGridGlyph *grid = ClearedGrid(ManualPoints->AccessStandardGrid());
    for (auto *p = g.ManualPoints.GetHead(); p; p = p->Next) {
        const Cells cell = NewRow(grid);
        LevelColumn.SetValue(cell(LevelColumn), p->Value.Value);
        ColorColumn.SetValue(cell(ColorColumn), p->Value.Color);
        OpacityColumn.SetValue(cell(OpacityColumn), p->Value.Opacity);
    }
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
}

void LumaraOptionsDialogBoxPage_ColorGradient::SaveControls() {
    Options->SetColorGradient_Show(Show->GetValue(0));
    Gradient g;
    g.ManualPoints = KV_List<Gradient::PointType>();
    g.Resolution = Resolution->GetValue();
    g.ColorInterpolationSpace = Gradient::ColorInterpolationSpace_RGB;
    bool known = false;
    for (int32_t i = 0; i <= Gradient::ColorInterpolationSpace_CIELAB; ++i)
        if (InterpolationSpace->GetValue() == KV_String(InterpolationSpaceNames[i])) {
            g.ColorInterpolationSpace = static_cast<Gradient::ColorInterpolationSpaceType>(i);
            known = true;
        }
    KV_AssertText(known, "false", SourceName);
    g.ColorMappingComputationMethod = Mapping->GetValue() == 1
                                          ? Gradient::ColorMappingComputationMethod_Manual
                                          : Gradient::ColorMappingComputationMethod_Automatic;
    g.AutomaticLowColor = LowColor->GetValue();
    g.AutomaticLowOpacity = LowOpacity->GetValue();
    g.AutomaticHighColor = HighColor->GetValue();
    g.AutomaticHighOpacity = HighOpacity->GetValue();
    KVF_StandardGridGlyph *grid = ManualPoints->AccessStandardGrid();
    for (int32_t i = 0; i < grid->GetNumRows(); ++i) {
        const Cells cell{grid, i};
        g.ManualPoints.AddToTail(Gradient::PointType(LevelColumn.GetValue(cell(LevelColumn)),
                                                     ColorColumn.GetValue(cell(ColorColumn)),
                                                     OpacityColumn.GetValue(cell(OpacityColumn))));
    }
    Options->SetColorGradient_Options(g);
}

// The manual table is needed whichever mapping is chosen: the plot keeps it for a later switch.
void LumaraOptionsDialogBoxPage_ColorGradient::ValidatePage() {
    if (ManualPoints->AccessStandardGrid()->GetNumRows() == 0)
        ReportPageValidationError(
            "No Manual Color Mapping",
            "At least one row must be added to the table that manually maps grid levels to colors.",
            ManualPoints, ManualPoints);
}

void LumaraOptionsDialogBoxPage_ColorGradient::CopyPageOptions(const Set &source, Set &destination) const {
    destination.SetColorGradient_Show(source.GetColorGradient_Show());
    destination.SetColorGradient_Options(source.GetColorGradient_Options());
}

// ---- Geographic annotations ----

LumaraOptionsDialogBoxPage_Annotations::LumaraOptionsDialogBoxPage_Annotations(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Geographic Annotations Description", "Geographic Annotations",
                                          nullptr, options, snapshot) {
    AddHelpTopic("Lumara_DisplayingGeographicAnnotations_id", 0);
}

LumaraOptionsDialogBoxPage_Annotations_Rules::LumaraOptionsDialogBoxPage_Annotations_Rules(
    const KV_String &description, const KV_String &label, KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
    Set *options, Set *snapshot, Family family, const KV_String &showText)
    : LumaraOptionsDialogBoxPage_Abstract(description, label, parent, options, snapshot),
      CategoryColumn("Category", "*", *options, family), NameColumn("Name", "*", *options, family),
      ShowText(showText) {
    NameColumn.SetCategoryColumn(&CategoryColumn);
    AddHelpTopic("Lumara_DisplayingGeographicAnnotations_id", 0);
    AddHelpTopic("Lumara_PlotGeographicAnnotationsDisplayRules_id", 0);
}

void LumaraOptionsDialogBoxPage_Annotations_Rules::AddClientControls(KVF_ColumnGlyph *column) {
    RuleGrid = new KVF_SimpleGridGlyph(Lumara_AllRuleGridButtons, KVF_SimpleGridGlyph::ButtonsBelow);
    Lumara_InitializeRuleGrid(RuleGrid);
    CategoryColumn.SetContainingGrid(RuleGrid);
    NameColumn.SetContainingGrid(RuleGrid);
    Grid()->AddColumn(CategoryColumn);
    Grid()->AddColumn(NameColumn);
    for (KVF_StandardGridColumnBase *c : RuleColumns())
        Grid()->AddColumn(*c);
    Show = new KVF_CheckBoxContainerGlyph(ShowText, RuleGrid);
    Show->SetLeftClientMarginThickness(0);
    Show->SetTopClientMarginThickness(Lumara_PageSpacing(KVF_SizeMetric_Space16));
    column->AddToBottom(Show);
}

// ---- Points ----

LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures::
    LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Annotations_Rules("Points Description", "Points", parent, options, snapshot,
                                                   Column::AnnotationsFamily_Point,
                                                   "Show point geographic annotations") {
    AddHelpTopic("Lumara_DisplayingPointGeographicAnnotations_id", 0);
}

std::vector<KVF_StandardGridColumnBase *>
LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures::RuleColumns() {
    return {&ShowColumn, &SymbolColumn,     &ColorColumn,     &LabelColumn,
            &FontColumn, &PointLayerColumn, &LabelLayerColumn};
}

void LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures::LoadControls() const {
    Show->SetValue(Options->GetPointAnnotations_Show(), 0);
    KVF_StandardGridGlyph *grid = ClearedGrid(Grid());
    for (auto *l = Options->GetPointAnnotations_Rules().GetHead(); l; l = l->Next) {
        const Set::PointAnnotations_RuleStruct &r = l->Value;
        const Cells cell = NewRow(grid);
        CategoryColumn.SetValue(cell(CategoryColumn), r.CategoryFilter);
        NameColumn.SetValue(cell(NameColumn), r.NameFilter);
        ShowColumn.SetValue(cell(ShowColumn), r.Show);
        SymbolColumn.SetValue(cell(SymbolColumn), r.Symbol);
        ColorColumn.SetValue(cell(ColorColumn), r.Color);
        LabelColumn.SetValue(cell(LabelColumn), r.ShowLabel);
        FontColumn.SetValue(cell(FontColumn), r.LabelFont);
        PointLayerColumn.SetValue(cell(PointLayerColumn), r.PointLayerName);
        LabelLayerColumn.SetValue(cell(LabelLayerColumn), r.LabelLayerName);
    }
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
}

void LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures::SaveControls() {
    Options->SetPointAnnotations_Show(Show->GetValue(0));
    Set::PointAnnotations_RuleListType rules;
    for (int32_t i = 0; i < Grid()->GetNumRows(); ++i) {
        const Cells cell{Grid(), i};
        Set::PointAnnotations_RuleStruct r;
        r.CategoryFilter = CategoryColumn.GetValue(cell(CategoryColumn));
        r.NameFilter = NameColumn.GetValue(cell(NameColumn));
        r.Show = ShowColumn.GetValue(cell(ShowColumn));
        r.Symbol = SymbolColumn.GetValue(cell(SymbolColumn));
        r.Color = ColorColumn.GetValue(cell(ColorColumn));
        r.ShowLabel = LabelColumn.GetValue(cell(LabelColumn));
        r.LabelFont = FontColumn.GetValue(cell(FontColumn));
        r.PointLayerName = PointLayerColumn.GetValue(cell(PointLayerColumn));
        r.LabelLayerName = LabelLayerColumn.GetValue(cell(LabelLayerColumn));
        rules.AddToTail(r);
    }
    Options->SetPointAnnotations_Rules(rules);
}

void LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures::CopyPageOptions(const Set &source,
                                                                                     Set &destination) const {
    destination.SetPointAnnotations_Show(source.GetPointAnnotations_Show());
    destination.SetPointAnnotations_Rules(source.GetPointAnnotations_Rules());
}

// ---- Lines ----

LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures::
    LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Annotations_Rules("Lines Description", "Lines", parent, options, snapshot,
                                                   Column::AnnotationsFamily_Line,
                                                   "Show line geographic annotations") {
    AddHelpTopic("Lumara_DisplayingLineGeographicAnnotations_id", 0);
}

std::vector<KVF_StandardGridColumnBase *>
LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures::RuleColumns() {
    return {&ShowColumn,  &ColorColumn, &WidthColumn,     &PatternColumn,
            &LabelColumn, &FontColumn,  &LineLayerColumn, &LabelLayerColumn};
}

void LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures::LoadControls() const {
    Show->SetValue(Options->GetLineAnnotations_Show(), 0);
    KVF_StandardGridGlyph *grid = ClearedGrid(Grid());
    for (auto *l = Options->GetLineAnnotations_Rules().GetHead(); l; l = l->Next) {
        const Set::LineAnnotations_RuleStruct &r = l->Value;
        const Cells cell = NewRow(grid);
        CategoryColumn.SetValue(cell(CategoryColumn), r.CategoryFilter);
        NameColumn.SetValue(cell(NameColumn), r.NameFilter);
        ShowColumn.SetValue(cell(ShowColumn), r.Show);
        ColorColumn.SetValue(cell(ColorColumn), r.Color);
        WidthColumn.SetValue(cell(WidthColumn), r.WidthInMillimeters);
        PatternColumn.SetValue(cell(PatternColumn), r.DashLinePattern);
        LabelColumn.SetValue(cell(LabelColumn), r.ShowLabel);
        FontColumn.SetValue(cell(FontColumn), r.LabelFont);
        LineLayerColumn.SetValue(cell(LineLayerColumn), r.LineLayerName);
        LabelLayerColumn.SetValue(cell(LabelLayerColumn), r.LabelLayerName);
    }
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
}

void LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures::SaveControls() {
    Options->SetLineAnnotations_Show(Show->GetValue(0));
    Set::LineAnnotations_RuleListType rules;
    for (int32_t i = 0; i < Grid()->GetNumRows(); ++i) {
        const Cells cell{Grid(), i};
        Set::LineAnnotations_RuleStruct r;
        r.CategoryFilter = CategoryColumn.GetValue(cell(CategoryColumn));
        r.NameFilter = NameColumn.GetValue(cell(NameColumn));
        r.Show = ShowColumn.GetValue(cell(ShowColumn));
        r.Color = ColorColumn.GetValue(cell(ColorColumn));
        r.WidthInMillimeters = WidthColumn.GetValue(cell(WidthColumn));
        r.DashLinePattern = PatternColumn.GetValue(cell(PatternColumn));
        r.ShowLabel = LabelColumn.GetValue(cell(LabelColumn));
        r.LabelFont = FontColumn.GetValue(cell(FontColumn));
        r.LineLayerName = LineLayerColumn.GetValue(cell(LineLayerColumn));
        r.LabelLayerName = LabelLayerColumn.GetValue(cell(LabelLayerColumn));
        rules.AddToTail(r);
    }
    Options->SetLineAnnotations_Rules(rules);
}

void LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures::CopyPageOptions(const Set &source,
                                                                                    Set &destination) const {
    destination.SetLineAnnotations_Show(source.GetLineAnnotations_Show());
    destination.SetLineAnnotations_Rules(source.GetLineAnnotations_Rules());
}

// ---- Areas ----

LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures::
    LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Annotations_Rules("Areas Description", "Areas", parent, options, snapshot,
                                                   Column::AnnotationsFamily_Area,
                                                   "Show area geographic annotations") {
    AddHelpTopic("Lumara_DisplayingAreaGeographicAnnotations_id", 0);
}

std::vector<KVF_StandardGridColumnBase *>
LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures::RuleColumns() {
    return {&ShowColumn,    &OutlineColumn, &OutlineColorColumn, &WidthColumn,
            &PatternColumn, &FillColumn,    &FillColorColumn,    &FillOpacityColumn,
            &LabelColumn,   &FontColumn,    &AreaLayerColumn,    &LabelLayerColumn};
}

void LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures::LoadControls() const {
    Show->SetValue(Options->GetAreaAnnotations_Show(), 0);
    KVF_StandardGridGlyph *grid = ClearedGrid(Grid());
    for (auto *l = Options->GetAreaAnnotations_Rules().GetHead(); l; l = l->Next) {
        const Set::AreaAnnotations_RuleStruct &r = l->Value;
        const Cells cell = NewRow(grid);
        CategoryColumn.SetValue(cell(CategoryColumn), r.CategoryFilter);
        NameColumn.SetValue(cell(NameColumn), r.NameFilter);
        ShowColumn.SetValue(cell(ShowColumn), r.Show);
        OutlineColumn.SetValue(cell(OutlineColumn), r.DrawOutline);
        OutlineColorColumn.SetValue(cell(OutlineColorColumn), r.OutlineColor);
        WidthColumn.SetValue(cell(WidthColumn), r.OutlineWidthInMillimeters);
        PatternColumn.SetValue(cell(PatternColumn), r.OutlineDashLinePattern);
        FillColumn.SetValue(cell(FillColumn), r.Fill);
        FillColorColumn.SetValue(cell(FillColorColumn), r.FillColor);
        FillOpacityColumn.SetValue(cell(FillOpacityColumn), r.FillOpacity);
        LabelColumn.SetValue(cell(LabelColumn), r.ShowLabel);
        FontColumn.SetValue(cell(FontColumn), r.LabelFont);
        AreaLayerColumn.SetValue(cell(AreaLayerColumn), r.AreaLayerName);
        LabelLayerColumn.SetValue(cell(LabelLayerColumn), r.LabelLayerName);
    }
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
}

void LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures::SaveControls() {
    Options->SetAreaAnnotations_Show(Show->GetValue(0));
    Set::AreaAnnotations_RuleListType rules;
    for (int32_t i = 0; i < Grid()->GetNumRows(); ++i) {
        const Cells cell{Grid(), i};
        Set::AreaAnnotations_RuleStruct r;
        r.CategoryFilter = CategoryColumn.GetValue(cell(CategoryColumn));
        r.NameFilter = NameColumn.GetValue(cell(NameColumn));
        r.Show = ShowColumn.GetValue(cell(ShowColumn));
        r.DrawOutline = OutlineColumn.GetValue(cell(OutlineColumn));
        r.OutlineColor = OutlineColorColumn.GetValue(cell(OutlineColorColumn));
        r.OutlineWidthInMillimeters = WidthColumn.GetValue(cell(WidthColumn));
        r.OutlineDashLinePattern = PatternColumn.GetValue(cell(PatternColumn));
        r.Fill = FillColumn.GetValue(cell(FillColumn));
        r.FillColor = FillColorColumn.GetValue(cell(FillColorColumn));
        r.FillOpacity = FillOpacityColumn.GetValue(cell(FillOpacityColumn));
        r.ShowLabel = LabelColumn.GetValue(cell(LabelColumn));
        r.LabelFont = FontColumn.GetValue(cell(FontColumn));
        r.AreaLayerName = AreaLayerColumn.GetValue(cell(AreaLayerColumn));
        r.LabelLayerName = LabelLayerColumn.GetValue(cell(LabelLayerColumn));
        rules.AddToTail(r);
    }
    Options->SetAreaAnnotations_Rules(rules);
}

void LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures::CopyPageOptions(const Set &source,
                                                                                    Set &destination) const {
    destination.SetAreaAnnotations_Show(source.GetAreaAnnotations_Show());
    destination.SetAreaAnnotations_Rules(source.GetAreaAnnotations_Rules());
}

// ---- Grid data points ----

LumaraOptionsDialogBoxPage_Annotations_GridPoints::LumaraOptionsDialogBoxPage_Annotations_GridPoints(
    Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Grid Data Points Description", "Grid Data Points", nullptr, options,
                                      snapshot) {
    AddHelpTopic("SRGF_IntroductionToGrids_id", 0);
    AddHelpTopic("Lumara_DisplayingGridDataPoints_id", 0);
    // A step outside the list (a hand-edited plot file) is shown at the nearest one offered.
    auto &step =
        Rows.Add(
                KV_String(),
                KVF_ChoiceRow(
                    std::vector<KV_String>(std::begin(GridPointStepNames), std::end(GridPointStepNames))),
                KVF_RowField<Set, long>{
                    [](const Set &set) {
                        return long(std::clamp(set.GetGridPoints_GridPointStep(), 1, NumGridPointSteps) - 1);
                    },
                    [](Set &set, const long &index) { set.SetGridPoints_GridPointStep(int32_t(index) + 1); }})
            .Within();
    auto &nesting = Rows.Add(KV_String(), KVF_ShownBySetValue<KVF_IntegerRow>(KVF_IntegerRow(99, 0, 999, 5)),
                             &Set::GetGridPoints_MaxSubgridNestingLevelToShow,
                             &Set::SetGridPoints_MaxSubgridNestingLevelToShow)
                        .Within();
    auto &symbol = Rows.Add(KV_String(), KVF_CustomRow<KVPICxKVF_SymbolInputGlyph>([] {
                                auto *input = new KVPICxKVF_SymbolInputGlyph(KVPIC_GetDefaultSymbol());
                                input->SetHideColorControls(true);
                                return input;
                            }),
                            &Set::GetGridPoints_Symbol, &Set::SetGridPoints_Symbol)
                       .Within();
    auto &color =
        Rows.Add(KV_String(), KVF_ColorRow(), &Set::GetGridPoints_Color, &Set::SetGridPoints_Color).Within();
    auto &label = Rows.Add(KV_String(), KVF_CheckRow("Label data points"), &Set::GetGridPoints_Label,
                           &Set::SetGridPoints_Label)
                      .Within();
    auto &font = Rows.Add(KV_String(), KVF_CustomRow<KVF_FontInputGlyph>([] {
                              return new KVF_FontInputGlyph(Lumara_DefaultLabelFont());
                          }),
                          &Set::GetGridPoints_LabelFont, &Set::SetGridPoints_LabelFont)
                     .Within();
    Rows.Add(
        KV_String(),
        KVF_SwitchRow("Show grid data points",
                      [&step, &nesting, &symbol, &color, &label, &font] {
                          KVF_ColumnGlyph *settings = Lumara_NewPageColumn();
                          settings->AddToBottom(Lumara_NewPageRow({"Show ", step.Get(), " data point"}));
                          settings->AddToBottom(Lumara_NewPageRow(
                              {"Show data points in subgrids nested up to ", nesting.Get(), " levels deep"}));
                          settings->AddToBottom(Lumara_NewPageRow({"Symbol: ", symbol.Get()}));
                          settings->AddToBottom(Lumara_NewPageRow({"Color: ", color.Get()}));
                          settings->AddToBottom(label.Get());
                          settings->AddToBottom(Lumara_NewPageRow({"Font: ", font.Get()}));
                          return settings;
                      }),
        &Set::GetGridPoints_Show, &Set::SetGridPoints_Show);
}
