// The run page: the noise metric and its extra parameter, what a run computes, the route and
// gunnery models' cutoffs, the terrain files, which scenarios and steps a run performs, how the
// outside model programs start, the gunnery result cache and the button that runs the case. The
// controls shown follow the site's noise models when the page is built; the metric's parameter
// controls and the cache's delete button follow the page's own choices at each idle pass.

#include "Dravik_View_Run.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Model.h"
#include "Dravik_RowsView.h"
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
#include "KVF_FormRows.h"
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
#include <functional>
#include <optional>
#include <string>

namespace {

// The suffix text is both written by Dravik_GetNoiseMetricList and searched for by
// StripNoiseMetricModelListSuffix. The two leading spaces and the parenthesis mark where the
// metric's own name ends, so a metric name must not contain that sequence itself, or stripping
// would cut the name short.
const KV_String NoiseMetricModelListSuffixPrefix = "  (";
const KV_String NoiseMetricModelListSuffixSuffix = " only)";

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// The framework's no-index value.
constexpr int32_t NoIndex = -9999;

// The columns of the metric's parameter row.
enum MetricColumnType : int32_t {
    // These values are column indices of a table with a single row. ApplyMetric hides and shows
    // columns by the same numbers that AddMetricRows fills them with, so a new column needs an
    // entry here, a client there and a hide rule in ApplyMetric.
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
// Brisan takes part in the terrain rows but not in the ranking method. Rivvel is in neither mask,
// so a site with Rivvel alone gets no terrain rows and no ranking method.
constexpr uint32_t TerrainModels = RankingModels | Dravik_NoiseModelId_Brisan;

// These four texts label the entries of the two selection dropdowns. The stored selection is taken
// from an entry's position, not its text, so rewording them does not change what is stored.
const char RunAllScenarios[] = "Run All Scenarios";
const char RunOnlyTheFollowingScenarios[] = "Run Only The Following Scenarios";
const char PerformAllSteps[] = "Perform All Steps";
const char PerformOnlyTheFollowingSteps[] = "Perform Only The Following Steps";

const char DeleteRavenmillQuestion[] =
    "Delete all Ravenmill temporary files?\n\nThe next time you run the case, Dravik will invoke the "
    "appropriate noise model(s) and recalculate these files on an as-needed basis.  However, depending on "
    "the size of the case, recalculating the files may take a considerable amount of time.";

// Only the vertical part of the size metric is used, because the gap separates controls stacked in
// a column.
KVF_Coordinate Gap() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8).y;
}

// The site's noise models in the current case, read afresh.
Dravik_NoiseModelIdSet SiteModels() {
    // A case without a site yields the empty set. Show rules that look for a certain model then
    // fail, while ShowComputeGridAndPOI still holds, since the empty set is not equal to Brisan
    // alone.
    const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    return site ? site->GetNoiseModels() : Dravik_NoiseModelIdSet();
}

// True when at least one of the given bits is set; it does not require the whole mask. Models 0x6
// against bits 0x3 share 0x2 and pass, while 0x4 against 0x3 share nothing and fail.
bool SharesModel(const Dravik_NoiseModelIdSet &models, uint32_t bits) {
    return (models.GetBits() & bits) != 0;
}

// The stored metric is a number that may lie outside the enumeration. The name and parameter
// lookups on this page are made only after this test, so that they are not handed an out-of-range
// value.
bool IsKnownMetric(TESSAM_NoiseMetricType metric) {
    return metric >= 0 && metric < TESSAM_NoiseMetric_Num;
}

// Builds one terrain file input; the elevation and the impedance row differ only in the four
// arguments. A name that is filled in must be that of an existing file, but an empty name is
// accepted.
KVF_FileNameInputGlyph *MakeTerrainFileInput(const char *title, const char *optionsFolder, const char *filter,
                                             const KV_String &extension) {
    // Static, because its address is handed to the filter and must stay valid after this function
    // returns. Both terrain inputs pass the same address.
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
    input->SetNarrowsInNarrowPane(true);
    return input;
}

// The run's declaration of the field under the key, whose label and limits its row takes.
const KV_FieldInfo &Declared(const char *key) {
    // Fields are found by their key string, so a key used on this page must match the one in the
    // run's declaration exactly.
    return Dravik_DeclarationOf<Dravik_Chunk_Run>(key);
}

// This compares whole sets: Brisan alone hides the rows, but Brisan together with another model
// shows them. The table in AddComputeRows is placed under the same rule as the two check boxes it
// holds, so the rules have to change together.
bool ShowComputeGridAndPOI(const Dravik_Chunk_Run &) {
    return !(SiteModels() == Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan));
}
bool ShowRankingMethod(const Dravik_Chunk_Run &run) {
    // The ranking control sits inside the points of interest switch, so it must not be shown where
    // that switch is absent. The first test keeps this true even if the ranking mask were widened
    // to include Brisan.
    return ShowComputeGridAndPOI(run) && SharesModel(SiteModels(), RankingModels);
}
bool ShowRivvelNoiseCalculationCutoff(const Dravik_Chunk_Run &) {
    return SiteModels().Contains(Dravik_NoiseModelId_Rivvel);
}
bool UsesBrisan(const Dravik_Chunk_Run &) {
    return SiteModels().Contains(Dravik_NoiseModelId_Brisan);
}
bool ShowElevationAndImpedance(const Dravik_Chunk_Run &) {
    return SharesModel(SiteModels(), TerrainModels);
}
bool ShowTerrainCheck(const Dravik_Chunk_Run &run) {
    // Orvat is already part of the terrain mask, so the second test decides. The first keeps the
    // check tied to the terrain switch that contains it, whatever the mask becomes.
    return ShowElevationAndImpedance(run) && SiteModels().Contains(Dravik_NoiseModelId_Orvat);
}
bool ShowRunStep(Dravik_RunStepType step) {
    const Dravik_NoiseModelIdSet relevant = Dravik_GetNoiseModelsRelevantToRunStep(step);
    // A mask with every bit set means that the step does not depend on the models. It is tested
    // separately because its intersection with an empty site set would be zero and would hide the
    // step on a site without models.
    return relevant.GetBits() == ~uint32_t(0) || (relevant & SiteModels()).GetBits() != 0;
}

