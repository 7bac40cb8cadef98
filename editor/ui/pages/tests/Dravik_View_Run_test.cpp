// The run page through the editor's panes on the headless display: the metric list built for the
// site's models, the controls each model set shows, the metric's parameter controls and the grid
// box that follow the metric chosen, the step and scenario boxes saved exactly as shown (also after
// the case's scenarios changed under the page), the cache files' deletion, and the run started from
// its button. Choices are made with the mouse and keys as a user makes them and read back from the
// case.
#include "DravikPageTestSupport.h"
#include "DravikRunTestSupport.h"
#include "DravikTestSupport.h"
#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include "Dravik_Case_IO.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_RunSteps.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_View_Run.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KV_Assert.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace pagetest;
using sondrel_test::HaveProgram;
using sondrel_test::ProgramOutput;
namespace fs = std::filesystem;

namespace {

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

Dravik_Chunk_Run &RunChunk() {
    return *Dravik_GetRun(*Dravik_GetCurrentCase());
}

Dravik_ViewId RunPage() {
    return Dravik_ViewId(Dravik_GetRunChunkTypeId(), Dravik_GetRunChunkTypeId());
}

void SetModels(Dravik_Case &c, uint32_t bits) {
    Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(bits));
}

// The client of the caption of that exact text, as the type, or null.
template <class T> T *Labelled(const std::string &label) {
    for (KVF_StoredTextClientLabelGlyph *l : AllOnPage<KVF_StoredTextClientLabelGlyph>())
        if (Str(l->GetLabelText()) == label) {
            std::vector<T *> found;
            FindAll(l->GetClient(), found);
            return found.empty() ? nullptr : found[0];
        }
    return nullptr;
}

KVF_CheckBoxGlyph *Box(const std::string &label) {
    for (KVF_CheckBoxGlyph *b : AllOnPage<KVF_CheckBoxGlyph>())
        if (Str(b->GetLabel()) == label)
            return b;
    return nullptr;
}

KVF_StandardTextButtonGlyph *Button(const std::string &text) {
    for (KVF_StandardTextButtonGlyph *b : AllOnPage<KVF_StandardTextButtonGlyph>())
        if (Str(b->GetText()) == text)
            return b;
    return nullptr;
}

Dropdown *MetricDropdown() {
    return Labelled<Dropdown>("&Noise metric:");
}

std::vector<std::string> Entries(Dropdown *dropdown) {
    std::vector<std::string> entries;
    for (auto it = dropdown->GetElementIterator(); it.IsValid(); it.Increment())
        entries.push_back(Str(it.Value()));
    return entries;
}

// Chooses the entry of that text (its model list aside) in the dropdown as a user does: the list opened by a
// click, moved through with the arrow keys and taken with Enter.
Steps Choose(std::function<Dropdown *()> dropdown, const std::string &entry) {
    return {ClickLater([dropdown] { return dropdown(); }),
            [dropdown, entry] {
                Dropdown *d = dropdown();
                const std::vector<std::string> entries = Entries(d);
                long target = 0;
                while (target < long(entries.size()) &&
                       Str(StripNoiseMetricModelListSuffix(entries[size_t(target)].c_str())) != entry)
                    ++target;
                if (target >= long(entries.size()))
                    Note("no entry " + entry);
                for (long i = d->GetValueByIndex(); i < target; ++i)
                    W32SI_TypeKey(VK_DOWN);
                for (long i = d->GetValueByIndex(); i > target; --i)
                    W32SI_TypeKey(VK_UP);
                W32SI_TypeKey(VK_RETURN);
                KeepGoing();
            },
            Idle()};
}

// The metric parameter row's shown columns, as their numbers, with the prefix and suffix texts.
std::string ParameterRow() {
    KVF_Glyph *dropdownCell = MetricDropdown();
    KVF_TableLayoutGlyph *table = nullptr;
    for (KVF_Glyph *g = dropdownCell; g && !table; g = g->GetParent())
        table = dynamic_cast<KVF_TableLayoutGlyph *>(g);
    std::string shown;
    for (int32_t c = 1; c < table->GetNumColumns(); ++c)
        if (!table->GetIsColumnHidden(c))
            shown += std::to_string(c);
    const auto text = [table](int32_t c) {
        auto *label = dynamic_cast<KVF_StoredLabelGlyph *>(table->GetClient(0, c));
        return label ? Str(label->GetLabelText()) : std::string("?");
    };
    return "columns " + shown + " [" + text(1) + "][" + text(6) + "]";
}

} // namespace

