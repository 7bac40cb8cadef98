/*
 * Folds the chosen grid files pairwise into one output file, with settings that come from the
 * saved configuration and pass through a dialog. RunMultipleGridCombiningTool sets the order:
 * load, dialog, save, combine, message. These stages share one options object: loading fills it,
 * the dialog edits it through a reference, and saving and combining read it. The combination takes
 * its options as a parameter and makes its own checks of the inputs and the output, so it does not
 * depend on the dialog having run. The menu entry comes from a callback registered during static
 * initialization.
 */
#include "Lumara_MultipleGridCombiningTool.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FilenameListInputGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "KV_ToString.h"
#include "Lumara_OutputFiles.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionUtil.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "SRBGFxKVF_SectionTreeTransformation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Combine = SRBGF_SectionTreeTransformation_CombineGrids;

// Part of the saved configuration: under another name the tool would look in another folder and no
// longer find the values kept in this one.
constexpr const char *ConfigurationFolderName = "Lumara_MultipleGridCombiningToolDialogBox";
constexpr const char *SourceFile = "Lumara_MultipleGridCombiningTool";
// The dialog's distance field and LoadOptions use the same two limits, so a loaded distance lies
// within what the field accepts.
constexpr double LowestSeparation = Lumara_LowestSamePointSeparationInMeters;
constexpr double HighestSeparation = Lumara_HighestSamePointSeparationInMeters;

// LoadOptions and SaveOptions meet through these names. A renamed key reads as absent: the input
// list then comes back empty, while the other values stay as the options object holds them.
struct Keys {
    static constexpr const char *InputGridFiles = "InputGridFiles";
    static constexpr const char *OutputGridFile = "OutputGridFile";
    static constexpr const char *CombinationFunction = "CombinationFunction";
    static constexpr const char *MaxSamePointSeparation = "MaxSamePointSeparationInMeters";
};

// The input list as the registry keeps it: a sequence of file names held as strings.
KV_Array<KV_FileName> ReadFileNames(const KV_RegistryFolder *folder) {
    // Stays empty when the folder has no such sequence. Items that are not strings are skipped, so
    // the array is sized by a first pass that counts the strings and filled by a second: the items
    // string, number, string give length 2 and the indices 0 and 1.
    KV_Array<KV_FileName> names;
    const KV_RegistryItemSequence *sequence = folder->GetSequenceIfExists(Keys::InputGridFiles);
    if (!sequence)
        return names;
    int32_t count = 0;
    for (int32_t i = 0; i < sequence->GetNumItems(); ++i)
        if (dynamic_cast<const KV_RegString *>(sequence->GetItem(i)))
            ++count;
    names.SetLength(count, KV_FileName());
    // Here i walks the items and n the strings among them. Both passes must apply the same type
    // test, or n could run past the length set above.
    for (int32_t i = 0, n = 0; i < sequence->GetNumItems(); ++i)
        if (const auto *s = dynamic_cast<const KV_RegString *>(sequence->GetItem(i)))
            names[n++] = KV_FileName(s->Value);
    return names;
}

// The list replaces what the folder held before: a previous run's list, or one read from the saved
// configuration.
void WriteFileNames(KV_RegistryFolder *folder, const KV_Array<KV_FileName> &names) {
    KV_RegistryItemSequence *sequence = folder->GetSequence(Keys::InputGridFiles);
    // Without the clearing, the new names would be added behind the old ones: a list of two grids
    // saved twice would read back as four.
    sequence->Clear();
    for (int32_t i = 0; i < names.GetLength(); ++i)
        sequence->AddItem(new KV_RegString(names[i].GetPathName()));
}

// Gathers the names in a vector first, because their number is known only after the walk; the
// array then gets its final length in one step. An iterator that is invalid from the start gives
// an empty array.
KV_Array<KV_FileName> ToArray(KV_ReadOnlyIterator<KV_FileName> names) {
    std::vector<KV_FileName> list;
    for (; names.IsValid(); names.Increment())
        list.push_back(names.Value());
    KV_Array<KV_FileName> a;
    a.SetLength(int32_t(list.size()), KV_FileName());
    for (size_t i = 0; i < list.size(); ++i)
        a[int32_t(i)] = list[i];
    return a;
}

