/*
 * Lets map display schemes be opened, edited and saved as documents, with the rules changed in
 * grid dialogs. An instance holds a handle on its scheme, which SetFileName fetches or rebinds, so
 * the name has to be set before the scheme is used. A button in the view leads to EditRuleSet,
 * which copies the scheme, runs one grid editor on the copy and writes it back when it differs.
 * One editor template serves the three kinds of rule: the shared columns come from one struct and
 * the others from a struct for each kind. The filters leave the file work to the handle and the
 * scheme library.
 */
#include "KVGISxKVF_PLUGIN_MapDisplaySchemeDocument.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVGIS_MapDisplayScheme_Condition.h"
#include "KVPICxKVF_DashLinePatternInput.h"
#include "KVPICxKVF_SymbolInputGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_SequenceNameGenerator.h"

#include <vector>

namespace {
constexpr char SourceFile[] = "lib/KVGISxKVF/KVGISxKVF_PLUGIN_MapDisplaySchemeDocument";
const KV_String HelpTopic = "KVGIS_MapFormat_DLG_MapFormattingScheme_id";
const KV_String SchemeExtension = "MapFormattingScheme";

using Information = KVF_PLUGIN_DocumentFilterInformationType;

const std::vector<Information> &SchemeInformation() {
    // Built on the first call and kept until the program ends, so the pointer that IterateOver
    // takes into it stays good. Both filters answer with this one list, which keeps the extension
    // for opening and for saving the same.
    static const std::vector<Information> list{{SchemeExtension, "Map Formatting Scheme"}};
    return list;
}
KV_ReadOnlyIterator<Information> IterateOver(const std::vector<Information> &list) {
    // The iterator gets a bare pointer and a count, so the vector has to outlive it and must not
    // be resized meanwhile. The cast drops const to build the inner iterator; callers still
    // receive a read-only one.
    return KV_ReadOnlyIterator<Information>(new KV_ArrayIteratorReference<Information>(
        const_cast<Information *>(list.data()), static_cast<int32_t>(list.size())));
}

// ---- the columns every rule kind shares ----

constexpr double NewRuleScale = 9999999;
constexpr double MinimumScale = 1;
constexpr double MaximumScale = 99999999;
// Eight digits, enough to write MaximumScale, 99999999, in full.
constexpr int32_t ScaleDigits = 8;
const KV_String NewRuleAttributeCodes = "9999 999";
constexpr double NewRuleWidth = 0.2;
constexpr double MaximumWidth = 100;
constexpr int32_t WidthDigits = 6;
constexpr int32_t OpacityDigits = 4;
// Used twice in the opacity column: as the value of a new rule and as the upper limit, in percent.
constexpr double FullOpacity = 100;

// Each member both describes a column and gives access to its cells: GetElementGlyph takes a row
// and the column's address. Write and Read must therefore be called on the same object whose
// members Add gave to the grid.
struct CommonColumns {
    KVF_StandardGridColumn_String Name{"Rule Name", KV_GetDefaultName(), 15, 0};
    // New rules start at 1:9999999, inside the accepted range of 1 to 99999999.
    KVF_StandardGridColumn_FloatInput Scale{"Scale (1:x)", NewRuleScale, ScaleDigits, MinimumScale,
                                            MaximumScale};
    KVF_StandardGridColumn_ValidatedString Codes{
        "DLG Attribute Codes", KVF_ParseCallbackType(&ValidatorCallback), NewRuleAttributeCodes, 25,
        KVF_StandardGridColumn_FixedWidth};

