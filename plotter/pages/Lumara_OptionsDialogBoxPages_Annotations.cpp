/*
 * Declares the option pages for the colour gradient, the geographic annotations and the grid data
 * points. Each page's constructor lists rows that tie a control to a getter and a setter of the
 * options set, and the page base then loads, saves and copies through those rows. Controls that
 * sit inside another control are declared first and marked Within; a later row fetches them with
 * Get() and lays them out, ending in a switch row that shows or hides the feature. The point, line
 * and area pages share one scheme: filter columns first, then their own columns, then the grid and
 * its switch.
 */
#include "Lumara_OptionsDialogBoxPages_Annotations.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FontInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVPICxKVF_DashLinePatternInput.h"
#include "KVPICxKVF_SymbolInputGlyph.h"
#include "KV_Format.h"
#include "KV_ToString.h"
#include "Lumara_OptionsDialogBoxPageParts.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {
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
// The list position stands for the step minus one, so the names must cover the range from its
// lowest step, 1, to its highest without a gap. Changing the limits without changing the names
// stops the build here.
static_assert(int32_t(std::size(GridPointStepNames)) == Set::GridPoints_GridPointStepLimits.Highest &&
              Set::GridPoints_GridPointStepLimits.Lowest == 1);
// Serves both as the number of named steps and as the list index of the extra entry, which comes
// straight after them: the names fill indexes 0 to 19, the extra entry is at 20.
constexpr int32_t NumGridPointSteps = int32_t(std::size(GridPointStepNames));

// The entries of the step list: the steps offered, and a stored step beyond them (a hand-edited
// plot file) as it is, so that the page shows what the plot draws and keeps it until another is
// chosen.
std::vector<KV_String> GridPointStepEntries(int32_t stored) {
    // A stored step of 3 gives the 20 names alone. A stored step of 25 gives 21 entries, the last
    // one naming 25, and a step of 0 is treated in the same way because it lies below the lowest
    // limit.
    std::vector<KV_String> entries(std::begin(GridPointStepNames), std::end(GridPointStepNames));
    if (!Set::GridPoints_GridPointStepLimits.Contain(stored))
        entries.push_back(KV_Format("a step of {$1}, beyond the steps offered", KV_ToString(stored)));
    return entries;
}

// A member of the set's gradient options.
template <class T> KVF_RowField<Set, T> GradientField(T Gradient::*member) {
    // Builds the getter and setter of a row from a pointer to one member of the gradient options.
    // The pointer is captured by value, so the pair does not depend on this call's parameter once
    // it has returned.
    return {[member](const Set &set) { return set.GetColorGradient_Options().*member; },
            [member](Set &set, const T &value) {
                // The set hands out and takes back the gradient options as a whole. Reading them
                // afresh for each save keeps what the other rows have just written; starting from
                // an older copy would undo those changes.
                Gradient g = set.GetColorGradient_Options();
                g.*member = value;
                set.SetColorGradient_Options(g);
            }};
}

using OpacityRow = KVF_ShownBySetValue<KVF_FloatRow>;
// Used for the lowest and the highest level alike. The numbers are the same as those of the manual
// table's opacity column, so a change to the percentage range belongs in both places.
OpacityRow NewOpacityRow() {
    return OpacityRow(KVF_FloatRow(100, 4, 0, 100));
}
} // namespace

// ---- Colour gradient ----

