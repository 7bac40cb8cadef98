// Every item of every menu of the case editor, chosen from its menu bar with the keyboard as a
// user chooses it, on a desktop (a private X server with openbox), with each kind of case the
// editor starts with: a new, empty one (the editor always has a case open) and the sample case.
// The items are those the menus hold as the program runs, so an item added later is swept too;
// each item of the recorded list of its kind (data/menu-sweep-<kind>.txt) must be among them. No
// item may end the program but File > Exit, show a fatal error or leave a fatal-error report, and
// whatever an item opens (a model run among them) closes or is cancelled with Escape, every button
// of the dialogs they open (on each page of a dialog of pages, and of the dialogs before the main
// window) is reached by Tab and has a key. Alt+Down on each kind of drop-down opens it and leaves
// the menu bar alone.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "DravikSuiteCopy.h"
#include "MenuSweep.h"
#include "X11TestSupport.h"

namespace {
namespace fs = std::filesystem;

struct CaseKind {
    const char *Name;        // the test's name
    const char *Description; // what a failure names
    // How "Starting Dravik" is answered, and the dialogs that follow from the answer.
    std::vector<x11test::StartUpAnswer> StartUp;
};

// Each start is a first start (the sweep gives it desktop folders of its own): the welcome dialog
// takes its defaults, then the start dialog's choice.
const x11test::StartUpAnswer kWelcome = {"Welcome to Dravik", {XK_Return}};

const CaseKind kKinds[] = {
    {"NewCase",
     "dravik with a new case",
     {kWelcome,
      {"Starting Dravik", {XK_Down, XK_Down, XK_Return}},
      {"Select Name of the New Dravik Case File", {XK_Return}},
      {"Site Location", {XK_Return}}}},
    {"SampleCase", "dravik with the sample case", {kWelcome, {"Starting Dravik", {XK_Return}}}},
};

// The test's parameter as CTest lists it.
void PrintTo(const CaseKind &kind, std::ostream *out) {
    *out << kind.Name;
}

// The editor as a sweep starts it: on a copy of the suite in the sweep's folder, with its desktop
// and its virtual printer's files there too.
x11test::MenuSweepProgram SweptProgram(const x11test::SweepFolder &folder, const CaseKind &kind) {
    const fs::path suite = folder / "suite";
    dravik_session::CopySuiteTree(suite);
    x11test::MenuSweepProgram program;
    program.Arguments = {(suite / "dravik" / "dravik").string()};
    program.WorkingFolder = (suite / "dravik").string();
    program.Description = kind.Description;
    program.MainTitleStart = "Dravik";
    program.StartUp = kind.StartUp;
    program.DesktopRoot = folder / "desktop";
    program.Extra = {{"SONDREL_PRINT_FOLDER", folder / "prints"}};
    fs::create_directories(folder / "prints");
    return program;
}

class DravikMenuSweep : public x11test::SweepOnADesktop<testing::TestWithParam<CaseKind>> {};

TEST_P(DravikMenuSweep, EveryMenuItemOpensAndClosesWithoutEndingTheProgram) {
    const x11test::MenuSweepProgram program = SweptProgram(Folder, GetParam());

    const x11test::MenuSweepResult result = x11test::SweepMenus(*Server, program);
    ASSERT_EQ(result.Broken, "");
    for (const std::string &failure : result.Failures)
        ADD_FAILURE() << failure;
    // Every item a sweep of this kind once reached is reached again.
    const std::string list = std::string(SONDREL_TEST_DATA_DIR) + "/menu-sweep-" + GetParam().Name + ".txt";
    std::vector<std::string> recorded;
    ASSERT_TRUE(x11test::ReadMenuItemList(list, &recorded)) << "cannot read " << list;
    for (const std::string &item : result.NotChosen(recorded))
        ADD_FAILURE() << GetParam().Description << ": the menu item \"" << item
                      << "\" of the recorded list was not opened";
    std::printf("%s", result.Account(GetParam().Description).c_str());
}

using DravikMenuSweepDropDowns = x11test::SweepOnADesktop<>;

// Alt+Down on each kind of drop-down, in the main window and in a dialog, opens its list (or a
// "..." button's dialog) and leaves the menu bar alone: the Down that follows goes to the list, not
// to the File menu, and Escape closes the list with the bar's loop never started.
TEST_F(DravikMenuSweepDropDowns, AltDownOpensEachKindOfDropDownAndLeavesTheMenuBarAlone) {
    // Started on the sample case, as its sweep is.
    const x11test::MenuSweepProgram program = SweptProgram(Folder, kKinds[1]);

    // The type selector lies before the list (Alt+L); F twice there chooses the flight profiles,
    // whose page holds the Flight Track drop-down (Alt+K). The DAFIF import's dialog opens on its
    // VERSION file's name, whose "..." button opens at Alt+Down; the button follows, then the search
    // radius and its units.
    const std::vector<x11test::DropDownProbe> dropDowns = {
        {"the list pane's type selector", {"Alt+L", "Shift+Tab"}},
        {"a flight profile's Flight Track", {"Alt+L", "Shift+Tab", "F", "F", "Alt+K"}},
        {"the DAFIF import's VERSION file \"...\"", {"Alt+F", "D", "R", "window Import Runway(s)"}},
        {"the DAFIF import's search radius units",
         {"Alt+F", "D", "R", "window Import Runway(s)", "Tab", "Tab", "Tab"}},
    };
    for (const std::string &failure : x11test::CheckDropDowns(*Server, program, dropDowns))
        ADD_FAILURE() << failure;
}

using DravikMenuSweepPrintPreview = x11test::SweepOnADesktop<>;

// The print preview of a chosen object's map, which File > Print Preview opens only with an object
// of the map chosen in the list: its buttons reached by Tab and each pressed by its key.
TEST_F(DravikMenuSweepPrintPreview, EveryButtonOfTheMapsPrintPreviewIsPressedByItsKey) {
    const x11test::MenuSweepProgram program = SweptProgram(Folder, kKinds[1]);
    // The flight profiles chosen in the type selector (F twice), the first of them in the list,
    // then File > Print Preview.
    const x11test::MenuSweepResult result =
        x11test::CheckWindows(*Server, program,
                              {{"File > Print Preview of a flight profile",
                                {"Alt+L", "Shift+Tab", "F", "F", "Alt+L", "Home", "Alt+F", "V"}}});
    ASSERT_EQ(result.Broken, "");
    for (const std::string &failure : result.Failures)
        ADD_FAILURE() << failure;
    for (const std::string &failure : x11test::PrintPreviewPressFailures(result, program.Description))
        ADD_FAILURE() << failure;
    std::printf("%s", result.Account(program.Description).c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, DravikMenuSweep, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<CaseKind> &kind) { return kind.param.Name; });

} // namespace
