/*
 * Builds the option pages for contours and ties every input to a getter and setter of the shared
 * plot options set. A constructor describes its page as rows, each joining a kind of control to an
 * option; rows marked Within are placed by something else, usually the factory of a later row,
 * which fetches their controls with Get. Those factories and the column callbacks hold references
 * to rows and to the page, so both must stay where they are as long as the callbacks can run. The
 * pages meet only through the options: the levels page reads its style choices from there and
 * stores a style's ID in each level row. Of these pages the levels page alone defines a validation
 * step here, working on what the controls hold and not on the stored options.
 */
#include "Lumara_OptionsDialogBoxPages_Contours.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVPICxKVF_DashLinePatternInput.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_ToString.h"
#include "Lumara_Plot.h"
#include "Lumara_StringSymbolReplacers.h"

#include <limits>

namespace {
using Set = LumaraPlotOptionsSet;
using Group = KVF_ExclusiveAlternativeControlGroupGlyph;
// The label spacing is shown in centimetres and kept in millimetres.
constexpr double MillimetresPerCentimetre = 10.0;

// The numbers are shown within their inputs' ranges, as the inputs keep them.
KVF_ShownBySetValue<KVF_FloatRow> ShownFloat(KVF_FloatRow row) {
    // The row kind is taken by value and moved into the wrapper, so a caller can build it in place
    // with its start value and limits.
    return KVF_ShownBySetValue<KVF_FloatRow>(std::move(row));
}

// Radio buttons down a column, one per caption; the field is the index of the chosen one.
struct RadioRow : KVF_RowKind<KVF_RadioButtonGroupGlyph> {
    // Takes the list by value and moves it, so a braced list of captions at the call is enough to
    // describe the whole group.
    explicit RadioRow(std::vector<const char *> captions) : Captions(std::move(captions)) {}
    // Only the pointers are held, not the text, so the captions must outlive the row. The string
    // literals passed on the clipping and topology pages do.
    std::vector<const char *> Captions;
    KVF_RadioButtonGroupGlyph *Make() const {
        auto *buttons = new KVF_RadioButtonGroupGlyph;
        // The order of the captions fixes the meaning of the stored index: the first caption is 0,
        // the second 1. Reordering them at a call without changing that call's getter and setter
        // would swap the choices.
        for (const char *caption : Captions)
            buttons->AddToBottom(caption);
        return buttons;
    }
    // Show and Take are static and work on the control alone, with the plain index passing both
    // ways. Turning it into a bool or an enum is left to the row's field.
    static void Show(Control &control, int32_t index) { control.SetValue(index, false); }
    static int32_t Take(const Control &control) { return control.GetValue(); }
};

KVF_ShownBySetValue<KVF_IntegerRow> ShownInteger(KVF_IntegerRow row) {
    return KVF_ShownBySetValue<KVF_IntegerRow>(std::move(row));
}

// Any number the input can hold, starting at 0.
KVF_ShownBySetValue<KVF_FloatRow> FullRangeFloat() {
    // The bounds come from the input class itself, so this page adds no limit of its own. What the
    // manual levels must satisfy together is left to ValidatePage.
    return ShownFloat(
        KVF_FloatRow(0, 6, KVF_FloatInputGlyph::GetMinLimit(), KVF_FloatInputGlyph::GetMaxLimit()));
}
} // namespace

// ---- Contours ----

LumaraOptionsDialogBoxPage_Contours::LumaraOptionsDialogBoxPage_Contours(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Contours Description", "Contours", nullptr, options, snapshot) {
    // The null parent given to the base sets this page apart from the others in this file, which
    // are handed their parent by the caller.
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_DisplayingContours_id", 0);
    // The box stands indented under an empty label.
    auto &show =
        Rows.Add(KV_String(), KVF_CheckRow("Show Contours"), &Set::GetShowContours, &Set::SetShowContours)
            .Within();
    // The row is Within, so nothing places it until this callback does. The capture refers to the
    // row kept in Rows, not to the constructor's local name, so it still holds when the callback
    // runs after the constructor has ended.
    Rows.Place([&show](KVF_FormColumnLayout &layout) {
        AddStandardControl(layout.AccessColumn(), show.Get(), KV_String());
    });
}

// ---- Levels ----

