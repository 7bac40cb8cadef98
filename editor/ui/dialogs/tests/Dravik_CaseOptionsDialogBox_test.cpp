// The case options dialog through the editor's window on the headless display, opened with the
// window's Ctrl+O and driven through its page tree and controls; what it did is read back from the
// current case, the undo history and the command actions the window saw.
#include "DravikEditorWindowTestSupport.h"
#include "DravikPlotOptionsTestSupport.h"
#include "SondrelTestProcess.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_FilteringOptionsEditingGlyph.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Picture.h"
#include "Dravik_Subsystem_Undo.h"
#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGIS_SlippyMapMapLayer.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KVGISxKVF_MapLayerListInputGlyph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace dravik_window_test;
using dravik_dialog_test::ClickDialogButton;

namespace {

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// Needs an open case, since the pointer is dereferenced as it comes. The case is looked up at each
// call, so a step after an OK, an undo or a redo reads the state of that moment.
Dravik_Case &Current() {
    return *Dravik_GetCurrentCase();
}
// Metrics and Plot take the case as an argument, so the same helpers read the current case and the
// dialog's working copy.
Dravik_Chunk_Metrics &Metrics(Dravik_Case &aCase) {
    return *Dravik_GetMetrics(aCase);
}
Dravik_Chunk_PlotOptions &Plot(Dravik_Case &aCase) {
    return *Dravik_GetPlotOptions(aCase);
}

std::string B(bool b) {
    return b ? "true" : "false";
}
// A stream prints six significant digits and no trailing zeros, so 100 gives "100" and 2.5 gives
// "2.5". A million would come out as "1e+06", so the expected texts must stay below that.
std::string N(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

// The button is found by its text, two blanks on each side included. The warning dialog in the UTM
// test has another text, "&OK", and is clicked there by that.
void ClickOK() {
    ClickDialogButton("  OK  ");
}
void ClickUndoPage() {
    ClickDialogButton("Undo Page");
}
void Cancel() {
    TypeKeyAndGoOn(VK_ESCAPE);
}

// The settings of the two plot options chunks that are equal.
int EqualPlotOptions(const Dravik_Chunk_PlotOptions &a, const Dravik_Chunk_PlotOptions &b) {
    // Counts over the settings list itself: the macro expands to one comparison per setting, with
    // the getter's name made from key, so a setting added to the list is counted without a change
    // here.
    int n = 0;
#define DRAVIK_TEST_SAME(type, key, value, kind) n += SamePlotOption(a.Get##key(), b.Get##key()) ? 1 : 0;
    DRAVIK_PLOTOPTIONS_SETTINGS(DRAVIK_TEST_SAME)
#undef DRAVIK_TEST_SAME
    return n;
}

std::string ShortDistance(Dravik_Case &aCase) {
    return Str(Metrics(aCase).GetUnits_ShortDistance().GetDefaultUnitsName());
}
std::string LongDistance(Dravik_Case &aCase) {
    return Str(Metrics(aCase).GetUnits_LongDistance().GetDefaultUnitsName());
}

// The dropdown of the units page in the row of the category.
Dropdown *UnitsDropdown(int row) {
    // The row is the position of the dropdown on the page: the tests use 0 for the long distance
    // and 1 for the short distance. A row beyond the last gives a null pointer.
    std::vector<Dropdown *> found = InShownPage<Dropdown>();
    return row < int(found.size()) ? found[row] : nullptr;
}

// Carries the token from one step to a later one. The steps capture nothing, so the value lives in
// a function static; the test runs in a fresh process and so starts with a default token.
KVGIS_CoordinateSystemInputToken &TokenBefore() {
    static KVGIS_CoordinateSystemInputToken token;
    return token;
}

// Every model, so that every page is in the tree.
void AllModels() {
    Dravik_GetSite(Current())->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_AllNoiseModelBits));
}

} // namespace

// One OK over edits on two pages must make one undo step. The method goes from 1 to 0 and the
// short distance from ft to m; undo brings back 1 and ft together, redo 0 and m together. The
// steps record strings while the editor runs, and the expectations compare them after it has
// ended.
TEST(CaseOptionsDialog, OKIsOneCommandActionThatUndoRevertsAndRedoApplies) {
    // The current case, the undo history and the command counts are shared by the whole process,
    // so each test begins in a process of its own.
    RUN_IN_A_FRESH_PROCESS();
    // In these step lists a click, a keystroke or a page change stands bare, while a step that
    // reads or sets controls directly is wrapped in Then.
    const Records r = RunEditor(
        nullptr,
        {
            OpenCaseOptions,
            Then([] {
                Record("page", ShownPageLabel());
                auto *group = InShownPage<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0);
                Record("method shown", std::to_string(group->GetValue()));
                // The first dropdown on the page belongs to the choice that is not selected yet,
                // so it shows its units but is disabled until that choice is clicked.
                Dropdown *units = InShownPage<Dropdown>().at(0);
                Record("units shown", Str(units->GetValue()));
                Record("first client enabled", B(units->IsEnabled()));
            }),
            [] {
                dravik_dialog_test::ClickOn(
                    InShownPage<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0)->GetButton(0));
            },
            Then([] {
                Record("first client enabled after choice", B(InShownPage<Dropdown>().at(0)->IsEnabled()));
                InShownPage<Dropdown>().at(0)->SetValueByIndex(1);
                // Taken from the current case before OK. The edit changes the method, and the
                // stored token of the manual system must come through it untouched.
                TokenBefore() = Metrics(Current()).GetCoordinateSystem_Manual_InputToken();
            }),
            [] { ShowPage("Units"); },
            Then([] { UnitsDropdown(1)->SetValue("m"); }),
            ClickOK,
            Then([] {
                Record("dialog after OK", OptionsDialog() ? "open" : "closed");
                Record("method", std::to_string(Metrics(Current()).GetCoordinateSystemMethod()));
                Record("units",
                       std::to_string(
                           Metrics(Current()).GetCoordinateSystem_WithRespectToReferencePoint_Units()));
                Record("token kept",
                       B(Metrics(Current()).GetCoordinateSystem_Manual_InputToken() == TokenBefore()));
                Record("short", ShortDistance(Current()));
                // The counts go up over the whole run: 1/1 after the first OK and 2/2 after the
                // second, so both begun actions have their end.
                Record("commands", std::to_string(CommandActions().Before) + "/" +
                                       std::to_string(CommandActions().After));
                Record("undo steps", std::to_string(Dravik_Subsystem_Undo_GetNumUndoSteps()));
            }),
            Undo,
            Then([] {
                Record("method undone", std::to_string(Metrics(Current()).GetCoordinateSystemMethod()));
                Record("short undone", ShortDistance(Current()));
            }),
            Redo,
            Then([] {
                Record("method redone", std::to_string(Metrics(Current()).GetCoordinateSystemMethod()));
                Record("short redone", ShortDistance(Current()));
            }),
            // An OK without an edit is a command action too.
            OpenCaseOptions,
            ClickOK,
            Then([] {
                Record("commands after empty OK", std::to_string(CommandActions().Before) + "/" +
                                                      std::to_string(CommandActions().After));
            }),
        });
    // at throws for a key that no step recorded, so a step that did not run fails the test instead
    // of passing silently.
    EXPECT_EQ(r.at("page"), "Coordinate System");
    EXPECT_EQ(r.at("method shown"), "1");
    EXPECT_EQ(r.at("units shown"), "feet");
    EXPECT_EQ(r.at("first client enabled"), "false");
    EXPECT_EQ(r.at("first client enabled after choice"), "true");
    EXPECT_EQ(r.at("dialog after OK"), "closed");
    EXPECT_EQ(r.at("method"), "0");
    EXPECT_EQ(r.at("units"), "1");
    EXPECT_EQ(r.at("token kept"), "true");
    EXPECT_EQ(r.at("short"), "m");
    EXPECT_EQ(r.at("commands"), "1/1");
    EXPECT_EQ(r.at("undo steps"), "1");
    EXPECT_EQ(r.at("method undone"), "1");
    EXPECT_EQ(r.at("short undone"), "ft");
    EXPECT_EQ(r.at("method redone"), "0");
    EXPECT_EQ(r.at("short redone"), "m");
    EXPECT_EQ(r.at("commands after empty OK"), "2/2");
}

