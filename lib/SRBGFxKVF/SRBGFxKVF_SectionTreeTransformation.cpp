/*
 * Puts parameter dialogs in front of the grid transformations and runs them on a grid document.
 * The menu items carry references to four static transformation objects; a chosen item reaches the
 * command handler, which lets the object ask for its parameters, applies it under write access and
 * reports points that ended up missing. Each dialog starts from the configuration store and writes
 * back only after it was confirmed. The name of the target grid passes from the handler to the
 * file dialogs through a variable of this file, so it must be set before they open. A callback
 * registered during static initialization connects the grid library to this program.
 */
#include "SRBGFxKVF_SectionTreeTransformation.h"

#include "SRBGF_Core.h"

#include "KVF_ApplicationMetrics.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "KV_ToString.h"
#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"

#include <limits>

namespace {

const char *const SourceFile = "lib/SRBGFxKVF/SRBGFxKVF_SectionTreeTransformation";

using Combine = SRBGF_SectionTreeTransformation_CombineGrids;

// The four transformations of the grid menu, with the parameters last entered, for the whole run.
SRBGFxKVF_SectionTreeTransformation_AddConstantToGrid Trans_AddConstant(0.0);
// The constants and names given to these four objects are only starting values:
// QueryUserForTransformationParameters replaces them from the configuration store before its
// dialog opens.
SRBGFxKVF_SectionTreeTransformation_MultiplyGridByConstant Trans_MultiplyByConstant(1.0);
SRBGFxKVF_SectionTreeTransformation_MergeGrids Trans_MergeGrids{KV_FileName()};
SRBGFxKVF_SectionTreeTransformation_CombineGrids Trans_CombineGrids{
    KV_FileName(), Combine::DataPointCombinationMethodType()};

// A tool names a grid file that is open in the program with changes that are not saved: the user
// picks the open grid or the file as it was saved.
SRBGF_UnsavedGridChoiceType AskWhichGridToUse(const KV_FileName &fileName) {
    // Yes and No carry other captions here: Yes stands for the open grid with its changes, No for
    // the saved file. No is also the button selected at the start.
    KVF_YesOrNoDialogBox box(
        "The grid file '" + fileName.GetAbsolutePathName() +
            "' is open in this program with changes that have not been saved.  Do you "
            "want to use the open grid with its changes, or the file as it was last saved?",
        "Grid Changed But Not Saved", KVF_YesOrNoDialogBox::SelectedButton_No, true, "Use the &Open Grid",
        "Use the &File", "&Cancel");
    box.SetBitmap(KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning);
    box.Run();
    if (box.AnswerWasYes())
        return SRBGF_UnsavedGridChoice_UseOpenGrid;
    if (box.AnswerWasNo())
        return SRBGF_UnsavedGridChoice_UseFile;
    // Neither yes nor no is left only for a cancel. The return type has no value for that, so it
    // leaves as an exception through the caller that asked.
    throw KV_CancelCurrentOperationException();
}

void SRBGFxKVF_Core_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    // Other stages pass without effect, so the hook and the program's identity are set at global
    // initialization only.
    if (stage != KV_InitializationService::Stage_InitializeGlobal)
        return;
    // From here on the grid library can put the question to the user through this function
    // pointer.
    SRBGF_SetUnsavedGridChoiceHook(&AskWhichGridToUse);
    const KVF_ApplicationMetrics *metrics = KVF_GetApplicationMetrics();
    SRBGF_RegisterAppMetrics(metrics->GetAppName(), metrics->GetAppVersion(), metrics->GetAppVersionNumber(),
                             metrics->GetProgramFileName().GetAbsolutePathName());
}

// Constructing the single instance registers the callback during static initialization, so no
// other code has to call anything. This works only if this object file is linked into the program;
// from a static library, a linker takes it in only when something refers to one of its symbols.
struct RegisterCallback {
    RegisterCallback() { KV_InitializationService::Register(&SRBGFxKVF_Core_InitializationServiceCallback); }
} RegisterCallbackInstance;

// ---- What the dialogs keep in the configuration store ----