    // Runs before the Add of the kind, so these columns come first in each grid.
    void Add(KVF_StandardGridGlyph *grid) {
        grid->AddColumn(Name);
        grid->AddColumn(Scale);
        grid->AddColumn(Codes);
    }
    // A template because the three rule classes are separate types; it needs GetName, GetScale and
    // GetDLGCondition from each. Expects a row that is already in the grid.
    template <class Rule>
    void Write(KVF_StandardGridGlyph *grid, KVF_StandardGridRow *row, const Rule &rule) {
        Name.SetValue(grid->GetElementGlyph(row, &Name), rule.GetName());
        Scale.SetValue(grid->GetElementGlyph(row, &Scale), rule.GetScale());
        Codes.SetValue(grid->GetElementGlyph(row, &Codes), rule.GetDLGCondition());
    }
    // The mirror of Write. A column added to one must be added to the other, or its edits are lost
    // when the rows are read back.
    template <class Rule> void Read(KVF_StandardGridGlyph *grid, KVF_StandardGridRow *row, Rule &rule) {
        rule.SetName(Name.GetValue(grid->GetElementGlyph(row, &Name)));
        rule.SetScale(Scale.GetValue(grid->GetElementGlyph(row, &Scale)));
        rule.SetDLGCondition(Codes.GetValue(grid->GetElementGlyph(row, &Codes)));
    }
};

// Each kind's own columns, with how a rule goes into a row and comes back out.
struct PointColumns {
    using Rule = KVGIS_MapDisplaySchemePointRule;
    static constexpr const char *Title =
        "Rules for interpreting attribute codes for point geographic features";
    // Each kind has its own key, so the three dialogs keep their configuration in separate
    // folders.
    static constexpr const char *LayoutKey = "DigitalLineGraphImport_EditPointRules";
    KVF_StandardGridColumn_Boolean Show{"Show", true};
    KVPICxKVF_GridColumn_SymbolInput Symbol{"Symbol", KVPIC_Symbol(), false};
    KVF_StandardGridColumn_Color Colour{"Color", KVR_Black};

    // Rules and SetRules give RunRuleEditor one pair of names for getters and setters that differ
    // from kind to kind.
    static const KV_Array<Rule> &Rules(const KVGIS_MapDisplayScheme &s) { return s.GetPointRules(); }
    static void SetRules(KVGIS_MapDisplayScheme &s, const KV_Array<Rule> &r) { s.SetPointRules(r); }
    void Add(KVF_StandardGridGlyph *grid) {
        grid->AddColumn(Show);
        grid->AddColumn(Symbol);
        grid->AddColumn(Colour);
    }
    // Fills the columns of this kind; the name, scale and codes of the same row are filled by
    // CommonColumns::Write.
    void Write(KVF_StandardGridGlyph *grid, KVF_StandardGridRow *row, const Rule &rule) {
        Show.SetValue(grid->GetElementGlyph(row, &Show), rule.GetShow());
        Symbol.SetValue(grid->GetElementGlyph(row, &Symbol), rule.GetSymbol());
        Colour.SetValue(grid->GetElementGlyph(row, &Colour), rule.GetColor());
    }
    // Sets just the properties that have a column here. The remaining ones come from
    // CommonColumns::Read on the same rule.
    void Read(KVF_StandardGridGlyph *grid, KVF_StandardGridRow *row, Rule &rule) {
        rule.SetShow(Show.GetValue(grid->GetElementGlyph(row, &Show)));
        rule.SetSymbol(Symbol.GetValue(grid->GetElementGlyph(row, &Symbol)));
        rule.SetColor(Colour.GetValue(grid->GetElementGlyph(row, &Colour)));
    }
};

// Offers the same members as PointColumns (Rule, Title, LayoutKey, Rules, SetRules, Add, Write,
// Read), since RunRuleEditor reaches a kind through these names alone.
struct LineColumns {
    using Rule = KVGIS_MapDisplaySchemeLineRule;
    static constexpr const char *Title =
        "Rules for interpreting attribute codes for line geographic features";
    static constexpr const char *LayoutKey = "DigitalLineGraphImport_EditLineRules";
    KVF_StandardGridColumn_Boolean Show{"Show", true};
    KVF_StandardGridColumn_Color Colour{"Color", KVR_Black};
    // Accepts 0 to 100 millimetres. The number passes to and from the rule without conversion,
    // because the rule stores millimetres as well.
    KVF_StandardGridColumn_FloatInput Width{"Width (mm.)", NewRuleWidth, WidthDigits, 0, MaximumWidth};
    KVPICxKVF_GridColumn_DashLinePatternInput Pattern{
        "Line Pattern", KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid)};