// The units and radial pages are left after their edits, which saves them into the working copy,
// while the label edit is still only in its control when Escape comes. All three must be gone:
// neither checksum changes and no undo step appears.
TEST(CaseOptionsDialog, CancelAfterEditsOnSeveralPagesLeavesTheCaseAndItsHistory) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        AllModels,
        {
            Then([] {
                // Both checksums are taken before the dialog opens. The later pair must match them
                // exactly, which covers fields that the test does not name.
                Record("undo checksum", Str(Current().GetUndoChecksum().GetTextRepresentation()));
                Record("full checksum", Str(Current().GetFullChecksum().GetTextRepresentation()));
            }),
            OpenCaseOptions,
            [] { ShowPage("Units"); },
            Then([] { UnitsDropdown(0)->SetValue("km"); }),
            [] { ShowPage("Radial Style"); },
            [] { TypeInto(InShownPage<KVF_FloatInputGlyph>().at(0), "7"); },
            [] { ShowPage("Flight Profile Labels"); },
            Then([] { InShownPage<KVF_TextWithSymbolsInputGlyph>().at(0)->SetValue("changed"); }),
            Cancel,
            Then([] {
                Record("dialog", OptionsDialog() ? "open" : "closed");
                Record("undo checksum after", Str(Current().GetUndoChecksum().GetTextRepresentation()));
                Record("full checksum after", Str(Current().GetFullChecksum().GetTextRepresentation()));
                Record("undo steps", std::to_string(Dravik_Subsystem_Undo_GetNumUndoSteps()));
                Record("commands", std::to_string(CommandActions().Before) + "/" +
                                       std::to_string(CommandActions().After));
                Record("long", LongDistance(Current()));
            }),
        });
    EXPECT_EQ(r.at("dialog"), "closed");
    EXPECT_EQ(r.at("undo checksum after"), r.at("undo checksum"));
    EXPECT_EQ(r.at("full checksum after"), r.at("full checksum"));
    EXPECT_EQ(r.at("undo steps"), "0");
    // Cancel leaves the action begun without its end, for the window's own handling.
    EXPECT_EQ(r.at("commands"), "1/0");
    EXPECT_EQ(r.at("long"), "NM");
}

// Three edits on two pages, then "Undo Page" on one of them. The long distance goes NM, km, NM and
// the short one ft, m, ft, while the width 3.5 typed on the other page reaches the case with OK.
TEST(CaseOptionsDialog, UndoPageRestoresOnlyTheShownPageAndOKAppliesTheOthers) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        AllModels, {
                       OpenCaseOptions,
                       [] { ShowPage("Units"); },
                       Then([] {
                           UnitsDropdown(0)->SetValue("km");
                           UnitsDropdown(1)->SetValue("m");
                       }),
                       [] { ShowPage("Flight Track Style"); },
                       [] { TypeInto(InShownPage<KVF_FloatInputGlyph>().at(0), "3.5"); },
                       // Leaving "Units" saved it into the working copy; back on it "Undo Page" restores it.
                       [] { ShowPage("Units"); },
                       Then([] { Record("working long before undo", LongDistance(*WorkingCase())); }),
                       ClickUndoPage,
                       Then([] {
                           Record("shown long", Str(UnitsDropdown(0)->GetValue()));
                           Record("shown short", Str(UnitsDropdown(1)->GetValue()));
                           Record("working long", LongDistance(*WorkingCase()));
                       }),
                       ClickOK,
                       Then([] {
                           Record("long", LongDistance(Current()));
                           Record("short", ShortDistance(Current()));
                           Record("track width", N(Plot(Current()).GetFlightTracks_LineWidth()));
                       }),
                   });
    // Without this check the test would pass even if leaving the page had saved nothing, since the
    // undone value equals the stored one.
    EXPECT_EQ(r.at("working long before undo"), "km");
    EXPECT_EQ(r.at("shown long"), "NM");
    EXPECT_EQ(r.at("shown short"), "ft");
    EXPECT_EQ(r.at("working long"), "NM");
    EXPECT_EQ(r.at("long"), "NM");
    EXPECT_EQ(r.at("short"), "ft");
    EXPECT_EQ(r.at("track width"), "3.5");
}

// Opens and cancels the dialog once per set of models in a single editor run and records the page
// tree each time; the checks on the recorded trees follow after the run.
TEST(CaseOptionsDialog, PageTreeFollowsTheNoiseModels) {
    RUN_IN_A_FRESH_PROCESS();
    struct ModelSet {
        const char *Name;
        uint32_t Bits;
    };
    // Name is also the key of the recorded tree and the word the expectations below refer to, so
    // the two must be spelled alike.
    static const ModelSet sets[] = {
        {"Tessam", Dravik_NoiseModelId_Tessam}, {"Orvat", Dravik_NoiseModelId_Orvat},
        {"Rivvel", Dravik_NoiseModelId_Rivvel}, {"Brisan", Dravik_NoiseModelId_Brisan},
        {"all", Dravik_AllNoiseModelBits},
    };
    std::vector<std::function<void()>> steps;
    // Each set contributes four steps: set the models, open, record, cancel. The lambdas copy the
    // set because they run only after this loop has ended.
    for (const ModelSet &set : sets) {
        steps.push_back(
            Then([set] { Dravik_GetSite(Current())->SetNoiseModels(Dravik_NoiseModelIdSet(set.Bits)); }));
        steps.push_back(OpenCaseOptions);
        steps.push_back(Then([set] { Record(set.Name, PageTree()); }));
        steps.push_back(Cancel);
    }
    const Records r = RunEditor(nullptr, steps);
    auto has = [&r](const char *set, const std::string &page) {
        // Bars are put round both the tree and the page name so that whole names match: "|Style|"
        // is not found in "|Grid Style|", though "Style" alone would be.
        const std::string tree = "|" + r.at(set) + "|";
        return tree.find("|" + page + "|") != std::string::npos;
    };
    // Pages every case has, in their order among themselves.
    const std::vector<std::string> always = {"Coordinate System", "Units",      "Style", "Grid Style",
                                             "Show On All Maps",  "Background", "Color", "Layers"};
    // A set in neither list is not checked for that page; "Show Targets", for example, is required
    // with Brisan and all and left open for the other three.
    struct Expectation {
        const char *Page;
        std::vector<const char *> In, NotIn;
    };
    const Expectation expectations[] = {
        {"Flight Track Table", {"Tessam", "Orvat", "all"}, {"Rivvel", "Brisan"}},
        {"Flight Track Style", {"Tessam", "Orvat", "all"}, {"Rivvel", "Brisan"}},
        {"Noise Significance Boundary", {"Orvat", "all"}, {"Tessam", "Rivvel", "Brisan"}},
        {"Military Training Route Labels", {"Rivvel", "all"}, {"Tessam", "Brisan"}},
        {"Show Targets", {"Brisan", "all"}, {}},
        {"Show Groups", {}, {"Tessam", "Orvat", "Rivvel", "Brisan", "all"}},
        {"Show Scenarios", {}, {"Tessam", "Orvat", "Rivvel", "Brisan", "all"}},
        {"Show Reports", {}, {"Tessam", "Orvat", "Rivvel", "Brisan", "all"}},
    };
    for (const ModelSet &set : sets) {
        SCOPED_TRACE(set.Name);
        // Ends the test here if a tree was not recorded, since the checks further down read all of
        // them.
        ASSERT_TRUE(r.count(set.Name));
        size_t at = 0;
        const std::string tree = "|" + r.at(set.Name) + "|";
        for (const std::string &page : always) {
            // The search begins at the bar where the last page was found, which gives the order
            // check. In "|Coordinate System|Units|" the first page is found at 0 and the second at
            // 18, the two sharing the bar between them.
            const size_t found = tree.find("|" + page + "|", at);
            EXPECT_NE(found, std::string::npos) << page;
            // A page not found leaves the position alone, so one failure does not bring down the
            // checks of the pages after it.
            at = found == std::string::npos ? at : found;
        }
    }
    for (const Expectation &e : expectations) {
        for (const char *set : e.In)
            EXPECT_TRUE(has(set, e.Page)) << e.Page << " with " << set;
        for (const char *set : e.NotIn)
            EXPECT_FALSE(has(set, e.Page)) << e.Page << " with " << set;
    }
}