// The manual numbers and the exact levels are kept whichever method is chosen, since they are
// kept with the plot; each method's inputs stand below its choice. Every choice and label has an
// access key of its own, none of the dialog's (O, G, Y) nor of the level grid's buttons (A, R, U,
// D): the automatic and the manual count of secondary levels take S and N.
LumaraOptionsDialogBoxPage_Contours_Levels::LumaraOptionsDialogBoxPage_Contours_Levels(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Contour Levels Description", "Levels", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_PrimaryAndSecondaryContours_id", 0);
    AddHelpTopic("Lumara_ContourLevels_id", 0);
    // A row keeps its levels as the text typed, such as "10,20,30", so a cell can hold something
    // that is no list of numbers until ValidatePage parses it. The column is kept in a member
    // because ValidatePage reads the cells through it.
    LevelsColumn = &LevelColumns.Add<KVF_StandardGridColumn_String>(
        &Level::Levels, "Contour Level(s)", "10,20,30", 30, KVF_StandardGridColumn_Compressible);
    // The style is stored by its id and shown by its name; a style deleted since shows as a new
    // row's style does.
    StyleColumn = &LevelColumns.AddMapped<KVF_StandardGridColumn_StringOneOf>(
        [this](const Level &level) -> std::optional<KV_String> {
            // The lookup goes from ID to current name, so a renamed style is shown under its new
            // name while the level row itself stays unchanged.
            const KV_String style = Options->GetStyleByID(level.StyleID).ID.Name;
            // The name must be among the drop-down's present choices, which the grid's factory
            // fills below. StyleColumn is read through the page at the time of the call, since the
            // member is only assigned once this very AddMapped call has returned.
            if (!StyleColumn->IsElement(style))
                return std::nullopt;
            return style;
        },
        [this](Level &level, const KV_String &style) { level.StyleID = Options->GetStyleByName(style).ID; },
        "Contour Style", "");

    // The start value is the lowest allowed count, and both bounds come from the options class, so
    // the input and the options share one definition of the range.
    auto &automaticPrimary =
        Rows.Add(KV_String(),
                 ShownInteger(KVF_IntegerRow(Set::ContourLevels_Automatic_NumPrimaryLevelsLimits.Lowest,
                                             Set::ContourLevels_Automatic_NumPrimaryLevelsLimits.Lowest,
                                             Set::ContourLevels_Automatic_NumPrimaryLevelsLimits.Highest, 5)),
                 &Set::GetContourLevels_Automatic_NumPrimaryLevels,
                 &Set::SetContourLevels_Automatic_NumPrimaryLevels)
            .Within();
    // Zero is allowed and is the start value: it asks for primary levels with nothing between
    // them. The product of this count and the primary one is not limited here but in ValidatePage.
    auto &automaticSecondary = Rows.Add(KV_String(), ShownInteger(KVF_IntegerRow(0, 0, 1000, 5)),
                                        &Set::GetContourLevels_Automatic_NumSecondaryLevels,
                                        &Set::SetContourLevels_Automatic_NumSecondaryLevels)
                                   .Within();
    // Lowest, Highest and Spacing are members, not locals, because both the factory of the method
    // row and ValidatePage need their controls.
    Lowest = &Rows.Add(KV_String(), FullRangeFloat(), &Set::GetContourLevels_Manual_LowestPrimaryLevel,
                       &Set::SetContourLevels_Manual_LowestPrimaryLevel)
                  .Within();
    Highest = &Rows.Add(KV_String(), FullRangeFloat(), &Set::GetContourLevels_Manual_HighestPrimaryLevel,
                        &Set::SetContourLevels_Manual_HighestPrimaryLevel)
                   .Within();
    // The input's range begins at 0, so it keeps out negative spacings but lets zero through.
    // ValidatePage has to refuse zero itself.
    Spacing = &Rows.Add(KV_String(), ShownFloat(KVF_FloatRow(1, 6, 0, KVF_FloatInputGlyph::GetMaxLimit())),
                        &Set::GetContourLevels_Manual_PrimaryLevelSpacing,
                        &Set::SetContourLevels_Manual_PrimaryLevelSpacing)
                   .Within();
    auto &manualSecondary = Rows.Add(KV_String(), ShownInteger(KVF_IntegerRow(0, 0, 1000, 5)),
                                     &Set::GetContourLevels_Manual_NumSecondaryLevels,
                                     &Set::SetContourLevels_Manual_NumSecondaryLevels)
                                .Within();
    // This row too is Within: its grid becomes the content of the third method choice, through
    // ExactLevels->Get() in the factory below.
    ExactLevels =
        &Rows.Add(KV_String(), KVF_CustomRow<KVF_ListGridGlyph<Level>>([this] {
                      // The style choices are the styles as they stand now, edited on the
                      // styles page or not.
                      StyleColumn->ClearElements();
                      // The list is held in a local so that the nodes the loop walks stay alive
                      // until it ends. The column's old choices are cleared first, as the column
                      // belongs to the page and would otherwise gather the same names again each
                      // time a grid is made.
                      const Set::ContourStyleListType styles = Options->GetContourStyles();
                      for (auto *s = styles.GetHead(); s; s = s->Next)
                          StyleColumn->AddElement(s->Value.ID.Name);
                      // The choices are filled before the grid exists, since the style column's
                      // getter tests each row's style against them. Showing rows with an empty
                      // list would make every style look deleted.
                      auto *grid = new KVF_ListGridGlyph<Level>(LevelColumns, Lumara_AllRuleGridButtons,
                                                                KVF_SimpleGridGlyph::ButtonsBelow);
                      Lumara_InitializeRuleGrid(grid);
                      // Narrower than its columns (a small screen), the grid takes the room from
                      // the level lists, which can scroll, and the style drop-downs stay whole.
                      grid->AccessStandardGrid()->SetAutoUpdateColumnWidthsMethod(
                          KVF_GridGlyph::IntelligentAutoUpdate);
                      // The columns live in the page and are only added to the new grid here, so
                      // LevelsColumn and StyleColumn stay valid for the callbacks and for
                      // ValidatePage.
                      LevelColumns.AddTo(*grid->AccessStandardGrid());
                      return grid;
                  }),
                  &Set::GetContourLevels_ManualExact_Levels, &Set::SetContourLevels_ManualExact_Levels)
             .Within();

    // Kept for ValidatePage, which needs these counts to work out how many levels the chosen
    // method makes.
    AutomaticPrimary = &automaticPrimary;
    AutomaticSecondary = &automaticSecondary;
    ManualSecondary = &manualSecondary;
    // This row is added after the ones it contains, because its factory asks each of them for its
    // control. All five number inputs and the level grid must therefore already be in Rows.
    Method = &Rows.Add(
        KV_String(), KVF_CustomRow<Group>([this, &automaticPrimary, &automaticSecondary, &manualSecondary] {
            // The group's value goes to the options with no conversion, so the three AddToBottom
            // calls must stay in the order of the ContourLevelsMethod values: automatic, manual,
            // then each level by hand. A new choice put between them would change what stored
            // plots mean.
            auto *method = new Group;
            KVF_ColumnGlyph *automatic = Lumara_NewPageColumn();
            // The label is given the input it describes, which ties the access key marked by the
            // ampersand to that input.
            automatic->AddToBottom(
                Lumara_NewLeftLabel("Approximate number of &primary levels:", automaticPrimary.Get()));
            automatic->AddToBottom(Lumara_NewLeftLabel(
                "Number of &secondary levels between each primary level:", automaticSecondary.Get()));
            method->AddToBottom("Automatically &calculate contour levels", automatic,
                                Group::ClientPlacement_Below);
            KVF_ColumnGlyph *manual = Lumara_NewPageColumn();
            // Both ends of the range share one line, with each label directly before its input.
            // The spaces inside the second label make the gap between the two pairs.
            manual->AddToBottom(Lumara_NewPageRow(
                {"&Lowest primary level: ", Lowest->Get(), "     &Highest: ", Highest->Get()}));
            manual->AddToBottom(Lumara_NewLeftLabel("Spacing &between primary levels:", Spacing->Get()));
            manual->AddToBottom(Lumara_NewLeftLabel("&Number of secondary levels between each primary level:",
                                                    manualSecondary.Get()));
            method->AddToBottom("&Manually specify contour levels", manual, Group::ClientPlacement_Below);
            method->AddToBottom("Manually specify &each contour level", ExactLevels->Get(),
                                Group::ClientPlacement_Below);
            return method;
        }),
        &Set::GetContourLevelsMethod, &Set::SetContourLevelsMethod);
}