    static const KV_Array<Rule> &Rules(const KVGIS_MapDisplayScheme &s) { return s.GetLineRules(); }
    static void SetRules(KVGIS_MapDisplayScheme &s, const KV_Array<Rule> &r) { s.SetLineRules(r); }
    void Add(KVF_StandardGridGlyph *grid) {
        grid->AddColumn(Show);
        grid->AddColumn(Colour);
        grid->AddColumn(Width);
        grid->AddColumn(Pattern);
    }
    void Write(KVF_StandardGridGlyph *grid, KVF_StandardGridRow *row, const Rule &rule) {
        Show.SetValue(grid->GetElementGlyph(row, &Show), rule.GetShow());
        Colour.SetValue(grid->GetElementGlyph(row, &Colour), rule.GetColor());
        Width.SetValue(grid->GetElementGlyph(row, &Width), rule.GetWidthInMillimeters());
        Pattern.SetValue(grid->GetElementGlyph(row, &Pattern), rule.GetDashLinePattern());
    }
    // Reads each cell through the column that wrote it, so the value types match those of Write.
    void Read(KVF_StandardGridGlyph *grid, KVF_StandardGridRow *row, Rule &rule) {
        rule.SetShow(Show.GetValue(grid->GetElementGlyph(row, &Show)));
        rule.SetColor(Colour.GetValue(grid->GetElementGlyph(row, &Colour)));
        rule.SetWidthInMillimeters(Width.GetValue(grid->GetElementGlyph(row, &Width)));
        rule.SetDashLinePattern(Pattern.GetValue(grid->GetElementGlyph(row, &Pattern)));
    }
};

// An area has separate switches for outline and fill in place of one Show. With the defaults a new
// rule has a solid black outline 0.2 mm wide and no fill.
struct AreaColumns {
    using Rule = KVGIS_MapDisplaySchemeAreaRule;
    static constexpr const char *Title =
        "Rules for interpreting attribute codes for area geographic features";
    static constexpr const char *LayoutKey = "DigitalLineGraphImport_EditAreaRules";
    KVF_StandardGridColumn_Boolean Outline{"Outline", true};
    KVF_StandardGridColumn_Color OutlineColour{"Outline Color", KVR_Black};
    KVF_StandardGridColumn_FloatInput Width{"Width (mm.)", NewRuleWidth, WidthDigits, 0, MaximumWidth};
    KVPICxKVF_GridColumn_DashLinePatternInput Pattern{
        "Line Pattern", KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid)};
    KVF_StandardGridColumn_Boolean Fill{"Fill", false};
    // Takes effect for a new rule once Fill is ticked, as Fill starts unticked.
    KVF_StandardGridColumn_Color FillColour{"Fill Color", KVR_Lime};
    // Limited to 0 to 100. Write and Read pass the number on unscaled, so the rule's opacity is a
    // percentage too: 50 in the cell is 50 in the rule.
    KVF_StandardGridColumn_FloatInput Opacity{"Fill Opacity (%)", FullOpacity, OpacityDigits, 0, FullOpacity};

    static const KV_Array<Rule> &Rules(const KVGIS_MapDisplayScheme &s) { return s.GetAreaRules(); }
    static void SetRules(KVGIS_MapDisplayScheme &s, const KV_Array<Rule> &r) { s.SetAreaRules(r); }
    void Add(KVF_StandardGridGlyph *grid) {
        grid->AddColumn(Outline);
        grid->AddColumn(OutlineColour);
        grid->AddColumn(Width);
        grid->AddColumn(Pattern);
        grid->AddColumn(Fill);
        grid->AddColumn(FillColour);
        grid->AddColumn(Opacity);
    }
    void Write(KVF_StandardGridGlyph *grid, KVF_StandardGridRow *row, const Rule &rule) {
        Outline.SetValue(grid->GetElementGlyph(row, &Outline), rule.GetOutline());
        OutlineColour.SetValue(grid->GetElementGlyph(row, &OutlineColour), rule.GetOutlineColor());
        Width.SetValue(grid->GetElementGlyph(row, &Width), rule.GetWidthInMillimeters());
        Pattern.SetValue(grid->GetElementGlyph(row, &Pattern), rule.GetDashLinePattern());
        Fill.SetValue(grid->GetElementGlyph(row, &Fill), rule.GetFill());
        FillColour.SetValue(grid->GetElementGlyph(row, &FillColour), rule.GetFillColor());
        Opacity.SetValue(grid->GetElementGlyph(row, &Opacity), rule.GetFillOpacity());
    }
    // All seven properties are read, even the fill colour and opacity of a rule whose Fill is off,
    // so those settings are kept for when it is switched on again.
    void Read(KVF_StandardGridGlyph *grid, KVF_StandardGridRow *row, Rule &rule) {
        rule.SetOutline(Outline.GetValue(grid->GetElementGlyph(row, &Outline)));
        rule.SetOutlineColor(OutlineColour.GetValue(grid->GetElementGlyph(row, &OutlineColour)));
        rule.SetWidthInMillimeters(Width.GetValue(grid->GetElementGlyph(row, &Width)));
        rule.SetDashLinePattern(Pattern.GetValue(grid->GetElementGlyph(row, &Pattern)));
        rule.SetFill(Fill.GetValue(grid->GetElementGlyph(row, &Fill)));
        rule.SetFillColor(FillColour.GetValue(grid->GetElementGlyph(row, &FillColour)));
        rule.SetFillOpacity(Opacity.GetValue(grid->GetElementGlyph(row, &Opacity)));
    }
};