TEST(RunPageMetricList, SuffixesNameTheSupportingModelsOnlyWhereTheSiteModelsDiffer) {
    const auto shown = [](uint32_t models) {
        std::vector<std::string> names;
        for (const Dravik_NoiseMetricListEntry &e : Dravik_GetNoiseMetricList(Dravik_NoiseModelIdSet(models)))
            names.push_back(Str(e.DisplayName));
        return names;
    };
    const auto has = [](const std::vector<std::string> &names, const std::string &name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const std::vector<std::string> tessamRivvel =
        shown(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel);
    EXPECT_TRUE(has(tessamRivvel, "DNL"));
    EXPECT_TRUE(has(tessamRivvel, "LEQ24  (Rivvel only)"));
    EXPECT_TRUE(has(tessamRivvel, "NEF  (Tessam only)"));
    EXPECT_TRUE(std::is_sorted(tessamRivvel.begin(), tessamRivvel.end()));
    // The models in display order, Orvat first.
    EXPECT_TRUE(
        has(shown(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel | Dravik_NoiseModelId_Orvat),
            "NASEL - Number Above SEL  (Orvat, Tessam only)"));
    // One model: no suffix anywhere, and only that model's metrics.
    for (const std::string &name : shown(Dravik_NoiseModelId_Rivvel)) {
        EXPECT_EQ(name.find("  ("), std::string::npos) << name;
        EXPECT_TRUE(Dravik_GetNoiseModelsSupportingNoiseMetric(TESSAM_NoiseMetricNameToType(name.c_str()))
                        .Contains(Dravik_NoiseModelId_Rivvel))
            << name;
    }
    // A metric no model computes is never offered.
    for (const std::string &name : shown(Dravik_AllNoiseModelBits))
        EXPECT_NE(name.rfind("TA - Time Above", 0), 0u) << name;
}

TEST(RunPageMetricList, StrippingCutsAtTwoBlanksAndAParenthesisOnly) {
    const struct {
        const char *Shown;
        const char *Metric;
    } cases[] = {
        {"LEQ24  (Rivvel only)", "LEQ24"},
        {"SEL (all ops)  (Rivvel only)", "SEL (all ops)"},
        {"SEL (all ops)", "SEL (all ops)"},
        {"NASEL - Number Above SEL  (Orvat, Tessam only)", "NASEL - Number Above SEL"},
        {"DNL", "DNL"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Str(StripNoiseMetricModelListSuffix(c.Shown)), c.Metric) << c.Shown;
}

// Which of the model-dependent controls the page built, the number of step boxes, and whether the
// metric list is exactly the one built for the models.
TEST(RunPage, TheControlsShownFollowTheSiteModels) {
    RUN_IN_A_FRESH_PROCESS();
    const struct {
        uint32_t Models;
        const char *Shown;
    } cases[] = {
        {Dravik_NoiseModelId_Brisan, "brisan terrain ravenmill steps 3"},
        {Dravik_NoiseModelId_Rivvel, "grid poi rivvel steps 7"},
        {Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel, "grid poi ranking rivvel terrain steps 12"},
        {Dravik_AllNoiseModelBits, "grid poi ranking rivvel brisan terrain terraincheck ravenmill steps 17"},
    };
    for (const auto &c : cases) {
        const uint32_t models = c.Models;
        // The stored metric is one the models compute, so the list holds nothing else.
        const auto setup = [models](Dravik_Case &aCase) {
            SetModels(aCase, models);
            Dravik_GetRun(aCase)->SetNoiseMetric(
                Dravik_GetNoiseMetricList(Dravik_NoiseModelIdSet(models))[0].Metric);
        };
        EXPECT_EXIT(
            RunEditor(setup, RunPage(), {[models] {
                          std::string shown;
                          const auto flag = [&shown](const char *name, bool present) {
                              if (present)
                                  shown += std::string(name) + " ";
                          };
                          flag("grid", Box("Compute &grid"));
                          flag("poi", Box("Compute &points of interest"));
                          flag("ranking", Labelled<Dropdown>("Ran&king method:"));
                          flag("rivvel", Labelled<KVF_FloatInputGlyph>("Rivvel noise c&alculation cutoff:"));
                          flag("brisan", Labelled<KVF_FloatInputGlyph>("Brisan noise calculation cutoff:"));
                          flag("terrain", Box("&Use elevation and ground impedance"));
                          flag("terraincheck", RowControl("Terrain checks:"));
                          flag("ravenmill", Button("   Delete Ravenmill Temporary Files   "));
                          int steps = 0;
                          for (int32_t k = 0; k < Dravik_NumRunSteps; ++k)
                              steps += Box(Str(Dravik_RunStepTypeToName(Dravik_RunStepType(k)))) ? 1 : 0;
                          Note(shown + "steps " + std::to_string(steps));
                          Note(Box("Create Grid") && Box("Export Contours") ? "grid steps" : "no grid steps");
                          std::vector<std::string> expected;
                          for (const auto &e : Dravik_GetNoiseMetricList(Dravik_NoiseModelIdSet(models)))
                              expected.push_back(Str(e.DisplayName));
                          Note(Entries(MetricDropdown()) == expected ? "list as built" : "list differs");
                          KeepGoing();
                      }}),
            ::testing::ExitedWithCode(0), std::string(c.Shown) + ";grid steps;list as built;")
            << c.Shown;
    }
}

// The parameter row shows what the chosen metric takes; "PA" greys "Compute grid" without
// unticking it, and every parameter is saved, shown or not.
TEST(RunPage, TheParameterRowAndTheGridBoxFollowTheMetricChosen) {
    RUN_IN_A_FRESH_PROCESS();
    const auto note = [](const char *what) {
        return Step([what] {
            KVF_CheckBoxGlyph *grid = Box("Compute &grid");
            Note(std::string(what) + " " + ParameterRow() +
                 (grid->IsEnabled() ? " grid enabled" : " grid disabled") +
                 (grid->GetValue() ? " checked" : " unchecked"));
            KeepGoing();
        });
    };
    EXPECT_EXIT(RunEditor(
                    [](Dravik_Case &c) {
                        SetModels(c, Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel);
                        Dravik_GetRun(c)->SetNoiseMetric(TESSAM_NoiseMetric_PA);
                        Dravik_GetRun(c)->SetGrid_Compute(true);
                        Dravik_GetRun(c)->SetNoiseMetric_AdditionalIntegerParameter(70);
                    },
                    RunPage(),
                    Then(Then(Then(Then({note("PA")}, Choose(MetricDropdown, "NASEL - Number Above SEL")),
                                   Then({note("NASEL")}, Choose(MetricDropdown, "LEQ"))),
                              Then({note("LEQ")}, Choose(MetricDropdown, "LDNMR"))),
                         {note("LDNMR"),
                          [] {
                              Note("saved " + Str(TESSAM_NoiseMetricTypeToName(RunChunk().GetNoiseMetric())) +
                                   " threshold " +
                                   std::to_string(RunChunk().GetNoiseMetric_AdditionalIntegerParameter()) +
                                   " grid " + (RunChunk().GetGrid_Compute() ? "on" : "off"));
                              KeepGoing();
                          }})),
                ::testing::ExitedWithCode(0),
                "PA columns  \\[\\]\\[\\] grid disabled checked;"
                "NASEL columns 126 \\[Threshold value:\\]\\[dB SEL\\] grid enabled checked;"
                "LEQ columns 136 \\[Time:\\]\\[hours\\] grid enabled checked;"
                "LDNMR columns 6 \\[\\]\\[   PHA \\(percent highly annoyed\\) is also calculated\\] grid "
                "enabled checked;"
                "saved LDNMR threshold 70 grid on;");
}

// A stored metric that none of the site's models computes stays selected as the list's last entry
// and is saved back; so is a stored number that names no metric at all, with no failed assertion.
TEST(RunPage, AStoredMetricOutsideTheListIsItsLastEntryAndIsKept) {
    RUN_IN_A_FRESH_PROCESS();
    const struct {
        TESSAM_NoiseMetricType Stored;
        const char *Shown;
        const char *Row;
    } cases[] = {
        {TESSAM_NoiseMetric_TA, "TA - Time Above", "columns 126 \\[Threshold value:\\]\\[\\]"},
        {static_cast<TESSAM_NoiseMetricType>(99), "\\(unknown noise metric 99\\)", "columns  \\[\\]\\[\\]"},
    };
    for (const auto &c : cases) {
        const TESSAM_NoiseMetricType stored = c.Stored;
        EXPECT_EXIT(RunEditor(
                        [stored](Dravik_Case &aCase) {
                            KV_SetBadAssertAction(KV_BadAssertAction_FatalError);
                            SetModels(aCase, Dravik_NoiseModelId_Rivvel);
                            Dravik_GetRun(aCase)->SetNoiseMetric(stored);
                            Dravik_GetRun(aCase)->SetGrid_Compute(false);
                        },
                        RunPage(),
                        Then({[] {
                                  const std::vector<std::string> entries = Entries(MetricDropdown());
                                  Note("last " + entries.back() + " selected " +
                                       Str(MetricDropdown()->GetValue()) + " " + ParameterRow());
                                  KeepGoing();
                              },
                              ClickLater([] { return Box("Compute &grid"); }), Idle()},
                             {[] {
                                 Note("saved " + std::to_string(int(RunChunk().GetNoiseMetric())) + " grid " +
                                      (RunChunk().GetGrid_Compute() ? "on" : "off"));
                                 KeepGoing();
                             }})),
                    ::testing::ExitedWithCode(0),
                    std::string("last ") + c.Shown + " selected " + c.Shown + " " + c.Row + ";saved " +
                        std::to_string(int(stored)) + " grid on;")
            << c.Shown;
    }
}

namespace {
// Three scenarios A, B and C; B is stored as skipped, and so is a scenario the case no longer has.
// The site runs Tessam alone, and the steps to skip hold a Rivvel step (not shown) and "Run Tessam".
// The terrain files are unnamed.
struct ScenarioFixture {
    static KV_UID A() {
        return KV_UID::ParseTextRepresentation("0000-0000-0000-0000-0000-0000-0000-000a", nullptr);
    }
    static KV_UID B() {
        return KV_UID::ParseTextRepresentation("0000-0000-0000-0000-0000-0000-0000-000b", nullptr);
    }
    static KV_UID C() {
        return KV_UID::ParseTextRepresentation("0000-0000-0000-0000-0000-0000-0000-000c", nullptr);
    }
    static KV_UID D() {
        return KV_UID::ParseTextRepresentation("0000-0000-0000-0000-0000-0000-0000-000d", nullptr);
    }
    static KV_UID Gone() {
        return KV_UID::ParseTextRepresentation("0000-0000-0000-0000-0000-0000-0000-00ff", nullptr);
    }
    static void AddScenario(Dravik_Case &c, const KV_UID &id, const char *name) {
        c.AddChunk(Dravik_GetScenarioChunkTypeId(), id)->SetInstanceName(name);
    }
    static void Make(Dravik_Case &c) {
        SetModels(c, Dravik_NoiseModelId_Tessam);
        AddScenario(c, A(), "A");
        AddScenario(c, B(), "B");
        AddScenario(c, C(), "C");
        Dravik_Chunk_Run &run = *Dravik_GetRun(c);
        KV_Set<KV_UID> skipped;
        skipped.Add(B());
        skipped.Add(Gone());
        run.SetManualScenariosToSkip(skipped);
        run.SetScenariosToRunSelectionMethod(Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual);
        run.SetStepsToRunSelectionMethod(Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual);
        run.SetManualStepsToSkip(Dravik_RunStepTypeToId(Dravik_RunStep_RunRivvel) |
                                 Dravik_RunStepTypeToId(Dravik_RunStep_RunTessam));
        // Terrain unused and its file names empty: the empty names must not refuse the page's changes.
        run.SetElevationAndImpedance_Use(false);
        run.SetElevation_File(KV_FileName());
        run.SetImpedance_File(KV_FileName());
    }
    static std::string Skipped() {
        std::string text;
        for (const auto &[id, name] : std::vector<std::pair<KV_UID, const char *>>{
                 {A(), "A"}, {B(), "B"}, {C(), "C"}, {D(), "D"}, {Gone(), "gone"}})
            if (RunChunk().GetManualScenariosToSkip().Contains(id))
                text += std::string(name) + " ";
        return text + "of " + std::to_string(RunChunk().GetManualScenariosToSkip().GetNumElements());
    }
    static std::string Steps() {
        std::string text;
        for (int32_t k = 0; k < Dravik_NumRunSteps; ++k)
            if (RunChunk().GetManualStepsToSkip() & Dravik_RunStepTypeToId(Dravik_RunStepType(k)))
                text += Str(Dravik_RunStepTypeToName(Dravik_RunStepType(k))) + "/";
        return text;
    }
    static std::string Boxes() {
        std::string text;
        for (const char *name : {"A", "B", "C", "D"})
            if (KVF_CheckBoxGlyph *b = Box(name))
                text += std::string(name) + (b->GetValue() ? "+" : "-");
        return text;
    }
};
} // namespace

// The boxes show the stored choices, a save writes exactly what they show, and a scenario deleted
// and one added while the page stays shown neither shift the boxes onto other scenarios nor lose
// the stored choices of scenarios without a box.
TEST(RunPage, StepAndScenarioBoxesSaveExactlyWhatTheyShow) {
    RUN_IN_A_FRESH_PROCESS();
    using F = ScenarioFixture;
    EXPECT_EXIT(RunEditor(&F::Make, RunPage(),
                          {[] {
                               Note("boxes " + F::Boxes() + " run tessam " +
                                    (Box("Run Tessam")->GetValue() ? "checked" : "unchecked"));
                               KeepGoing();
                           },
                           ClickLater([] { return Box("Export Contours"); }), Idle(),
                           ClickLater([] { return Box("A"); }), Idle(),
                           [] {
                               Note("skipped " + F::Skipped());
                               Note("steps " + F::Steps());
                               // A deleted and D added, as another page would, while this page stays.
                               Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
                               Dravik_GetCurrentCase()->DeleteChunk(F::A());
                               F::AddScenario(*Dravik_GetCurrentCase(), F::D(), "D");
                               Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
                               KeepGoing();
                           },
                           Idle(), ClickLater([] { return Box("B"); }), Idle(),
                           [] {
                               Note("boxes " + F::Boxes() + " skipped " + F::Skipped());
                               KeepGoing();
                           }}),
                ::testing::ExitedWithCode(0),
                "boxes A\\+B-C\\+ run tessam unchecked;"
                "skipped A B gone of 3;"
                "steps Run Tessam/Run Rivvel/Export Contours/;"
                "boxes A-B\\+C\\+ skipped A gone of 2;");
}

namespace {
// A case file in a folder of the test's own, with its cache folder holding cache files at two
// levels, a file of another name, a cache-named link to a file outside, and a link to a folder
// outside that holds a cache file; beside it, another case's cache folder.
struct CacheFixture {
    static fs::path &Root() {
        static fs::path root;
        return root;
    }
    static fs::path Cache() { return Root() / "cases" / "Base - Cache"; }
    static fs::path Outside() { return Root() / "outside"; }
    static void Make(Dravik_Case &c) {
        std::string pattern = (fs::temp_directory_path() / "ravenmill-XXXXXX").string();
        Root() = sondrel_test::MadeTempFolder(pattern);
        fs::create_directories(Cache() / "Scenario1");
        fs::create_directories(Outside());
        fs::create_directories(Root() / "cases" / "Other - Cache");
        for (const fs::path &p :
             {Cache() / "Ravenmill_a.dat", Cache() / "Scenario1" / "RAVENMILL_b.dat", Cache() / "keep.txt",
              Outside() / "Ravenmill_c.dat", Outside() / "target.dat",
              Root() / "cases" / "Other - Cache" / "Ravenmill_d.dat"})
            std::ofstream(p) << "x";
        fs::create_symlink(Outside() / "target.dat", Cache() / "Ravenmill_link");
        fs::create_directory_symlink(Outside(), Cache() / "Scenario1" / "outside");
        Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
            Name(Root() / "cases" / "Base.dravik"));
        SetModels(c, Dravik_NoiseModelId_Brisan);
        Dravik_GetRun(c)->SetRavenmillActive(false);
    }
    static std::string Left() {
        std::string text;
        for (const auto &[p, name] : std::vector<std::pair<fs::path, const char *>>{
                 {Cache() / "Ravenmill_a.dat", "a"},
                 {Cache() / "Scenario1" / "RAVENMILL_b.dat", "b"},
                 {Cache() / "keep.txt", "keep"},
                 {Cache() / "Ravenmill_link", "link"},
                 {Outside() / "target.dat", "target"},
                 {Outside() / "Ravenmill_c.dat", "c"},
                 {Root() / "cases" / "Other - Cache" / "Ravenmill_d.dat", "d"}})
            if (fs::exists(fs::symlink_status(p)))
                text += std::string(name) + " ";
        return text;
    }
};

bool ButtonRowHidden() {
    KVF_Glyph *button = Button("   Delete Ravenmill Temporary Files   ");
    for (KVF_Glyph *g = button; g; g = g->GetParent())
        if (auto *table = dynamic_cast<KVF_TableLayoutGlyph *>(g); table && table->GetNumRows() == 2)
            return table->GetIsRowHidden(1);
    return false;
}
} // namespace

// The delete button's row shows while the cache is used; the question's "No" and "Cancel" delete
// nothing, and "Yes" deletes this case's cache files, the cache-named link itself and nothing the
// links lead to.
TEST(RunPage, TheCacheQuestionDeletesOnlyThisCasesCacheFilesAfterYes) {
    RUN_IN_A_FRESH_PROCESS();
    const auto ask = [](const char *answer) {
        return Steps{ClickLater([] { return Button("   Delete Ravenmill Temporary Files   "); }),
                     [answer] {
                         if (KVF_DialogBox *d = FrontDialog())
                             Note(Str(d->GetTitle()));
                         dravik_dialog_test::ClickDialogButton(answer);
                     },
                     [answer] {
                         Note(std::string(answer) + " leaves " + CacheFixture::Left());
                         KeepGoing();
                     }};
    };
    EXPECT_EXIT(
        RunEditor(&CacheFixture::Make, RunPage(),
                  Then(Then(Then({[] {
                                      Note(ButtonRowHidden() ? "row hidden" : "row shown");
                                      KeepGoing();
                                  },
                                  ClickLater([] {
                                      return Box(
                                          "Use Ravenmill - reuse output of previous noise model runs where "
                                          "possible to reduce runtime");
                                  }),
                                  Idle(),
                                  [] {
                                      Note(ButtonRowHidden() ? "row hidden" : "row shown");
                                      KeepGoing();
                                  }},
                                 ask("&No")),
                            ask("&Cancel")),
                       Then(ask("&Yes"), {[] {
                                std::error_code ignored;
                                fs::remove_all(CacheFixture::Root(), ignored);
                                KeepGoing();
                            }}))),
        ::testing::ExitedWithCode(0),
        "row hidden;row shown;"
        "Delete Ravenmill Files\\?;&No leaves a b keep link target c d ;"
        "Delete Ravenmill Files\\?;&Cancel leaves a b keep link target c d ;"
        "Delete Ravenmill Files\\?;&Yes leaves keep target c d ;");
}

namespace {
std::string ShownPageType() {
    const Dravik_ViewId id = Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId();
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(id.GetViewTypeId());
    return type ? Str(type->GetLowerCaseName()) : std::string("no page");
}

// A case the suite ships, copied with the files beside it that share its name (the sample case's
// terrain grids) into a suite tree of the test's own and made the current case under its own file;
// the models the case selects are copied from the built tree.
struct ShippedCase {
    fs::path File;
    // The file id names of its scenarios, each of which exports its contours.
    std::vector<std::string> Scenarios;
};

const ShippedCase ExampleCase{fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik",
                              {"Baseline", "Night"}};
const ShippedCase SampleCase{
    fs::path(SONDREL_SUITE_DIR) / "cases/Sample Case - Kestrel Field/Kestrel Field.dravik", {"Baseline"}};

struct ShippedCaseFixture {
    static SuiteTreeScope *&Tree() {
        static SuiteTreeScope *tree = nullptr;
        return tree;
    }
    static const ShippedCase *&Shipped() {
        static const ShippedCase *shipped = nullptr;
        return shipped;
    }
    static fs::path CaseFile() { return Tree()->Cases() / Shipped()->File.filename(); }
    static void Make(Dravik_Case &c) {
        Tree() = new SuiteTreeScope();
        if (!fs::exists(Tree()->Root() / "brisan"))
            fs::copy(fs::path(SONDREL_SUITE_DIR) / "brisan", Tree()->Root() / "brisan",
                     fs::copy_options::recursive);
        for (const auto &entry : fs::directory_iterator(Shipped()->File.parent_path()))
            if (entry.is_regular_file() && entry.path().stem() == Shipped()->File.stem())
                fs::copy_file(entry.path(), Tree()->Cases() / entry.path().filename());
        Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(Name(CaseFile()));
        Dravik_LoadCase(Name(CaseFile()), c);
    }
    // The run's messages: the title, and whether it says the run had no errors.
    static std::string Outcome() {
        const Dravik_MessageSet &set = Dravik_GetMessages(*Dravik_GetCurrentCase())->GetMessageSet();
        bool success = false;
        std::string errors;
        for (const Dravik_Message &m : run_test::Messages(set)) {
            // A run that left out a model for its metric says so after the same words.
            success |= Str(m.Description).starts_with("No errors occurred while running this case");
            if (m.Category == Dravik_MessageCategory_Error)
                errors += Str(m.Description) + " / ";
        }
        return Str(set.GetTitle()) + (success ? ", no errors" : ", errors: " + errors);
    }
    // Whether each scenario's contour shapefile holds a line of every level of the contours chunk,
    // as GDAL reads it.
    static std::string ContourCheck() {
        std::string text;
        const KV_Array<double> &levels = Dravik_GetContours(*Dravik_GetCurrentCase())->GetContourLevels();
        for (const std::string &scenario : Shipped()->Scenarios) {
            const fs::path shp =
                Tree()->Cases() / (Shipped()->File.stem().string() + " - " + scenario + " - Contours.shp");
            const std::string info = ProgramOutput({"ogrinfo", "-ro", "-al", shp.string()});
            bool all = levels.GetLength() > 0 && info.find("Geometry: Line String") != std::string::npos;
            for (int32_t i = 0; i < levels.GetLength(); ++i)
                all &= info.find("Level (Integer) = " + std::to_string(int(levels[i]))) != std::string::npos;
            text += scenario + (all ? " has every level " : " lacks levels ");
        }
        return text;
    }
    // What a check without GDAL takes for granted.
    static std::string ContoursAssumed() {
        std::string text;
        for (const std::string &scenario : Shipped()->Scenarios)
            text += scenario + " has every level ";
        return text;
    }
    static void End() {
        delete Tree();
        Tree() = nullptr;
    }
};

KVF_StandardTextButtonGlyph *RunButton() {
    return Button("   &Run Case   ");
}
} // namespace

// The button queues the run, which saves the page first, runs the preprocessors, Tessam and Rivvel
// from the suite tree and ends on the messages page with the run's results; the contours it exports
// read in GDAL with the levels of the case's contours.
TEST(RunPage, RunCaseRunsTheExampleCaseToItsMessagesAndContours) {
    RUN_IN_A_FRESH_PROCESS();
    const bool gdal = HaveProgram("ogrinfo");
    if (!gdal)
        std::printf("skipped the contour check: ogrinfo is not installed\n");
    using F = ShippedCaseFixture;
    F::Shipped() = &ExampleCase;
    EXPECT_EXIT(RunEditor(&F::Make, RunPage(),
                          {Idle(), [] { dravik_dialog_test::Screenshot("dravik-run-page.png"); },
                           // A choice made just before the press is what the run uses.
                           ClickLater([] { return Box("Compute &points of interest"); }),
                           ClickLater([] { return RunButton(); }), Idle(), Idle(),
                           [gdal] {
                               Note("on the " + ShownPageType() + " page");
                               Note(F::Outcome());
                               Note(std::string("points ") +
                                    (RunChunk().GetPointOfInterest_Compute() ? "on" : "off"));
                               Note(gdal ? F::ContourCheck() : F::ContoursAssumed());
                               F::End();
                               KeepGoing();
                           }}),
                ::testing::ExitedWithCode(0),
                "on the messages page;Results of Running Case, no errors;points off;"
                "Baseline has every level Night has every level ;");
}

// A case without points of interest runs from the button with points computed, as the run settings
// have it by default: the example case with its points deleted ends without errors and with each
// scenario's contours.
TEST(RunPage, RunCaseRunsACaseWithoutPointsOfInterest) {
    RUN_IN_A_FRESH_PROCESS();
    using F = ShippedCaseFixture;
    F::Shipped() = &ExampleCase;
    EXPECT_EXIT(RunEditor(
                    [](Dravik_Case &c) {
                        F::Make(c);
                        std::vector<KV_UID> points;
                        for (auto it = Dravik_GetPointsOfInterest(c); it.IsValid(); it.Increment())
                            points.push_back(it.Value()->GetInstanceId());
                        for (const KV_UID &id : points)
                            c.DeleteChunk(id);
                        Dravik_GetRun(c)->SetPointOfInterest_Compute(true);
                    },
                    RunPage(),
                    {Idle(), ClickLater([] { return RunButton(); }), Idle(), Idle(),
                     [] {
                         Note(F::Outcome());
                         for (const std::string &scenario : F::Shipped()->Scenarios) {
                             const fs::path shp = F::Tree()->Cases() / (F::Shipped()->File.stem().string() +
                                                                        " - " + scenario + " - Contours.shp");
                             Note(scenario + (fs::exists(shp) ? " contours written" : " contours missing"));
                         }
                         F::End();
                         KeepGoing();
                     }}),
                ::testing::ExitedWithCode(0),
                "Results of Running Case, no errors;Baseline contours written;Night contours written;");
}

// The sample case runs as shipped, with every model it selects ticked: the airfield and route
// models' grids are combined, the gunnery model's strafing run is left out of the baseline, and
// the flat terrain grids beside the case are what the run reads. Its grid and contours lie beside
// the case.
TEST(RunPage, RunCaseRunsTheSampleCaseAsShipped) {
    RUN_IN_A_FRESH_PROCESS();
    const bool gdal = HaveProgram("ogrinfo");
    if (!gdal)
        std::printf("skipped the contour check: ogrinfo is not installed\n");
    using F = ShippedCaseFixture;
    F::Shipped() = &SampleCase;
    EXPECT_EXIT(
        RunEditor(&F::Make, RunPage(),
                  {Idle(), ClickLater([] { return RunButton(); }), Idle(), Idle(),
                   [gdal] {
                       Note("on the " + ShownPageType() + " page");
                       Note(F::Outcome());
                       const std::string base = F::CaseFile().stem().string() + " - Baseline";
                       for (const char *file : {".grd", " - Tessam.grd", " - Rivvel.grd"})
                           Note(base + file +
                                (fs::exists(F::Tree()->Cases() / (base + file)) ? " written" : " missing"));
                       Note(gdal ? F::ContourCheck() : F::ContoursAssumed());
                       F::End();
                       KeepGoing();
                   }}),
        ::testing::ExitedWithCode(0),
        "on the messages page;Results of Running Case, no errors;"
        "Kestrel Field - Baseline.grd written;Kestrel Field - Baseline - Tessam.grd written;"
        "Kestrel Field - Baseline - Rivvel.grd written;Baseline has every level ;");
}

// An invalid field on the page stops the run before anything starts: the page stays and the
// messages stay as they were.
TEST(RunPage, AnInvalidFieldStopsTheRunBeforeItStarts) {
    RUN_IN_A_FRESH_PROCESS();
    static int refusals = 0;
    const auto hourInput = [] {
        KVF_TableLayoutGlyph *table = nullptr;
        for (KVF_Glyph *g = MetricDropdown(); g && !table; g = g->GetParent())
            table = dynamic_cast<KVF_TableLayoutGlyph *>(g);
        return table ? dynamic_cast<KVF_IntegerInputGlyph *>(table->GetClient(0, 3)) : nullptr;
    };
    const Step closeRefusal = [] {
        if (FrontDialog()) {
            ++refusals;
            TypeKeyAndGoOn(VK_RETURN);
        } else {
            KeepGoing();
        }
    };
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &c) {
                SetModels(c, Dravik_NoiseModelId_Tessam);
                Dravik_GetRun(c)->SetNoiseMetric(TESSAM_NoiseMetric_LEQ);
            },
            RunPage(),
            Then(TypeAndLeave(hourInput, [] { return std::string("30"); }),
                 {NoteRefusal(),
                  [] {
                      refusals = 0;
                      KeepGoing();
                  },
                  ClickLater([] { return RunButton(); }), Idle(), closeRefusal, Idle(), closeRefusal, Idle(),
                  [] {
                      const Dravik_MessageSet &set =
                          Dravik_GetMessages(*Dravik_GetCurrentCase())->GetMessageSet();
                      Note(std::string(refusals > 0 ? "refused again" : "not refused") + " on the " +
                           ShownPageType() + " page, messages \"" + Str(set.GetTitle()) + "\" hour " +
                           std::to_string(RunChunk().GetNoiseMetric_AdditionalHourParameter()));
                      KeepGoing();
                  }})),
        ::testing::ExitedWithCode(0), "refused;refused again on the run page, messages \"\" hour 1;");
}

