// The editor's dialogs of the imports, registered at start-up as the answers of their questions
// (Dravik_Question.h): the noise case file's file and options dialogs, the INM import's options
// dialog and the DAFIF import's options and check-box selection dialogs. A self-registering unit:
// nothing refers to it, so it goes to the programs as object code.

#include "Dravik_CaseCoordinates.h"
#include "Dravik_ImportFromDAFIF.h"
#include "Dravik_ImportFromINM.h"
#include "Dravik_ImportFromNoiseCaseFilePages.h"
#include "Dravik_Model.h"
#include "Dravik_Question.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_FormLayout.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KV_Assert.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_ToString.h"

#include <optional>
#include <vector>

// ---------------------------------------------------------------------------------------------
// The import from a noise case file.

namespace Dravik_ImportFromNoiseCaseFile {
namespace {
KV_String Quoted(const KV_String &text) {
    return "\"" + text + "\"";
}

// Builds the comma-separated extension list that AddFilter gets. The comma goes in only once the
// text holds something, so {ins, inx} becomes "ins,inx" with no leading or trailing comma, and an
// empty list gives an empty string.
KV_String Joined(std::initializer_list<KV_String> extensions) {
    KV_String text;
    for (const KV_String &e : extensions)
        text += (text.IsEmpty() ? KV_String() : KV_String(",")) + e;
    return text;
}

// The question is both input and output: its FileName seeds the box and is overwritten with the
// box's name after Run. Nothing here looks at how the box was closed, so the name the box then
// holds is the answer either way.
void RunImportFileDialog(ImportFileQuestion &question) {
    KVF_FileNameQueryDialogBox box;
    box.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Open);
    box.SetFileName(question.FileName);
    box.SetOptionsFolderName("Dravik_SelectImportFromCaseFileNameDialogBox");
    box.SetTitle("Select the Noise Case File to Import Data From");
    // Each extension is fetched once and used for both the filter labels and the filter patterns
    // below, so the text the user reads cannot drift from what is matched.
    const KV_String caseExt = Dravik_GetFileExtension_DravikCase(), ops = Dravik_GetFileExtension_OPS(),
                    opx = Dravik_GetFileExtension_OPX(), dvk = Dravik_GetFileExtension_DVK(),
                    ins = Dravik_GetFileExtension_INS(), inx = Dravik_GetFileExtension_INX(),
                    inp = Dravik_GetFileExtension_RivvelVer2();
    box.SetDefaultExtension(caseExt);
    // The chosen file is going to be read, not written, so it has to exist, and a question about
    // overwriting it would make no sense.
    box.SetFileMustExist(true);
    box.SetVerifyOnOverwrite(false);
    // This list is the union of the three narrower filters that follow (2 + 2 + 3 = 7 extensions).
    // An extension added to one of those has to be added here too, or this filter will not show
    // its files.
    box.AddFilter("All Recognized File Types", Joined({caseExt, ops, opx, dvk, ins, inx, inp}), nullptr,
                  false);
    box.AddFilter("Dravik Cases (*." + caseExt + ", *." + dvk + ")", Joined({caseExt, dvk}), nullptr, false);
    box.AddFilter("OPS/OPX Files (*." + ops + ", *." + opx + ")", Joined({ops, opx}), nullptr, false);
    box.AddFilter("Rivvel Input Files (*." + ins + ", *." + inx + ", *." + inp + ")", Joined({ins, inx, inp}),
                  nullptr, false);
    box.Run();
    question.FileName = box.GetFileName();
}

class ImportOptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    // The question is held by the pages rather than by this class, so it has to outlive the
    // dialog.
    explicit ImportOptionsDialogBox(ImportOptionsQuestion &question)
        : KVF_PLUGIN_OptionsHierarchyDialogBox("Importing From Noise Case File " +
                                               Quoted(question.FileName.GetFileName())) {
        SetUserConfigurationFolder(
            KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("ImportFromDravikCaseOptionsDialogBox"));
        AddHelpTopic("Dravik_ImportFromCase_id", 0);
        // The pages get the question's imported case and file name directly. That is why
        // RunImportOptionsDialog copies nothing back after Run.
        AddImportOptionsPages(*this, question.ImportedCase, question.FileName);
    }
    ~ImportOptionsDialogBox() override = default;
    bool Cust_ShowApplyButton() const override { return false; }
};

