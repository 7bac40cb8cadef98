// The run page: the noise metric and its extra parameter, what a run computes, the route and
// gunnery models' cutoffs, the terrain files, which scenarios and steps a run performs, how the
// outside model programs start, the gunnery result cache and the button that runs the case. The
// controls shown follow the site's noise models when the page is built; the metric's parameter
// controls and the cache's delete button follow the page's own choices at each idle pass.

#include "Dravik_View_Run.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Model.h"
#include "Dravik_RunCurrentCase.h"
#include "Dravik_RunSteps.h"
#include "Dravik_RunUtils.h"
#include "Dravik_View.h"

#include "KVF_ActionQueue.h"
#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DropdownSelectableClientContainerGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FloatingNote.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PropertyListGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVTUT_TutorialFolderPath.h"
#include "KV_Array.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

const KV_String NoiseMetricModelListSuffixPrefix = "  (";
const KV_String NoiseMetricModelListSuffixSuffix = " only)";

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// The framework's no-index value.
constexpr int32_t NoIndex = -9999;

// The columns of the metric's parameter row.
enum MetricColumnType : int32_t {
    MetricColumn_Metric = 0,
    MetricColumn_Prefix = 1,
    MetricColumn_Integer = 2,
    MetricColumn_Hour = 3,
    MetricColumn_FlightProfile = 4,
    MetricColumn_FlightOrStaticProfile = 5,
    MetricColumn_Suffix = 6,
    NumMetricColumns = 7,
};

// The row of the cache table that holds the delete button.
constexpr int32_t RavenmillButtonRow = 1;

// The model bits the page's show rules test.
constexpr uint32_t RankingModels =
    Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Kaldo | Dravik_NoiseModelId_Orvat;
constexpr uint32_t TerrainModels = RankingModels | Dravik_NoiseModelId_Brisan;

const char RunAllScenarios[] = "Run All Scenarios";
const char RunOnlyTheFollowingScenarios[] = "Run Only The Following Scenarios";
const char PerformAllSteps[] = "Perform All Steps";
const char PerformOnlyTheFollowingSteps[] = "Perform Only The Following Steps";

const char DeleteRavenmillQuestion[] =
    "Delete all Ravenmill temporary files?\n\nThe next time you run the case, Dravik will invoke the "
    "appropriate noise model(s) and recalculate these files on an as-needed basis.  However, depending on "
    "the size of the case, recalculating the files may take a considerable amount of time.";

KVF_Coordinate Gap() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8).y;
}

Dropdown *MakeDropdown(std::initializer_list<const char *> entries) {
    auto *dropdown = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    for (const char *entry : entries)
        dropdown->AddElement(entry);
    return dropdown;
}

// A dropdown set by a stored enumeration value; a value outside the entries leaves the first.
void SelectIndex(Dropdown *dropdown, int32_t index) {
    int32_t count = 0;
    for (auto it = dropdown->GetElementIterator(); it.IsValid(); it.Increment())
        ++count;
    if (index >= 0 && index < count)
        dropdown->SetValueByIndex(index);
}

// The site's noise models in the current case, read afresh.
Dravik_NoiseModelIdSet SiteModels() {
    const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    return site ? site->GetNoiseModels() : Dravik_NoiseModelIdSet();
}

bool SharesModel(const Dravik_NoiseModelIdSet &models, uint32_t bits) {
    return (models.GetBits() & bits) != 0;
}

bool IsKnownMetric(TESSAM_NoiseMetricType metric) {
    return metric >= 0 && metric < TESSAM_NoiseMetric_Num;
}

KVF_FileNameInputGlyph *MakeTerrainFileInput(const char *title, const char *optionsFolder, const char *filter,
                                             const KV_String &extension) {
    static int FilterTag;
    auto *input = new KVF_FileNameInputGlyph(KV_FileName());
    input->SetQueryMode(KVF_FileNameInputGlyph::QueryMode_Open);
    input->SetQueryDialogBoxTitle(title);
    input->SetFileMustExist(true);
    input->SetOptionsFolderName(optionsFolder);
    input->AddFilter(filter, extension, &FilterTag, true);
    // The files are asked for only while terrain is used, which the case check reports; an empty
    // name must not refuse every other change made on the page.
    input->SetAllowNullFilename(true);
    return input;
}