const char *const SecondGridFileNameKey = "SecondGridFileName";
// Doubles as the mark for "nothing chosen yet": GetStoredFileName compares the stored text with it
// to decide whether to offer the target grid's folder instead.
const char *const DefaultSecondGridFileName = "A Grid File.grd";
const char *const ConstantKey = "C";

// What distinguishes the two dialogs that ask for one constant; QueryConstant does the rest for
// both. The instances below are filled by position, and several neighbouring fields have the same
// type, so a swapped pair would still compile.
struct ConstantDialogType {
    // Keeps the two tools' answers apart, since both store their constant under the same key.
    const char *Folder;
    // Used while the store holds no constant. It is the neutral value of the operation, 0 for
    // adding and 1 for multiplying, so confirming it unchanged leaves the data as they are.
    double DefaultConstant;
    const char *Title;
    const char *HelpTopic;
    const char *Label;
};

const ConstantDialogType AddConstantDialog = {"SRBGF-SectionTreeTransformation-AddConstantToGrid", 0.0,
                                              "Add Value to Grid", "Lumara_AddingConstantToGridDataPoints_id",
                                              "&Value to add to all data points:"};
const ConstantDialogType MultiplyDialog = {
    "SRBGF-SectionTreeTransformation-MultiplyGridByConstant", 1.0, "Multiply Grid by Value",
    "Lumara_MultiplyingGridDataPointsByConstant_id", "&Value to multiply all data points by:"};

const char *const MergeFolder = "SRBGF-SectionTreeTransformation-MergeGrids";
const char *const CombineFolder = "SRBGF-SectionTreeTransformation-CombineGrids";
// These key names, like the folder names above, are part of the stored format. After a renaming,
// earlier answers are no longer found and the defaults come back.
const char *const FunctionCodeKey = "CombinationFunctionCode";
const char *const DefinedAreaMethodKey = "DefinedAreaCombinationMethod";
const char *const TargetActionKey = "TargetPointBeyondSecondDefinedAreaAction";
const char *const SecondActionKey = "SecondPointBeyondTargetDefinedAreaAction";
const char *const SeparationKey = "MaxSamePointSeparationInMeters";

constexpr int32_t DefaultFunctionCode = Combine::DataPointCombinationFunctionCode_Add;
constexpr int32_t DefaultDefinedAreaMethod = Combine::DefinedAreaCombinationMethod_Intersection;
constexpr int32_t DefaultPointAction = Combine::DataPointAction_Ignore;
constexpr double DefaultSeparation = 1.0;
// Bounds of the input field, in meters. The lower one is above zero, so a separation of exactly 0
// lies outside the range.
constexpr double MinSeparation = 0.001;
constexpr double MaxSeparation = 1000000.0;
constexpr int32_t NumSignificantDigits = 6;

// These texts are also how answers are read back: after the dialog, the shown text is compared
// with the constants. The two texts offered by one dropdown must therefore stay different from
// each other.
const char *const UnionText = "the union of the two existing grids' defined area polygons";
const char *const IntersectionText = "the intersection of the two existing grids' defined area polygons";
const char *const IncludeUnchangedText = "be included unchanged in the new grid";
const char *const LeaveOutText = "not be included in the new grid";

KV_RegistryFolder *ParameterFolder(const char *name) {
    return KV_GetApplicationConfigurationRegistry()->GetFolder(name);
}

// The grid the tool of the grid menu works on, while its parameters are asked for.
KV_FileName TargetGridFileName;

// The second grid last chosen; before any was, the folder of the grid the tool works on (never that
// grid itself, which Enter would then combine with itself), else the placeholder name.
KV_FileName GetStoredFileName(const KV_RegistryFolder *folder) {
    // With nothing stored, the default comes back and the checks below choose a starting point.
    // For a target grid "/data/a.grd" the field then starts at the folder "/data"; once another
    // grid has been confirmed, that name is returned directly.
    const KV_String stored = KV_GetString(folder, SecondGridFileNameKey, DefaultSecondGridFileName);
    if (stored != DefaultSecondGridFileName)
        return KV_FileName(stored);
    // Without a path name for the target there is no folder to offer, so the placeholder stays.
    if (TargetGridFileName.GetPathName().IsEmpty())
        return KV_FileName(stored);
    return KV_FileName(TargetGridFileName.GetAbsolutePath());
}