// The manual numbers are checked whichever method is chosen, since they are kept with the plot.
void LumaraOptionsDialogBoxPage_Contours_Levels::ValidatePage() {
    // The values are read from the controls, so the check sees what the user has typed and not
    // what the options still hold.
    const double range = Highest->Get()->GetValue() - Lowest->Get()->GetValue();
    // Equal ends are refused as well as reversed ones: 10 and 10 give a range of 0, and 20 and 10
    // give -10.
    if (range <= 0)
        ReportPageValidationError("Invalid manual contour level options",
                                  "The lowest primary level must be less than the highest primary level.",
                                  Lowest->Get(), Highest->Get());
    const double spacing = Spacing->Get()->GetValue();
    // Zero is tested first so that the division is never made with it. The quotient is the number
    // of primary steps: 0 to 100 with a spacing of 5 gives 20, while a spacing of 0.001 gives
    // 100,000. Secondary levels are not counted here but in the switch below.
    if (spacing == 0 || range / spacing > LumaraPlot::MaxContourLevelSteps)
        ReportPageValidationError(
            "Invalid manual contour level options",
            "The primary contour spacing is too small, and would result in an excessive number of contours.",
            Spacing->Get(), Spacing->Get());
    KVF_StandardGridGlyph *grid = ExactLevels->Get()->AccessStandardGrid();
    // Counts the levels listed over all rows, not the rows, so many short lists are held to the
    // same limit as one long one. The sum is kept in 64 bits to leave room for adding up many long
    // lists.
    int64_t count = 0;
    for (int32_t i = 0; i < grid->GetNumRows(); ++i)
        count += Set::CountNumberListItems(LevelsColumn->GetValue(grid->GetElementGlyph(i, LevelsColumn)));
    // The total is checked before the loop at the end parses the rows one by one, so an excessive
    // total is reported ahead of a mistake in a single row.
    if (count > LumaraPlot::MaxContourLevelSteps)
        ReportPageValidationError("Too Many Contour Levels",
                                  KV_Format("The contour levels list {$1} levels; a plot draws {$2} at most.",
                                            KV_ToString(count), LumaraPlot::MaxContourLevelSteps),
                                  ExactLevels->Get(), ExactLevels->Get());
    // The levels the chosen method makes, primaries and secondaries together, are held to the same
    // bound as the plot holds them to.
    switch (Method->Get()->GetValue()) {
    // The helper returns the message to show, and an empty string means the counts are acceptable.
    // The problem is reported at the secondary count, though both counts went into it.
    case Set::ContourLevelsMethod_Automatic:
        if (const KV_String tooMany = LumaraPlot::FindTooManyAutomaticLevels(
                AutomaticPrimary->Get()->GetValue(), AutomaticSecondary->Get()->GetValue());
            !tooMany.IsEmpty())
            ReportPageValidationError("Too Many Contour Levels", tooMany, AutomaticSecondary->Get(),
                                      AutomaticSecondary->Get());
        break;
    case Set::ContourLevelsMethod_Manual:
        // This goes further than the spacing check above, which looks at primary steps alone. With
        // 20 primary steps and 4 secondary levels in each gap, the secondaries add about 80 levels
        // to the primaries.
        if (const KV_String tooMany =
                LumaraPlot::FindTooManyManualLevels(Lowest->Get()->GetValue(), Highest->Get()->GetValue(),
                                                    spacing, ManualSecondary->Get()->GetValue());
            !tooMany.IsEmpty())
            ReportPageValidationError("Too Many Contour Levels", tooMany, ManualSecondary->Get(),
                                      ManualSecondary->Get());
        break;
    // Levels given one by one need no case here, as their total has already been checked above.
    default:
        break;
    }
    // Every row is parsed, even when another method is chosen, because the exact levels are stored
    // with the plot all the same.
    for (int32_t i = 0; i < grid->GetNumRows(); ++i) {
        KVF_Glyph *cell = grid->GetElementGlyph(i, LevelsColumn);
        // Declared outside the try so that the report on an empty list can stand after it. The
        // handler then only sees exceptions from reading and parsing the cell.
        bool empty = false;
        try {
            empty = Set::ParseNumberList(LevelsColumn->GetValue(cell)).IsEmpty();
        } catch (const KV_Exception &e) {
            // The parser's own name and description are passed on, with the row and its text added
            // so the user can find it. Rows are counted from 1 in messages, so index 0 is reported
            // as row 1.
            ReportPageValidationError(e.GetName(),
                                      KV_Format("Row {$1} of the contour levels, \"{$2}\": {$3}",
                                                KV_ToString(i + 1), LevelsColumn->GetValue(cell),
                                                e.GetDescription()),
                                      cell, cell);
        }
        // A blank cell can parse without an error and still yield no level, so emptiness needs
        // this test of its own.
        if (empty)
            ReportPageValidationError("Empty Level List",
                                      KV_Format("Row {$1} of the contour levels lists no level: give one "
                                                "level or more, or delete the row.",
                                                KV_ToString(i + 1)),
                                      cell, cell);
    }
}