LumaraOptionsDialogBoxPage_ColorGradient::LumaraOptionsDialogBoxPage_ColorGradient(Set *options,
                                                                                   Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Color Gradient Description", "Color Gradient", nullptr, options,
                                      snapshot) {
    AddHelpTopic("Lumara_ColorGradientPlots_id", 0);
    auto &resolution =
        Rows.Add(KV_String(), KVF_ShownBySetValue<KVF_IntegerRow>(KVF_IntegerRow(10, 2, 10000, 5)),
                 GradientField(&Gradient::Resolution))
            .Within();
    // The chosen position is what gets stored, so the order of the names must follow the stored
    // values. Reordering them would give existing plots another interpolation space.
    auto &space = Rows.Add(KV_String(),
                           KVF_ChoiceRow(std::vector<KV_String>(std::begin(InterpolationSpaceNames),
                                                                std::end(InterpolationSpaceNames))),
                           GradientField(&Gradient::ColorInterpolationSpace))
                      .Within();
    auto &lowColor =
        Rows.Add(KV_String(), KVF_ColorRow(), GradientField(&Gradient::AutomaticLowColor)).Within();
    auto &lowOpacity =
        Rows.Add(KV_String(), NewOpacityRow(), GradientField(&Gradient::AutomaticLowOpacity)).Within();
    auto &highColor =
        Rows.Add(KV_String(), KVF_ColorRow(), GradientField(&Gradient::AutomaticHighColor)).Within();
    auto &highOpacity =
        Rows.Add(KV_String(), NewOpacityRow(), GradientField(&Gradient::AutomaticHighOpacity)).Within();

    // The column is remembered because ValidatePage reads the levels through it. The last two
    // arguments keep a level within the set's largest magnitude on either side of zero.
    ManualPointLevelColumn = &ManualPointColumns.Add<KVF_StandardGridColumn_FloatInput>(
        &Point::Value, "Level", 0, 6, -Set::MaxLevelMagnitude, Set::MaxLevelMagnitude);
    ManualPointColumns.Add<KVF_StandardGridColumn_Color>(&Point::Color, "Color", KVR_Lime);
    ManualPointColumns.Add<KVF_StandardGridColumn_FloatInput>(&Point::Opacity, "Opacity (%)", 100, 4, 0, 100);
    // Held in a member, not in a local reference like the other rows, because ValidatePage needs
    // the table as well as the row below that places it.
    ManualPoints = &Rows.Add(KV_String(), KVF_CustomRow<ManualPointsGrid>([this] {
                                 // There are no move buttons here, unlike in the annotation rule
                                 // grids. The order of the rows still matters, and ValidatePage
                                 // checks it.
                                 auto *grid = new ManualPointsGrid(ManualPointColumns,
                                                                   KVF_SimpleGrid_AddButton |
                                                                       KVF_SimpleGrid_DeleteButton,
                                                                   KVF_SimpleGridGlyph::ButtonsBelow);
                                 grid->SetVerifyRowDelete(false);
                                 Lumara_InitializeRuleGrid(grid);
                                 ManualPointColumns.AddTo(*grid->AccessStandardGrid());
                                 return grid;
                             }),
                             GradientField(&Gradient::ManualPoints))
                        .Within();

    // The captures refer to the row objects themselves, since lowColor and the others are
    // references. The rows must therefore stay at the same address for as long as this function
    // may be called.
    auto &mapping =
        Rows.Add(KV_String(), KVF_CustomRow<Group>([&lowColor, &lowOpacity, &highColor, &highOpacity, this] {
                     // Two rows, for the lowest and the highest level, and five columns: label,
                     // colour, opacity label, opacity, percent sign. A further part in a row needs
                     // a larger column count here.
                     auto *automatic =
                         new KVF_TableLayoutGlyph(2, 5, KVF_TableLayoutGlyph::CenteredRowsWithoutLeftMargin);
                     const auto fillRow = [automatic](int32_t row, const char *label, KVF_Glyph *color,
                                                      KVF_Glyph *opacity) {
                         automatic->SetClient(row, 0, new Lumara_InlineLabelGlyph(label));
                         automatic->SetClient(row, 1, color);
                         automatic->SetClient(row, 2, new Lumara_InlineLabelGlyph("      Opacity: "));
                         automatic->SetClient(row, 3, opacity);
                         automatic->SetClient(row, 4, new Lumara_InlineLabelGlyph(" %"));
                     };
                     fillRow(0, "Color of lowest level: ", lowColor.Get(), lowOpacity.Get());
                     fillRow(1, "Color of highest level: ", highColor.Get(), highOpacity.Get());
                     auto *method = new Group;
                     // The order of these two calls fixes the choice numbers: automatic is 0 and
                     // manual is 1. The field below translates by those numbers, so exchanging the
                     // calls alone would swap the meaning of the choice.
                     method->AddToBottom("Automatically compute mapping of grid levels to colors", automatic,
                                         Group::ClientPlacement_Below);
                     method->AddToBottom("Manually specify mapping of grid levels to colors",
                                         ManualPoints->Get(), Group::ClientPlacement_Below);
                     return method;
                 }),
                 KVF_RowField<Set, int32_t>{
                     [](const Set &set) {
                         // Only the manual method gives 1. Any other stored value shows as
                         // automatic, which matches the setter, where any choice other than 1
                         // stores the automatic method.
                         return set.GetColorGradient_Options().ColorMappingComputationMethod ==
                                        Gradient::ColorMappingComputationMethod_Manual
                                    ? 1
                                    : 0;
                     },
                     [](Set &set, const int32_t &choice) {
                         // Starts from the current options so that the colours, opacities and
                         // manual points survive a change of method.
                         Gradient g = set.GetColorGradient_Options();
                         g.ColorMappingComputationMethod =
                             choice == 1 ? Gradient::ColorMappingComputationMethod_Manual
                                         : Gradient::ColorMappingComputationMethod_Automatic;
                         set.SetColorGradient_Options(g);
                     }})
            .Within();
    // Declared last because its contents are the controls of the rows above. The low and high
    // colours, the opacities and the manual table are not added here one by one: they arrive
    // inside the mapping group.
    Rows.Add(KV_String(),
             KVF_SwitchRow(
                 "Show grid using color gradient",
                 [&resolution, &space, &mapping] {
                     KVF_ColumnGlyph *settings = Lumara_NewPageColumn();
                     settings->AddToBottom(Lumara_NewPageRow({"Resolution: ", resolution.Get(), " pixels"}));
                     settings->AddToBottom(Lumara_NewPageRow({"Color interpolation space: ", space.Get()}));
                     settings->AddToBottom(mapping.Get());
                     return settings;
                 }),
             &Set::GetColorGradient_Show, &Set::SetColorGradient_Show);
}