// An empty name and a name that no page has both open the first page; a known name opens the page
// it names.
TEST(CaseOptionsDialog, InitialPageComesFromTheNameOrIsTheFirstPage) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::function<void()>> steps;
    for (const char *name : {"", "No Such Page", "Units", "Flight Profile Style"}) {
        steps.push_back([name] {
            // The dialog function is handed to RunLater so that this step can end while the dialog
            // stays open for the next two.
            RunLater([name] {
                // The cancelling step ends this call with an exception. That is the expected way
                // out here, so it is swallowed.
                try {
                    Dravik_DisplayCaseOptionsDialogBox(name);
                } catch (const KV_CancelCurrentOperationException &) {
                }
            });
        });
        // The brackets give the empty name a visible key, "[]".
        steps.push_back(Then([name] { Record(std::string("[") + name + "]", ShownPageLabel()); }));
        steps.push_back(Cancel);
    }
    const Records r = RunEditor(nullptr, steps);
    EXPECT_EQ(r.at("[]"), "Coordinate System");
    EXPECT_EQ(r.at("[No Such Page]"), "Coordinate System");
    EXPECT_EQ(r.at("[Units]"), "Units");
    EXPECT_EQ(r.at("[Flight Profile Style]"), "Flight Profile Style");
}

// Closes one branch, accepts, opens the dialog again and looks at two branches. "Background" was
// not touched and must still be open, which tells a remembered state from a tree that simply comes
// up closed.
TEST(CaseOptionsDialog, TreeOpenStateComesBackFromTheDialogsFolder) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        nullptr, {
                     OpenCaseOptions,
                     Then([] {
                         KVF_ListGlyph *list = OptionsDialog()->GetPageList();
                         list->Close(FindListElement(list, "Style"));
                     }),
                     ClickOK,
                     OpenCaseOptions,
                     Then([] {
                         KVF_ListGlyph *list = OptionsDialog()->GetPageList();
                         Record("style open", B(FindListElement(list, "Style")->IsOpen()));
                         Record("background open", B(FindListElement(list, "Background")->IsOpen()));
                     }),
                     Cancel,
                 });
    EXPECT_EQ(r.at("style open"), "false");
    EXPECT_EQ(r.at("background open"), "true");
}

// A unit name that the short distance does not know must show as the base unit. The expectation
// compares with the base name read from the metrics, so no particular unit is written into the
// test.
TEST(CaseOptionsDialog, UnitsPageShowsTheBaseUnitsForAStoredNameItsCategoryLacks) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            KV_RegistryFolder folder;
            // The unknown name goes in through storage: the chunk is saved to a folder, one value
            // is replaced, and the chunk is loaded back. That gives the state a stored case with
            // such a name would have.
            Metrics(Current()).SaveToFolder(&folder);
            KV_SetString(&folder, "Units_ShortDistance", "furlongs");
            Metrics(Current()).LoadFromFolder(&folder);
            Record("base", Str(Metrics(Current()).GetUnits_ShortDistance().GetBaseUnitsName()));
        },
        {OpenCaseOptions, [] { ShowPage("Units"); },
         Then([] { Record("shown", Str(UnitsDropdown(1)->GetValue())); }), Cancel});
    EXPECT_EQ(r.at("shown"), r.at("base"));
}

// The dropdowns are set first and the switch is clicked off after that, so the rows are disabled
// when OK comes. Their values must be stored all the same, together with Show false.
TEST(CaseOptionsDialog, FlightTrackTablePageStoresTheRowsWithTheSwitchOff) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        nullptr, {
                     OpenCaseOptions,
                     [] { ShowPage("Flight Track Table"); },
                     Then([] {
                         // On this page dropdown 0 is the display choice and dropdown 1 the
                         // location.
                         Dropdown *location = InShownPage<Dropdown>().at(1);
                         std::string entries;
                         for (auto it = location->GetElementIterator(); it.IsValid(); it.Increment())
                             entries += Str(it.Value()) + "|";
                         Record("locations", entries);
                         // Index 1 stores ShowOnlyWhenPrinting as false and index 0 stores it as
                         // true, as the two rounds of this test show.
                         InShownPage<Dropdown>().at(0)->SetValueByIndex(1);
                         location->SetValue("Upper Left Corner");
                     }),
                     [] {
                         dravik_dialog_test::ClickOn(
                             InShownPage<KVF_CheckBoxContainerGlyph>().at(0)->GetCheckBoxByIndex(0));
                     },
                     Then([] { Record("rows enabled", B(InShownPage<Dropdown>().at(0)->IsEnabled())); }),
                     ClickOK,
                     Then([] {
                         const Dravik_TableDisplayOptions &t =
                             Plot(Current()).GetTableOptions_TrackSegments();
                         Record("show", B(t.Show));
                         Record("only printing", B(t.ShowOnlyWhenPrinting));
                         Record("location", std::to_string(t.Location));
                         Record("title", Str(t.Title));
                     }),
                     // The other display choice stores printing only again.
                     OpenCaseOptions,
                     [] { ShowPage("Flight Track Table"); },
                     Then([] { InShownPage<Dropdown>().at(0)->SetValueByIndex(0); }),
                     ClickOK,
                     Then([] {
                         // The stored switch is off by now, so this second edit also goes through
                         // a row of a switched-off table.
                         Record("only printing again",
                                B(Plot(Current()).GetTableOptions_TrackSegments().ShowOnlyWhenPrinting));
                     }),
                 });
    EXPECT_EQ(r.at("locations"), "Automatically Select Best Location|Lower Left Corner|Lower Right Corner|"
                                 "Upper Left Corner|Upper Right Corner|");
    EXPECT_EQ(r.at("rows enabled"), "false");
    EXPECT_EQ(r.at("show"), "false");
    EXPECT_EQ(r.at("only printing"), "false");
    // The stored number is not the position in the list: "Upper Left Corner" comes fourth, at
    // index 3, and is stored as 2.
    EXPECT_EQ(r.at("location"), "2");
    EXPECT_EQ(r.at("title"), "Flight Track {Name}");
    EXPECT_EQ(r.at("only printing again"), "true");
}