KVF_Glyph *CutoffRow(KVF_FloatInputGlyph *input, const char *unit, const char *label) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(input);
    row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(unit));
    return new KVF_StoredTextClientLabelGlyph(row, label, KVF_ClientLabelGlyph::LabelPosition_LeftCentered);
}

} // namespace

std::vector<Dravik_NoiseMetricListEntry> Dravik_GetNoiseMetricList(const Dravik_NoiseModelIdSet &models) {
    std::vector<Dravik_NoiseMetricListEntry> list;
    for (int32_t t = 0; t < TESSAM_NoiseMetric_Num; ++t) {
        const auto metric = static_cast<TESSAM_NoiseMetricType>(t);
        const Dravik_NoiseModelIdSet supporting = Dravik_GetNoiseModelsSupportingNoiseMetric(metric);
        if ((supporting & models).GetBits() == 0)
            continue;
        KV_String name = TESSAM_NoiseMetricTypeToName(metric);
        if (!supporting.ContainsAll(models)) {
            KV_String names;
            for (auto it = models.GetMembers(); it.IsValid(); it.Increment())
                if (supporting.Contains(it.Value())) {
                    if (names.GetLength() > 0)
                        names += ", ";
                    names += Dravik_NoiseModelIdToName(it.Value());
                }
            name += NoiseMetricModelListSuffixPrefix + names + NoiseMetricModelListSuffixSuffix;
        }
        list.push_back({metric, name});
    }
    std::sort(list.begin(), list.end(),
              [](const Dravik_NoiseMetricListEntry &a, const Dravik_NoiseMetricListEntry &b) {
                  return a.DisplayName.CompareTo(b.DisplayName) < 0;
              });
    return list;
}

KV_String StripNoiseMetricModelListSuffix(const KV_String &displayName) {
    const int32_t at = displayName.FindIndexOfFirstOccurrence(NoiseMetricModelListSuffixPrefix);
    return at < 0 ? displayName : displayName.Left(at);
}

class Dravik_View_Run : public Dravik_View {
public:
    using Dravik_View::Dravik_View;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;

    bool ShowComputeGridAndPOI() const {
        return !(SiteModels() == Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan));
    }
    bool ShowRankingMethod() const {
        return ShowComputeGridAndPOI() && SharesModel(SiteModels(), RankingModels);
    }
    bool ShowRivvelNoiseCalculationCutoff() const {
        return SiteModels().Contains(Dravik_NoiseModelId_Rivvel);
    }
    bool ShowBrisanNoiseCalculationCutoff() const {
        return SiteModels().Contains(Dravik_NoiseModelId_Brisan);
    }
    bool ShowElevationAndImpedance() const { return SharesModel(SiteModels(), TerrainModels); }
    bool ShowRunStep(Dravik_RunStepType step) const {
        const Dravik_NoiseModelIdSet relevant = Dravik_GetNoiseModelsRelevantToRunStep(step);
        return relevant.GetBits() == ~uint32_t(0) || (relevant & SiteModels()).GetBits() != 0;
    }

    void DeleteRavenmillTemporaryFiles();
    void RunCase();