// The metrics offered for the site's models, by their shown names; a stored metric that the list
// lacks is added when shown, and a number that names no metric is shown as such and taken back
// unchanged unless another is chosen.
class MetricDropdown : public Dropdown {
public:
    // The list is filled once, from the site's models at the time the control is made. A later
    // change of the models does not reach a dropdown that already exists.
    MetricDropdown() : Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement) {
        for (const Dravik_NoiseMetricListEntry &entry : Dravik_GetNoiseMetricList(SiteModels())) {
            // The plain name is the key because the shown text may carry a model suffix that
            // depends on the site. ShowMetric uses the map to get from a stored metric to the text
            // it has in this list.
            NameToDisplayName.AddOrUpdate(TESSAM_NoiseMetricTypeToName(entry.Metric), entry.DisplayName);
            AddElement(entry.DisplayName);
        }
    }
    // Turns a stored metric into a list entry and selects it. A known metric that the site's
    // models do not support is missing from the map, so its plain name is used and appended to the
    // list. Showing it therefore does not replace the stored choice with another metric.
    void ShowMetric(TESSAM_NoiseMetricType stored) {
        KV_String shown;
        if (!IsKnownMetric(stored)) {
            // The number is kept beside its text because the text cannot be turned back into a
            // metric by name. A stored 500, if beyond the known range, shows as "(unknown noise
            // metric 500)" and SelectedMetric returns 500 again.
            UnknownMetric = stored;
            UnknownMetricEntry = KV_String(("(unknown noise metric " + std::to_string(stored) + ")").c_str());
            shown = UnknownMetricEntry;
        } else {
            const KV_String name = TESSAM_NoiseMetricTypeToName(stored);
            if (!NameToDisplayName.GetValue(name, shown))
                shown = name;
        }
        // The entry has to exist before it is selected. The test also prevents a second copy when
        // the same unsupported metric is shown again.
        if (!HasElement(shown))
            AddElement(shown);
        SetValue(shown);
    }
    TESSAM_NoiseMetricType SelectedMetric() const {
        const KV_String shown = GetValue();
        // This must come before the lookup by name, since the entry's text names no metric. The
        // optional is tested first so that the text is compared only after an unknown number has
        // actually been shown.
        if (UnknownMetric && shown == UnknownMetricEntry)
            return *UnknownMetric;
        // Removes the model suffix before the lookup, because the name conversion is given plain
        // metric names everywhere else. Entries added without a suffix pass through the stripping
        // unchanged.
        return TESSAM_NoiseMetricNameToType(StripNoiseMetricModelListSuffix(shown));
    }

private:
    // Searches the dropdown's own entries rather than the map, since ShowMetric can add entries
    // that the map does not hold.
    bool HasElement(const KV_String &entry) const {
        for (auto it = GetElementIterator(); it.IsValid(); it.Increment())
            if (it.Value() == entry)
                return true;
        return false;
    }

    // From a metric's plain name to its text in the list, with the model suffix if it has one.
    // Filled in the constructor and not changed afterwards.
    KV_Map<KV_String, KV_String> NameToDisplayName;
    // The entry added for a stored metric number that names no metric, and that number.
    KV_String UnknownMetricEntry;
    // Empty until a stored number outside the known range is shown, which keeps "no such entry"
    // distinct from any number.
    std::optional<TESSAM_NoiseMetricType> UnknownMetric;
};

// Connects the dropdown to the form rows: Show loads the stored metric into the control and Take
// reads the chosen one back. The two must stay inverse to each other, or saving an untouched page
// would change the metric.
struct MetricRow : KVF_RowKind<MetricDropdown> {
    MetricDropdown *Make() const { return new MetricDropdown(); }
    static void Show(MetricDropdown &dropdown, TESSAM_NoiseMetricType metric) { dropdown.ShowMetric(metric); }
    static TESSAM_NoiseMetricType Take(const MetricDropdown &dropdown) { return dropdown.SelectedMetric(); }
};

// Which of two choices a selectable client container shows: all, or only those its client ticks.
struct SelectionRow : KVF_CustomRow<KVF_DropdownSelectableClientContainerGlyph> {
    using KVF_CustomRow::KVF_CustomRow;
    // The index is the order in which the clients were added to the container. On this page 0 is
    // the entry for everything and 1 the entry with the check boxes, and the field accessors of
    // the two selection rows rely on that order.
    static void Show(Control &container, int32_t index) { container.SetSelectionByIndex(index); }
    static int32_t Take(const Control &container) { return int32_t(container.GetSelectionByIndex()); }
};

// The run page's column: a labelled row is its control (and unit) with the label left of it, a row
// without a label the control alone; a space is the page's gap.
class RunPageLayout : public KVF_FormColumnLayout {
public:
    using KVF_FormColumnLayout::KVF_FormColumnLayout;
    void AddRow(const Placing &row, KVF_Glyph *control) override {
        // A row without a label returns here, before its unit is looked at. A unit given to such a
        // row would not be shown.
        if (row.Label.IsEmpty()) {
            AccessColumn()->AddToBottom(control);
            return;
        }
        KVF_Glyph *shown = control;
        if (!row.Unit.IsEmpty()) {
            // The control and its unit are joined in one glyph first, so that the label is placed
            // against the pair and centred on both.
            auto *line = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
            line->AddToRightEdge(control);
            line->AddToRightEdge(new KVF_InlineStoredLabelGlyph(row.Unit));
            shown = line;
        }
        AccessColumn()->AddToBottom(new KVF_StoredTextClientLabelGlyph(
            shown, row.Label, KVF_ClientLabelGlyph::LabelPosition_LeftCentered));
    }
    void AddSpace() override { AccessColumn()->AddToBottom(new KVF_VerticalGlueGlyph(Gap())); }
};

} // namespace