// A stored location the page does not list (the object tables' "Default Location") shows the
// automatic choice, and the page stores that only when it is saved.
TEST(CaseOptionsDialog, StoredLocationFiveShowsTheAutomaticChoice) {
    // The first round visits only "Units" and presses OK, and the 5 stays. The second round opens
    // the table's page, which has no entry for 5 and shows the automatic choice; OK saves that
    // page and turns the 5 into 4.
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            Dravik_TableDisplayOptions t = Plot(Current()).GetTableOptions_ProfileSegments();
            // The setup writes the value straight into the case because the page offers no entry
            // that would give it.
            t.Location = Dravik_TableDisplayOptions::TableLocation_DefaultLocation;
            Plot(Current()).SetTableOptions_ProfileSegments(t);
        },
        {OpenCaseOptions, [] { ShowPage("Units"); }, ClickOK, Then([] {
             Record("kept", std::to_string(Plot(Current()).GetTableOptions_ProfileSegments().Location));
         }),
         OpenCaseOptions, [] { ShowPage("Flight Profile Table"); },
         Then([] { Record("shown", Str(InShownPage<Dropdown>().at(1)->GetValue())); }), ClickOK, Then([] {
             Record("saved", std::to_string(Plot(Current()).GetTableOptions_ProfileSegments().Location));
         })});
    EXPECT_EQ(r.at("kept"), "5");
    EXPECT_EQ(r.at("shown"), "Automatically Select Best Location");
    EXPECT_EQ(r.at("saved"), "4");
}

// Two things are tested in one dialog: "Undo Page" brings all seven templates back, and templates
// set after it are stored character for character, with a blank line, as an empty text and with a
// carriage return.
TEST(CaseOptionsDialog, LabelTemplatesKeepLineBreaksMayBeEmptyAndUndoPageRestoresThem) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        AllModels,
        {
            OpenCaseOptions,
            [] { ShowPage("Flight Profile Labels"); },
            Then([] {
                std::vector<KVF_TextWithSymbolsInputGlyph *> inputs =
                    InShownPage<KVF_TextWithSymbolsInputGlyph>();
                Record("inputs", std::to_string(inputs.size()));
                for (KVF_TextWithSymbolsInputGlyph *input : inputs)
                    input->SetValue("edited");
            }),
            ClickUndoPage,
            Then([] {
                // Holds "true" or a description of the last row that differs, so a failure names
                // the row and the text it shows.
                std::string same = "true";
                const Dravik_Chunk_PlotOptions &current = Plot(Current());
                // Listed in the order of the inputs on the page, since row i is compared with
                // entry i.
                const KV_String expected[] = {
                    current.GetFlightProfiles_LabelText_TessamFixedWing(),
                    current.GetFlightProfiles_LabelText_TessamHelicopter(),
                    current.GetFlightProfiles_LabelText_Kaldo(),
                    current.GetFlightProfiles_LabelText_Orvat_FixedWing(),
                    current.GetFlightProfiles_LabelText_Orvat_FixedWingVectoredThrust(),
                    current.GetFlightProfiles_LabelText_Orvat_Helicopter(),
                    current.GetFlightProfiles_LabelText_Orvat_TiltRotor()};
                std::vector<KVF_TextWithSymbolsInputGlyph *> inputs =
                    InShownPage<KVF_TextWithSymbolsInputGlyph>();
                // Stops at the shorter of the two lists; the separate check for seven inputs
                // catches a page with a different number.
                for (size_t i = 0; i < inputs.size() && i < std::size(expected); ++i)
                    if (inputs[i]->GetValue() != expected[i])
                        same = "row " + std::to_string(i + 1) + " shows " + Str(inputs[i]->GetValue());
                Record("restored", same);
                // Input 0 is the Tessam fixed-wing template and input 2 the Kaldo one, as in the
                // list above.
                inputs.at(0)->SetValue("{Distance}\n\nsecond line");
                inputs.at(2)->SetValue("");
            }),
            [] { ShowPage("Military Training Route Labels"); },
            Then([] { InShownPage<KVF_TextWithSymbolsInputGlyph>().at(0)->SetValue("a\r\nb"); }),
            ClickOK,
            Then([] {
                Record("tessam", Str(Plot(Current()).GetFlightProfiles_LabelText_TessamFixedWing()));
                Record("kaldo", Str(Plot(Current()).GetFlightProfiles_LabelText_Kaldo()));
                Record("route", Str(Plot(Current()).GetMilitaryTrainingRoutes_LabelText()));
            }),
        });
    EXPECT_EQ(r.at("inputs"), "7");
    EXPECT_EQ(r.at("restored"), "true");
    EXPECT_EQ(r.at("tessam"), "{Distance}\n\nsecond line");
    EXPECT_EQ(r.at("kaldo"), "");
    EXPECT_EQ(r.at("route"), "a\r\nb");
}

// Every field page against the number of plot options fields it owns: "Undo Page" copies exactly
// those from the current case into a working copy whose every field differs, and saving the page
// writes exactly those; neither touches the current case.
TEST(CaseOptionsDialog, EachPageCopiesAndSavesExactlyItsOwnFields) {
    // Every setting of the working copy is first made to differ, so the number of equal settings
    // afterwards is the number the page touched. For "Runway Style" that is 0 equal, then 7 after
    // "Undo Page"; after a second change it is 0 again, then 7 after saving.
    RUN_IN_A_FRESH_PROCESS();
    // Copied counts what "Undo Page" restores and Saved what saving the page writes. They differ
    // for "Grid Style" alone, with 4 and 2; "Style" and "Show On All Maps" have no fields of their
    // own and stand at 0.
    struct PageFields {
        const char *Page;
        int Copied;
        int Saved;
    };
    // Tessam and Brisan, not Orvat: the grid page builds no subgrid rows, yet copies them.
    static const PageFields pages[] = {
        {"Flight Track Table", 1, 1},
        {"Flight Profile Table", 1, 1},
        {"Flight Profile Labels", 7, 7},
        {"Military Training Route Labels", 1, 1},
        {"Point of Interest Style", 6, 6},
        {"Navigational Aid Style", 6, 6},
        {"Target Style", 6, 6},
        {"Waypoint Style", 6, 6},
        {"VTOL Pad Style", 6, 6},
        {"Static Pad Style", 7, 7},
        {"Radial Style", 6, 6},
        {"Arc Style", 6, 6},
        {"Avoidance Area Style", 6, 6},
        {"Runway Style", 7, 7},
        {"Flight Track Style", 8, 8},
        {"Flight Profile Style", 16, 16},
        {"Military Operations Area Style", 6, 6},
        {"Military Training Route Style", 14, 14},
        {"Attack Run Style", 16, 16},
        {"Elevation Editing", 8, 8},
        {"Elevation Contours", 9, 9},
        {"Ground Impedance Editing", 9, 9},
        {"Ground Impedance Contours", 1, 1},
        {"Grid Style", 4, 2},
        {"Color", 1, 1},
        {"Layers", 2, 2},
        {"Style", 0, 0},
        {"Show On All Maps", 0, 0},
    };
    std::vector<std::function<void()>> steps = {
        Then([] {
            // Takes Orvat's bit out of the full set. The cast makes the complement work on 32
            // unsigned bits.
            Dravik_GetSite(Current())->SetNoiseModels(
                Dravik_NoiseModelIdSet(Dravik_AllNoiseModelBits & ~uint32_t(Dravik_NoiseModelId_Orvat)));
            Record("current before", Str(Current().GetFullChecksum().GetTextRepresentation()));
        }),
        OpenCaseOptions,
    };
    for (const PageFields &p : pages) {
        const std::string page = p.Page;
        steps.push_back([page] { ShowPage(page); });
        // The change goes straight into the working copy, past the controls of the shown page.
        steps.push_back(Then([] { ChangeEveryPlotOption(Plot(*WorkingCase())); }));
        steps.push_back(ClickUndoPage);
        steps.push_back(Then([page] {
            Record("copied " + page, std::to_string(EqualPlotOptions(Plot(*WorkingCase()), Plot(Current()))));
            // From the current case's values again: the changes are made relative to what is there.
            {
                KV_RegistryFolder folder;
                Plot(Current()).SaveToFolder(&folder);
                Plot(*WorkingCase()).LoadFromFolder(&folder);
            }
            ChangeEveryPlotOption(Plot(*WorkingCase()));
            // The controls still hold the current case's values from "Undo Page", so saving them
            // makes just the page's own settings equal again in the changed copy.
            ShownPage()->SaveControls();
            Record("saved " + page, std::to_string(EqualPlotOptions(Plot(*WorkingCase()), Plot(Current()))));
            // The next page starts from a working copy equal to the current case again.
            KV_RegistryFolder folder;
            Plot(Current()).SaveToFolder(&folder);
            Plot(*WorkingCase()).LoadFromFolder(&folder);
        }));
    }
    // Neither the button nor saving a page may reach the current case, which one checksum before
    // all pages and one after them shows.
    steps.push_back(
        Then([] { Record("current after", Str(Current().GetFullChecksum().GetTextRepresentation())); }));
    steps.push_back(Cancel);
    const Records r = RunEditor(nullptr, steps);
    for (const PageFields &p : pages) {
        EXPECT_EQ(r.count(std::string("missing page ") + p.Page), 0u) << p.Page;
        EXPECT_EQ(r.at(std::string("copied ") + p.Page), std::to_string(p.Copied)) << p.Page;
        EXPECT_EQ(r.at(std::string("saved ") + p.Page), std::to_string(p.Saved)) << p.Page;
    }
    EXPECT_EQ(r.at("current after"), r.at("current before"));
}