// ---- Styles ----

LumaraOptionsDialogBoxPage_Contours_Styles::LumaraOptionsDialogBoxPage_Contours_Styles(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Styles Description", "Styles", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_PrimaryAndSecondaryContours_id", 0);
    AddHelpTopic("Lumara_ContourStyles_id", 0);
    // The reference is kept because this column is locked on certain rows further down. The cell
    // edits a name together with its UID, and it is the UID that identifies the style.
    const auto &name =
        Columns.Add<KVF_StandardGridColumn_NamedUID>(&Style::ID, "Style Name", KV_NamedUID(), 12, 0u);
    Columns.Add<KVF_StandardGridColumn_Boolean>(&Style::DrawOutline, "Draw Line", true);
    Columns.Add<KVF_StandardGridColumn_Color>(&Style::Color, "Line Color", KVR_Black);
    Columns.Add<KVF_StandardGridColumn_FloatInput>(&Style::WidthInMillimeters, "Line Width (mm)", 0.2, 6, 0,
                                                   100);
    Columns.Add<KVPICxKVF_GridColumn_DashLinePatternInput>(&Style::DashLinePattern, "Line Pattern",
                                                           KVPIC_DashLinePattern());
    // Symbols from two contexts are offered for the label, those of the single contour first and
    // then those of the plot as a whole.
    auto &label = Columns.Add<KVF_StandardGridColumn_TextWithSymbols>(&Style::Label, "Label", "", 16, 0u);
    label.AddSymbolInfo(Lumara_StringSymbolReplacers_ContourContext::GetSymbolInfoIterator());
    label.AddSymbolInfo(Lumara_StringSymbolReplacers_PlotContext::GetSymbolInfoIterator());
    Columns.Add<KVF_StandardGridColumn_AbstractFont>(&Style::LabelFont, "Label Font",
                                                     Lumara_DefaultLabelFont());
    Columns.Add<KVF_StandardGridColumn_Boolean>(&Style::FillContour, "Fill Coutour", false);
    Columns.Add<KVF_StandardGridColumn_Color>(&Style::FillColor, "Fill Color", KVR_White);
    // The number is a percentage from 0 to 100, not a fraction, and a new row starts at 100.
    Columns.Add<KVF_StandardGridColumn_FloatInput>(&Style::FillOpacity, "Fill Opacity (%)", 100, 4, 0, 100);
    Columns.Add<KVF_StandardGridColumn_String>(&Style::ContourLineLayerName, "Contour Lines Layer Name",
                                               "Contours", 15, 0u);
    Columns.Add<KVF_StandardGridColumn_String>(&Style::ContourLabelsLayerName, "Contour Labels Layer Name",
                                               "Contour Labels", 15, 0u);
    // The level computation refers to the primary and secondary styles by name.
    Columns.KeepRowsWhere([](const Style &style) {
        // The test compares UIDs and not names, so it finds the two built-in styles whatever they
        // are called. Every other style row can be deleted.
        return style.ID.UID == Set::GetContourStyleID_Primary().UID ||
               style.ID.UID == Set::GetContourStyleID_Secondary().UID;
    });
    // Uses the condition just given, so it has to come after KeepRowsWhere. It applies to the name
    // column alone; the other columns of the two kept rows can still be edited.
    Columns.LockOnKeptRows(name);

    Rows.Add(KV_String(), KVF_CustomRow<KVF_ListGridGlyph<Style>>([this] {
                 // The grid is made from the page's own Columns, so the rules for kept and locked
                 // rows set above must be in place before this factory runs.
                 auto *grid = new KVF_ListGridGlyph<Style>(Columns, Lumara_AllRuleGridButtons,
                                                           KVF_SimpleGridGlyph::ButtonsBelow);
                 Lumara_InitializeRuleGrid(grid);
                 Columns.AddTo(*grid->AccessStandardGrid());
                 return grid;
             }),
             &Set::GetContourStyles, &Set::SetContourStyles);
}