// The long description of the new source section: the inputs without their folders, the method
// and when and by what the combination was made.
KV_String LongDescription(const KV_Array<KV_FileName> &inputs, const KV_String &method) {
    KV_String text = "This grid file was created by combining the following grids...\n\n";
    for (int32_t i = 0; i < inputs.GetLength(); ++i)
        text += "    " + inputs[i].GetFileName() + "\n";
    text += "\n...using the method...\n\n    " + method + "\n\n";
    KV_String performance = SRBGF_SectionUtil_GetOperationPerformanceDescription();
    // Takes the line ends off the end of the text one character at a time: "a\r\n" loses "\n",
    // then "\r". The length is tested first, so a text that is empty or holds only line ends stops
    // at length 0 and is not indexed at -1.
    while (performance.GetLength() > 0 && (performance[performance.GetLength() - 1] == '\n' ||
                                           performance[performance.GetLength() - 1] == '\r'))
        performance = performance.Left(performance.GetLength() - 1);
    return text + performance;
}

// The source section "Combined" in place of the first grid's own, which moves inside it.
SRBGF_Section_SORC *PlaceSourceSection(SRBGF_SectionTree &tree, int32_t numInputs, const KV_String &method,
                                       const KV_Array<KV_FileName> &inputs) {
    // The sections made here are handed to their parent, and this code deletes none of them. The
    // returned pointer refers to a section inside the tree, not to a copy.
    auto *sorc = new SRBGF_Section_SORC("Combined");
    sorc->AddAsLastChild(new SRBGF_Section_DESS("Combined " + KV_ToString(numInputs) +
                                                " grid files using the method '" + method + "'"));
    sorc->AddAsLastChild(new SRBGF_Section_DESL(LongDescription(inputs, method)));
    sorc->AddAsLastChild(SRBGF_SectionUtil_CreateCurrentTimeSection());
    sorc->AddAsLastChild(SRBGF_SectionUtil_CreateCurrentDateSection());
    sorc->AddAsLastChild(SRBGF_SectionUtil_CreateCurrentProgramSection());
    // The order of the three steps matters. The old section must still be in the tree to mark the
    // place for its new sibling, and it must leave the primary sections before it becomes a child,
    // or it would stand in two places. The section itself moves; no copy is made.
    if (SRBGF_Section_SORC *old = SRBGF_SectionTreeUtil_FindSection_SORC(tree)) {
        old->AddAsNextSibling(sorc);
        tree.RemovePrimarySection(old);
        sorc->AddAsLastChild(old);
    } else {
        // A first grid without a source section offers no place to take over, so the new one goes
        // behind the title.
        tree.AddAfterTITLSection(sorc);
    }
    return sorc;
}

// The method of every step: the result covers the area the grids share, and a point where either
// grid has no value stays missing. A point of one grid outside the other's defined area would
// otherwise be combined with the other's field carried on past its border, the nearest edge value
// added to a place that grid never covered. A point with a twin in the other grid is combined.
Combine::DataPointCombinationMethodType
SharedAreaMethod(const Lumara_MultipleGridCombiningToolOptions &options, const KV_String &name) {
    // One such description serves all steps, since each step combines just two grids: the result
    // so far and the next input.
    Combine::DataPointCombinationMethodType m;
    m.Name = name;
    m.DefinedAreaCombinationMethod = Combine::DefinedAreaCombinationMethod_Intersection;
    // The options hold the code as a plain integer, and the cast does not check it. LoadOptions
    // limits it to the known methods and the dialog takes it from its list; another caller must
    // supply a valid code itself.
    m.CombinationFunctionCode =
        static_cast<Combine::DataPointCombinationFunctionCodeType>(options.CombinationFunction);
    m.MaxSamePointSeparationInMeters = options.MaxSamePointSeparationInMeters;
    // Covers both containment codes of grid one, so its point is ignored wherever it lies outside
    // grid two. If grid one spans x from 0 to 10 and grid two from 5 to 15, the point of grid one
    // at x = 2 is dropped.
    for (int32_t g1 = 0; g1 < 2; ++g1)
        m.AccessDataPointActionTable(g1, Combine::GridTwoContainmentCode_Outside,
                                     Combine::PointOwnerCode_GridOne) = Combine::DataPointAction_Ignore;
    // The mirror case for the points of grid two: with the same spans, its point at x = 12 is
    // dropped.
    for (int32_t g2 = 0; g2 < 2; ++g2)
        m.AccessDataPointActionTable(Combine::GridOneContainmentCode_Outside, g2,
                                     Combine::PointOwnerCode_GridTwo) = Combine::DataPointAction_Ignore;
    return m;
}