// The manual table is needed whichever mapping is chosen: the plot keeps it for a later switch.
void LumaraOptionsDialogBoxPage_ColorGradient::ValidatePage() {
    // An empty table is reported here, since the loop further down compares neighbouring rows and
    // does not run for a table of none or one.
    if (ManualPoints->Get()->AccessStandardGrid()->GetNumRows() == 0)
        ReportPageValidationError(
            "No Manual Color Mapping",
            "At least one row must be added to the table that manually maps grid levels to colors.",
            ManualPoints->Get(), ManualPoints->Get());
    // The gradient runs from each level's colour to the next one's: levels out of order give no
    // gradient at all (the whole grid one colour), so each must lie above the one before.
    KVF_StandardGridGlyph *grid = ManualPoints->Get()->AccessStandardGrid();
    // Starts at the second row, because the first has no predecessor. Comparing neighbours is
    // enough: if each level is above the one before, the whole table rises.
    for (int32_t i = 1; i < grid->GetNumRows(); ++i) {
        // The levels are read from the cells on screen, not from the edited set, so the check
        // covers what has been typed even if it has not been saved yet.
        KVF_Glyph *before = grid->GetElementGlyph(i - 1, ManualPointLevelColumn);
        KVF_Glyph *cell = grid->GetElementGlyph(i, ManualPointLevelColumn);
        const double previous = ManualPointLevelColumn->GetValue(before),
                     level = ManualPointLevelColumn->GetValue(cell);
        // Written as a negated comparison so that equal levels fail too, as would a value that is
        // not a number. With levels 10, 20, 20 the pair at i = 2 fails, and the message counts
        // from one and names row 3.
        if (!(level > previous))
            ReportPageValidationError(
                "Color Mapping Levels Out of Order",
                KV_Format("The levels that map grid levels to colors must rise from each row to the next: "
                          "row {$1} holds {$2}, which is not above {$3} of the row before.",
                          KV_ToString(i + 1), KV_ToString(level), KV_ToString(previous)),
                cell, cell);
    }
}

// ---- Geographic annotations ----

LumaraOptionsDialogBoxPage_Annotations::LumaraOptionsDialogBoxPage_Annotations(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Geographic Annotations Description", "Geographic Annotations",
                                          nullptr, options, snapshot) {
    // Has no rows of its own. The point, line and area pages take this page as their parent and
    // hold the rules.
    AddHelpTopic("Lumara_DisplayingGeographicAnnotations_id", 0);
}

// Common base of the point, line and area pages. The family is stored for the filter columns,
// which are created later by AddFilterColumns. A derived constructor calls AddFilterColumns, adds
// its own columns and then calls AddRuleRows.
LumaraOptionsDialogBoxPage_Annotations_Rules::LumaraOptionsDialogBoxPage_Annotations_Rules(
    const KV_String &description, const KV_String &label, KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
    Set *options, Set *snapshot, Family family)
    : LumaraOptionsDialogBoxPage_Rows(description, label, parent, options, snapshot), FamilyOf(family) {
    AddHelpTopic("Lumara_DisplayingGeographicAnnotations_id", 0);
    AddHelpTopic("Lumara_PlotGeographicAnnotationsDisplayRules_id", 0);
}