// Lists the metrics that at least one of the given models supports, sorted by shown text. An empty
// model set gives an empty list. If some of the given models lack the metric, those that have it
// are named in the suffix: for models A, B and C and a metric X of A and B, the entry reads "X
// (A, B only)".
std::vector<Dravik_NoiseMetricListEntry> Dravik_GetNoiseMetricList(const Dravik_NoiseModelIdSet &models) {
    std::vector<Dravik_NoiseMetricListEntry> list;
    for (int32_t t = 0; t < TESSAM_NoiseMetric_Num; ++t) {
        const auto metric = static_cast<TESSAM_NoiseMetricType>(t);
        const Dravik_NoiseModelIdSet supporting = Dravik_GetNoiseModelsSupportingNoiseMetric(metric);
        // Metrics that none of the site's models can compute are left out of the choices.
        // MetricDropdown adds one back if it is the stored metric.
        if ((supporting & models).GetBits() == 0)
            continue;
        KV_String name = TESSAM_NoiseMetricTypeToName(metric);
        // The suffix is needed only when one of the site's models lacks the metric. A metric that
        // all of them support keeps its plain name.
        if (!supporting.ContainsAll(models)) {
            KV_String names;
            // Runs over the site's models, not over the supporting ones, so that a model the site
            // does not use is not named even though it supports the metric.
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
    // Sorting comes after the suffixes are added and compares the whole shown text. List positions
    // therefore do not match metric numbers, and a selection has to be turned back by name and not
    // by index.
    std::sort(list.begin(), list.end(),
              [](const Dravik_NoiseMetricListEntry &a, const Dravik_NoiseMetricListEntry &b) {
                  return a.DisplayName.CompareTo(b.DisplayName) < 0;
              });
    return list;
}

// The reverse of the suffix step in Dravik_GetNoiseMetricList. In "X  (A only)" the prefix is
// found at index 1, so Left(1) gives "X". A text without a suffix gives a negative index and is
// returned whole.
KV_String StripNoiseMetricModelListSuffix(const KV_String &displayName) {
    const int32_t at = displayName.FindIndexOfFirstOccurrence(NoiseMetricModelListSuffixPrefix);
    return at < 0 ? displayName : displayName.Left(at);
}

// The rows follow the site's noise models when the page is built. The metric's parameters sit in
// the metric's own table, and the check boxes of the scenarios and of the steps are the page's own
// lists: they are made from the case's scenarios and the site's steps, and a save keeps the stored
// state of what they do not show.
class Dravik_View_Run : public Dravik_View {
public:
    using Run = Dravik_Chunk_Run;
    using RunRows = KVF_FormRows<Run, RunPageLayout>;
    template <class Kind> using Row = RunRows::Row<Kind>;

    // Only describes the rows; no control exists until AddAndLoadControls builds them. Lambdas
    // given to the rows run at that later time, which is why they capture this and pointers to
    // rows but no references to local variables.
    explicit Dravik_View_Run(const Dravik_ViewId &viewId);

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;
    // The steps to skip are the step boxes, the page's own list; every other field is its row's.
    KVF_Glyph *FindFieldControl(const KV_String &key) const override {
        const Run *run = GetEditedChunkAs<Run>();
        if (!run)
            return nullptr;
        if (key == KV_String("ManualStepsToSkip"))
            return StepList;
        return Dravik_FindRowEditingField(Rows, *run, key);
    }
    KV_String GetRowLabelOfControl(const KVF_Glyph *control) const override {
        return Dravik_RowLabelOfControl(Rows, control);
    }

    void DeleteRavenmillTemporaryFiles();
    void RunCase();

private:
    void AddMetricRows();
    void AddComputeRows();
    void AddTerrainRows();
    void AddScenarioAndStepRows();
    void AddProcessRows();
    void ApplyMetric(TESSAM_NoiseMetricType metric);
    KVF_Glyph *CreateScenarioBoxes();
    KVF_Glyph *CreateStepBoxes();

    RunRows Rows;
    // The rows and controls below are kept because other methods reach them after the page is
    // built. The row pointers are set in the constructor, while a row's control may still be
    // absent, either before the build or because its show rule failed.
    Row<MetricRow> *Metric = nullptr;
    Row<KVF_CheckRow> *ComputeGrid = nullptr;
    Row<KVF_CheckRow> *Ravenmill = nullptr;
    // The texts on either side of the parameter input. ApplyMetric sets them for the chosen
    // metric.
    KVF_InlineStoredLabelGlyph *Prefix = nullptr;
    KVF_InlineStoredLabelGlyph *Suffix = nullptr;
    // Null until the page has been built. UpdateDynamicViewState and SaveControls use it as their
    // sign that the controls exist.
    KVF_TableLayoutGlyph *MetricTable = nullptr;
    KVF_TableLayoutGlyph *RavenmillTable = nullptr;
    // The group that holds the step boxes, returned by FindFieldControl for the steps field. It is
    // null until CreateStepBoxes has run.
    KVF_Glyph *StepList = nullptr;
    // Indexed by step number. An entry stays null for a step that the site's models do not need,
    // and the loops that load and save the boxes pass over it.
    std::array<KVF_CheckBoxGlyph *, Dravik_NumRunSteps> StepBoxes{};
    // Each box remembers its scenario, so that a save after the case's scenarios changed under the
    // shown page still skips exactly the scenarios the unchecked boxes name.
    struct ScenarioCheckBox {
        KV_UID ScenarioId;
        KVF_CheckBoxGlyph *Box;
    };
    // Filled by CreateScenarioBoxes, in the order in which the case lists its scenarios.
    std::vector<ScenarioCheckBox> ScenarioBoxes;

    // The skip mask as it was when the page was loaded. SaveControls starts from it, so that the
    // bits of steps without a box survive.
    uint32_t LoadedStepsToSkip = 0;
    // The dropdown index for which ApplyMetric last ran. It starts at a value no list entry has,
    // so that the first idle pass after loading applies the stored metric.
    int32_t LastMetricIndex = NoIndex;
    // Starts as true because the delete button's row is visible when the table is made. If the
    // loaded box is unticked, the first idle pass sees a difference and hides the row.
    bool LastRavenmillChecked = true;
};

Dravik_View_Run::Dravik_View_Run(const Dravik_ViewId &viewId) : Dravik_View(viewId) {
    // The order of these calls is the order of the rows on the page. Within a group, a row whose
    // control is placed inside another one is added before the row or placement that uses it.
    AddMetricRows();
    AddComputeRows();
    const KV_FieldInfo &rivvel = Declared("NoiseCalculationCutoff");
    Rows.Add(rivvel.Label, KVF_FloatRow(0, 6, rivvel.Lowest, rivvel.Highest),
             &Run::GetRivvelNoiseCalculationCutoff, &Run::SetRivvelNoiseCalculationCutoff)
        .Unit("  dB SEL")
        .ShowWhen(ShowRivvelNoiseCalculationCutoff);
    const KV_FieldInfo &brisan = Declared("BrisanNoiseCalculationCutoff");
    Rows.Add(brisan.Label, KVF_FloatRow(0, 6, brisan.Lowest, brisan.Highest),
             &Run::GetBrisanNoiseCalculationCutoff, &Run::SetBrisanNoiseCalculationCutoff)
        .Unit("  dB")
        .ShowWhen(UsesBrisan);
    AddTerrainRows();
    Rows.Space();
    AddScenarioAndStepRows();

    // The gunnery result cache, its delete button shown while the cache is used.
    Ravenmill = &Rows.Add(KV_String(),
                          KVF_CheckRow("Use Ravenmill - reuse output of previous noise model runs where "
                                       "possible to reduce runtime"),
                          &Run::GetRavenmillActive, &Run::SetRavenmillActive)
                     .Within()
                     .ShowWhen(UsesBrisan);
    // The check box was added without a place of its own and is put into the table here, above the
    // delete button. The placement uses the same show rule as the check box, so Get is not called
    // on a row that was not built.
    Rows.Place(
        [this](RunPageLayout &layout) {
            RavenmillTable = new KVF_TableLayoutGlyph(2, 1);
            RavenmillTable->SetClient(0, 0, Ravenmill->Get());
            auto *buttonRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
            buttonRow->SetInterglyphMargin(0);
            buttonRow->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space24));
            auto *button = new KVF_CallbackTextButtonGlyph(
                "   Delete Ravenmill Temporary Files   ",
                KV_Functor<void>(this, &Dravik_View_Run::DeleteRavenmillTemporaryFiles));
            button->SetIsHorizontallyStretchable(false);
            buttonRow->AddToRightEdge(button);
            // The button has a table row to itself, so that UpdateDynamicViewState can hide it
            // together with its indent and leave the check box in place.
            RavenmillTable->SetClient(RavenmillButtonRow, 0, buttonRow);
            layout.AccessColumn()->AddToBottom(RavenmillTable);
        },
        UsesBrisan);
    Rows.Space(UsesBrisan);

    AddProcessRows();
    Rows.Space();
    Rows.Place([this](RunPageLayout &layout) {
        auto *runButton = new KVF_CallbackTextButtonGlyph("   &Run Case   ",
                                                          KV_Functor<void>(this, &Dravik_View_Run::RunCase));
        runButton->SetIsHorizontallyStretchable(false);
        layout.AccessColumn()->AddToBottom(runButton);
    });
}