// Edits the caller's options in place, but only in SaveControls; until then the controls alone
// hold what the user has entered. After Run the caller must ask WasConfirmed, because the options
// look the same after a cancel as after an unchanged OK.
class Lumara_RunOptionsDialogBox : public KVF_SimpleDialogBox {
public:
    explicit Lumara_RunOptionsDialogBox(Lumara_MultipleGridCombiningToolOptions &options)
        : KVF_SimpleDialogBox("Combine Multiple Grids", ButtonsBelowRight, false), Options(options) {
        AddHelpTopic("SRGF_IntroductionToGrids_id", 0);
        AddHelpTopic("Lumara_CombiningGrids_id", 0);
    }

    void Init_AddClients() override {
        // Only the addresses of these two count: they identify the filters when one is chosen as
        // the initial filter. Being static, they stay valid after this method returns, and both
        // file inputs can share them.
        static int GridFilter, AllFilter;
        // The null iterator starts the list empty; LoadControls puts in the names.
        InputList = new KVF_FilenameListInputGlyph(
            KV_ReadOnlyIterator<KV_FileName>(KV_CreateNullIteratorReference<KV_FileName>()));
        InputList->SetFileMustExist(true);
        InputList->AddFilter("Grid files", "grd", &GridFilter, true);
        InputList->AddFilter("All files", "*", &AllFilter, false);
        InputList->SetInitialFilter(&GridFilter);
        InputList->SetOptionsFolderName("Lumara_MultipleGridCombiningTool_InputGridFiles");
        AddToClientArea(InputList, "Input grids:");

        OutputInput = new KVF_FileNameInputGlyph(Options.OutputGridFile);
        OutputInput->SetQueryMode(KVF_FileNameInputGlyph::QueryMode_Save);
        OutputInput->AddFilter("Grid files", "grd", &GridFilter, true);
        OutputInput->AddFilter("All files", "*", &AllFilter, false);
        OutputInput->SetInitialFilter(&GridFilter);
        OutputInput->SetOptionsFolderName("Lumara_MultipleGridCombiningTool_OutputGridFile");
        AddToClientArea(OutputInput, "Output &grid:");

        MethodInput = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
            KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        // The elements are added in the order of their codes, but the choice travels as a name:
        // LoadControls turns the code into a name and SaveControls turns the name back into a
        // code. This needs a different name for each method.
        for (int32_t code = 0; code < Combine::DataPointCombinationFunctionCode_Num; ++code)
            MethodInput->AddElement(Combine::GetFunctionName(code));
        AddToClientArea(MethodInput, "&Method to use to combine the data points:");

        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space4).y);
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddToEnd(new KVF_StoredLabelGlyph("If a data point in an input grid is located within "));
        // The 1.0 is only a starting value, which LoadControls replaces with the distance from the
        // options.
        SeparationInput = new KVF_FloatInputGlyph(1.0, 6, LowestSeparation, HighestSeparation, 0);
        row->AddToEnd(SeparationInput);
        row->AddToEnd(new KVF_StoredLabelGlyph(" m of the closest data point"));
        column->AddToBottom(row);
        column->AddToBottom(new KVF_StoredLabelGlyph(
            "in another input grid, the data points are considered to be at essentially the"));
        column->AddToBottom(
            new KVF_StoredLabelGlyph("same location, and only one will appear in the output grid."));
        column->AddToBottom(new KVF_StoredLabelGlyph(
            "The output grid covers the area the input grids share, and a data point where any input grid "
            "has no value stays missing."));
        AddToClientArea(column, KV_String());
    }

    // The focus starts on the list's first button, and Tab leads to the output's name, selected
    // whole so that a key replaces it: the focus mark shows from the start, not only after the
    // first Tab, so that the user sees where a key goes.
    void Init_SelectInitialControl() override {
        KVF_SimpleDialogBox::Init_SelectInitialControl();
        GetDialogBoxManager()->ActivateKeyboardNavigationIndicator_Focus();
    }

    void LoadControls() override {
        InputList->SetFilenames(Options.InputGridFiles.GetIterator());
        OutputInput->SetValue(Options.OutputGridFile);
        MethodInput->SetValue(Combine::GetFunctionName(Options.CombinationFunction));
        SeparationInput->SetValue(Options.MaxSamePointSeparationInMeters);
    }

    // Copies the controls into the shared options, where SaveOptions and CombineGrids read them
    // later, and marks the dialog as confirmed once all values are across.
    void SaveControls() override {
        Options.InputGridFiles = ToArray(InputList->GetFilenames());
        Options.OutputGridFile = OutputInput->GetValue();
        Options.CombinationFunction = Combine::GetFunctionCode(MethodInput->GetValue());
        Options.MaxSamePointSeparationInMeters = SeparationInput->GetValue();
        Confirmed = true;
    }
    // Only OK saves the controls; a dialog closed any other way is a cancel.
    bool WasConfirmed() const { return Confirmed; }

    // Checks the values in the controls, not those in the options, which still hold the state from
    // before the dialog.
    void ValidateControls() override {
        KVF_SimpleDialogBox::ValidateControls();
        const KV_Array<KV_FileName> names = ToArray(InputList->GetFilenames());
        if (names.GetLength() < 2)
            ReportValidationError("Not Enough Input Grid Specified",
                                  "At least two input grids must be specified.", InputList, nullptr);
        // A name can come from the saved configuration, and its file may have been moved or
        // deleted since that run, so each one is looked up again.
        for (int32_t i = 0; i < names.GetLength(); ++i)
            if (!KV_FileUtils::FileExists(names[i]))
                ReportValidationError("Grid File Cannot Be Found",
                                      "The grid file \"" + names[i].GetAbsolutePathName() +
                                          "\" cannot be found.",
                                      InputList, nullptr);
        // CombineGrids refuses such an output as well. Finding it here ties the message to the
        // output field while the dialog can still be corrected.
        const KV_FileName output = OutputInput->GetValue();
        const std::vector<Lumara_InputFile> inputs = Lumara_MultipleGridCombiningTool_Inputs(names);
        if (const Lumara_InputFile *input = Lumara_FindInputNamedAsOutput(output, inputs))
            ReportValidationError(Lumara_OutputIsAnInputTitle, Lumara_OutputIsAnInputText(output, *input),
                                  OutputInput, nullptr);
    }