void RunImportOptionsDialog(ImportOptionsQuestion &question) {
    ImportOptionsDialogBox dialog(question);
    dialog.Run();
}
} // namespace
} // namespace Dravik_ImportFromNoiseCaseFile

// ---------------------------------------------------------------------------------------------
// The import of an INM case.

namespace {
// The gap takes its height from the y part of the metric and is just one unit wide, so it
// separates rows without making the column wider.
KVF_Glyph *VerticalSpacer(KVF_SizeMetricType metric) {
    return new KVF_NullDrawableGlyph(KVF_Point(1, KVF_GetSizeMetric(metric).y));
}

// The help texts carry their own line breaks as \n, so the glyph is kept from stretching and the
// text stays in the block it was written as.
KVF_Glyph *TextDisplay(const KV_String &text) {
    auto *display = new KVF_SimpleBreakingTextDisplayGlyph(text);
    display->SetAllowStretching(false);
    return display;
}

// Shared set-up of the two DBF inputs. Each caller passes its own options folder name, so the two
// inputs do not use one folder for their settings.
KVF_FileNameInputGlyph *DbfInput(const KV_String &optionsFolder, const KV_String &title) {
    // Only the address of this variable is used. Being static, it stays valid after the function
    // returns, and both inputs hand over the same address.
    static int DbfFilter;
    // The input starts with an empty name; LoadControls puts the stored one in.
    auto *input = new KVF_FileNameInputGlyph(KV_FileName());
    input->SetFileMustExist(true);
    input->SetOptionsFolderName(optionsFolder);
    input->SetQueryDialogBoxTitle(title);
    input->AddFilter("DBF Files", "dbf", &DbfFilter, true);
    return input;
}

class INMOptionsDialogBox : public KVF_StandardDialogBox {
public:
    // The box keeps a reference to the caller's options, which must outlive it. Edits stay in the
    // controls until SaveControls runs, so the options keep their old values up to that point.
    explicit INMOptionsDialogBox(Dravik_ImportFromINM_Options &options)
        : KVF_StandardDialogBox(Modal, "Import INM Case", ButtonsBelowRight, false), Options(options) {}
    ~INMOptionsDialogBox() override = default;

    // Creates the three inputs that LoadControls, SaveControls and ValidateControls use without a
    // null check, so it has to run before any of them. The order of the AddToBottom calls is the
    // order on screen.
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        organizer->AddToBottom(VerticalSpacer(KVF_SizeMetric_Space16));
        SystemFileInput =
            DbfInput("DialogBoxName_ImportFromDAFIF_InitialImportOptionsDialogBox_SystemProfPtsFile",
                     "Select the prof_pts.dbf file in the INM sys_data directory");
        organizer->AddToBottom(Group("INM System Data File \"prof_pts.dbf\":", SystemFileInput,
                                     "Find the file named \"prof_pts.dbf\", which will be located\n"
                                     "in INM's \"sys_data\" subdirectory."));
        organizer->AddToBottom(VerticalSpacer(KVF_SizeMetric_Space16));
        CaseFileInput =
            DbfInput("DialogBoxName_ImportFromDAFIF_InitialImportOptionsDialogBox_CaseOpsCalcFile",
                     "Select the ops_calc.dbf file in the INM case you wish to import");
        organizer->AddToBottom(Group("INM Case File \"ops_calc.dbf\":", CaseFileInput,
                                     "Find the file named \"ops_calc.dbf\", which will be located\n"
                                     "in the case directory of the INM case you wish to import.\n"
                                     "You may need to run the INM case to create this file.\n"));
        organizer->AddToBottom(VerticalSpacer(KVF_SizeMetric_Space16));
        // The input is given two coordinate systems, longitude and latitude on WGS84 and the
        // storage system. StudyOrigin is passed in and out below without any conversion, so
        // converting between the two is left to the glyph.
        OriginInput =
            new KVGISxKVF_CoordinateInputGlyph(KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84),
                                               Dravik_GetStoreageCoordinateSystem(), false);
        organizer->AddToBottom(Group("Origin of INM Study Coordinates:", OriginInput,
                                     "Enter the origin of the coordinates used by the INM study that\n"
                                     "contains the case you are importing.  You can find the origin by\n"
                                     "choosing Study from INM's Setup menu."));
        organizer->AddToBottom(VerticalSpacer(KVF_SizeMetric_Space16));
    }

    void LoadControls() override {
        SystemFileInput->SetValue(Options.SystemProfPtsFile);
        CaseFileInput->SetValue(Options.CaseOpsCalcFile);
        OriginInput->SetValue(Options.StudyOrigin);
    }

    void SaveControls() override {
        Options.SystemProfPtsFile = SystemFileInput->GetValue();
        Options.CaseOpsCalcFile = CaseFileInput->GetValue();
        Options.StudyOrigin = OriginInput->GetValue();
    }

    // The base class checks the controls first; the check across the import's options comes after
    // it.
    void ValidateControls() override {
        KVF_StandardDialogBox::ValidateControls();
        // The check works on a temporary filled from the controls, because Options still holds the
        // old values until SaveControls. The braces fill by position, so the order has to stay
        // system file, case file, origin, as the struct declares them.
        const Dravik_ImportFromINM_Options shown{SystemFileInput->GetValue(), CaseFileInput->GetValue(),
                                                 OriginInput->GetValue()};
        // No value means the options are accepted. Otherwise the error is attached to the case
        // file input if the fault names CaseOpsCalcFile, and to the system file input for every
        // other field value.
        if (const std::optional<Dravik_ImportFromINM_OptionsFault> fault =
                Dravik_CheckImportFromINMOptions(shown))
            ReportValidationError(fault->Title, fault->Text,
                                  fault->Field == Dravik_ImportFromINM_OptionsField::CaseOpsCalcFile
                                      ? CaseFileInput
                                      : SystemFileInput,
                                  nullptr);
    }