// A stored action of 0 means the one the dialog offers by default; so does any value the dialog
// never stores (a hand-edited configuration), so that only the two offered texts are ever shown.
int32_t GetStoredPointAction(const KV_RegistryFolder *folder, const char *key) {
    const int32_t action = KV_GetInt32(folder, key, DefaultPointAction);
    // DataPointAction_Combine, for example, is a valid entry of the action table but not a choice
    // of the dialog, so it too turns into DataPointAction_Ignore.
    return action == Combine::DataPointAction_IncludeUnchanged ? action : DefaultPointAction;
}

int32_t GetStoredFunctionCode(const KV_RegistryFolder *folder) {
    const int32_t code = KV_GetInt32(folder, FunctionCodeKey, DefaultFunctionCode);
    // The range is half open: 0 up to DataPointCombinationFunctionCode_Num - 1 pass, while -1 or
    // DataPointCombinationFunctionCode_Num itself becomes the code for Add. The caller can thus
    // pass the result to GetFunctionName without a further check.
    return code >= 0 && code < Combine::DataPointCombinationFunctionCode_Num ? code : DefaultFunctionCode;
}

// A dialog of the grid menu: OK and Cancel below at the right, the grids' introduction and the
// dialog's own topic as its help.
class ParameterDialog : public KVF_SimpleDialogBox {
public:
    ParameterDialog(const KV_String &title, const KV_String &helpTopic)
        : KVF_SimpleDialogBox(title, ButtonsBelowRight, false) {
        AddHelpTopic("SRGF_IntroductionToGrids_id", 0);
        AddHelpTopic(helpTopic, 0);
    }
};

// Carries the constant from the store into the transformation, from there into the input field,
// and after confirmation back the same way. The transformation is loaded from the store on every
// call, so a value left in the object by other means does not show up in the dialog.
void QueryConstant(const ConstantDialogType &kind, SRBGF_SectionTreeTransformation_PointWiseWithConstant &t) {
    KV_RegistryFolder *folder = ParameterFolder(kind.Folder);
    t.SetConstant(KV_GetDouble(folder, ConstantKey, kind.DefaultConstant));
    ParameterDialog dialog(kind.Title, kind.HelpTopic);
    // A grid's values are 32-bit floats: a constant beyond their range (1e300) would make every
    // value infinite.
    constexpr double limit = std::numeric_limits<float>::max();
    // The lower bound is written as -limit because numeric_limits<float>::min() is the smallest
    // positive normal number, not the most negative one. The accepted range is about -3.4e38 to
    // 3.4e38.
    auto *input = new KVF_FloatInputGlyph(t.GetConstant(), NumSignificantDigits, -limit, limit, 0);
    dialog.AddToClientArea(input, kind.Label);
    // A cancel throws out of here, so the lines below see confirmed input only. The store then
    // keeps its old constant, and the transformation keeps the one loaded from it.
    dialog.Run();
    t.SetConstant(input->GetValue());
    KV_SetDouble(folder, ConstantKey, t.GetConstant());
}

KVF_FileNameInputGlyph *NewSecondGridFileInput(const KV_FileName &name, const char *optionsFolder) {
    auto *input = new KVF_FileNameInputGlyph(name);
    input->SetOptionsFolderName(optionsFolder);
    return input;
}

using TextDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// The text to show has to be one of the texts passed in, as it is with both kinds of caller; the
// selection comes after the entries exist.
TextDropdown *NewDropdown(std::initializer_list<KV_String> texts, const KV_String &shown) {
    auto *dropdown = new TextDropdown(TextDropdown::Width_WidestElement);
    for (const KV_String &text : texts)
        dropdown->AddElement(text);
    dropdown->SetValue(shown);
    return dropdown;
}