// Adds the two columns that the rule pages have in common. It has to run before AddRuleRows, whose
// grid function uses the stored column pointers, and before the page's own columns if Category and
// Name are to stay in front.
template <class Rule>
void LumaraOptionsDialogBoxPage_Annotations_Rules::AddFilterColumns(KVF_ListGridColumns<Rule> &columns) {
    // The word "template" is required because the type of columns depends on Rule; without it the
    // compiler would read the angle bracket as a comparison.
    CategoryColumn =
        &columns.template Add<Column>(&Rule::CategoryFilter, "Category", "*", *Options, FamilyOf);
    NameColumn = &columns.template Add<Column>(&Rule::NameFilter, "Name", "*", *Options, FamilyOf);
    // The name column is told which column holds the category of the same rule, so the category
    // column must have been created first.
    NameColumn->SetCategoryColumn(CategoryColumn);
}

// Declares the grid of rules and the switch that contains it. The grid function keeps a reference
// to columns, so a caller must pass columns that live as long as the page does; the three rule
// pages pass their Columns member.
template <class Rule>
void LumaraOptionsDialogBoxPage_Annotations_Rules::AddRuleRows(const KVF_ListGridColumns<Rule> &columns,
                                                               const KV_String &showText,
                                                               KVF_RowField<Set, bool> show,
                                                               KVF_RowField<Set, KV_List<Rule>> rules) {
    auto &grid = Rows.Add(KV_String(), KVF_CustomRow<KVF_ListGridGlyph<Rule>>([this, &columns] {
                              auto *ruleGrid = new KVF_ListGridGlyph<Rule>(columns, Lumara_AllRuleGridButtons,
                                                                           KVF_SimpleGridGlyph::ButtonsBelow);
                              Lumara_InitializeRuleGrid(ruleGrid);
                              // Both filter columns need to know the grid they stand in. That can
                              // only be done here, as the grid does not exist before this function
                              // runs.
                              CategoryColumn->SetContainingGrid(ruleGrid);
                              NameColumn->SetContainingGrid(ruleGrid);
                              columns.AddTo(*ruleGrid->AccessStandardGrid());
                              return ruleGrid;
                          }),
                          std::move(rules))
                     .Within();
    // The switch shows the grid as its contents, so the grid's row has to be declared before it.
    // Its getter and setter handle the feature's on and off state separately from the list of
    // rules.
    Rows.Add(KV_String(), KVF_SwitchRow(showText, [&grid] { return grid.Get(); }), std::move(show));
}

// ---- Points ----

LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures::
    LumaraOptionsDialogBoxPage_Annotations_PointGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Annotations_Rules("Points Description", "Points", parent, options, snapshot,
                                                   Column::AnnotationsFamily_Point) {
    AddHelpTopic("Lumara_DisplayingPointGeographicAnnotations_id", 0);
    using Rule = Set::PointAnnotations_RuleStruct;
    // Comes before the page's own columns, which puts the filters at the left and sets the
    // pointers that AddRuleRows relies on.
    AddFilterColumns(Columns);
    // Each column ties one field of the rule to a title and a starting value. A newly added point
    // rule is therefore shown, black and without a label until the user changes it.
    Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::Show, "Show", true);
    Columns.Add<KVPICxKVF_GridColumn_SymbolInput>(&Rule::Symbol, "Symbol", KVPIC_Symbol(), true);
    Columns.Add<KVF_StandardGridColumn_Color>(&Rule::Color, "Color", KVR_Black);
    Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::ShowLabel, "Label", false);
    Columns.Add<KVF_StandardGridColumn_AbstractFont>(&Rule::LabelFont, "Label Font",
                                                     Lumara_DefaultLabelFont());
    // The points and their labels have separate layer names, each with its own starting text, so
    // the two can be told apart by layer.
    Columns.Add<KVF_StandardGridColumn_String>(&Rule::PointLayerName, "Point Layer Name", "Point Annotations",
                                               15, 0);
    Columns.Add<KVF_StandardGridColumn_String>(&Rule::LabelLayerName, "Label Layer Name",
                                               "Point Annotation Labels", 15, 0);
    // Passes the on/off option and the rule list as two independent fields: switching the points
    // off does not by itself empty the list.
    AddRuleRows(Columns, "Show point geographic annotations",
                KVF_FieldOf<Set>(&Set::GetPointAnnotations_Show, &Set::SetPointAnnotations_Show),
                KVF_FieldOf<Set>(&Set::GetPointAnnotations_Rules, &Set::SetPointAnnotations_Rules));
}