private:
    // A reference, so the options must outlive the dialog.
    Lumara_MultipleGridCombiningToolOptions &Options;
    // The four control pointers are null until Init_AddClients has run, so loading, saving and
    // validating must come after it. The controls are handed to the client area, and this class
    // does not delete them.
    KVF_FilenameListInputGlyph *InputList = nullptr;
    KVF_FileNameInputGlyph *OutputInput = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *MethodInput = nullptr;
    KVF_FloatInputGlyph *SeparationInput = nullptr;
    bool Confirmed = false;
};

// Registered for the initialization stages in general, hence the test: without it the entry could
// be added once for each stage reported. A program without a main menu gets no entry.
void InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializeGlobal)
        return;
    if (KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu())
        menu->AddElement(new KVF_StandardTextMenuElement("&Multiple Grid Combining Tool",
                                                         KV_Functor<void>(&RunMultipleGridCombiningTool),
                                                         KV_Functor<void, bool &>()),
                         KVF_PLUGIN_AppMainMenu::MenuSection_Tools_Tools,
                         KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
}

// The initializer does the work: it constructs the options object and registers the callback
// during static initialization. The stored 0 carries no information; the variable exists for its
// initializer and its address.
int LinkAnchor = [] {
    Lumara_MultipleGridCombiningTool_AccessOptions();
    KV_InitializationService::Register(&InitializationServiceCallback);
    return 0;
}();

} // namespace