// "&Noise metric:" and the columns of its extra parameter, of which the chosen metric's show.
void Dravik_View_Run::AddMetricRows() {
    // Within leaves the placing of the control to the table below, which also has to add the label
    // by hand. The same holds for the four parameter rows that follow.
    Metric = &Rows.Add("&Noise metric:", MetricRow(), &Run::GetNoiseMetric, &Run::SetNoiseMetric).Within();
    const KV_FieldInfo &level = Declared("NoiseMetric_AdditionalIntegerParameter");
    // The range comes from the field's declaration, so that the input and the stored field keep
    // the same limits. They are converted to whole numbers because this is an integer input.
    auto &integer = Rows.Add(KV_String(), KVF_IntegerRow(1, int32_t(level.Lowest), int32_t(level.Highest), 3),
                             &Run::GetNoiseMetric_AdditionalIntegerParameter,
                             &Run::SetNoiseMetric_AdditionalIntegerParameter)
                        .Within();
    const KV_FieldInfo &hours = Declared("NoiseMetric_AdditionalHourParameter");
    auto &hour =
        Rows.Add(KV_String(), KVF_IntegerRow(1, int32_t(hours.Lowest), int32_t(hours.Highest), 2),
                 &Run::GetNoiseMetric_AdditionalHourParameter, &Run::SetNoiseMetric_AdditionalHourParameter)
            .Within();
    auto &flight = Rows.Add(KV_String(), KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>([] {
                                return new Dravik_ChunkInstanceSelectionGlyph(
                                    Dravik_GetFlightProfileChunkTypeId(), KV_UID(), 0);
                            }),
                            &Run::GetNoiseMetric_AdditionalFlightProfileParameter,
                            &Run::SetNoiseMetric_AdditionalFlightProfileParameter)
                       .Within();
    // This selection offers two chunk types in one list and therefore shows type names, which tell
    // a flight profile from a static one. The flight profile selection above has a single type and
    // does without them.
    auto &flightOrStatic =
        Rows.Add(KV_String(), KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>([] {
                     return new Dravik_ChunkInstanceSelectionGlyph(
                         Dravik_GetFlightProfileChunkTypeId(), Dravik_GetStaticProfileChunkTypeId(),
                         Dravik_ChunkInstanceSelectionGlyph::Options_ShowTypeNames);
                 }),
                 &Run::GetNoiseMetric_AdditionalFlightOrStaticProfileParameter,
                 &Run::SetNoiseMetric_AdditionalFlightOrStaticProfileParameter)
            .Within();
    // The references to the rows are local to this function, but the lambda runs when the page is
    // built. It captures the rows' addresses, so the form must not move its rows in memory when
    // more are added.
    Rows.Place([this, i = &integer, h = &hour, f = &flight, fs = &flightOrStatic](RunPageLayout &layout) {
        // Both texts are placeholders. The first idle pass after loading calls ApplyMetric, which
        // replaces them with the metric's own words or hides their columns.
        Prefix = new KVF_InlineStoredLabelGlyph("PREFIX");
        Suffix = new KVF_InlineStoredLabelGlyph("SUFFIX");
        MetricTable = new KVF_TableLayoutGlyph(1, NumMetricColumns);
        MetricTable->AccessRowFormatInfo(0).VerticalJustification =
            KVF_Rectangle::VerticalJustification_Center;
        MetricTable->AccessColumnFormatInfo(MetricColumn_Metric).LeftMargin = 0;
        MetricTable->AccessColumnFormatInfo(MetricColumn_Suffix).LeftMargin = 0;
        MetricTable->AccessColumnFormatInfo(MetricColumn_Prefix).RightMargin = 0;
        MetricTable->SetClient(
            0, MetricColumn_Metric,
            new KVF_StoredTextClientLabelGlyph(Metric->Get(), Metric->Label,
                                               KVF_ClientLabelGlyph::LabelPosition_LeftCentered));
        MetricTable->SetClient(0, MetricColumn_Prefix, Prefix);
        // All four parameter inputs are placed and loaded, whatever the metric is. ApplyMetric
        // later shows those the metric uses, and values in hidden columns stay in their controls
        // when the user changes the metric.
        MetricTable->SetClient(0, MetricColumn_Integer, i->Get());
        MetricTable->SetClient(0, MetricColumn_Hour, h->Get());
        MetricTable->SetClient(0, MetricColumn_FlightProfile, f->Get());
        MetricTable->SetClient(0, MetricColumn_FlightOrStaticProfile, fs->Get());
        MetricTable->SetClient(0, MetricColumn_Suffix, Suffix);
        layout.AccessColumn()->AddToBottom(MetricTable);
    });
}