// A run object hand-edited to hold a metric number that names no metric and the skip mark of a
// scenario the case no longer has is shown, left and shown again without being changed.
TEST(RunPage, DamagedStoredValuesSurviveThePageUnchanged) {
    RUN_IN_A_FRESH_PROCESS();
    static KV_UID before;
    const Dravik_ViewId sitePage(Dravik_GetSiteChunkTypeId(), KV_UID());
    const auto leaveAndCome = [sitePage] {
        return Steps{[sitePage] {
                         Dravik_GoToView(sitePage);
                         KeepGoing();
                     },
                     Idle(),
                     [] {
                         Dravik_GoToView(RunPage());
                         KeepGoing();
                     },
                     Idle()};
    };
    EXPECT_EXIT(RunEditor(
                    [](Dravik_Case &c) {
                        KV_SetBadAssertAction(KV_BadAssertAction_FatalError);
                        Dravik_Chunk_Run &run = *Dravik_GetRun(c);
                        run.SetNoiseMetric(static_cast<TESSAM_NoiseMetricType>(40));
                        KV_Set<KV_UID> skipped;
                        skipped.Add(KV_UID::GenerateUnique());
                        run.SetManualScenariosToSkip(skipped);
                        run.SetScenariosToRunSelectionMethod(
                            Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual);
                    },
                    RunPage(),
                    Then(Then({[] {
                                  before = RunChunk().GetFullChecksum();
                                  KeepGoing();
                              }},
                              leaveAndCome()),
                         Then(leaveAndCome(), {[] {
                                  Note(RunChunk().GetFullChecksum() == before ? "unchanged" : "changed");
                                  Note(Str(MetricDropdown()->GetValue()));
                                  KeepGoing();
                              }}))),
                ::testing::ExitedWithCode(0), "unchanged;\\(unknown noise metric 40\\);");
}