// Compares position by position, so order counts: swapping two different rules makes the lists
// unequal. Two empty lists are equal. The length test comes first because the loop indexes both
// arrays by the length of the first.
template <class Rule> bool SameRules(const KV_Array<Rule> &a, const KV_Array<Rule> &b) {
    if (a.GetLength() != b.GetLength())
        return false;
    for (int32_t i = 0; i < a.GetLength(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Edits the rules of one kind of the scheme copy; a cancel leaves the copy as it was.
template <class Kind> void RunRuleEditor(KVGIS_MapDisplayScheme &copy) {
    KVF_SimpleDialogBox dialog(Kind::Title, KVF_StandardDialogBox::ButtonsBelowRight, false);
    dialog.AddHelpTopic(HelpTopic, 0);
    dialog.SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(Kind::LayoutKey));

    // The columns outlive the grid: the dialog is destroyed before them.
    CommonColumns common;
    Kind own;
    // The user can add, delete and move rows, so the row count and order after the dialog need not
    // match those of the rules loaded.
    auto *simple = new KVF_SimpleGridGlyph(KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton |
                                               KVF_SimpleGrid_MoveRowButtons,
                                           KVF_SimpleGridGlyph::ButtonsBelow);
    // Has to come before the columns and rows are added, because it calls Initialize on the grid.
    InitRulesGrid(simple);
    KVF_StandardGridGlyph *grid = simple->AccessStandardGrid();
    common.Add(grid);
    own.Add(grid);
    // A working array of its own: the scheme copy is not touched until SetRules below, which is
    // why a cancel needs no undo.
    KV_Array<typename Kind::Rule> rules = Kind::Rules(copy);
    for (int32_t i = 0; i < rules.GetLength(); ++i) {
        // The columns are already in place, so the cells of the new row can be looked up and
        // filled at once.
        KVF_StandardGridRow *row = grid->AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
        common.Write(grid, row, rules[i]);
        own.Write(grid, row, rules[i]);
    }
    // Done after the rows are filled, since the widths are fitted to the contents as well as the
    // headers.
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
    dialog.AddToClientArea(simple, KV_String());
    if (!RunDialogBox(dialog))
        return;
    // The grid is read after Run has returned, through the pointer kept from before, so the dialog
    // must still exist here.
    const int32_t n = grid->GetNumRows();
    // Fits the array to the rows as they are now. With 3 rules at the start, one removed and two
    // added, n is 4, and the extra entry starts as a default rule before Read fills it.
    rules.SetLength(n, typename Kind::Rule());
    // Row i becomes rule i, so moving a row in the grid changes the order of the rules in the
    // scheme.
    for (int32_t i = 0; i < n; ++i) {
        common.Read(grid, grid->GetRow(i), rules[i]);
        own.Read(grid, grid->GetRow(i), rules[i]);
    }
    // OK without an edit leaves the copy as it was, and EditRuleSet then finds nothing to store.
    if (!SameRules(rules, Kind::Rules(copy)))
        Kind::SetRules(copy, rules);
}
} // namespace

// ---- free functions ----

void ValidatorCallback(const KV_String &text, KVF_ParseResultType &result) {
    bool error = false;
    KV_String explanation;
    // Returns its verdict through error and its reason through explanation. The reason is passed
    // on as the detail of the message, so the user sees what is wrong with the text and not just
    // that it was refused.
    KVGIS_MapDisplayScheme_Condition_DLGAttributeCode::CheckConditionSyntax(text, error, explanation);
    if (error)
        result.SetError("Cannot understand attribute code list", explanation);
    else
        result.ResultCode = KVF_ParseResultCode_Accepted;
}

void InitRulesGrid(KVF_SimpleGridGlyph *grid) {
    // The button texts are set before Initialize, and the inner grid is first accessed after it;
    // keep this order when adding settings.
    grid->SetButtonText_AddRow("&Add new rule");
    grid->SetButtonText_DeleteRow("&Remove rule");
    grid->SetButtonText_MoveRowUp("Move rule &up");
    grid->SetButtonText_MoveRowDown("Move rule &down");
    grid->Initialize();
    grid->AccessStandardGrid()->SetShowRowHeader(false);
    // A new rule starts from the columns' values ("Unnamed", 1:9999999, "9999 999" ...), not from
    // a copy of the rule that had the focus.
    grid->AccessStandardGrid()->SetNewRowInitializationMethod(KVF_StandardGridGlyph::InitializeWithDefaults);
}

// Run reports a cancel by throwing, which is turned into false here so that callers can simply
// return. Other exceptions pass through.
bool RunDialogBox(KVF_DialogBox &dialog) {
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        return false;
    }
    return true;
}