// Reverse of ReadPointAction. Any action other than DataPointAction_IncludeUnchanged is shown as
// leaving the point out.
const char *PointActionText(int32_t action) {
    return action == Combine::DataPointAction_IncludeUnchanged ? IncludeUnchangedText : LeaveOutText;
}

// The caller supplies the assertion text, so a failure tells which of the two dropdowns held an
// unexpected text.
Combine::DataPointActionType ReadPointAction(const TextDropdown &dropdown, const char *assertion) {
    if (dropdown.GetValue() == IncludeUnchangedText)
        return Combine::DataPointAction_IncludeUnchanged;
    KV_AssertText(dropdown.GetValue() == LeaveOutText, assertion, SourceFile);
    return Combine::DataPointAction_Ignore;
}

// The twelve actions: points inside both areas, or of a grid outside only the other's area, are
// combined; the current grid's points outside the second area get T; the second grid's points
// outside the current area get S.
void SetPointActions(Combine::DataPointCombinationMethodType &method, Combine::DataPointActionType t,
                     Combine::DataPointActionType s) {
    using C = Combine;
    // One row for each owner of a point, with four actions in the order in which the loop below
    // counts k. Points owned by both grids follow the current grid's rule, so their row equals the
    // first.
    struct Row {
        C::PointOwnerCodeType Owner;
        // By (current grid containment, second grid containment): in-in, out-in, in-out, out-out.
        C::DataPointActionType Actions[4];
    } const rows[] = {
        {C::PointOwnerCode_GridOne, {C::DataPointAction_Combine, C::DataPointAction_Combine, t, t}},
        {C::PointOwnerCode_GridTwo, {C::DataPointAction_Combine, s, C::DataPointAction_Combine, s}},
        {C::PointOwnerCode_Both, {C::DataPointAction_Combine, C::DataPointAction_Combine, t, t}},
    };
    // k is split into two table indexes, where 0 means inside and 1 outside: k % 2 is for the
    // current grid's area, k / 2 for the second grid's. So k = 0, 1, 2, 3 gives (0,0), (1,0),
    // (0,1), (1,1). A point of the second grid outside the current area but inside its own has k =
    // 1, cell (1,0), and gets s. Three rows of four fill all twelve cells, so none keeps an
    // earlier value.
    for (const Row &row : rows)
        for (int32_t k = 0; k < 4; ++k)
            method.AccessDataPointActionTable(k % 2, k / 2, row.Owner) = row.Actions[k];
}

// A document's one write access, ended however the work inside it leaves.
class ReadWriteAccess {
public:
    // Write access begins in the initializer of Tree. Should that call throw, the object was never
    // completed, its destructor does not run, and no access is ended that was not begun.
    explicit ReadWriteAccess(SRBGF_SectionTreeHandle &document)
        : Document(document), Tree(document.AccessData_ReadWrite_Begin()) {}
    // Not copyable, because each copy's destructor would end the same access once more.
    ReadWriteAccess(const ReadWriteAccess &) = delete;
    ReadWriteAccess &operator=(const ReadWriteAccess &) = delete;
    ~ReadWriteAccess() { Document.Imp_AccessData_ReadWrite_End(); }
    // The tree is meant for use only while this object lives, since its destructor ends the
    // access.
    SRBGF_SectionTree &GetTree() const { return Tree; }

private:
    SRBGF_SectionTreeHandle &Document;
    SRBGF_SectionTree &Tree;
};

} // namespace

void SRBGFxKVF_SectionTreeTransformation_AddConstantToGrid::QueryUserForTransformationParameters() {
    QueryConstant(AddConstantDialog, *this);
}

void SRBGFxKVF_SectionTreeTransformation_MultiplyGridByConstant::QueryUserForTransformationParameters() {
    QueryConstant(MultiplyDialog, *this);
}