// "Compute &grid" and "Compute &points of interest" with its ranking method, unless the site's
// only model is Brisan.
void Dravik_View_Run::AddComputeRows() {
    // The row is kept in a member because ApplyMetric disables the box for metrics that inhibit
    // the grid file.
    ComputeGrid =
        &Rows.Add(KV_String(), KVF_CheckRow("Compute &grid"), &Run::GetGrid_Compute, &Run::SetGrid_Compute)
             .Within()
             .ShowWhen(ShowComputeGridAndPOI);
    // Added before the points of interest switch, which takes this row's control as its content
    // and so needs the row to be built already.
    auto &ranking = Rows.Add("Ran&king method:",
                             Dravik_StoredChoiceRow(
                                 {Dravik_PointOfInterestRankingTypeToName(PointOfInterestRanking_Daily),
                                  Dravik_PointOfInterestRankingTypeToName(PointOfInterestRanking_Event)}),
                             &Run::GetPointOfInterest_Ranking, &Run::SetPointOfInterest_Ranking)
                        .Within()
                        .ShowWhen(ShowRankingMethod);
    auto &points =
        Rows.Add(KV_String(),
                 KVF_SwitchRow("Compute &points of interest",
                               [r = &ranking]() -> KVF_Glyph * {
                                   // The ranking row can be missing while the switch is shown.
                                   // With Brisan and Rivvel as the site's models the compute rows
                                   // appear, but neither is a ranking model, so the switch gets no
                                   // content.
                                   if (!r->Built)
                                       return nullptr;
                                   return new KVF_StoredTextClientLabelGlyph(
                                       r->Get(), r->Label, KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
                               }),
                 &Run::GetPointOfInterest_Compute, &Run::SetPointOfInterest_Compute)
            .Within()
            .ShowWhen(ShowComputeGridAndPOI);
    // The rule is repeated for the table because ComputeGrid and the points row have no control to
    // hand over when it fails.
    Rows.Place(
        [this, p = &points](RunPageLayout &layout) {
            auto *table = new KVF_TableLayoutGlyph(2, 1);
            table->AccessColumnFormatInfo(0).LeftMargin = 0;
            table->SetClient(0, 0, ComputeGrid->Get());
            table->SetClient(1, 0, p->Get());
            layout.AccessColumn()->AddToBottom(table);
        },
        ShowComputeGridAndPOI);
}

// "&Use elevation and ground impedance" with the two files and, for Orvat, its terrain checks.
void Dravik_View_Run::AddTerrainRows() {
    // What differs between the two terrain files: their texts, extension and the accessors of the
    // run. Get and Set are member pointers, so one loop can add both rows.
    struct TerrainFile {
        const char *Label, *Title, *OptionsFolder, *Filter;
        KV_String Extension;
        KV_FileName (Run::*Get)() const;
        void (Run::*Set)(const KV_FileName &);
    };
    const TerrainFile files[] = {
        {"Ele&vation file:", "Select elevation file", "Dravik_DialogBox_SelectElevationFile",
         "Elevation File", Dravik_GetFileExtension_Elevation(), &Run::GetElevation_File,
         &Run::SetElevation_File},
        {"Ground &Impedance file:", "Select ground impedance file", "Dravik_DialogBox_SelectImpedanceFile",
         "Ground Impedance File", Dravik_GetFileExtension_Impedance(), &Run::GetImpedance_File,
         &Run::SetImpedance_File},
    };
    // These two lists run in parallel, with the same index meaning the same row. The first holds
    // rows of different kinds through their common type, which serves for the label and the built
    // test. The second keeps a function for each row's typed control.
    std::vector<RunRows::Entry *> listed;
    std::vector<std::function<KVF_Glyph *()>> controls;
    for (const TerrainFile &file : files) {
        // The file description is captured by value. The array it comes from is gone by the time
        // the input is made.
        auto &row = Rows.Add(file.Label, KVF_CustomRow<KVF_FileNameInputGlyph>([file] {
                                 return MakeTerrainFileInput(file.Title, file.OptionsFolder, file.Filter,
                                                             file.Extension);
                             }),
                             file.Get, file.Set)
                        .Within()
                        .ShowWhen(ShowElevationAndImpedance);
        listed.push_back(&row);
        controls.push_back([r = &row]() -> KVF_Glyph * { return r->Get(); });
    }
    // Index 1 stands for inserting the keyword, so the choice runs opposite to its label:
    // performing the checks is index 0 and stores false. The two texts must keep this order.
    auto &check =
        Rows.Add("Terrain checks:",
                 KVF_ChoiceRow({"Perform Orvat terrain checks",
                                "Do not perform Orvat terrain checks (i.e., put NOTERRCHECK keyword "
                                "into the Orvat OPS file)"}),
                 KVF_RowField<Run, int32_t>{
                     [](const Run &run) { return run.GetInsertNoTerrCheckKeyword() ? 1 : 0; },
                     [](Run &run, const int32_t &index) { run.SetInsertNoTerrCheckKeyword(index != 0); }})
            .Within()
            .ShowWhen(ShowTerrainCheck);
    listed.push_back(&check);
    controls.push_back([c = &check]() -> KVF_Glyph * { return c->Get(); });
    // The switch row comes last because its content is assembled from the controls of the rows
    // above. The lambda copies both lists, as they are local to this function.
    Rows.Add(KV_String(),
             KVF_SwitchRow("&Use elevation and ground impedance",
                           [listed, controls] {
                               auto *list = new KVF_PropertyListGlyph();
                               list->SetStacksColumnsWhenNarrow(true);
                               // Rows whose show rule failed are left out. Without Orvat the list
                               // holds the two files and no terrain checks, and calling the
                               // control function for an unbuilt row is avoided.
                               for (size_t i = 0; i < listed.size(); ++i)
                                   if (listed[i]->Built)
                                       list->Add(listed[i]->Label, controls[i]());
                               return list;
                           }),
             &Run::GetElevationAndImpedance_Use, &Run::SetElevationAndImpedance_Use)
        .ShowWhen(ShowElevationAndImpedance);
}

// Which scenarios a run performs and what it does when one fails, then which steps.
void Dravik_View_Run::AddScenarioAndStepRows() {
    // Its control is placed inside the scenario selection below, as the end of the sentence about
    // errors, so it is added first.
    auto &errorResponse =
        Rows.Add(KV_String(),
                 Dravik_StoredChoiceRow({"immediately halt the run", "attempt to run other scenarios"}),
                 &Run::GetErrorResponse, &Run::SetErrorResponse)
            .Within();
    Rows.Add(KV_String(), SelectionRow([this, e = &errorResponse] {
                 auto *scenarios = new KVF_DropdownSelectableClientContainerGlyph(1);
                 // Running all scenarios needs no further input, so this entry has no client. It
                 // must stay first, since index 0 is what the accessors below take as not manual.
                 scenarios->AddClient(RunAllScenarios, nullptr);
                 scenarios->AddClient(RunOnlyTheFollowingScenarios, CreateScenarioBoxes());
                 auto *errorRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
                 errorRow->SetWrapping(true);
                 errorRow->AddToRightEdge(
                     new KVF_InlineStoredLabelGlyph("If an error occurs while running a scenario,  "));
                 errorRow->AddToRightEdge(e->Get());
                 scenarios->AddConstantBottomClient(errorRow, Gap());
                 return scenarios;
             }),
             KVF_RowField<Run, int32_t>{[](const Run &run) {
                                            // Manual becomes index 1 and any other stored value
                                            // index 0. The setter casts the index straight back to
                                            // the enumeration, which requires Manual to have the
                                            // value 1 and the method for all scenarios the value
                                            // 0.
                                            return run.GetScenariosToRunSelectionMethod() ==
                                                           Run::ScenariosToRunSelectionMethod_Manual
                                                       ? 1
                                                       : 0;
                                        },
                                        [](Run &run, const int32_t &index) {
                                            run.SetScenariosToRunSelectionMethod(
                                                static_cast<Run::ScenariosToRunSelectionMethodType>(index));
                                        }});
    Rows.Space();
    Rows.Add(KV_String(), SelectionRow([this] {
                 auto *steps = new KVF_DropdownSelectableClientContainerGlyph(1);
                 steps->AddClient(PerformAllSteps, nullptr);
                 steps->AddClient(PerformOnlyTheFollowingSteps, CreateStepBoxes());
                 return steps;
             }),
             KVF_RowField<Run, int32_t>{
                 [](const Run &run) {
                     // The same mapping as for the scenarios: Manual is shown as index 1 and the
                     // setter's cast depends on the enumeration having that value.
                     return run.GetStepsToRunSelectionMethod() == Run::StepsToRunSelectionMethod_Manual ? 1
                                                                                                        : 0;
                 },
                 [](Run &run, const int32_t &index) {
                     run.SetStepsToRunSelectionMethod(static_cast<Run::StepsToRunSelectionMethodType>(index));
                 }});
    Rows.Space();
}

// "Run external noise models in <window state> windows at <priority> priority".
void Dravik_View_Run::AddProcessRows() {
    // The two choices are placed in the middle of a sentence by the lambda below, so they are
    // added without a label or place of their own.
    auto &windowState = Rows.Add(KV_String(), Dravik_StoredChoiceRow({"normal", "minimized", "hidden"}),
                                 &Run::GetProcessInitialWindowState, &Run::SetProcessInitialWindowState)
                            .Within();
    auto &priority = Rows.Add(KV_String(), Dravik_StoredChoiceRow({"normal", "below normal"}),
                              &Run::GetProcessInitialPriority, &Run::SetProcessInitialPriority)
                         .Within();
    Rows.Place([w = &windowState, p = &priority](RunPageLayout &layout) {
        // In a narrow pane the sentence wraps between its parts.
        auto *processRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        processRow->SetWrapping(true);
        processRow->AddToRightEdge(new KVF_InlineStoredLabelGlyph("Run external noise models in  "));
        processRow->AddToRightEdge(w->Get());
        processRow->AddToRightEdge(new KVF_InlineStoredLabelGlyph("  windows at  "));
        processRow->AddToRightEdge(p->Get());
        processRow->AddToRightEdge(new KVF_InlineStoredLabelGlyph("  priority"));
        layout.AccessColumn()->AddToBottom(processRow);
    });
}

// Runs while the rows are being built, when the scenario selection makes its control. The boxes
// come out unticked or at their default and get their state afterwards in AddAndLoadControls.
KVF_Glyph *Dravik_View_Run::CreateScenarioBoxes() {
    // The pointers of an earlier build must go, or loading and saving would reach boxes that do
    // not belong to the current controls.
    ScenarioBoxes.clear();
    auto *boxes = new KVF_CheckBoxGroupGlyph();
    for (auto it = Dravik_GetScenarios(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment()) {
        auto *box = new KVF_CheckBoxGlyph(it.Value()->GetInstanceName());
        boxes->AddToBottom(box);
        ScenarioBoxes.push_back({it.Value()->GetInstanceId(), box});
    }
    return boxes;
}

// Makes a box for each step that concerns the site's models and records it under the step's
// number. Steps left out keep a null entry, which later tells SaveControls to leave their bits
// alone.
KVF_Glyph *Dravik_View_Run::CreateStepBoxes() {
    StepBoxes.fill(nullptr);
    auto *boxes = new KVF_CheckBoxGroupGlyph();
    for (int32_t k = 0; k < Dravik_NumRunSteps; ++k) {
        const auto step = static_cast<Dravik_RunStepType>(k);
        if (!ShowRunStep(step))
            continue;
        StepBoxes[size_t(k)] = new KVF_CheckBoxGlyph(Dravik_RunStepTypeToName(step));
        boxes->AddToBottom(StepBoxes[size_t(k)]);
    }
    StepList = boxes;
    return boxes;
}

// Three stages in a fixed order: build the controls, load the rows, then set the scenario and step
// boxes. The boxes come into being during the build, so the loops at the end find nothing if they
// run before it.
void Dravik_View_Run::AddAndLoadControls(KVF_ColumnGlyph *column) {
    const Run *run = GetEditedChunkAs<Run>();
    RunPageLayout layout(column);
    // The controls are built even if the run is gone, from a default run, so that the page has its
    // rows. The conditional expression yields a temporary copy in both cases, so nothing built
    // here may keep a reference to the run it is given.
    Rows.Build(layout, run ? *run : Run());
    if (!run)
        return;
    Rows.Load(*run);
    // The stored mask names steps to skip while a tick means to perform, so the sense is reversed.
    // With a mask of 0x5, the box of a step with id 0x4 is cleared and that of a step with id 0x2
    // is ticked.
    LoadedStepsToSkip = run->GetManualStepsToSkip();
    for (int32_t k = 0; k < Dravik_NumRunSteps; ++k)
        if (KVF_CheckBoxGlyph *box = StepBoxes[size_t(k)])
            box->SetValue((LoadedStepsToSkip & Dravik_RunStepTypeToId(static_cast<Dravik_RunStepType>(k))) ==
                          0);
    // Here too the stored set holds the scenarios to skip. One that is not in it, such as a
    // scenario created since the last save, is shown ticked.
    for (const ScenarioCheckBox &s : ScenarioBoxes)
        s.Box->SetValue(!run->GetManualScenariosToSkip().Contains(s.ScenarioId));
}

// Fits the parameter columns to the chosen metric: one lookup per kind of parameter decides which
// input shows. For a number that names no metric the lookups are skipped, the texts are emptied
// and the prefix, parameter and suffix columns are hidden.
void Dravik_View_Run::ApplyMetric(TESSAM_NoiseMetricType metric) {
    const bool known = IsKnownMetric(metric);
    Prefix->SetLabelText(known ? TESSAM_GetNoiseMetricAdditionalParameterPrefix(metric) : KV_String());
    const KV_String suffix = known ? TESSAM_GetNoiseMetricAdditionalParameterSuffix(metric) : KV_String();
    Suffix->SetLabelText(suffix);
    Prefix->RequestResize();
    Suffix->RequestResize();
    const bool integer = known && TESSAM_DoesNoiseMetricHaveAdditionalIntegerParameter(metric);
    const bool hour = known && TESSAM_DoesNoiseMetricHaveAdditionalHourParameter(metric);
    const bool flight = known && TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(metric);
    const bool flightOrStatic =
        known && TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(metric);
    const bool any = integer || hour || flight || flightOrStatic;
    // The prefix introduces a parameter and is hidden without one. The suffix column follows a
    // wider rule below, because a metric without a parameter can still have a suffix to show.
    MetricTable->SetColumnHidden(MetricColumn_Prefix, !any, false);
    MetricTable->SetColumnHidden(MetricColumn_Integer, !integer, false);
    MetricTable->SetColumnHidden(MetricColumn_Hour, !hour, false);
    MetricTable->SetColumnHidden(MetricColumn_FlightProfile, !flight, false);
    MetricTable->SetColumnHidden(MetricColumn_FlightOrStaticProfile, !flightOrStatic, false);
    MetricTable->SetColumnHidden(MetricColumn_Suffix, !any && suffix.GetLength() == 0, false);
    MetricTable->RequestResize();
    // The box has no control when Brisan is the site's only model. Otherwise it is disabled, but
    // not unticked, for a metric that inhibits the grid file, so the user's choice returns with
    // another metric.
    if (ComputeGrid->Built)
        (*ComputeGrid)->SetEnabled(!(known && TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(metric)));
}

void Dravik_View_Run::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    // Before the page is built the rows have no controls to ask for a value.
    if (!MetricTable)
        return;
    const int32_t index = int32_t((*Metric)->GetValueByIndex());
    // This method runs at idle, so the columns are changed only when the selection has moved.
    // Without the comparison each pass would set the labels and request a new layout.
    if (index != LastMetricIndex) {
        LastMetricIndex = index;
        ApplyMetric((*Metric)->SelectedMetric());
    }
    // The check box exists only when Brisan is among the site's models. Without it the table was
    // not made either, so both are left alone.
    if (Ravenmill->Built) {
        const bool checked = (*Ravenmill)->GetValue();
        if (checked != LastRavenmillChecked) {
            RavenmillTable->SetRowHidden(RavenmillButtonRow, !checked, true);
            LastRavenmillChecked = checked;
        }
    }
}

void Dravik_View_Run::SaveControls() {
    Run *run = GetEditedChunkAs<Run>();
    // Nothing is written when the run has been deleted or the controls were not built; an unbuilt
    // page has no choices to save.
    if (!run || !MetricTable)
        return;
    Rows.Save(*run);

    // Starts from the loaded mask and changes the bits that have a box. With 0x9 loaded, a ticked
    // box for 0x1, an unticked one for 0x2 and no box for 0x8, the result is 0x9 without 0x1, then
    // with 0x2, which is 0xA. The hidden step's bit is kept.
    uint32_t skip = LoadedStepsToSkip;
    for (int32_t k = 0; k < Dravik_NumRunSteps; ++k)
        if (const KVF_CheckBoxGlyph *box = StepBoxes[size_t(k)]) {
            const uint32_t bit = Dravik_RunStepTypeToId(static_cast<Dravik_RunStepType>(k));
            skip = box->GetValue() ? skip & ~bit : skip | bit;
        }
    run->SetManualStepsToSkip(skip);

    // Scenarios without a box keep their stored state; a box whose scenario is gone changes nothing.
    KV_Set<KV_UID> skipped = run->GetManualScenariosToSkip();
    Dravik_Case &currentCase = *Dravik_GetCurrentCase();
    for (const ScenarioCheckBox &s : ScenarioBoxes) {
        // A scenario deleted while the page was shown still has its box. Passing over it keeps the
        // id of a missing scenario from being added to the set.
        if (!Dravik_GetScenario(s.ScenarioId, currentCase))
            continue;
        // A tick takes the scenario out of the skip set and a cleared box puts it in. These
        // choices are saved even while all scenarios are selected to run, so they are still there
        // when the user returns to the manual selection.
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

// Asks first, then deletes the files in the case's cache folder whose names begin with the
// Ravenmill prefix. The run's settings are not touched.
void Dravik_View_Run::DeleteRavenmillTemporaryFiles() {
    KVF_YesOrNoDialogBox question(DeleteRavenmillQuestion, "Delete Ravenmill Files?",
                                  KVF_YesOrNoDialogBox::SelectedButton_Yes, false, "&Yes", "&No", "&Cancel");
    // Cancel may leave the dialog as an exception. It is caught here and treated like the answer
    // No, so that it ends this command quietly; other exceptions pass through.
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
    // The list was completed before the first deletion, so removing files does not disturb the
    // search. A file that cannot be deleted throws and ends the loop, which leaves the files after
    // it in place and those before it deleted.
    for (int32_t i = 0; i < files.GetNumElements(); ++i)
        KV_FileUtils::Delete(files[i], KV_FileUtils::ActionIfError_Throw);
}

class Dravik_ViewType_Run : public Dravik_ViewType {
public:
    Dravik_ViewType_Run() : Dravik_ViewType(Dravik_GetRunChunkTypeId()) {}
    // Creates a new page for each call, so two pages of the run share no controls and no
    // remembered state.
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Run(viewId);
    }
};

namespace {
// Constructed during static initialization, so the constructor and the type id function it calls
// must not depend on globals of other source files being ready.
const Dravik_ViewType_Run ViewType_Run;
} // namespace