// ---- document type ----

KVF_PLUGIN_DocumentInstance *MapDisplaySchemeDocumentType::CreateNew() {
    // The new instance has no scheme of its own yet; SetFileName supplies it.
    return new MapDisplaySchemeDocumentInstance(this);
}
void MapDisplaySchemeDocumentType::Init_AddViewTypes() {
    // The unique pointer hands ownership of the new object over to the document type, here and in
    // the two methods below.
    AddViewType(KV_UniquePtr<KVF_PLUGIN_DocumentViewType>(new MapDisplaySchemeDocumentViewType));
}
void MapDisplaySchemeDocumentType::Init_AddWriteFilters() {
    AddWriteFilter(KV_UniquePtr<KVF_PLUGIN_DocumentWriteFilter>(new MapDisplaySchemeDocumentWriteFilter));
}
void MapDisplaySchemeDocumentType::Init_AddReadFilters() {
    // The read filter is constructed with the document type it belongs to; the write filter takes
    // no argument.
    AddReadFilter(KV_UniquePtr<KVF_PLUGIN_DocumentReadFilter>(new MapDisplaySchemeDocumentReadFilter(this)));
}

// ---- document instance ----

MapDisplaySchemeDocumentInstance::MapDisplaySchemeDocumentInstance(KVF_PLUGIN_DocumentType *documentType)
    : KVF_PLUGIN_DocumentInstance(documentType) {
    // The callback is bound to this object, and the handle is a member, so the two have the same
    // lifetime.
    SchemeHandle.SetDataChangedCallback(
        KV_Functor<void>(this, &MapDisplaySchemeDocumentInstance::DataChangedCallback));
}