// A cache file that cannot be deleted stops the deletion with an error naming it; the files
// deleted before it stay deleted.
TEST(RunPage, ACacheFileThatCannotBeDeletedStopsTheDeletionWithAnError) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditor(
                    [](Dravik_Case &c) {
                        CacheFixture::Make(c);
                        Dravik_GetRun(c)->SetRavenmillActive(true);
                        fs::permissions(CacheFixture::Cache() / "Scenario1" / "RAVENMILL_b.dat",
                                        fs::perms::owner_read, fs::perm_options::replace);
                    },
                    RunPage(),
                    {ClickLater([] { return Button("   Delete Ravenmill Temporary Files   "); }),
                     [] { dravik_dialog_test::ClickDialogButton("&Yes"); },
                     [] {
                         bool named = false;
                         if (FrontDialog()) {
                             for (auto *text :
                                  dravik_dialog_test::InFrontDialog<KVF_SimpleBreakingTextDisplayGlyph>())
                                 named |= Str(text->GetText()).find("RAVENMILL_b.dat") != std::string::npos;
                             Note(std::string("error") + (named ? " naming the file" : ""));
                             TypeKeyAndGoOn(VK_RETURN);
                         } else {
                             Note("no error");
                             KeepGoing();
                         }
                     },
                     [] {
                         Note("leaves " + CacheFixture::Left());
                         std::error_code ignored;
                         fs::remove_all(CacheFixture::Root(), ignored);
                         KeepGoing();
                     }}),
                ::testing::ExitedWithCode(0), "error naming the file;leaves b keep target c d ;");
}