void SRBGFxKVF_SectionTreeTransformation_MergeGrids::QueryUserForTransformationParameters() {
    KV_RegistryFolder *folder = ParameterFolder(MergeFolder);
    // The object takes over the stored name or the starting folder even before the user answers,
    // and the input field is then filled from the object.
    SetSecondGridFileName(GetStoredFileName(folder));
    ParameterDialog dialog("Merge Grids", "Lumara_MergingGrids_id");
    KVF_FileNameInputGlyph *file =
        NewSecondGridFileInput(GetSecondGridFileName(), "Lumara_MergeGrid_SecondGridFileName");
    dialog.AddToClientArea(file, "&File containing second grid, which will be merged with the current grid:");
    // A cancel leaves by exception here: the store stays as it was, and no transformation follows.
    dialog.Run();
    SetSecondGridFileName(file->GetValue());
    KV_SetString(folder, SecondGridFileNameKey, GetSecondGridFileName().GetPathName());
}

// Works in four steps: read the stored answers, build the dialog from them, turn the shown texts
// back into codes once it is confirmed, then hand the result to the transformation and the store.
// The answers are collected in locals first, so the transformation gets a complete method in one
// call.
void SRBGFxKVF_SectionTreeTransformation_CombineGrids::QueryUserForTransformationParameters() {
    KV_RegistryFolder *folder = ParameterFolder(CombineFolder);
    SetSecondGridFileName(GetStoredFileName(folder));
    const int32_t storedFunction = GetStoredFunctionCode(folder);
    // Needs no range check like the function code: further down, every value other than the
    // union's is shown as the intersection.
    const int32_t storedArea = KV_GetInt32(folder, DefinedAreaMethodKey, DefaultDefinedAreaMethod);
    const int32_t storedTarget = GetStoredPointAction(folder, TargetActionKey);
    const int32_t storedSecond = GetStoredPointAction(folder, SecondActionKey);
    const double storedSeparation = KV_GetDouble(folder, SeparationKey, DefaultSeparation);

    ParameterDialog dialog("Combine Grids", "Lumara_CombiningGrids_id");
    KVF_FileNameInputGlyph *file =
        NewSecondGridFileInput(GetSecondGridFileName(), "Lumara_CombineGrid_SecondGridFileName");
    dialog.AddToClientArea(file,
                           "&File containing second grid, which will be combined with the current grid:");

    auto *function = new TextDropdown(TextDropdown::Width_WidestElement);
    // Entries are added in code order, under the names GetFunctionName gives. The search after the
    // dialog goes through the same names, so two functions with one name would both be read back
    // as the lower code.
    for (int32_t code = 0; code < DataPointCombinationFunctionCode_Num; ++code)
        function->AddElement(GetFunctionName(code));
    function->SetValue(GetFunctionName(storedFunction));
    dialog.AddToClientArea(function, "&Method to use to combine the data points:");

    TextDropdown *area =
        NewDropdown({UnionText, IntersectionText},
                    storedArea == DefinedAreaCombinationMethod_Union ? UnionText : IntersectionText);
    dialog.AddToClientArea(area, "The defined &area polygon of the new grid should be...");
    TextDropdown *target = NewDropdown({IncludeUnchangedText, LeaveOutText}, PointActionText(storedTarget));
    dialog.AddToClientArea(target, "Data points from the c&urrent grid that are outside the second grid's "
                                   "defined area polygon should...");
    TextDropdown *second = NewDropdown({IncludeUnchangedText, LeaveOutText}, PointActionText(storedSecond));
    dialog.AddToClientArea(second, "Data points from the &second grid that are outside the current grid's "
                                   "defined area polygon should...");

    // The labels and the number field together form one sentence: the row holds its first part
    // with the field in the middle, and the labels below continue it.
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space4).y);
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(
        new KVF_InlineStoredLabelGlyph("If a data point in the current grid is located within "));
    auto *separation = new KVF_FloatInputGlyph(1.0, NumSignificantDigits, MinSeparation, MaxSeparation, 0);
    separation->SetValue(storedSeparation);
    row->AddToRightEdge(separation);
    row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(" m of the closest data point"));
    column->AddToBottom(row);
    column->AddToBottom(new KVF_InlineStoredLabelGlyph(
        "in the second grid, the data points are considered to be at essentially the same location, and"));
    column->AddToBottom(new KVF_InlineStoredLabelGlyph("only one will appear in the new grid."));
    column->AddToBottom(new KVF_InlineStoredLabelGlyph(
        "A data point to be combined where either grid has no value stays missing in the new grid."));
    dialog.AddToClientArea(column, KV_String());

    // Everything below runs only after confirmation; a cancel throws and leaves both the stored
    // answers and the previous combination method unchanged.
    dialog.Run();

    const KV_FileName fileName = file->GetValue();
    // The dropdown gives back a text, not a code, so the code is found by searching the names. If
    // none matches, the loop stops at DataPointCombinationFunctionCode_Num.
    int32_t code = 0;
    while (code < DataPointCombinationFunctionCode_Num && GetFunctionName(code) != function->GetValue())
        ++code;
    KV_AssertText(code < DataPointCombinationFunctionCode_Num, "i < DataPointCombinationFunctionCode_Num",
                  SourceFile);
    // Covers the case that execution goes on after the assertion: GetFunctionName and the cast
    // below then still get a code within the range.
    if (code >= DataPointCombinationFunctionCode_Num)
        code = DefaultFunctionCode;
    // Union is assumed first and replaced if the dropdown shows anything else, with an assertion
    // that the other text is the intersection's.
    int32_t areaMethod = DefinedAreaCombinationMethod_Union;
    if (area->GetValue() != UnionText) {
        KV_AssertText(area->GetValue() == IntersectionText,
                      "DefinedAreaCombinationMethodControlGlyph->GetValue() == "
                      "DefinedAreaCombinationMethod_Intersection_Name",
                      SourceFile);
        areaMethod = DefinedAreaCombinationMethod_Intersection;
    }
    const DataPointActionType targetAction =
        ReadPointAction(*target, "TargetPointBeyondSecondDefinedAreaActionControlGlyph->GetValue() == "
                                 "TargetPointBeyondSecondDefinedAreaAction_Ignore_Name");
    const DataPointActionType secondAction =
        ReadPointAction(*second, "SecondPointBeyondTargetDefinedAreaActionControlGlyph->GetValue() == "
                                 "SecondPointBeyondTargetDefinedAreaAction_Ignore_Name");
    const double maxSeparation = separation->GetValue();

    SetSecondGridFileName(fileName);
    // Built from scratch rather than by changing the previous method, so nothing of an earlier
    // combination carries over. Name and code come from the same number and therefore agree.
    DataPointCombinationMethodType method;
    method.Name = GetFunctionName(code);
    method.DefinedAreaCombinationMethod = areaMethod;
    method.CombinationFunctionCode = static_cast<DataPointCombinationFunctionCodeType>(code);
    method.MaxSamePointSeparationInMeters = maxSeparation;
    // Targets come first: the first action is for the current grid's points beyond the second
    // area, the second for the second grid's points beyond the current area. Both have the same
    // type, so swapping them would compile and exchange the two answers.
    SetPointActions(method, targetAction, secondAction);
    SetDataPointCombinationMethod(method);

    KV_SetString(folder, SecondGridFileNameKey, fileName.GetPathName());
    // Codes and actions are stored as plain numbers. The numeric values of these enums are
    // therefore part of the stored format, and renumbering them would change the meaning of
    // answers already kept.
    KV_SetInt32(folder, FunctionCodeKey, code);
    KV_SetInt32(folder, DefinedAreaMethodKey, areaMethod);
    KV_SetInt32(folder, TargetActionKey, targetAction);
    KV_SetInt32(folder, SecondActionKey, secondAction);
    KV_SetDouble(folder, SeparationKey, maxSeparation);
}