// Passes a change reported by the handle on to the document framework, the same notice that
// AccessMapDisplayScheme_ReadWrite_Begin gives for edits made here.
void MapDisplaySchemeDocumentInstance::DataChangedCallback() {
    NoteStateChange();
}

void MapDisplaySchemeDocumentInstance::SetFileName(const KV_FileName &name, FileNameChangeReasonType reason) {
    // The base class records the name first; the handle follows it below.
    KVF_PLUGIN_DocumentInstance::SetFileName(name, reason);
    switch (reason) {
    case FileNameChangeReason_New:
    case FileNameChangeReason_Load:
        SchemeHandle = KVGIS_MapDisplayScheme_GetSchemeHandle(name, 0);
        break;
    case FileNameChangeReason_Rename:
        // The handle has to follow the new name because WriteToFile saves through the handle and
        // asserts that both names agree.
        SchemeHandle.BindDataToNewFileName(name);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
}

const KVGIS_MapDisplayScheme &MapDisplaySchemeDocumentInstance::AccessMapDisplayScheme_ReadOnly() const {
    return SchemeHandle.AccessData_ReadOnly();
}
// Opens a write. The state change is noted before the reference is handed out, so call this when a
// change is certain, and follow it with AccessMapDisplayScheme_ReadWrite_End.
KVGIS_MapDisplayScheme &MapDisplaySchemeDocumentInstance::AccessMapDisplayScheme_ReadWrite_Begin() {
    NoteStateChange();
    return SchemeHandle.AccessData_ReadWrite_Begin();
}
void MapDisplaySchemeDocumentInstance::AccessMapDisplayScheme_ReadWrite_End() {
    SchemeHandle.Imp_AccessData_ReadWrite_End();
}

// ---- view ----

KVF_PLUGIN_DocumentViewGlyph *MapDisplaySchemeDocumentViewType::CreateNew() {
    auto *view = new MapDisplaySchemeDocumentViewGlyph(this);
    view->AddHelpTopic(HelpTopic, 0);
    return view;
}

MapDisplaySchemeDocumentInstance *
MapDisplaySchemeDocumentViewGlyph::GetMapDisplaySchemeDocumentInstance() const {
    // A document of another type gives a null pointer. That is asserted and then returned, so
    // callers must still test the result.
    auto *scheme = dynamic_cast<MapDisplaySchemeDocumentInstance *>(GetDocumentInstance());
    KV_AssertText(scheme, "MDSDI", SourceFile);
    return scheme;
}

// Ties a rule set to its button for HandleNotification. Gives null for a value outside the
// enumeration, and also for a valid one before Init_CreateClient has created the buttons.
KVF_StandardTextButtonGlyph *MapDisplaySchemeDocumentViewGlyph::GetButton(RuleSetType ruleSet) const {
    switch (ruleSet) {
    case RuleSet_Point:
        return PointRulesButton;
    case RuleSet_Line:
        return LineRulesButton;
    case RuleSet_Area:
        return AreaRulesButton;
    }
    return nullptr;
}

// Creates the buttons and centres them as a group: glue without a fixed size stands above and
// below the column and on both sides of it, and takes up the spare space.
KVF_Glyph *MapDisplaySchemeDocumentViewGlyph::Init_CreateClient() {
    PointRulesButton = new KVF_StandardTextButtonGlyph("Edit &Point Rules");
    LineRulesButton = new KVF_StandardTextButtonGlyph("Edit &Line Rules");
    AreaRulesButton = new KVF_StandardTextButtonGlyph("Edit &Area Rules");
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Center);
    column->AddToBottom(new KVF_VerticalGlueGlyph);
    for (KVF_Glyph *button : {PointRulesButton, LineRulesButton, AreaRulesButton}) {
        // The gap goes in front of each button but the first, so three buttons get two gaps.
        if (button != PointRulesButton)
            column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));
        column->AddToBottom(button);
    }
    column->AddToBottom(new KVF_VerticalGlueGlyph);
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    row->AddToEnd(new KVF_HorizontalGlueGlyph);
    row->AddToEnd(column);
    row->AddToEnd(new KVF_HorizontalGlueGlyph);
    return row;
}

void MapDisplaySchemeDocumentViewGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    // The base class goes first and may handle the message itself; this class then acts only on
    // the first try and only on what is still unhandled.
    KVF_PLUGIN_DocumentViewGlyph::HandleNotification(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message);
    if (!up)
        return;
    for (RuleSetType ruleSet : {RuleSet_Point, RuleSet_Line, RuleSet_Area}) {
        if (up->GetControl() == GetButton(ruleSet)) {
            // Marked before the editor runs, so the message counts as handled even if the edit
            // ends with an exception.
            message.SetHandled();
            EditRuleSet(ruleSet);
            return;
        }
    }
}

void MapDisplaySchemeDocumentViewGlyph::EditRuleSet(RuleSetType ruleSet) {
    MapDisplaySchemeDocumentInstance *document = GetMapDisplaySchemeDocumentInstance();
    if (!document)
        return;
    // A full copy, so the editor never works on the scheme that others may be drawing from.
    KVGIS_MapDisplayScheme copy = document->AccessMapDisplayScheme_ReadOnly();
    switch (ruleSet) {
    case RuleSet_Point:
        RunRuleEditor<PointColumns>(copy);
        break;
    case RuleSet_Line:
        RunRuleEditor<LineColumns>(copy);
        break;
    case RuleSet_Area:
        RunRuleEditor<AreaColumns>(copy);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        // Leaves before the comparison, since no editor has run.
        return;
    }
    // Catches both a cancel and an OK without changes. In either case no write is opened and the
    // document is not marked as changed.
    if (copy == document->AccessMapDisplayScheme_ReadOnly())
        return;
    // Assigns into the scheme behind the handle, so the handle and its file name stay the same.
    // The whole scheme is assigned, though just one kind of rule can have changed.
    document->AccessMapDisplayScheme_ReadWrite_Begin() = copy;
    document->AccessMapDisplayScheme_ReadWrite_End();
}

// ---- filters ----

KV_ReadOnlyIterator<Information> MapDisplaySchemeDocumentWriteFilter::GetInformation() const {
    return IterateOver(SchemeInformation());
}

void MapDisplaySchemeDocumentWriteFilter::WriteToFile(const KV_FileName &fileName,
                                                      KVF_PLUGIN_DocumentInstance *instance) {
    auto *scheme = dynamic_cast<MapDisplaySchemeDocumentInstance *>(instance);
    KV_AssertText(scheme, "DocInstance", SourceFile);
    // The assertion alone is not relied on to stop here; the pointer is used right below.
    if (!scheme)
        return;
    // The name passed in is only checked. Save writes to the handle's own name, which SetFileName
    // keeps in step with the document.
    KV_AssertText(fileName == scheme->AccessMapDisplaySchemeHandle().GetFileName(),
                  "FileName == DocInstance->AccessMapDisplaySchemeHandle().GetFileName()", SourceFile);
    scheme->AccessMapDisplaySchemeHandle().Save();
}

KV_ReadOnlyIterator<Information> MapDisplaySchemeDocumentReadFilter::GetInformation() const {
    return IterateOver(SchemeInformation());
}

bool MapDisplaySchemeDocumentReadFilter::FileHasThisFormat(const KV_FileName &fileName) {
    // Looks at the file through the scheme library. A file accepted here is not read by the
    // filter: its scheme is fetched in SetFileName.
    return KVGIS_MapDisplayScheme_ContainsScheme(fileName);
}