private:
    // The metric of the dropdown's entry; the stored metric that no table names keeps its value.
    TESSAM_NoiseMetricType SelectedMetric() const;
    void ApplyMetric(TESSAM_NoiseMetricType metric);

    Dropdown *Control_NoiseMetric = nullptr;
    KVF_IntegerInputGlyph *Control_IntegerParameter = nullptr;
    KVF_IntegerInputGlyph *Control_HourParameter = nullptr;
    Dravik_ChunkInstanceSelectionGlyph *Control_FlightProfile = nullptr;
    Dravik_ChunkInstanceSelectionGlyph *Control_FlightOrStaticProfile = nullptr;
    KVF_InlineStoredLabelGlyph *Control_Prefix = nullptr;
    KVF_InlineStoredLabelGlyph *Control_Suffix = nullptr;
    KVF_TableLayoutGlyph *Control_MetricTable = nullptr;
    KVF_CheckBoxGlyph *Control_ComputeGrid = nullptr;
    KVF_CheckBoxContainerGlyph *Control_ComputePointsOfInterest = nullptr;
    Dropdown *Control_Ranking = nullptr;
    KVF_FloatInputGlyph *Control_RivvelCutoff = nullptr;
    KVF_FloatInputGlyph *Control_BrisanCutoff = nullptr;
    KVF_CheckBoxContainerGlyph *Control_UseTerrain = nullptr;
    KVF_FileNameInputGlyph *Control_ElevationFile = nullptr;
    KVF_FileNameInputGlyph *Control_ImpedanceFile = nullptr;
    Dropdown *Control_TerrainCheck = nullptr;
    KVF_DropdownSelectableClientContainerGlyph *Control_Steps = nullptr;
    std::array<KVF_CheckBoxGlyph *, Dravik_NumRunSteps> Control_StepCheckBoxes{};
    KVF_DropdownSelectableClientContainerGlyph *Control_Scenarios = nullptr;
    // Each box remembers its scenario, so that a save after the case's scenarios changed under the
    // shown page still skips exactly the scenarios the unchecked boxes name.
    struct ScenarioCheckBox {
        KV_UID ScenarioId;
        KVF_CheckBoxGlyph *Box;
    };
    std::vector<ScenarioCheckBox> Control_ScenarioCheckBoxes;
    Dropdown *Control_ErrorResponse = nullptr;
    Dropdown *Control_WindowState = nullptr;
    Dropdown *Control_Priority = nullptr;
    KVF_CheckBoxGlyph *Control_Ravenmill = nullptr;
    KVF_TableLayoutGlyph *Control_RavenmillTable = nullptr;

    uint32_t LoadedStepsToSkip = 0;
    int32_t LastMetricIndex = NoIndex;
    bool LastRavenmillChecked = true;
    // The entry added for a stored metric number that names no metric, and that number.
    KV_String UnknownMetricEntry;
    std::optional<TESSAM_NoiseMetricType> UnknownMetric;
};

