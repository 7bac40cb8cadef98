// Every item of every menu of the plotter, chosen from its menu bar with the keyboard as a user
// chooses it, on a desktop (a private X server with openbox), with each kind of document the
// plotter opens: none, a grid, a plot. The items are those the menus hold as the program runs, so
// an item added later is swept too; each item of the recorded list of its kind
// (data/menu-sweep-<kind>.txt) must be among them. No item may end the program but File > Exit,
// show a fatal error or leave a fatal-error report, and whatever an item opens closes with Escape.
// Every button of the dialogs the items open (on each page of a dialog of pages) is reached by Tab
// and has a key, and the print preview's buttons are each pressed by their keys.
// Alt+Down on each kind of drop-down opens it and leaves the menu bar alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Lumara_Version.h"
#include "MenuSweep.h"
#include "X11TestSupport.h"

namespace {
namespace fs = std::filesystem;

struct DocumentKind {
    const char *Name;        // the test's name
    const char *Description; // what a failure names
    const char *Document;    // a file of the plotter's folder, opened from the command line; empty for none
};

const DocumentKind kKinds[] = {
    {"NoDocument", "lumara with no document", ""},
    {"Grid", "lumara with a grid", "Sample Grid - Airport Noise.grd"},
    {"Plot", "lumara with a plot", "Sample Plot - Contours.lmr"},
};

// The test's parameter as CTest lists it.
void PrintTo(const DocumentKind &kind, std::ostream *out) {
    *out << kind.Name;
}

// The plotter as a sweep starts it: a copy of its folder in the sweep's folder, opened on the
// kind's document, with its desktop and its virtual printer's files there too.
x11test::MenuSweepProgram SweptProgram(const x11test::SweepFolder &folder, const DocumentKind &kind) {
    const fs::path lumara = folder / "lumara";
    fs::copy(fs::path(LUMARA_PROGRAM).parent_path(), lumara, fs::copy_options::recursive);
    x11test::MenuSweepProgram program;
    program.Arguments = {(lumara / "lumara").string()};
    if (*kind.Document)
        program.Arguments.push_back((lumara / kind.Document).string());
    program.WorkingFolder = lumara.string();
    program.Description = kind.Description;
    program.MainTitleStart = std::string("Lumara ") + LumaraVersion;
    program.DesktopRoot = folder / "desktop";
    program.Extra = {{"SONDREL_PRINT_FOLDER", folder / "prints"}};
    fs::create_directories(folder / "prints");
    return program;
}

class LumaraMenuSweep : public x11test::SweepOnADesktop<testing::TestWithParam<DocumentKind>> {};

TEST_P(LumaraMenuSweep, EveryMenuItemOpensAndClosesWithoutEndingTheProgram) {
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
    // With a document, File > Print Preview's buttons are each pressed by their keys.
    if (*GetParam().Document)
        for (const std::string &failure : x11test::PrintPreviewPressFailures(result, GetParam().Description))
            ADD_FAILURE() << failure;
    std::printf("%s", result.Account(GetParam().Description).c_str());
}

using LumaraMenuSweepDropDowns = x11test::SweepOnADesktop<>;

// Alt+Down on each kind of the plotter's drop-downs, all in dialogs (a list of choices, and the
// "..." button of a file's name, which opens its file dialog) opens it and leaves the menu bar
// alone: the Down that follows goes to what opened, and Escape closes it with the bar's loop
// never started.
TEST_F(LumaraMenuSweepDropDowns, AltDownOpensEachKindOfDropDownAndLeavesTheMenuBarAlone) {
    // Started on the sample plot, as its sweep is.
    const x11test::MenuSweepProgram program = SweptProgram(Folder, kKinds[2]);

    // Export to GIS opens on its format. In the grid combining tool Alt+G leads to the output
    // grid's name and Alt+M to the method.
    const std::vector<x11test::DropDownProbe> dropDowns = {
        {"Export to GIS's format", {"Alt+F", "E", "window Export to GIS"}},
        {"the grid combining tool's output grid \"...\"",
         {"Alt+T", "M", "window Combine Multiple Grids", "Alt+G"}},
        {"the grid combining tool's method", {"Alt+T", "M", "window Combine Multiple Grids", "Alt+M"}},
    };
    for (const std::string &failure : x11test::CheckDropDowns(*Server, program, dropDowns))
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Documents, LumaraMenuSweep, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<DocumentKind> &kind) { return kind.param.Name; });

} // namespace
