// The "Plot" command's dialogs on the headless display: the grid selection in scenario order and
// its cancel, and the message when there is no grid. The plotter is the stand-in script of the
// plotter test support.

#include "../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikPlotterTestSupport.h"
#include "DravikRunTestSupport.h"

#include "Dravik_RunLumara.h"

#include "KVF_ListGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::InFrontDialog;
using dravik_dialog_test::Screenshot;
using namespace plotter_test;

// The dialogs need the program's loop on the headless display.
std::vector<std::string> Notes;
// Set by each test before RunProgramHere, because the lambdas that build the client capture
// nothing and reach the tree through this pointer. It points at a local of the test body and is
// valid only while that body runs.
SuiteTreeScope *DialogTree = nullptr;

// The framework has to be initialized before the glyph is constructed, so the order of these two
// lines matters.
KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    return new PlacingRecorder;
}

// The command is queued instead of called in the step, since it does not return while its dialog
// is up. Its outcome is noted when it comes back, which puts "done" or "cancel" after the title
// that NoteTitle records in the meantime.
void StartPlot() {
    RunLater([] {
        try {
            Dravik_RunLumara();
            Notes.push_back("done");
        } catch (const KV_CancelCurrentOperationException &) {
            // A cancel gets its own word, apart from the named errors below, because the cancel
            // test compares this exact text.
            Notes.push_back("cancel");
        } catch (const KV_Exception &e) {
            Notes.push_back("error " + Str(e.GetName()));
        }
        // Reached after a normal return and after both caught exceptions, so the remaining steps
        // run whatever the outcome was.
        KeepGoing();
    });
}

void NoteTitle() {
    Notes.push_back(FrontDialog() ? "dialog " + Str(FrontDialog()->GetTitle()) : "no dialog");
    KeepGoing();
}

// Compares button texts without ampersands and blanks, so a label such as "  &OK  " matches "OK".
// The argument must therefore hold neither. The first match is clicked and the function returns
// without KeepGoing, unlike NoteTitle.
void PressButton(const std::string &plain) {
    for (KVF_StandardTextButtonGlyph *b : InFrontDialog<KVF_StandardTextButtonGlyph>()) {
        std::string text;
        for (char ch : Str(b->GetText()))
            if (ch != '&' && ch != ' ')
                text += ch;
        if (text == plain) {
            dravik_dialog_test::ClickOn(b);
            return;
        }
    }
    ClickDialogButton(plain); // fails naming the buttons there are
}

// Three scenarios of which the first and the last have grids.
void MakeThreeScenarios(const SuiteTreeScope &tree) {
    InstallPlotter(tree.Root());
    FreshCase();
    // The scenarios are added in an order that is not the name order, so a list in name order
    // cannot come from the order of creation.
    AddScenario("Winter", "Winter", true, tree.Cases());
    AddScenario("Spring", "Spring", false, tree.Cases());
    AddScenario("Autumn", "Autumn", true, tree.Cases());
}

TEST(PlotterLaunchDialogs, TwoGridsOfThreeScenariosAreOfferedInScenarioOrder) {
    RUN_IN_A_FRESH_PROCESS();
    SuiteTreeScope tree;
    LinkOtherSuiteFolders(tree.Root());
    DialogTree = &tree;
    // Static so that the step, which captures nothing, can fill it and the test body can read it
    // after the program has ended.
    static std::vector<std::string> offered;
    RunProgramHere(
        [] {
            KVF_Glyph *client = MakeClient();
            MakeThreeScenarios(*DialogTree);
            return client;
        },
        {StartPlot, NoteTitle,
         [] {
             // The texts are copied while the dialog is up, as its list cannot be read once the
             // dialog is gone. With no list glyph in front, at(0) throws instead of reading past
             // the end.
             offered = ListTexts(InFrontDialog<KVF_ListGlyph>().at(0));
             Screenshot("dravik-plot-select-grid.png");
         },
         [] {
             KVF_ListGlyph *list = InFrontDialog<KVF_ListGlyph>().at(0);
             // Winter is picked by its text. It is the second entry of the list, so a command that
             // simply took the first grid would plot Autumn and fail the checks below.
             ClickListElement(list, FindListElement(list, "Winter Scenario"));
             KeepGoing();
         },
         [] { PressButton("OK"); }, [] { KeepGoing(); }});
    // Scenarios stand in name order: Autumn, Spring, Winter.
    EXPECT_EQ(offered, (std::vector<std::string>{"Autumn Scenario", "Winter Scenario"}));
    EXPECT_EQ(Notes, (std::vector<std::string>{"dialog Select Grid to Plot", "done"}));
    // The record holds the cases folder first and then the switch, the plot file and the grid.
    // Both files are given by bare name, so they depend on that folder being the right one.
    EXPECT_EQ(WaitForLaunch(tree.Cases()),
              (std::vector<std::string>{tree.Cases().string(), "-LoadPlotSetGrid", "Base - Winter.lmr",
                                        "Base - Winter.grd"}));
    // Autumn has a grid and was offered too, so this shows that a plot file is made for the chosen
    // grid and not for the whole list.
    EXPECT_FALSE(fs::exists(tree.Cases() / "Base - Autumn.lmr"));
}

TEST(PlotterLaunchDialogs, CancellingTheSelectionStartsNothingAndMakesNoPlotFile) {
    RUN_IN_A_FRESH_PROCESS();
    SuiteTreeScope tree;
    LinkOtherSuiteFolders(tree.Root());
    DialogTree = &tree;
    RunProgramHere(
        [] {
            KVF_Glyph *client = MakeClient();
            MakeThreeScenarios(*DialogTree);
            return client;
        },
        {StartPlot, NoteTitle, [] { PressButton("Cancel"); }, [] { KeepGoing(); }});
    // "cancel" in place of "done" means that the cancel exception leaves Dravik_RunLumara and
    // reaches its caller.
    EXPECT_EQ(Notes, (std::vector<std::string>{"dialog Select Grid to Plot", "cancel"}));
    // Spring is left out because it has no grid and so could not have been chosen.
    for (const char *suffix : {"Winter", "Autumn"})
        EXPECT_FALSE(fs::exists(tree.Cases() / (std::string("Base - ") + suffix + ".lmr"))) << suffix;
    EXPECT_FALSE(fs::exists(tree.Cases() / LaunchRecord));
}

// The one scenario has no grid, so the command has nothing to offer and shows a message in place
// of the selection.
TEST(PlotterLaunchDialogs, WithoutGridsTheUserIsToldToRunTheCase) {
    RUN_IN_A_FRESH_PROCESS();
    SuiteTreeScope tree;
    LinkOtherSuiteFolders(tree.Root());
    DialogTree = &tree;
    RunProgramHere(
        [] {
            KVF_Glyph *client = MakeClient();
            InstallPlotter(DialogTree->Root());
            FreshCase();
            AddScenario("Winter", "Winter", false, DialogTree->Cases());
            return client;
        },
        {StartPlot, NoteTitle, [] { Screenshot("dravik-plot-no-grids.png"); }, [] { PressButton("OK"); },
         [] { KeepGoing(); }});
    // After the message the command returns normally: "done" shows that having no grids is not
    // passed to the caller as a cancel or an error.
    EXPECT_EQ(Notes, (std::vector<std::string>{"dialog No Grid Files Available", "done"}));
    EXPECT_FALSE(fs::exists(tree.Cases() / "Base - Winter.lmr"));
}

} // namespace