void Dravik_View_Run::AddAndLoadControls(KVF_ColumnGlyph *column) {
    const Dravik_NoiseModelIdSet models = SiteModels();

    // The metric and its parameter.
    Control_NoiseMetric = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    KV_Map<KV_String, KV_String> nameToDisplayName;
    for (const Dravik_NoiseMetricListEntry &entry : Dravik_GetNoiseMetricList(models)) {
        nameToDisplayName.AddOrUpdate(TESSAM_NoiseMetricTypeToName(entry.Metric), entry.DisplayName);
        Control_NoiseMetric->AddElement(entry.DisplayName);
    }
    Control_Prefix = new KVF_InlineStoredLabelGlyph("PREFIX");
    Control_IntegerParameter = new KVF_IntegerInputGlyph(1, 0, 999, 3);
    Control_HourParameter = new KVF_IntegerInputGlyph(1, 1, 24, 2);
    Control_FlightProfile =
        new Dravik_ChunkInstanceSelectionGlyph(Dravik_GetFlightProfileChunkTypeId(), KV_UID(), 0);
    Control_FlightOrStaticProfile = new Dravik_ChunkInstanceSelectionGlyph(
        Dravik_GetFlightProfileChunkTypeId(), Dravik_GetStaticProfileChunkTypeId(),
        Dravik_ChunkInstanceSelectionGlyph::Options_ShowTypeNames);
    Control_Suffix = new KVF_InlineStoredLabelGlyph("SUFFIX");
    Control_MetricTable = new KVF_TableLayoutGlyph(1, NumMetricColumns);
    Control_MetricTable->AccessRowFormatInfo(0).VerticalJustification =
        KVF_Rectangle::VerticalJustification_Center;
    Control_MetricTable->AccessColumnFormatInfo(MetricColumn_Metric).LeftMargin = 0;
    Control_MetricTable->AccessColumnFormatInfo(MetricColumn_Suffix).LeftMargin = 0;
    Control_MetricTable->AccessColumnFormatInfo(MetricColumn_Prefix).RightMargin = 0;
    Control_MetricTable->SetClient(
        0, MetricColumn_Metric,
        new KVF_StoredTextClientLabelGlyph(
            Control_NoiseMetric, "&Noise metric:", KVF_ClientLabelGlyph::LabelPosition_LeftCentered));
    Control_MetricTable->SetClient(0, MetricColumn_Prefix, Control_Prefix);
    Control_MetricTable->SetClient(0, MetricColumn_Integer, Control_IntegerParameter);
    Control_MetricTable->SetClient(0, MetricColumn_Hour, Control_HourParameter);
    Control_MetricTable->SetClient(0, MetricColumn_FlightProfile, Control_FlightProfile);
    Control_MetricTable->SetClient(0, MetricColumn_FlightOrStaticProfile, Control_FlightOrStaticProfile);
    Control_MetricTable->SetClient(0, MetricColumn_Suffix, Control_Suffix);
    column->AddToBottom(Control_MetricTable);

    // What the run computes.
    if (ShowComputeGridAndPOI()) {
        auto *table = new KVF_TableLayoutGlyph(2, 1);
        table->AccessColumnFormatInfo(0).LeftMargin = 0;
        Control_ComputeGrid = new KVF_CheckBoxGlyph("Compute &grid");
        table->SetClient(0, 0, Control_ComputeGrid);
        KVF_Glyph *rankingClient = nullptr;
        if (ShowRankingMethod()) {
            Control_Ranking = MakeDropdown({});
            Control_Ranking->AddElement(
                Dravik_PointOfInterestRankingTypeToName(PointOfInterestRanking_Daily));
            Control_Ranking->AddElement(
                Dravik_PointOfInterestRankingTypeToName(PointOfInterestRanking_Event));
            rankingClient = new KVF_StoredTextClientLabelGlyph(
                Control_Ranking, "Ran&king method:", KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
        }
        Control_ComputePointsOfInterest =
            new KVF_CheckBoxContainerGlyph("Compute &points of interest", rankingClient);
        table->SetClient(1, 0, Control_ComputePointsOfInterest);
        column->AddToBottom(table);
    }

    // The cutoffs.
    const double lowest = KVF_FloatInputGlyph::GetMinLimit();
    const double highest = KVF_FloatInputGlyph::GetMaxLimit();
    if (ShowRivvelNoiseCalculationCutoff()) {
        Control_RivvelCutoff = new KVF_FloatInputGlyph(0, 6, lowest, highest, 0);
        column->AddToBottom(CutoffRow(Control_RivvelCutoff, "  dB SEL", "Rivvel noise c&alculation cutoff:"));
    }
    if (ShowBrisanNoiseCalculationCutoff()) {
        Control_BrisanCutoff = new KVF_FloatInputGlyph(0, 6, lowest, highest, 0);
        column->AddToBottom(CutoffRow(Control_BrisanCutoff, "  dB", "Brisan noise calculation cutoff:"));
    }

    // The terrain files.
    if (ShowElevationAndImpedance()) {
        auto *list = new KVF_PropertyListGlyph();
        Control_ElevationFile =
            MakeTerrainFileInput("Select elevation file", "Dravik_DialogBox_SelectElevationFile",
                                 "Elevation File", Dravik_GetFileExtension_Elevation());
        Control_ImpedanceFile =
            MakeTerrainFileInput("Select ground impedance file", "Dravik_DialogBox_SelectImpedanceFile",
                                 "Ground Impedance File", Dravik_GetFileExtension_Impedance());
        list->Add("Ele&vation file:", Control_ElevationFile);
        list->Add("Ground &Impedance file:", Control_ImpedanceFile);
        if (models.Contains(Dravik_NoiseModelId_Orvat)) {
            Control_TerrainCheck = MakeDropdown({"Perform Orvat terrain checks",
                                                 "Do not perform Orvat terrain checks (i.e., put NOTERRCHECK "
                                                 "keyword into the Orvat OPS file)"});
            list->Add("Terrain checks:", Control_TerrainCheck);
        }
        Control_UseTerrain = new KVF_CheckBoxContainerGlyph("&Use elevation and ground impedance", list);
        column->AddToBottom(Control_UseTerrain);
    }
    column->AddToBottom(new KVF_VerticalGlueGlyph(Gap()));

    // The scenarios.
    Dravik_Case &currentCase = *Dravik_GetCurrentCase();
    Control_Scenarios = new KVF_DropdownSelectableClientContainerGlyph(1);
    Control_Scenarios->AddClient(RunAllScenarios, nullptr);
    auto *scenarioBoxes = new KVF_CheckBoxGroupGlyph();
    for (auto it = Dravik_GetScenarios(currentCase); it.IsValid(); it.Increment()) {
        auto *box = new KVF_CheckBoxGlyph(it.Value()->GetInstanceName());
        scenarioBoxes->AddToBottom(box);
        Control_ScenarioCheckBoxes.push_back({it.Value()->GetInstanceId(), box});
    }
    Control_Scenarios->AddClient(RunOnlyTheFollowingScenarios, scenarioBoxes);
    auto *errorRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    errorRow->AddToRightEdge(
        new KVF_InlineStoredLabelGlyph("If an error occurs while running a scenario,  "));
    Control_ErrorResponse = MakeDropdown({"immediately halt the run", "attempt to run other scenarios"});
    errorRow->AddToRightEdge(Control_ErrorResponse);
    Control_Scenarios->AddConstantBottomClient(errorRow, Gap());
    column->AddToBottom(Control_Scenarios);
    column->AddToBottom(new KVF_VerticalGlueGlyph(Gap()));

    // The steps.
    Control_Steps = new KVF_DropdownSelectableClientContainerGlyph(1);
    Control_Steps->AddClient(PerformAllSteps, nullptr);
    auto *stepBoxes = new KVF_CheckBoxGroupGlyph();
    for (int32_t k = 0; k < Dravik_NumRunSteps; ++k) {
        const auto step = static_cast<Dravik_RunStepType>(k);
        if (!ShowRunStep(step))
            continue;
        Control_StepCheckBoxes[size_t(k)] = new KVF_CheckBoxGlyph(Dravik_RunStepTypeToName(step));
        stepBoxes->AddToBottom(Control_StepCheckBoxes[size_t(k)]);
    }
    Control_Steps->AddClient(PerformOnlyTheFollowingSteps, stepBoxes);
    column->AddToBottom(Control_Steps);
    column->AddToBottom(new KVF_VerticalGlueGlyph(Gap()));

    // The gunnery result cache.
    if (models.Contains(Dravik_NoiseModelId_Brisan)) {
        Control_RavenmillTable = new KVF_TableLayoutGlyph(2, 1);
        Control_Ravenmill = new KVF_CheckBoxGlyph(
            "Use Ravenmill - reuse output of previous noise model runs where possible to reduce runtime");
        Control_RavenmillTable->SetClient(0, 0, Control_Ravenmill);
        auto *buttonRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        buttonRow->SetInterglyphMargin(0);
        buttonRow->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space24));
        auto *button = new KVF_CallbackTextButtonGlyph(
            "   Delete Ravenmill Temporary Files   ",
            KV_Functor<void>(this, &Dravik_View_Run::DeleteRavenmillTemporaryFiles));
        button->SetIsHorizontallyStretchable(false);
        buttonRow->AddToRightEdge(button);
        Control_RavenmillTable->SetClient(RavenmillButtonRow, 0, buttonRow);
        column->AddToBottom(Control_RavenmillTable);
        column->AddToBottom(new KVF_VerticalGlueGlyph(Gap()));
    }

    // How the outside programs start.
    auto *processRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    processRow->AddToRightEdge(new KVF_InlineStoredLabelGlyph("Run external noise models in  "));
    Control_WindowState = MakeDropdown({"normal", "minimized", "hidden"});
    processRow->AddToRightEdge(Control_WindowState);
    processRow->AddToRightEdge(new KVF_InlineStoredLabelGlyph("  windows at  "));
    Control_Priority = MakeDropdown({"normal", "below normal"});
    processRow->AddToRightEdge(Control_Priority);
    processRow->AddToRightEdge(new KVF_InlineStoredLabelGlyph("  priority"));
    column->AddToBottom(processRow);
    column->AddToBottom(new KVF_VerticalGlueGlyph(Gap()));

    auto *runButton =
        new KVF_CallbackTextButtonGlyph("   &Run Case   ", KV_Functor<void>(this, &Dravik_View_Run::RunCase));
    runButton->SetIsHorizontallyStretchable(false);
    column->AddToBottom(runButton);

    // Loading.
    const Dravik_Chunk_Run *run = GetEditedChunkAs<Dravik_Chunk_Run>();
    if (!run)
        return;
    const TESSAM_NoiseMetricType stored = run->GetNoiseMetric();
    if (!IsKnownMetric(stored)) {
        // A number no metric has: shown as such and saved back unchanged unless another is chosen.
        UnknownMetric = stored;
        UnknownMetricEntry = KV_String(("(unknown noise metric " + std::to_string(stored) + ")").c_str());
        Control_NoiseMetric->AddElement(UnknownMetricEntry);
        Control_NoiseMetric->SetValue(UnknownMetricEntry);
    } else {
        const KV_String name = TESSAM_NoiseMetricTypeToName(stored);
        KV_String shown;
        if (!nameToDisplayName.GetValue(name, shown)) {
            Control_NoiseMetric->AddElement(name);
            shown = name;
        }
        Control_NoiseMetric->SetValue(shown);
    }
    Control_IntegerParameter->LoadStoredValue(run->GetNoiseMetric_AdditionalIntegerParameter());
    Control_HourParameter->LoadStoredValue(run->GetNoiseMetric_AdditionalHourParameter());
    Control_FlightProfile->SetValue(run->GetNoiseMetric_AdditionalFlightProfileParameter());
    Control_FlightOrStaticProfile->SetValue(run->GetNoiseMetric_AdditionalFlightOrStaticProfileParameter());
    if (Control_Ravenmill)
        Control_Ravenmill->SetValue(run->GetRavenmillActive());
    if (Control_ComputeGrid)
        Control_ComputeGrid->SetValue(run->GetGrid_Compute());
    if (Control_ComputePointsOfInterest)
        Control_ComputePointsOfInterest->SetChecked(run->GetPointOfInterest_Compute(), 0);
    Control_Steps->SetSelectionByIndex(
        run->GetStepsToRunSelectionMethod() == Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual ? 1 : 0);
    Control_Scenarios->SetSelectionByIndex(run->GetScenariosToRunSelectionMethod() ==
                                                   Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual
                                               ? 1
                                               : 0);
    SelectIndex(Control_ErrorResponse, run->GetErrorResponse());
    SelectIndex(Control_WindowState, run->GetProcessInitialWindowState());
    SelectIndex(Control_Priority, run->GetProcessInitialPriority());
    if (Control_Ranking)
        SelectIndex(Control_Ranking, run->GetPointOfInterest_Ranking());
    if (Control_UseTerrain) {
        Control_UseTerrain->SetChecked(run->GetElevationAndImpedance_Use(), 0);
        Control_ElevationFile->SetValue(run->GetElevation_File());
        Control_ImpedanceFile->SetValue(run->GetImpedance_File());
        if (Control_TerrainCheck)
            Control_TerrainCheck->SetValueByIndex(run->GetInsertNoTerrCheckKeyword() ? 1 : 0);
    }
    if (Control_RivvelCutoff)
        Control_RivvelCutoff->LoadStoredValue(run->GetRivvelNoiseCalculationCutoff());
    if (Control_BrisanCutoff)
        Control_BrisanCutoff->LoadStoredValue(run->GetBrisanNoiseCalculationCutoff());
    LoadedStepsToSkip = run->GetManualStepsToSkip();
    for (int32_t k = 0; k < Dravik_NumRunSteps; ++k)
        if (KVF_CheckBoxGlyph *box = Control_StepCheckBoxes[size_t(k)])
            box->SetValue((LoadedStepsToSkip & Dravik_RunStepTypeToId(static_cast<Dravik_RunStepType>(k))) ==
                          0);
    for (const ScenarioCheckBox &s : Control_ScenarioCheckBoxes)
        s.Box->SetValue(!run->GetManualScenariosToSkip().Contains(s.ScenarioId));
}