// A width of 0 and of 100 is stored as typed; 150 keeps the user on the page with the input's
// range message until it is corrected.
TEST(CaseOptionsDialog, WidthsOutsideZeroToHundredAreRefusedOnThePage) {
    // The 150 is refused twice, once by OK and once on leaving for "Units", and after each message
    // "Runway Style" is still shown. Then 100 goes into the runway width and 0 into the radial
    // width, the two ends of the allowed range, and OK closes the dialog.
    RUN_IN_A_FRESH_PROCESS();
    const Records r =
        RunEditor(AllModels, {
                                 OpenCaseOptions,
                                 [] { ShowPage("Runway Style"); },
                                 [] { TypeInto(InShownPage<KVF_FloatInputGlyph>().at(0), "150"); },
                                 ClickOK,
                                 Then([] { Record("refusal", FrontWindowTitle()); }),
                                 [] { TypeKeyAndGoOn(VK_RETURN); },
                                 Then([] { Record("page after refusal", ShownPageLabel()); }),
                                 [] { ShowPageLater("Units"); },
                                 Then([] { Record("title after leaving", FrontWindowTitle()); }),
                                 [] { TypeKeyAndGoOn(VK_RETURN); },
                                 Then([] { Record("page after leaving", ShownPageLabel()); }),
                                 [] { TypeInto(InShownPage<KVF_FloatInputGlyph>().at(0), "100"); },
                                 [] { ShowPage("Radial Style"); },
                                 [] { TypeInto(InShownPage<KVF_FloatInputGlyph>().at(0), "0"); },
                                 ClickOK,
                                 Then([] {
                                     Record("dialog", OptionsDialog() ? "open" : "closed");
                                     Record("runway", N(Plot(Current()).GetRunways_OutlineWidth()));
                                     Record("radial", N(Plot(Current()).GetRadials_LineWidth()));
                                 }),
                             });
    // Return closes the message each time, so the page recorded afterwards is the one the user is
    // back on.
    EXPECT_EQ(r.at("refusal"), "Number out of range");
    EXPECT_EQ(r.at("page after refusal"), "Runway Style");
    EXPECT_EQ(r.at("title after leaving"), "Number out of range");
    EXPECT_EQ(r.at("page after leaving"), "Runway Style");
    EXPECT_EQ(r.at("dialog"), "closed");
    EXPECT_EQ(r.at("runway"), "100");
    EXPECT_EQ(r.at("radial"), "0");
}

// A case edited by hand holds values beyond the inputs: each page shows them as stored, and OK
// closes the dialog with no refusal (a value the user did not type keeps nobody there), the case
// keeping them exactly.
TEST(CaseOptionsDialog, StoredValuesBeyondTheInputsAreShownAndKeptThroughOK) {
    RUN_IN_A_FRESH_PROCESS();
    struct Damaged {
        const char *Page;
        const char *Shown;
        void (*Store)();
    };
    // One run each: the dialog opens again on the page it was left on.
    static const Damaged damaged[] = {
        {"Flight Profile Style", "250", [] { Plot(Current()).SetFlightProfiles_ArrowSize(250); }},
        {"Elevation Editing", "-5", [] { Plot(Current()).SetElevation_GridArea_FillOpacity(-5); }},
        {"Elevation Contours", "1000", [] { Plot(Current()).SetElevation_NumPrimaryContourLevels(1000); }},
    };
    for (const Damaged &d : damaged) {
        // The setup lambda captures nothing and finds its entry through this static. It is
        // assigned on each pass because a static's initialiser would run only once.
        static const Damaged *current;
        current = &d;
        const std::string page = d.Page;
        const Records r = RunEditor(
            [] {
                AllModels();
                current->Store();
                // Taken after Store, so it covers the out-of-range value that OK has to keep.
                Record("checksum", Str(Current().GetFullChecksum().GetTextRepresentation()));
            },
            {OpenCaseOptions, [page] { ShowPage(page); }, Then([] {
                 std::string texts;
                 // Collects the text of every validated input on the page, as displayed, instead
                 // of picking one by its position.
                 for (KVF_ValidatedTextEditGlyph *edit : InShownPage<KVF_ValidatedTextEditGlyph>())
                     texts += Str(edit->GetText()) + "|";
                 Record("texts", texts);
             }),
             ClickOK, Then([] {
                 Record("dialog", OptionsDialog() ? "open" : "closed");
                 Record("checksum after", Str(Current().GetFullChecksum().GetTextRepresentation()));
             })});
        // The closing bar is part of the search, so "250" is not satisfied by a text such as
        // "2500".
        EXPECT_NE(r.at("texts").find(std::string(d.Shown) + "|"), std::string::npos) << page << r.at("texts");
        EXPECT_EQ(r.at("dialog"), "closed") << page;
        EXPECT_EQ(r.at("checksum after"), r.at("checksum")) << page;
    }
}