// ---- Smoothing ----

// The numbers are kept even while smoothing is off, so that turning it on again finds them.
LumaraOptionsDialogBoxPage_Contours_Smoothing::LumaraOptionsDialogBoxPage_Contours_Smoothing(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Smoothing Description", "Smoothing", parent, options, snapshot) {
    AddHelpTopic("Lumara_ContourPlots_id", 0);
    AddHelpTopic("Lumara_SmoothingContours_id", 0);
    // The limits of all three numbers come from the options class and are not repeated here, so a
    // change there reaches the inputs too. The start values 2, 3 and 1 must stay within them.
    auto &tension = Rows.Add(KV_String(),
                             ShownFloat(KVF_FloatRow(2, 6, Set::ContourSmoothing_TensionLimits.Lowest,
                                                     Set::ContourSmoothing_TensionLimits.Highest)),
                             &Set::GetContourSmoothing_Tension, &Set::SetContourSmoothing_Tension)
                        .Within();
    auto &angle = Rows.Add(KV_String(),
                           ShownFloat(KVF_FloatRow(3, 6, Set::ContourSmoothing_MaximumAngleLimits.Lowest,
                                                   Set::ContourSmoothing_MaximumAngleLimits.Highest)),
                           &Set::GetContourSmoothing_MaximumAngle, &Set::SetContourSmoothing_MaximumAngle)
                      .Within();
    auto &length =
        Rows.Add(KV_String(),
                 ShownFloat(KVF_FloatRow(1, 6, Set::ContourSmoothing_MinimumSegmentLengthLimits.Lowest,
                                         Set::ContourSmoothing_MinimumSegmentLengthLimits.Highest)),
                 &Set::GetContourSmoothing_MinimumSegmentLength,
                 &Set::SetContourSmoothing_MinimumSegmentLength)
            .Within();
    Rows.Add(
        KV_String(), KVF_CustomRow<Group>([&tension, &angle, &length] {
            // The first choice has no content, hence the null client. The second holds the three
            // inputs, whose rows were added before this one so that Get can supply them. The
            // option is a bool, so the field turns it into the index 0 or 1 and back, which relies
            // on this order of choices.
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
                                                           // Divides on the way out, so a stored 150 mm is
                                                           // shown as 15, which is also the input's start
                                                           // value.
                                                           return set.GetContourLabelAutomaticSpacing() /
                                                                  MillimetresPerCentimetre;
                                                       },
                                                       [](Set &set, const double &centimetres) {
                                                           // Multiplies by the same constant on the way back,
                                                           // so 15 cm is stored as 150 mm. The input's range of
                                                           // 1 to 1000 cm therefore stands for 10 to 10,000 mm;
                                                           // both directions must change together.
                                                           set.SetContourLabelAutomaticSpacing(
                                                               centimetres * MillimetresPerCentimetre);
                                                       }})
                        .Within();
    Rows.Add(KV_String(), KVF_CustomRow<Group>([&spacing] {
                 // The index of the choice is cast straight to the label method, so the two
                 // choices must stay in the order of that enum's values. The spacing is a row of
                 // its own and is kept when labels are turned off.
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
    // The second caption stands for true: index 1 clips at the edge and index 0 closes the contour
    // along it. The getter and the setter both rely on that order.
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
    // The index is cast to the topology enum with no table between them, so the captions must
    // follow the order of the enum's values. A further topology needs its caption at the matching
    // place.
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
    // The two colours are rows of their own, so they are read and stored apart from the check box.
    // They are added first because the switch row's factory places their controls.
    auto &active = Rows.Add(KV_String(), KVF_ColorRow(), &Set::GetContourCells_Color_ActiveEdge,
                            &Set::SetContourCells_Color_ActiveEdge)
                       .Within();
    auto &inactive = Rows.Add(KV_String(), KVF_ColorRow(), &Set::GetContourCells_Color_InactiveEdge,
                              &Set::SetContourCells_Color_InactiveEdge)
                         .Within();
    Rows.Add(KV_String(),
             KVF_SwitchRow("Show contouring cells",
                           [&active, &inactive] {
                               // Cells are addressed by row and then column: column 0 takes the
                               // labels and column 1 the colour inputs, which lines up the inputs
                               // although the labels differ in length.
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