TESSAM_NoiseMetricType Dravik_View_Run::SelectedMetric() const {
    const KV_String shown = Control_NoiseMetric->GetValue();
    if (UnknownMetric && shown == UnknownMetricEntry)
        return *UnknownMetric;
    return TESSAM_NoiseMetricNameToType(StripNoiseMetricModelListSuffix(shown));
}

void Dravik_View_Run::ApplyMetric(TESSAM_NoiseMetricType metric) {
    const bool known = IsKnownMetric(metric);
    Control_Prefix->SetLabelText(known ? TESSAM_GetNoiseMetricAdditionalParameterPrefix(metric)
                                       : KV_String());
    const KV_String suffix = known ? TESSAM_GetNoiseMetricAdditionalParameterSuffix(metric) : KV_String();
    Control_Suffix->SetLabelText(suffix);
    Control_Prefix->RequestResize();
    Control_Suffix->RequestResize();
    const bool integer = known && TESSAM_DoesNoiseMetricHaveAdditionalIntegerParameter(metric);
    const bool hour = known && TESSAM_DoesNoiseMetricHaveAdditionalHourParameter(metric);
    const bool flight = known && TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(metric);
    const bool flightOrStatic =
        known && TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(metric);
    const bool any = integer || hour || flight || flightOrStatic;
    Control_MetricTable->SetColumnHidden(MetricColumn_Prefix, !any, false);
    Control_MetricTable->SetColumnHidden(MetricColumn_Integer, !integer, false);
    Control_MetricTable->SetColumnHidden(MetricColumn_Hour, !hour, false);
    Control_MetricTable->SetColumnHidden(MetricColumn_FlightProfile, !flight, false);
    Control_MetricTable->SetColumnHidden(MetricColumn_FlightOrStaticProfile, !flightOrStatic, false);
    Control_MetricTable->SetColumnHidden(MetricColumn_Suffix, !any && suffix.GetLength() == 0, false);
    Control_MetricTable->RequestResize();
    if (Control_ComputeGrid)
        Control_ComputeGrid->SetEnabled(!(known && TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(metric)));
}