// Works on the nine levels the case starts with: moves the last one up by one and stores that
// order, then removes the rows and stores an empty list. The unsorted result shows that neither
// the page nor the case sorts the levels.
TEST(CaseOptionsDialog, ImpedanceContoursKeepOrderAndDuplicatesAndMayBeEmpty) {
    RUN_IN_A_FRESH_PROCESS();
    auto levels = [](const Dravik_Chunk_PlotOptions::ImpedanceContourList &list) {
        std::string text;
        for (int32_t i = 0; i < list.GetLength(); ++i)
            text += N(list[i].Impedance) + "|";
        return text;
    };
    // The steps capture nothing, so they reach the local lambda through a static copy.
    static std::function<std::string(const Dravik_Chunk_PlotOptions::ImpedanceContourList &)> Levels = levels;
    const Records r = RunEditor(
        [] {
            AllModels();
            Record("impedance unit", Str(Metrics(Current()).GetUnits_Impedance().GetDefaultUnitsName()));
        },
        {
            OpenCaseOptions,
            [] { ShowPage("Ground Impedance Contours"); },
            Then([] {
                KVF_StandardGridGlyph *grid = InShownPage<KVF_SimpleGridGlyph>().at(0)->AccessStandardGrid();
                Record("rows", std::to_string(grid->GetNumRows()));
                Record("first title",
                       Str(dynamic_cast<KVF_StandardGridColumnBase *>(grid->GetColumn(0))->GetHeaderText()));
            }),
            // The last level moved up once with the grid's button: the order saved is the grid's.
            [] {
                KVF_StandardGridGlyph *grid = InShownPage<KVF_SimpleGridGlyph>().at(0)->AccessStandardGrid();
                // The level's own cell: a click on its colour would open the colour's dropdown.
                auto *level = dynamic_cast<KVF_StandardGridColumnBase *>(grid->GetColumn(0));
                // Rows count from 0, so row 8 is the last of nine. The click selects the row that
                // the move button then acts on.
                dravik_dialog_test::ClickOn(grid->GetElementGlyph(8, level));
            },
            [] {
                dravik_dialog_test::ClickOn(InShownPage<KVF_SimpleGridGlyph>().at(0)->GetMoveRowUpButton());
            },
            Then([] {
                // SaveControls puts the page into the working copy while the dialog stays open, so
                // the order can be checked before OK and again after it.
                ShownPage()->SaveControls();
                Record("moved", Levels(Plot(*WorkingCase()).GetImpedance_Contours()));
            }),
            ClickOK,
            Then([] { Record("stored", Levels(Plot(Current()).GetImpedance_Contours())); }),
            OpenCaseOptions,
            [] { ShowPage("Ground Impedance Contours"); },
            Then([] {
                KVF_StandardGridGlyph *grid = InShownPage<KVF_SimpleGridGlyph>().at(0)->AccessStandardGrid();
                // Takes the last row each time, so the index stays valid as the grid shrinks.
                while (grid->GetNumRows() > 0)
                    grid->RemoveRow(grid->GetNumRows() - 1);
            }),
            ClickOK,
            Then([] {
                Record("emptied", std::to_string(Plot(Current()).GetImpedance_Contours().GetLength()));
            }),
        });
    EXPECT_EQ(r.at("rows"), "9");
    EXPECT_EQ(r.at("first title"), "Impedance (" + r.at("impedance unit") + ")");
    // 90000 now stands before 20000: one step up from the last place, with the first seven levels
    // still in rising order.
    EXPECT_EQ(r.at("moved"), "1|40|150|500|1500|3000|5000|90000|20000|");
    EXPECT_EQ(r.at("stored"), "1|40|150|500|1500|3000|5000|90000|20000|");
    // An empty list stays empty and is not filled up with default levels.
    EXPECT_EQ(r.at("emptied"), "0");
}

// A contour's fields show under their own headers: the impedance and the opacity are both numbers,
// so a column bound to the other one would load and save unnoticed.
TEST(CaseOptionsDialog, ImpedanceContoursShowEachFieldUnderItsHeader) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            Record("impedance unit", Str(Metrics(Current()).GetUnits_Impedance().GetDefaultUnitsName()));
            Dravik_Chunk_PlotOptions::ImpedanceContourList contours(1);
            // The two numbers differ on purpose: with their columns swapped, the text below would
            // read 35 under the impedance and 250 under the opacity.
            contours[0] = {250, KVR_Color(200, 1, 2), 35};
            Plot(Current()).SetImpedance_Contours(contours);
        },
        {OpenCaseOptions, [] { ShowPage("Ground Impedance Contours"); }, Then([] {
             KVF_StandardGridGlyph *grid = InShownPage<KVF_SimpleGridGlyph>().at(0)->AccessStandardGrid();
             std::string shown;
             for (int32_t i = 0; i < grid->GetNumColumns(); ++i) {
                 auto *column = dynamic_cast<KVF_StandardGridColumnBase *>(grid->GetColumn(i));
                 const KVF_Glyph *cell = grid->GetElementGlyph(0, column);
                 shown += Str(column->GetHeaderText()) + "=";
                 // A column's value type decides how its cell is printed: impedance and opacity
                 // both take the number branch, and a colour is reduced to its red part, here 200.
                 if (auto *number = dynamic_cast<KVF_StandardGridColumn<double> *>(column))
                     shown += N(number->GetValue(cell));
                 else if (auto *color = dynamic_cast<KVF_StandardGridColumn<KVR_Color> *>(column))
                     shown += "red " + std::to_string(color->GetValue(cell).GetRed());
                 shown += "|";
             }
             Record("shown", shown);
         }),
         ClickOK});
    EXPECT_EQ(r.at("shown"),
              "Impedance (" + r.at("impedance unit") + ")=250|Fill Color=red 200|Fill Opacity (%)=35|");
}

// Goes from none to all and back to none, with an OK each time, and reads the stored filter after
// each. The first OK changes nothing, so "none" must survive an untouched page too.
TEST(CaseOptionsDialog, TargetAnnotationsStoreNoEntryForNoneAndMethodZeroForAll) {
    RUN_IN_A_FRESH_PROCESS();
    auto entry = [] {
        const KV_UID type = Dravik_GetTargetChunkTypeId();
        const Dravik_Chunk_PlotOptions &plot = Plot(Current());
        // The method number alone does not tell "none", so the text adds it: "2 none" for no
        // targets and "0" for all.
        return std::to_string(plot.GetMapAnnotationsFilterOptions(type).GetFilterMethod()) +
               (plot.AreMapAnnotationsFilterOptionsSetToPassNone(type) ? " none" : "");
    };
    static std::function<std::string()> Entry = entry;
    // Returns a step that clicks the radio button of the given index; the index is copied since
    // the step runs after this call has ended.
    auto choose = [](int index) {
        return [index] {
            auto *group = InShownPage<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0);
            dravik_dialog_test::ClickOn(group->GetButton(index));
        };
    };
    const Records r =
        RunEditor(AllModels, {
                                 OpenCaseOptions,
                                 [] { ShowPage("Show Targets"); },
                                 Then([] {
                                     auto *group =
                                         InShownPage<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0);
                                     std::string labels;
                                     // A star marks the checked button, so one text shows the
                                     // labels, their order and the choice. The ampersands are part
                                     // of the labels.
                                     for (KVF_RadioButtonGlyph *b : InShownPage<KVF_RadioButtonGlyph>())
                                         labels += Str(b->GetLabel()) + (b->IsChecked() ? "*" : "") + "|";
                                     Record("choices", labels);
                                     Record("chosen", std::to_string(group->GetValue()));
                                 }),
                                 ClickOK,
                                 Then([] { Record("after none", Entry()); }),
                                 OpenCaseOptions,
                                 [] { ShowPage("Show Targets"); },
                                 choose(1),
                                 ClickOK,
                                 Then([] { Record("after all", Entry()); }),
                                 OpenCaseOptions,
                                 [] { ShowPage("Show Targets"); },
                                 choose(0),
                                 ClickOK,
                                 Then([] { Record("back to none", Entry()); }),
                             });
    EXPECT_EQ(r.at("choices"), "Show &no targets on all maps*|Show &all targets on all maps|"
                               "Show the &following targets on all maps|");
    EXPECT_EQ(r.at("after none"), "2 none");
    EXPECT_EQ(r.at("after all"), "0");
    EXPECT_EQ(r.at("back to none"), "2 none");
}