SRBGFxKVF_SectionTreeTransformation_Apply_CommandMessage::
    ~SRBGFxKVF_SectionTreeTransformation_Apply_CommandMessage() = default;
SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage::
    ~SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage() = default;

// The array order is the menu order. Each item gets two messages that refer to the same static
// transformation, one to run it and one to enable the item. The array itself may go away on
// return, because its references are bound to the static objects and not to copies.
void SRBGFxKVF_SectionTreeTransformation_BuildMenu(KVF_GroupMenuElement *group) {
    struct Item {
        const char *Text;
        SRBGFxKVF_SectionTreeTransformation &Transformation;
    } const items[] = {
        {"&Add Value to Grid...", Trans_AddConstant},
        {"Multipl&y Grid by Value...", Trans_MultiplyByConstant},
        {"&Merge Grids...", Trans_MergeGrids},
        {"&Combine Grids...", Trans_CombineGrids},
    };
    using Command = SRBGFxKVF_SectionTreeTransformation_Apply_CommandMessage;
    for (const Item &item : items)
        group->Add(
            new KVF_StandardTextMenuElement(
                item.Text,
                new Command(item.Transformation, Command::ActionBeforeTransformation_QueryUserForParameters),
                new SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage(item.Transformation)),
            KVF_MenuElement::AddPosition_LastChild);
}