void Dravik_View_Run::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    if (!Control_NoiseMetric)
        return;
    const int32_t index = int32_t(Control_NoiseMetric->GetValueByIndex());
    if (index != LastMetricIndex) {
        LastMetricIndex = index;
        ApplyMetric(SelectedMetric());
    }
    if (Control_RavenmillTable && Control_Ravenmill) {
        const bool checked = Control_Ravenmill->GetValue();
        if (checked != LastRavenmillChecked) {
            Control_RavenmillTable->SetRowHidden(RavenmillButtonRow, !checked, true);
            LastRavenmillChecked = checked;
        }
    }
}

void Dravik_View_Run::SaveControls() {
    Dravik_Chunk_Run *run = GetEditedChunkAs<Dravik_Chunk_Run>();
    if (!run)
        return;
    if (Control_Ravenmill)
        run->SetRavenmillActive(Control_Ravenmill->GetValue());
    if (Control_ComputeGrid)
        run->SetGrid_Compute(Control_ComputeGrid->GetValue());
    if (Control_ComputePointsOfInterest)
        run->SetPointOfInterest_Compute(Control_ComputePointsOfInterest->GetValue(0));
    run->SetStepsToRunSelectionMethod(
        static_cast<Dravik_Chunk_Run::StepsToRunSelectionMethodType>(Control_Steps->GetSelectionByIndex()));
    run->SetScenariosToRunSelectionMethod(static_cast<Dravik_Chunk_Run::ScenariosToRunSelectionMethodType>(
        Control_Scenarios->GetSelectionByIndex()));
    run->SetErrorResponse(
        static_cast<Dravik_Chunk_Run::ErrorResponseType>(Control_ErrorResponse->GetValueByIndex()));
    run->SetProcessInitialWindowState(
        static_cast<Dravik_Chunk_Run::ProcessInitialWindowStateType>(Control_WindowState->GetValueByIndex()));
    run->SetProcessInitialPriority(
        static_cast<Dravik_Chunk_Run::ProcessInitialPriorityType>(Control_Priority->GetValueByIndex()));
    run->SetNoiseMetric(SelectedMetric());
    run->SetNoiseMetric_AdditionalIntegerParameter(Control_IntegerParameter->GetValue());
    run->SetNoiseMetric_AdditionalHourParameter(Control_HourParameter->GetValue());
    run->SetNoiseMetric_AdditionalFlightProfileParameter(Control_FlightProfile->GetValue());
    run->SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(Control_FlightOrStaticProfile->GetValue());
    if (Control_Ranking)
        run->SetPointOfInterest_Ranking(
            static_cast<Dravik_PointOfInterestRankingType>(Control_Ranking->GetValueByIndex()));
    if (Control_UseTerrain) {
        run->SetElevationAndImpedance_Use(Control_UseTerrain->GetValue(0));
        run->SetElevation_File(Control_ElevationFile->GetValue());
        run->SetImpedance_File(Control_ImpedanceFile->GetValue());
        if (Control_TerrainCheck)
            run->SetInsertNoTerrCheckKeyword(Control_TerrainCheck->GetValueByIndex() != 0);
    }
    if (Control_RivvelCutoff)
        run->SetRivvelNoiseCalculationCutoff(Control_RivvelCutoff->GetValue());
    if (Control_BrisanCutoff)
        run->SetBrisanNoiseCalculationCutoff(Control_BrisanCutoff->GetValue());

    uint32_t skip = LoadedStepsToSkip;
    for (int32_t k = 0; k < Dravik_NumRunSteps; ++k)
        if (const KVF_CheckBoxGlyph *box = Control_StepCheckBoxes[size_t(k)]) {
            const uint32_t bit = Dravik_RunStepTypeToId(static_cast<Dravik_RunStepType>(k));
            skip = box->GetValue() ? skip & ~bit : skip | bit;
        }
    run->SetManualStepsToSkip(skip);

    // Scenarios without a box keep their stored state; a box whose scenario is gone changes nothing.
    KV_Set<KV_UID> skipped = run->GetManualScenariosToSkip();
    Dravik_Case &currentCase = *Dravik_GetCurrentCase();
    for (const ScenarioCheckBox &s : Control_ScenarioCheckBoxes) {
        if (!Dravik_GetScenario(s.ScenarioId, currentCase))
            continue;
        if (s.Box->GetValue())
            skipped.RemoveImp(s.ScenarioId, false);
        else
            skipped.Add(s.ScenarioId);
    }
    run->SetManualScenariosToSkip(skipped);
}