// The object is created on the first call, so the initializer of LinkAnchor can use it regardless
// of the order in which static objects are set up. Every caller gets the same object.
Lumara_MultipleGridCombiningToolOptions &Lumara_MultipleGridCombiningTool_AccessOptions() {
    static Lumara_MultipleGridCombiningToolOptions options;
    return options;
}

KV_RegistryFolder *Lumara_MultipleGridCombiningTool_GetConfigurationFolder() {
    return KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(ConfigurationFolderName);
}

// Without a configuration folder the options stay as they are, which on a first run means the
// defaults of the struct.
void Lumara_MultipleGridCombiningTool_LoadOptions() {
    Lumara_MultipleGridCombiningToolOptions &o = Lumara_MultipleGridCombiningTool_AccessOptions();
    const KV_RegistryFolder *folder = Lumara_MultipleGridCombiningTool_GetConfigurationFolder();
    if (!folder)
        return;
    // The list is replaced even when none was saved and is then empty. The values below pass their
    // present value as the fallback, so a missing key leaves them unchanged.
    o.InputGridFiles = ReadFileNames(folder);
    o.OutputGridFile = KV_GetFileName(folder, Keys::OutputGridFile, o.OutputGridFile);
    // A hand-edited code outside the methods takes the first method; a distance outside what the
    // dialog accepts is taken at the nearest limit.
    const int32_t code = KV_GetInt32(folder, Keys::CombinationFunction, o.CombinationFunction);
    o.CombinationFunction = code >= 0 && code < Combine::DataPointCombinationFunctionCode_Num ? code : 0;
    const double separation =
        KV_GetDouble(folder, Keys::MaxSamePointSeparation, o.MaxSamePointSeparationInMeters);
    // NaN needs its own test because it compares false with both limits and would pass through the
    // clamp; it becomes 1.0. Otherwise -5 becomes 0, 25000 becomes 10000 and 12.5 stays.
    o.MaxSamePointSeparationInMeters =
        std::isnan(separation) ? 1.0 : std::clamp(separation, LowestSeparation, HighestSeparation);
}

void Lumara_MultipleGridCombiningTool_SaveOptions() {
    const Lumara_MultipleGridCombiningToolOptions &o = Lumara_MultipleGridCombiningTool_AccessOptions();
    KV_RegistryFolder *folder = Lumara_MultipleGridCombiningTool_GetConfigurationFolder();
    // Without a folder nothing is kept for the next session, but the caller goes on and the
    // combination still runs.
    if (!folder)
        return;
    WriteFileNames(folder, o.InputGridFiles);
    KV_SetFileName(folder, Keys::OutputGridFile, o.OutputGridFile);
    KV_SetInt32(folder, Keys::CombinationFunction, o.CombinationFunction);
    KV_SetDouble(folder, Keys::MaxSamePointSeparation, o.MaxSamePointSeparationInMeters);
}