// ---- Lines ----

LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures::
    LumaraOptionsDialogBoxPage_Annotations_LineGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Annotations_Rules("Lines Description", "Lines", parent, options, snapshot,
                                                   Column::AnnotationsFamily_Line) {
    AddHelpTopic("Lumara_DisplayingLineGeographicAnnotations_id", 0);
    using Rule = Set::LineAnnotations_RuleStruct;
    // Same sequence as on the point page; the columns differ because a line has a width and a
    // pattern in place of a symbol.
    AddFilterColumns(Columns);
    Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::Show, "Show", true);
    Columns.Add<KVF_StandardGridColumn_Color>(&Rule::Color, "Color", KVR_Black);
    // The width is in millimetres, starts at 0.2 and may run from 0 to 100. The outline width of
    // the area page has the same numbers.
    Columns.Add<KVF_StandardGridColumn_FloatInput>(&Rule::WidthInMillimeters, "Width (mm.)", 0.2, 6, 0, 100);
    Columns.Add<KVPICxKVF_GridColumn_DashLinePatternInput>(&Rule::DashLinePattern, "Line Pattern",
                                                           KVPIC_DashLinePattern());
    Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::ShowLabel, "Label", false);
    Columns.Add<KVF_StandardGridColumn_AbstractFont>(&Rule::LabelFont, "Label Font",
                                                     Lumara_DefaultLabelFont());
    Columns.Add<KVF_StandardGridColumn_String>(&Rule::LineLayerName, "Line Layer Name", "Line Annotations",
                                               15, 0);
    Columns.Add<KVF_StandardGridColumn_String>(&Rule::LabelLayerName, "Label Layer Name",
                                               "Line Annotation Labels", 15, 0);
    AddRuleRows(Columns, "Show line geographic annotations",
                KVF_FieldOf<Set>(&Set::GetLineAnnotations_Show, &Set::SetLineAnnotations_Show),
                KVF_FieldOf<Set>(&Set::GetLineAnnotations_Rules, &Set::SetLineAnnotations_Rules));
}

// ---- Areas ----

LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures::
    LumaraOptionsDialogBoxPage_Annotations_AreaGeographicFeatures(
        KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Annotations_Rules("Areas Description", "Areas", parent, options, snapshot,
                                                   Column::AnnotationsFamily_Area) {
    AddHelpTopic("Lumara_DisplayingAreaGeographicAnnotations_id", 0);
    using Rule = Set::AreaAnnotations_RuleStruct;
    // Fills in the filter columns for areas. The family given to the base constructor is what
    // distinguishes them from those of the point and line pages.
    AddFilterColumns(Columns);
    Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::Show, "Show", true);
    // Outline and fill are two separate switches, so a rule can have either, both or neither. A
    // new rule starts with the outline on and the fill off, while its fill colour and opacity
    // already hold white and 100 percent.
    Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::DrawOutline, "Outline", true);
    Columns.Add<KVF_StandardGridColumn_Color>(&Rule::OutlineColor, "Outline Color", KVR_Black);
    Columns.Add<KVF_StandardGridColumn_FloatInput>(&Rule::OutlineWidthInMillimeters, "Width (mm.)", 0.2, 6, 0,
                                                   100);
    Columns.Add<KVPICxKVF_GridColumn_DashLinePatternInput>(&Rule::OutlineDashLinePattern, "Outline Pattern",
                                                           KVPIC_DashLinePattern());
    Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::Fill, "Fill", false);
    Columns.Add<KVF_StandardGridColumn_Color>(&Rule::FillColor, "Fill Color", KVR_White);
    Columns.Add<KVF_StandardGridColumn_FloatInput>(&Rule::FillOpacity, "Fill Opacity (%)", 100, 4, 0, 100);
    Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::ShowLabel, "Label", false);
    Columns.Add<KVF_StandardGridColumn_AbstractFont>(&Rule::LabelFont, "Label Font",
                                                     Lumara_DefaultLabelFont());
    Columns.Add<KVF_StandardGridColumn_String>(&Rule::AreaLayerName, "Area Layer Name", "Area Annotations",
                                               15, 0);
    Columns.Add<KVF_StandardGridColumn_String>(&Rule::LabelLayerName, "Label Layer Name",
                                               "Area Annotation Labels", 15, 0);
    // The row type is deduced from Columns, so the getter and setter given here must deal in lists
    // of the same area rule.
    AddRuleRows(Columns, "Show area geographic annotations",
                KVF_FieldOf<Set>(&Set::GetAreaAnnotations_Show, &Set::SetAreaAnnotations_Show),
                KVF_FieldOf<Set>(&Set::GetAreaAnnotations_Rules, &Set::SetAreaAnnotations_Rules));
}