// Both pages start with their switch off and their rows disabled. The width is set to 2.5 in a
// disabled input and must be stored without turning the boundary on.
TEST(CaseOptionsDialog, SwitchedOffRowsAreDisabledAndStillSaved) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            // The tree has the boundary page with Orvat but not with one of the other models
            // alone.
            Dravik_GetSite(Current())->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Orvat));
            Plot(Current()).SetBackgroundMaps_Show(false);
        },
        {
            OpenCaseOptions,
            [] { ShowPage("Noise Significance Boundary"); },
            Then([] {
                Record("boundary switch", B(InShownPage<KVF_CheckBoxContainerGlyph>().at(0)->GetValue(0)));
                Record("boundary rows enabled", B(InShownPage<KVF_FloatInputGlyph>().at(0)->IsEnabled()));
            }),
            Then([] { InShownPage<KVF_FloatInputGlyph>().at(0)->SetValue(2.5); }),
            [] { ShowPage("Layers"); },
            Then([] {
                Record("layers switch", B(InShownPage<KVF_CheckBoxContainerGlyph>().at(0)->GetValue(0)));
                Record("layers enabled",
                       B(InShownPage<KVGISxKVF_MapLayerListInputGlyph>().at(0)->IsEnabled()));
            }),
            ClickOK,
            Then([] {
                Record("boundary width", N(Plot(Current()).GetNoiseSignificanceBoundary_LineWidth()));
                Record("boundary shown", B(Plot(Current()).GetNoiseSignificanceBoundary_Show()));
                Record("layers shown", B(Plot(Current()).GetBackgroundMaps_Show()));
            }),
        });
    EXPECT_EQ(r.at("boundary switch"), "false");
    EXPECT_EQ(r.at("boundary rows enabled"), "false");
    EXPECT_EQ(r.at("layers switch"), "false");
    EXPECT_EQ(r.at("layers enabled"), "false");
    EXPECT_EQ(r.at("boundary width"), "2.5");
    EXPECT_EQ(r.at("boundary shown"), "false");
    EXPECT_EQ(r.at("layers shown"), "false");
}

namespace {
// The easting and northing cs2cs gives for a longitude and latitude in WGS 84 UTM zone 14, or
// nothing without it.
std::optional<KVGIS_Point> Cs2csToUtm14(double lon, double lat) {
    // Longitude goes first and latitude second, in degrees, and the result is easting and northing
    // in metres.
    const std::optional<std::pair<double, double>> p = sondrel_test::Cs2cs(
        {"+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=14", "+datum=WGS84"}, lon, lat, 12, 6);
    // An empty result is passed on as empty, so the caller can tell a machine without cs2cs from a
    // wrong location.
    return p ? std::optional(KVGIS_Point(p->first, p->second)) : std::nullopt;
}
} // namespace

// UTM zone 14 on WGS 84 chosen on "Coordinate System" and OK: the zone lies two zones west of the
// default site, so the editor first names the objects it shows outside the zone; Cancel there
// leaves the case's system as it was, and OK the second time applies it, the case showing a
// stored location where PROJ puts it.
TEST(CaseOptionsDialog, AUtmCoordinateSystemShowsLocationsWherePROJPutsThem) {
    // The same steps run twice. The first time the warning is cancelled and the old system must
    // still be in use; the second time it is accepted and zone 14 applies.
    RUN_IN_A_FRESH_PROCESS();
    static const auto chooseZone14 = std::vector<std::function<void()>>{
        OpenCaseOptions,
        [] {
            dravik_dialog_test::ClickOn(
                InShownPage<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0)->GetButton(1));
        },
        Then([] {
            KVGIS_CoordinateSystemInputToken token;
            token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
            // The options are a copy, so the changed zone takes effect only when it is set into
            // the token again.
            KVGIS_CoordinateSystemOptions_UTM utm = token.GetOptions_UTM();
            utm.SetZone(14);
            // Fixed, so that 14 is used as given and not replaced by the zone the site lies in.
            utm.SetZoneFixed(true);
            token.SetOptions_UTM(utm);
            InShownPage<KVGISxKVF_CoordinateSystemInputGlyph>().at(0)->SetValue(token);
        }),
        ClickOK,
    };
    std::vector<std::function<void()>> steps = chooseZone14;
    steps.push_back(Then([] { Record("warning", FrontDialog() ? FrontWindowTitle() : "(none)"); }));
    steps.push_back([] { ClickDialogButton("Cancel"); });
    steps.push_back(
        Then([] { Record("after cancel", Str(Metrics(Current()).GetCurrentCoordinateSystem().GetName())); }));
    steps.insert(steps.end(), chooseZone14.begin(), chooseZone14.end());
    // This button belongs to the warning, not to the options dialog, whose own OK has already been
    // clicked as the last of the repeated steps.
    steps.push_back([] { ClickDialogButton("&OK"); });
    steps.push_back(Then([] {
        // Zone 14 reaches from 102 to 96 degrees west with its central meridian at 99 degrees
        // west. The point lies a quarter of a degree west of that, so its easting is a little
        // below 500000.
        const KVGIS_Point shown =
            KVGIS_Transform(KVGIS_Point(-99.25, 31.5), Dravik_GetStoreageCoordinateSystem(),
                            Metrics(Current()).GetCurrentCoordinateSystem());
        char text[64];
        std::snprintf(text, sizeof text, "%.3f %.3f", shown.x, shown.y);
        Record("shown", text);
    }));
    const Records r = RunEditor(nullptr, steps);
    EXPECT_EQ(r.at("warning"), "Objects Outside the Coordinate System");
    EXPECT_EQ(r.at("after cancel").find("UTM"), std::string::npos) << r.at("after cancel");
    const std::optional<KVGIS_Point> proj = Cs2csToUtm14(-99.25, 31.5);
    // The checks above need no cs2cs and have run by now; only the comparison with PROJ is
    // skipped.
    if (!proj)
        GTEST_SKIP() << "cs2cs (proj-bin) is not installed: the location was not checked against PROJ";
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(r.at("shown").c_str(), "%lf %lf", &x, &y), 2) << r.at("shown");
    // The recorded text has three decimals, so its rounding takes up to 0.0005 of the 0.001 metre
    // allowed.
    EXPECT_NEAR(x, proj->x, 1e-3);
    EXPECT_NEAR(y, proj->y, 1e-3);
}

namespace {
// The zone choice of the coordinate system chooser open over the dialog.
KVF_ParameterizedStringListDropdownGlyph<KV_String> *ChooserZone() {
    // Walks the glyphs of the focus window with a stack of its own instead of recursion and
    // returns the zone control of the first chooser found, or null if there is none. With no focus
    // window the stack starts with one null entry, which the loop skips.
    KVF_Window *w = KVF_Window::GetFocusWindow();
    std::vector<KVF_Glyph *> open = {w ? w->GetTopLevelGlyph() : nullptr};
    while (!open.empty()) {
        KVF_Glyph *g = open.back();
        open.pop_back();
        if (!g)
            continue;
        if (auto *large = dynamic_cast<KVGISxKVF_LargeCoordinateSystemInputGlyph *>(g))
            return large->GetControls().Zone;
        for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
            open.push_back(c);
    }
    return nullptr;
}
} // namespace