private:
    Dravik_ImportFromINM_Options &Options;
    // The inputs are null until Init_AddClientControls creates them. They are also placed in the
    // glyph tree there, and this class never deletes them.
    KVF_FileNameInputGlyph *SystemFileInput = nullptr;
    KVF_FileNameInputGlyph *CaseFileInput = nullptr;
    KVGISxKVF_CoordinateInputGlyph *OriginInput = nullptr;

    // Stacks the input, a small gap and the help text, then puts the label above the whole stack.
    // The caller gets the wrapper for the layout and keeps its own pointer to the input for
    // reading and writing the value.
    static KVF_Glyph *Group(const KV_String &label, KVF_Glyph *input, const KV_String &help) {
        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        column->AddToBottom(input);
        column->AddToBottom(VerticalSpacer(KVF_SizeMetric_Space8));
        column->AddToBottom(TextDisplay(help));
        return new KVF_StoredTextClientLabelGlyph(column, label,
                                                  KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
    }
};

// The configuration folder and help topic are set before Run, as Run returns only when the dialog
// is finished. The result arrives through the options reference, written by SaveControls.
void RunINMOptionsDialog(Dravik_ImportFromINM_Options &options) {
    INMOptionsDialogBox dialog(options);
    dialog.SetUserConfigurationFolder(
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(Dravik_ImportFromINM_OptionsFolderName));
    dialog.AddHelpTopic("Dravik_ImportingFromINM_id", 0);
    dialog.Run();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The imports from DAFIF.

namespace Dravik_ImportFromDAFIF {
namespace {
// The supported edition as text. The title and labels take it from here, so they follow the
// constant when it changes.
KV_String Edition() {
    return KV_ToString(SupportedDAFIFEdition);
}

class DAFIFOptionsDialogBox : public KVF_StandardDialogBox {
public:
    // The title depends on the kind of element being imported, so that choice has to be made
    // before the dialog is constructed. The options are held by reference and must outlive the
    // box.
    explicit DAFIFOptionsDialogBox(InitialImportOptions &options)
        : KVF_StandardDialogBox(Modal,
                                KV_String("Import ") + GetImportElementTypeName() +
                                    " from Digital Aeronautical Flight Information File (DAFIF)",
                                ButtonsBelowRight, false),
          Options(options) {}
    ~DAFIFOptionsDialogBox() override = default;

    void Init_AddClientControls(KVF_ColumnGlyph *column) override {
        using namespace KVF_FormLayout;
        AddGap(column, KVF_SizeMetric_Space16);
        VersionFileInput = new KVF_FileNameInputGlyph(Options.VersionFile);
        VersionFileInput->SetQueryDialogBoxTitle("Select the DAFIF ED " + Edition() + " VERSION file");
        // The folder name is derived from OptionsDialogName, so a change of that name changes this
        // one as well.
        VersionFileInput->SetOptionsFolderName(KV_String(OptionsDialogName) + "_VersionFile");
        AddLabelledAbove(column, VersionFileInput, "DAFIF ED " + Edition() + " &VERSION file:");
        AddGap(column, KVF_SizeMetric_Space8);
        column->AddToBottom(TextBlock({
            "Find the file named \"VERSION\", which is located in the root directory of your",
            "DAFIF ED " + Edition() + " dataset.  If your DAFIF dataset resides on CD-ROM, this file will be",
            "located in the root directory of the DAFIF ED " + Edition() + " CD-ROM.",
        }));
        // An airfield import gets no search radius, and RadiusInput and UnitsInput then stay null.
        // The other methods test RadiusInput alone to learn whether the row exists, so the two
        // must be created together.
        if (ImportElement != ImportElement_Airfield) {
            AddGap(column, KVF_SizeMetric_Space16);
            RadiusInput = new KVF_FloatInputGlyph(1.0, 5, 0.01, 99999.0, 0);
            UnitsInput = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(KV_String("miles "));
            // The order of these entries is part of the stored data: SearchRadiusUnits holds the
            // index, so miles is 0 and km is 1. A new unit belongs at the end, or options already
            // stored would change their meaning.
            UnitsInput->AddElement("miles");
            UnitsInput->AddElement("km");
            KVF_RowGlyph *row = Row(KVF_RowGlyph::RowJustify_Center);
            row->AddToEnd(RadiusInput);
            row->AddToEnd(UnitsInput);
            AddLabelledAbove(column, Rigid(row), "Search &Radius:");
            AddGap(column, KVF_SizeMetric_Space8);
            const KV_String plural = GetImportElementTypePluralSentenceName();
            column->AddToBottom(TextBlock({
                "DAFIF will be searched for all " + plural + " that are located within the specified",
                "distance of the case reference point.  A list of these " + plural + " will be",
                KV_String("displayed, and you can select which ones to import."),
            }));
        }
        AddGap(column, KVF_SizeMetric_Space16);
    }

    void LoadControls() override {
        VersionFileInput->SetFilename(Options.VersionFile);
        if (RadiusInput) {
            RadiusInput->SetValue(Options.SearchRadius);
            UnitsInput->SetValueByIndex(Options.SearchRadiusUnits);
        }
    }

    // For an airfield import the stored radius and units are left as they were, since there are no
    // controls to read them from.
    void SaveControls() override {
        Options.VersionFile = VersionFileInput->GetFilename();
        if (RadiusInput) {
            Options.SearchRadius = RadiusInput->GetValue();
            Options.SearchRadiusUnits = static_cast<int32_t>(UnitsInput->GetValueByIndex());
        }
    }

    void ValidateControls() override {
        // The radius's refusal names its limits in the unit chosen beside it.
        if (RadiusInput)
            RadiusInput->SetUnitName(UnitsInput->GetValue());
        // The unit name has to be set before this call, because the base class is what checks the
        // radius and words its refusal. The version file is checked afterwards.
        KVF_StandardDialogBox::ValidateControls();
        // An empty message means the version file is accepted; any other text is shown as the
        // reason for refusing it.
        const KV_String message = CheckVersionFile(VersionFileInput->GetFilename());
        if (message.GetLength() > 0)
            ReportValidationError(GetIllegalVersionFileTitle(), message, VersionFileInput, nullptr);
    }

private:
    // Each string becomes a label of its own, so the lines break exactly where the caller split
    // them. A longer text has to be split again by hand.
    static KVF_Glyph *TextBlock(std::initializer_list<KV_String> lines) {
        KVF_ColumnGlyph *block = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        for (const KV_String &line : lines)
            block->AddToBottom(new KVF_StoredLabelGlyph(line));
        return KVF_FormLayout::Rigid(block);
    }

    InitialImportOptions &Options;
    KVF_FileNameInputGlyph *VersionFileInput = nullptr;
    // Null for an airfield import even after the controls are built, and so is UnitsInput.
    KVF_FloatInputGlyph *RadiusInput = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *UnitsInput = nullptr;
};

// The check-box line of a choice.
class SetSelectionDialogBox_ListGlyphElement : public KVF_StoredStringCheckboxAndStringElement {
public:
    // The element carries the id of its choice, because after sorting the position in the list no
    // longer tells which choice a line stands for.
    SetSelectionDialogBox_ListGlyphElement(const KV_String &text, long state, int32_t id)
        : KVF_StoredStringCheckboxAndStringElement(text, state), Id(id) {}
    ~SetSelectionDialogBox_ListGlyphElement() override = default;
    int32_t Id;
};

// The check-box list of the elements an import found; OK gives the checked ids in the order of
// the list, which is the byte order of the texts.
class SetSelectionDialogBox : public KVF_StandardDialogBox {
public:
    SetSelectionDialogBox();
    ~SetSelectionDialogBox() override;

    void AddChoice(int32_t id, const KV_String &text);
    // Empty until SaveControls has run, so a dialog closed without saving yields no ids. The
    // reference points into the dialog and has to be copied before the dialog is destroyed.
    const std::vector<int32_t> &GetSelectedIds() const { return SelectedIds; }

    void Init_AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() override;
    void SaveControls() override;

    void SelectAll();
    void SelectNone();
    void InvertSelection();

private:
    template <class F> void ChangeStates(F change);

    KVF_ListGlyph *ListGlyph = nullptr;
    // Filled by AddChoice before Run and sorted in place by LoadControls.
    ChoiceList Choices;
    std::vector<int32_t> SelectedIds;
};

SetSelectionDialogBox::SetSelectionDialogBox()
    : KVF_StandardDialogBox(Modal, "Select Which " + GetImportElementTypeName() + " to Import",
                            ButtonsBelowRight, false) {
    AddHelpTopic(HelpTopic, 0);
}

SetSelectionDialogBox::~SetSelectionDialogBox() = default;

// Has to be called before Run, because the list glyph is filled from Choices only in LoadControls.
// Duplicate ids or texts are not filtered out; each call gives one line.
void SetSelectionDialogBox::AddChoice(int32_t id, const KV_String &text) {
    Choices.push_back({id, text});
}

void SetSelectionDialogBox::Init_AddClientControls(KVF_ColumnGlyph *column) {
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    ListGlyph = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Flat);
    column->AddToBottom(ListGlyph);
    KVF_RowGlyph *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    row->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
    // The three buttons call back into this object through a raw pointer, so they may be used only
    // while the dialog is alive.
    row->AddToEnd(new KVF_CallbackTextButtonGlyph("Select &All",
                                                  KV_Functor<void>(this, &SetSelectionDialogBox::SelectAll)));
    row->AddToEnd(new KVF_CallbackTextButtonGlyph(
        "Select &None", KV_Functor<void>(this, &SetSelectionDialogBox::SelectNone)));
    row->AddToEnd(new KVF_CallbackTextButtonGlyph(
        "&Invert Selection", KV_Functor<void>(this, &SetSelectionDialogBox::InvertSelection)));
    column->AddToBottom(row);
}

// Rebuilds the list from Choices with every box unchecked (state 0). Clearing it first keeps a
// repeated load from doubling the lines, but it also means that a reload drops the checks made so
// far.
void SetSelectionDialogBox::LoadControls() {
    // With no choice or just one there is nothing to sort, and the sort is never handed the data
    // pointer of an empty vector.
    if (Choices.size() > 1)
        KV_RawArrayHeapSort(
            Choices.data(), static_cast<int32_t>(Choices.size()),
            [](const SetSelectionDialogBox_ChoiceStruct &a, const SetSelectionDialogBox_ChoiceStruct &b) {
                // Only the text is compared. A heap sort does not keep the input order of equal
                // items, so choices with the same text may come out in either order.
                return a.Text.CompareTo(b.Text) < 0;
            });
    ListGlyph->Clear();
    for (const SetSelectionDialogBox_ChoiceStruct &c : Choices)
        ListGlyph->InsertAsLastRoot(new SetSelectionDialogBox_ListGlyphElement(c.Text, 0, c.Id));
}

// The one walk over the list, used for saving as well as for the three buttons. It goes through
// Subset_All, so no line is left out because of its state. The next element is looked up from the
// current one after change has run, so change must not remove the element.
template <class F> void SetSelectionDialogBox::ChangeStates(F change) {
    for (KVF_ListGlyphElement *e = ListGlyph->GetFirst(); e;
         e = ListGlyph->GetNext(e, KVF_ListGlyph::Subset_All)) {
        auto *element = dynamic_cast<SetSelectionDialogBox_ListGlyphElement *>(e);
        KV_AssertText(element, "Element2", "editor/io/Dravik_ImportFromDAFIF");
        // Keeps a line of another type from being used through a null pointer if execution goes on
        // after the assertion.
        if (element)
            change(*element);
    }
}

void SetSelectionDialogBox::SaveControls() {
    // Starting from an empty vector keeps a second save from appending the same ids again.
    SelectedIds.clear();
    // Here the walk only reads. As it follows the sorted list, checked lines "Alpha" with id 7 and
    // "Bravo" with id 3 give {7, 3}, not the ids in number order.
    ChangeStates([this](SetSelectionDialogBox_ListGlyphElement &e) {
        if (e.GetState() > 0)
            SelectedIds.push_back(e.Id);
    });
}

void SetSelectionDialogBox::SelectAll() {
    ChangeStates([](SetSelectionDialogBox_ListGlyphElement &e) { e.SetState(1); });
    // One update is queued after the walk instead of one for each line.
    QueueVisualStateUpdate();
}

void SetSelectionDialogBox::SelectNone() {
    ChangeStates([](SetSelectionDialogBox_ListGlyphElement &e) { e.SetState(0); });
    QueueVisualStateUpdate();
}

void SetSelectionDialogBox::InvertSelection() {
    // State 0 becomes 1 and any other state becomes 0, so the result is always one of the two
    // values that the other buttons set.
    ChangeStates([](SetSelectionDialogBox_ListGlyphElement &e) { e.SetState(e.GetState() == 0 ? 1 : 0); });
    QueueVisualStateUpdate();
}

void RunDAFIFOptionsDialog(InitialImportOptions &options) {
    DAFIFOptionsDialogBox dialog(options);
    dialog.SetUserConfigurationFolder(
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(OptionsDialogName));
    dialog.AddHelpTopic(HelpTopic, 0);
    dialog.Run();
}

// The choices are copied into the dialog, so the sorting there leaves selection.Choices in its own
// order. SelectedIds is replaced on every call, and is empty if the dialog ended without saving or
// nothing was checked.
void RunSetSelectionDialog(SetSelection &selection) {
    SetSelectionDialogBox dialog;
    for (const SetSelectionDialogBox_ChoiceStruct &c : selection.Choices)
        dialog.AddChoice(c.Id, c.Text);
    dialog.Run();
    selection.SelectedIds = dialog.GetSelectedIds();
}
} // namespace
} // namespace Dravik_ImportFromDAFIF

namespace {
// The constructor of the global object below does the registering during static initialization.
// The order relative to globals of other units is not fixed, so the code here must not rely on
// those being constructed. The question type given as template argument selects which dialog
// answers it.
struct Registration {
    Registration() {
        using namespace Dravik_ImportFromNoiseCaseFile;
        Dravik_SetQuestionDialog<ImportFileQuestion>(RunImportFileDialog);
        Dravik_SetQuestionDialog<ImportOptionsQuestion>(RunImportOptionsDialog);
        Dravik_SetQuestionDialog<Dravik_ImportFromINM_Options>(RunINMOptionsDialog);
        Dravik_SetQuestionDialog<Dravik_ImportFromDAFIF::InitialImportOptions>(
            Dravik_ImportFromDAFIF::RunDAFIFOptionsDialog);
        Dravik_SetQuestionDialog<Dravik_ImportFromDAFIF::SetSelection>(
            Dravik_ImportFromDAFIF::RunSetSelectionDialog);
    }
} TheRegistration;
} // namespace