// ---- Grid data points ----

LumaraOptionsDialogBoxPage_Annotations_GridPoints::LumaraOptionsDialogBoxPage_Annotations_GridPoints(
    Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Grid Data Points Description", "Grid Data Points", nullptr, options,
                                      snapshot) {
    AddHelpTopic("SRGF_IntroductionToGrids_id", 0);
    AddHelpTopic("Lumara_DisplayingGridDataPoints_id", 0);
    // Read once, while the page is being constructed, and used for both the list's extra entry and
    // the setter. The text of that entry and the value it saves therefore agree even if the step
    // in the set has changed since.
    const int32_t stored = options->GetGridPoints_GridPointStep();
    auto &step =
        Rows.Add(KV_String(), KVF_ChoiceRow(GridPointStepEntries(stored)),
                 KVF_RowField<Set, long>{[](const Set &set) {
                                             // Turns a step into a list position: step 3 gives
                                             // index 2. A step outside 1 to 20, such as 25, gives
                                             // index 20, where the extra entry stands.
                                             const int32_t n = set.GetGridPoints_GridPointStep();
                                             return long(Set::GridPoints_GridPointStepLimits.Contain(n)
                                                             ? n - 1
                                                             : NumGridPointSteps);
                                         },
                                         [stored](Set &set, const long &index) {
                                             // The reverse of the getter: index 2 saves step 3,
                                             // and index 20 saves the step the page was opened
                                             // with. An unusual step is thus kept when the user
                                             // leaves the list alone.
                                             set.SetGridPoints_GridPointStep(
                                                 index < NumGridPointSteps ? int32_t(index) + 1 : stored);
                                         }})
            .Within();
    auto &nesting = Rows.Add(KV_String(), KVF_ShownBySetValue<KVF_IntegerRow>(KVF_IntegerRow(99, 0, 999, 5)),
                             &Set::GetGridPoints_MaxSubgridNestingLevelToShow,
                             &Set::SetGridPoints_MaxSubgridNestingLevelToShow)
                        .Within();
    // The symbol input's own colour controls are hidden because the colour of the points is a
    // separate option with its own row below.
    auto &symbol = Rows.Add(KV_String(), KVF_CustomRow<KVPICxKVF_SymbolInputGlyph>([] {
                                auto *input = new KVPICxKVF_SymbolInputGlyph(KVPIC_GetDefaultSymbol());
                                input->SetHideColorControls(true);
                                return input;
                            }),
                            &Set::GetGridPoints_Symbol, &Set::SetGridPoints_Symbol)
                       .Within();
    auto &color =
        Rows.Add(KV_String(), KVF_ColorRow(), &Set::GetGridPoints_Color, &Set::SetGridPoints_Color).Within();
    // The check box carries its own text, so the layout below adds it directly instead of putting
    // a label in front of it.
    auto &label = Rows.Add(KV_String(), KVF_CheckRow("Label data points"), &Set::GetGridPoints_Label,
                           &Set::SetGridPoints_Label)
                      .Within();
    // Starts from the same default font as the label columns of the annotation rules.
    auto &font = Rows.Add(KV_String(), KVF_CustomRow<KVF_FontInputGlyph>([] {
                              return new KVF_FontInputGlyph(Lumara_DefaultLabelFont());
                          }),
                          &Set::GetGridPoints_LabelFont, &Set::SetGridPoints_LabelFont)
                     .Within();
    // Gathers the six rows above under one switch. The captured names are references to rows, so
    // the function reaches the rows themselves and not this constructor's variables.
    Rows.Add(
        KV_String(),
        KVF_SwitchRow("Show grid data points",
                      [&step, &nesting, &symbol, &color, &label, &font] {
                          KVF_ColumnGlyph *settings = Lumara_NewPageColumn();
                          // The list entries are worded to complete this sentence: with step 3
                          // chosen the row reads "Show every third data point". New entries should
                          // fit between the two texts.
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