void Dravik_View_Run::RunCase() {
    // The run starts from the idle loop once the button's message is handled; it announces its own
    // user action, before which the text pane checks and saves this page.
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback(&Dravik_RunCurrentCase), nullptr,
                                        KVF_ActionQueue::AddLocation_Back);
}

void Dravik_View_Run::DeleteRavenmillTemporaryFiles() {
    KVF_YesOrNoDialogBox question(DeleteRavenmillQuestion, "Delete Ravenmill Files?",
                                  KVF_YesOrNoDialogBox::SelectedButton_Yes, false, "&Yes", "&No", "&Cancel");
    try {
        question.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        return;
    }
    if (!question.AnswerWasYes())
        return;
    KVF_PersistentFloatingNote note("Deleting Ravenmill Temporary Files", KV_ElapsedTime(2500));
    // The cache folder's own tree only: a link inside it is deleted itself when its name matches,
    // and never leads the deletion into another folder.
    const KV_Vector<KV_FileName> files = KVTUT_ListFilesWithoutFollowingLinks(
        Dravik_GetCaseCacheDirectory(), Dravik_GetRavenmillFilePrefix() + "*");
    for (int32_t i = 0; i < files.GetNumElements(); ++i)
        KV_FileUtils::Delete(files[i], KV_FileUtils::ActionIfError_Throw);
}

class Dravik_ViewType_Run : public Dravik_ViewType {
public:
    Dravik_ViewType_Run() : Dravik_ViewType(Dravik_GetRunChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Run(viewId);
    }
};

namespace {
const Dravik_ViewType_Run ViewType_Run;
} // namespace