// A UTM system whose zone varies with the data shows the zone of the site's reference point in its
// greyed zone choice, not the zone stored with it, and OK keeps the stored one.
TEST(CaseOptionsDialog, AVaryingUtmZoneShowsTheZoneOfTheSite) {
    // The longitude 15.4 lies in zone 33: (15.4 + 180) / 6 is 32.57, rounded down 32, and the
    // zones count from 1. The stored zone 15 differs from it, so the test can tell which of the
    // two the chooser shows.
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            // Zone 33, from 12 to 18 degrees east.
            Dravik_GetSite(Current())->SetReferencePointLocation(KV_Point<double>(15.4, 47.1));
            KVGIS_CoordinateSystemInputToken token;
            token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
            KVGIS_CoordinateSystemOptions_UTM utm = token.GetOptions_UTM();
            utm.SetZone(15);
            // Not fixed means that the zone follows the site, which also leaves the zone choice
            // disabled.
            utm.SetZoneFixed(false);
            token.SetOptions_UTM(utm);
            Metrics(Current()).SetCoordinateSystem_Manual_InputToken(token);
            Metrics(Current()).SetCoordinateSystemMethod(Dravik_Chunk_Metrics::CoordinateSystemMethod_Manual);
        },
        {OpenCaseOptions,
         [] {
             dravik_dialog_test::ClickOn(
                 InShownPage<KVGISxKVF_CoordinateSystemInputGlyph>().at(0)->GetPopupButton());
         },
         Then([] {
             auto *zone = ChooserZone();
             Record("zone", zone ? Str(zone->GetValue()) + (zone->IsEnabled() ? " on" : " off") : "(none)");
         }),
         [] { ClickDialogButton("  OK  "); }, ClickOK, Then([] {
             // Two OKs have passed by now, the chooser's and then the dialog's, and neither may
             // write the displayed 33 over the stored 15.
             Record(
                 "stored",
                 std::to_string(
                     Metrics(Current()).GetCoordinateSystem_Manual_InputToken().GetOptions_UTM().GetZone()));
         })});
    EXPECT_EQ(r.at("zone"), Str(KVGISxKVF_LargeCoordinateSystemInputGlyph::GetZoneEntryText(33)) + " off");
    EXPECT_EQ(r.at("stored"), "15");
}

namespace {
// The centre of the map's view, as longitude and latitude.
KVGIS_Point ViewCentre() {
    Dravik_GISPictureGlyph *glyph = Dravik_GetGISPictureGlyph();
    // The view's box is in the units of the map's projection, which the layers can change. Its
    // centre, corner plus half the size, is turned into storage coordinates so that views in two
    // projections can be compared.
    const KVPIC_BBox box =
        glyph->GetCurrentViewBoundingBoxInUserCoords(KVPICxKVF_PictureGlyph::HomeViewMargin_InsideMargin);
    return KVGIS_Transform(KVGIS_Point(box.x + box.width / 2, box.y + box.height / 2),
                           Dravik_GetPicture().GetProjectionCoordinateSystem(),
                           Dravik_GetStoreageCoordinateSystem());
}
std::string Text(const KVGIS_Point &p) {
    char text[64];
    // Six decimals of a degree are about 0.1 metre on the ground, far finer than the tolerance the
    // centres are compared with.
    std::snprintf(text, sizeof text, "%.6f %.6f", p.x, p.y);
    return text;
}
} // namespace

// Background layers that need a projection of their own (map tiles, here not shown) change the
// map's projection: the same ground stays in view. An OK that keeps the projection leaves the
// view as it was.
TEST(CaseOptionsDialog, AChangedProjectionKeepsTheSameGroundInView) {
    // The first OK adds the tile layer and changes the projection, so the centre is compared in
    // longitude and latitude. The second OK changes nothing, so there the box itself must be the
    // same, in map units.
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        nullptr,
        {
            Then([] {
                Record("projection before", B(Dravik_GetPicture().GetProjectionCoordinateSystem() ==
                                              KVGIS_GetCoordinateSystem_WebMercator()));
                Record("centre before", Text(ViewCentre()));
            }),
            OpenCaseOptions,
            [] { ShowPage("Layers"); },
            Then([] {
                KVGIS_MapLayerList layers;
                // Although the layer is not shown, its presence in the list is enough to change
                // the projection.
                layers.AddToTail(KVGIS_MapLayerListElement{false, KVGIS_GetSlippyMapMapLayer()});
                InShownPage<KVGISxKVF_MapLayerListInputGlyph>().at(0)->SetValue(layers);
            }),
            ClickOK,
            Then([] {
                Record("projection after", B(Dravik_GetPicture().GetProjectionCoordinateSystem() ==
                                             KVGIS_GetCoordinateSystem_WebMercator()));
                Record("centre after", Text(ViewCentre()));
                const KVPIC_BBox box = Dravik_GetGISPictureGlyph()->GetCurrentViewBoundingBoxInUserCoords(
                    KVPICxKVF_PictureGlyph::HomeViewMargin_InsideMargin);
                Record("box after",
                       Text(KVGIS_Point(box.x, box.y)) + " " + Text(KVGIS_Point(box.width, box.height)));
            }),
            OpenCaseOptions,
            ClickOK,
            Then([] {
                const KVPIC_BBox box = Dravik_GetGISPictureGlyph()->GetCurrentViewBoundingBoxInUserCoords(
                    KVPICxKVF_PictureGlyph::HomeViewMargin_InsideMargin);
                Record("box kept",
                       Text(KVGIS_Point(box.x, box.y)) + " " + Text(KVGIS_Point(box.width, box.height)));
            }),
        });
    // Makes sure that the run starts in another projection; otherwise the next check would prove
    // no change.
    EXPECT_EQ(r.at("projection before"), "false");
    EXPECT_EQ(r.at("projection after"), "true");
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(r.at("centre before").c_str(), "%lf %lf", &x0, &y0), 2);
    ASSERT_EQ(std::sscanf(r.at("centre after").c_str(), "%lf %lf", &x1, &y1), 2);
    // The tolerance is in degrees, some 100 metres on the ground.
    EXPECT_NEAR(x1, x0, 1e-3);
    EXPECT_NEAR(y1, y0, 1e-3);
    EXPECT_EQ(r.at("box kept"), r.at("box after"));
}

// A view near the pole lies outside what the tiles' projection can show: the view is left where it
// is and the dialog's change stands.
TEST(CaseOptionsDialog, AViewTheNewProjectionCannotTakeLeavesTheChangeStanding) {
    // The layer is stored, the dialog closes and no message comes up, although the view cannot
    // follow the projection.
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        nullptr,
        {
            Then([] {
                const KVGIS_CoordinateSystem projection = Dravik_GetPicture().GetProjectionCoordinateSystem();
                // Web Mercator as map tiles use it ends near 85 degrees of latitude, so 89.9
                // degrees lies beyond it.
                const KVGIS_Point pole =
                    KVGIS_Transform(KVGIS_Point(-90, 89.9), Dravik_GetStoreageCoordinateSystem(), projection);
                // A box of 10000 by 10000 map units with the point at its centre, hence the 5000
                // taken off each coordinate.
                Dravik_GetGISPictureGlyph()->GotoView(KVPIC_BBox(pole.x - 5000, pole.y - 5000, 10000, 10000));
            }),
            OpenCaseOptions,
            [] { ShowPage("Layers"); },
            Then([] {
                KVGIS_MapLayerList layers;
                layers.AddToTail(KVGIS_MapLayerListElement{false, KVGIS_GetSlippyMapMapLayer()});
                InShownPage<KVGISxKVF_MapLayerListInputGlyph>().at(0)->SetValue(layers);
            }),
            ClickOK,
            Then([] {
                Record("dialog", OptionsDialog() ? "open" : "closed");
                Record("front", FrontDialog() ? FrontWindowTitle() : "(none)");
                Record("layers", Plot(Current()).GetBackgroundMaps_Layers().IsEmpty() ? "none" : "kept");
                // 1/1 says that the command action came to its end and was not left open as after
                // a cancel.
                Record("commands", std::to_string(CommandActions().Before) + "/" +
                                       std::to_string(CommandActions().After));
            }),
        });
    EXPECT_EQ(r.at("dialog"), "closed");
    EXPECT_EQ(r.at("front"), "(none)");
    EXPECT_EQ(r.at("layers"), "kept");
    EXPECT_EQ(r.at("commands"), "1/1");
}