// Keeps the running combination in one tree and reads the other inputs one at a time, each into a
// tree that lives for a single step. Three inputs take two steps. The file is written only after
// the last step, so an exception on the way leaves the output untouched.
void Lumara_MultipleGridCombiningTool_CombineGrids(const Lumara_MultipleGridCombiningToolOptions &options) {
    const KV_Array<KV_FileName> &inputs = options.InputGridFiles;
    const int32_t n = inputs.GetLength();
    KV_AssertText(n > 1, "NumInputGridFiles > 1", SourceFile);
    // The exception follows the assertion so that the code below is not reached with fewer than
    // two grids, whatever the assertion does. An empty list would make inputs[0] invalid.
    if (n < 2)
        throw KV_Exception("Not Enough Input Grid Specified", "At least two input grids must be specified.");
    // The options may not have passed through the dialog, so its check is not relied on. The names
    // are enough for it, and so it can precede the reading.
    Lumara_RefuseOutputThatIsAnInput(options.OutputGridFile, Lumara_MultipleGridCombiningTool_Inputs(inputs));
    const KV_String method = Combine::GetFunctionName(options.CombinationFunction);
    SRBGF_SectionTree result;
    SRBGF_ReadGridFromFile(inputs[0], result);
    // Must come after the first grid is read, since it moves that grid's source section, and
    // before the loop, which hangs the other grids' sections under it.
    SRBGF_Section_SORC *combined = PlaceSourceSection(result, n, method, inputs);

    const Combine::DataPointCombinationMethodType pointMethod = SharedAreaMethod(options, method);
    int32_t numLeftMissing = 0;
    for (int32_t i = 1; i < n; ++i) {
        SRBGF_SectionTree next;
        SRBGF_ReadGridFromFile(inputs[i], next);
        // A copy, because next and its sections go away at the end of this turn while the combined
        // section lives on. Taking it before the transformation also means that combined still
        // points into the current tree. A grid without a source section adds nothing.
        if (const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(next))
            combined->AddAsLastChild(sorc->Clone(true));
        Combine transformation(next, pointMethod, inputs[i]);
        // The source section built above already describes the whole combination, so the single
        // steps are kept from changing the metadata.
        transformation.SetInhibitMetadataModifications(true);
        transformation.Transform(result);
        // A sum over the steps: 3 points left missing by the first and 2 by the second are
        // reported as 5.
        numLeftMissing += transformation.GetNumPointsLeftMissing();
        // The transformation works on a copy of the tree and puts it in place: find the new
        // section again in what it left.
        combined = SRBGF_SectionTreeUtil_FindSection_SORC(result);
    }
    // Stands before the writing, so a result without points does not replace an existing output
    // file.
    Lumara_RefuseCombinedGridWithoutDataPoints(result, method, options.OutputGridFile);
    SRGF_WriteToSRGFFormatFile(options.OutputGridFile, result, SRGF_StreamWriter_Binary);
    // Comes last, so the report concerns a file that has been written.
    SRBGFxKVF_ReportMissingResults(options.OutputGridFile.GetAbsolutePathName(), numLeftMissing,
                                   SRBGF_SectionTreeUtil_GetNumGridPoints(result));
}

std::vector<Lumara_InputFile> Lumara_MultipleGridCombiningTool_Inputs(const KV_Array<KV_FileName> &grids) {
    std::vector<Lumara_InputFile> inputs;
    // Each grid gets the same description, and the file name tells them apart in a message. The
    // order and any duplicates of the list are kept.
    for (int32_t i = 0; i < grids.GetLength(); ++i)
        inputs.push_back({"one of the grids to combine", grids[i]});
    return inputs;
}

void Lumara_RefuseCombinedGridWithoutDataPoints(const SRBGF_SectionTree &result, const KV_String &method,
                                                const KV_FileName &output) {
    // Only a result with no points at all is refused. One remaining point is enough for the file
    // to be written, and the missing ones are then reported.
    if (SRBGF_SectionTreeUtil_GetNumGridPoints(result) == 0)
        throw KV_Exception("Grid has no data points",
                           "Combining the grids with the method '" + method +
                               "' left every data point missing, so no grid file was written to '" +
                               output.GetAbsolutePathName() + "'.");
}

void RunMultipleGridCombiningTool() {
    Lumara_MultipleGridCombiningTool_LoadOptions();
    Lumara_MultipleGridCombiningToolOptions &options = Lumara_MultipleGridCombiningTool_AccessOptions();
    {
        // The inner block ends the dialog's life before the combining starts. A cancel leaves by
        // the exception, past the saving and the combining.
        Lumara_RunOptionsDialogBox dialog(options);
        dialog.Run();
        if (!dialog.WasConfirmed())
            throw KV_CancelCurrentOperationException();
    }
    // Saved before the combination, so the user's entries are kept even if a grid then fails to
    // read or combine.
    Lumara_MultipleGridCombiningTool_SaveOptions();
    Lumara_MultipleGridCombiningTool_CombineGrids(options);
    // Reached only when the combination raised no exception.
    KVF_DisplayMessage("The combination of " + KV_ToString(options.InputGridFiles.GetLength()) +
                           " grids was written to \"" + options.OutputGridFile.GetAbsolutePathName() + "\".",
                       "Grids Combined", KVF_SimpleMessageDialogBox::PredefinedBitmap_Information);
}

int *Lumara_MultipleGridCombiningTool_LinkAnchor() {
    return &LinkAnchor;
}