void SRBGFxKVF_SectionTreeTransformation_HandleUpdate(
    SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage &message,
    const SRBGF_SectionTreeHandle &document) {
    message.Enabled = message.GetTransformation().CanTransform(document.AccessData_ReadOnly());
    message.SetHandled();
}

void SRBGFxKVF_SectionTreeTransformation_HandleCommand(
    SRBGFxKVF_SectionTreeTransformation_Apply_CommandMessage &message, SRBGF_SectionTreeHandle &document) {
    SRBGFxKVF_SectionTreeTransformation &transformation = message.GetTransformation();
    // Marked before the work starts, so the message counts as handled even when a cancel or an
    // error leaves this function by exception.
    message.SetHandled();
    if (message.QueryUserForParametersBeforeTransformation()) {
        // Must come before the query: the merge and combine dialogs read this name through
        // GetStoredFileName to find their starting folder.
        TargetGridFileName = document.GetFileName();
        transformation.QueryUserForTransformationParameters();
    }
    // Null for the three other transformations. Combine and the interface held here are separate
    // bases of the same object, so only a dynamic_cast can get from one to the other.
    auto *combine = dynamic_cast<Combine *>(&transformation);
    const KV_String name = document.GetFileName().GetAbsolutePathName();
    // The check comes after the dialog but before write access begins, so a refusal leaves the
    // grid untouched. It concerns combining only; an empty grid passes here with the other
    // transformations.
    if (combine && SRBGF_SectionTreeUtil_GetNumGridPoints(document.AccessData_ReadOnly()) == 0)
        throw KV_Exception("Grid has no data points",
                           "The grid '" + name +
                               "' has no valid data points: every point is missing data, or it holds none.  "
                               "Grids can only be combined with grids that hold data.");
    {
        // The inner block ends write access before the document is opened read-only below for
        // counting. It also ends it when Transform throws, in which case no report follows.
        const ReadWriteAccess access(document);
        transformation.Transform(access.GetTree());
    }
    // Only a combination counts points left missing. The others pass 0, so for them the sole
    // possible warning is that of a grid without valid points.
    SRBGFxKVF_ReportMissingResults(name, combine ? combine->GetNumPointsLeftMissing() : 0,
                                   SRBGF_SectionTreeUtil_GetNumGridPoints(document.AccessData_ReadOnly()));
}

void SRBGFxKVF_ReportMissingResults(const KV_String &gridName, int32_t numLeftMissing,
                                    int32_t numValidPoints) {
    // The empty grid is tested first and hides the other warning: with 0 valid points and 12 left
    // missing, only the first message appears, while 100 valid and 12 missing gives the second. In
    // the decibel case it names, two equal levels leave an energy of zero, which has no logarithm.
    if (numValidPoints == 0)
        KV_ReportError("Grid has no data points",
                       "Every data point of the grid '" + gridName +
                           "' is missing data now: the grid holds no value to plot or contour.",
                       KV_ReportErrorLevel_Warning);
    else if (numLeftMissing > 0)
        KV_ReportError("Data points left missing",
                       KV_ToString(numLeftMissing) + " data points of the grid '" + gridName +
                           "' were left as missing data: their combined value lies outside the grid's valid "
                           "range (a decibel difference where the second level is as loud as the first or "
                           "louder has no level).",
                       KV_ReportErrorLevel_Warning);
}
