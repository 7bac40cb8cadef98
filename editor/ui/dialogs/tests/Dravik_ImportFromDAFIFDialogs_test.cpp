// The DAFIF import's commands on the headless display: the options dialog (its inputs, its
// validation of the VERSION file and the values it keeps in the configuration store), the edition
// warning, the airfield list and the check-box selection dialog with its three buttons, each
// command bracketed as one user action. Screenshots go to the build's demo folder.

#include "../../../tests/data/DAFIFDatasetGenerator.h"
#include "DravikDialogTestSupport.h"
#include "DravikTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ImportFromDAFIF.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SubsystemManager.h"

#include "KVF_FileNameInputGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Dravik_ImportFromDAFIF;
using namespace dravik_dialog_test;
namespace fx = dafif_fixture;

namespace {

// The site's reference point and the place of airfield X1. The other fixture positions are offsets
// from it, so distances can be worked out from the offsets alone.
constexpr double RefLon = -84.25, RefLat = 33.5;

std::vector<std::string> Notes;
// At namespace scope so that steps without captures can build the VERSION path from it.
std::filesystem::path Root;

// Writes a VERSION file, two airfields and their runways into a temporary folder and returns that
// folder. The process id and the name keep concurrent tests apart, and leftovers under the same
// path are removed first. The caller removes the folder when done.
std::filesystem::path MakeDataset(const char *name, int edition) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("dafif-ui-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(root);
    fx::WriteFile(root / "VERSION", fx::VersionText(edition));
    fx::Table a = fx::AirfieldTable();
    a.Rows = {fx::Airfield("X1", "RIVER VALLEY AFB", "RVA", "KRVA", "1000", "E012300", RefLon, RefLat),
              fx::Airfield("X2", "KING'S FIELD", "N", "", "20", "W001300", RefLon + 1, RefLat)};
    fx::WriteTable(root, a);
    fx::Table r = fx::RunwayTable();
    // Each row gives a runway's two ends, so X1 has four: 27, 09, 36 and 18, all about a kilometre
    // from the reference point. X2 lies one degree of longitude east, roughly 93 km at this
    // latitude, well outside a radius of 5 km.
    r.Rows = {fx::Runway("X1", "27", "09", "150", RefLon + 0.01, RefLat, RefLon - 0.01, RefLat),
              fx::Runway("X1", "36", "18", "150", RefLon, RefLat + 0.01, RefLon, RefLat - 0.01),
              fx::Runway("X2", "30", "12", "150", RefLon + 1, RefLat, RefLon + 1.01, RefLat)};
    fx::WriteTable(root, r);
    return root;
}

// The framework is initialized before a case is built. The current case is then overwritten with a
// fresh one holding the required chunks, and its site is moved to the fixture's reference point so
// that X1's runways are near it.
KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_GetCurrentCase()->Copy(fresh);
    Dravik_GetSite(*Dravik_GetCurrentCase())->SetReferencePointLocation(KV_Point<double>(RefLon, RefLat));
    // The hook notes both ends of a user action. A command that is cancelled leaves a "before"
    // without its "after", which the expectations below rely on.
    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
        Notes.push_back(std::string(before ? "before " : "after ") + std::to_string(action));
    });
    return new PlacingRecorder;
}

// Runs the command from the program's queue, noting how it ended.
void Start(void (*command)()) {
    // Queued because the command does not return while its dialogs are up; its closing note
    // therefore follows those of the steps that answered the dialogs.
    RunLater([command] {
        try {
            command();
            Notes.push_back("done");
        } catch (const KV_CancelCurrentOperationException &) {
            Notes.push_back("cancel");
        } catch (const KV_Exception &e) {
            Notes.push_back("error " + Str(e.GetName()) + ": " +
                            sondrel_test::SystemText(e.GetDescription().GetCharPtr()));
        }
        // Reached after success, cancel and KV_Exception alike, so the script goes on to its next
        // step however the command ended.
        KeepGoing();
    });
}

// Presses the front dialog's button whose text, without its mnemonic mark and blanks, is the text.
void Press(const std::string &text) {
    // Marks are dropped anywhere in the text and blanks at both ends, so a button "  &OK  " is
    // found as "OK". The comparison is exact: "Select" would not find "Select All".
    for (KVF_StandardTextButtonGlyph *b : InFrontDialog<KVF_StandardTextButtonGlyph>()) {
        std::string plain;
        for (char c : Str(b->GetText()))
            if (c != '&')
                plain += c;
        while (!plain.empty() && plain.front() == ' ')
            plain.erase(plain.begin());
        while (!plain.empty() && plain.back() == ' ')
            plain.pop_back();
        if (plain == text) {
            ClickOn(b);
            return;
        }
    }
    ClickDialogButton(text); // fails naming the buttons there are
}

// The first glyph of the type in the front dialog, or null if there is none. SetOptions and
// NoteChecks use some results without a test, so they must run while the fitting dialog is in
// front.
template <class T> T *One() {
    const std::vector<T *> found = InFrontDialog<T>();
    return found.empty() ? nullptr : found[0];
}

void NoteTitle() {
    Notes.push_back(FrontDialog() ? "title " + Str(FrontDialog()->GetTitle()) : "no dialog");
    KeepGoing();
}

// The options dialog's inputs as shown: file, radius and unit (the last two only when present).
void NoteOptions() {
    // An input the dialog lacks adds nothing to the note, which is how the airfield import shows
    // that it has no radius. std::to_string prints six decimals, so 25 reads "25.000000".
    std::string note = "options";
    if (auto *file = One<KVF_FileNameInputGlyph>())
        note += " file=" + Str(file->GetFilename().GetFileName());
    if (auto *radius = One<KVF_FloatInputGlyph>())
        note += " radius=" + std::to_string(radius->GetValue());
    if (auto *unit = One<KVF_ParameterizedStringListDropdownGlyph<KV_String>>())
        note += " unit=" + Str(unit->GetValue());
    Notes.push_back(note);
    KeepGoing();
}

// The unit is an index into the dropdown: 0 is miles and 1 is km, as the runway test reads back.
// In a dialog without a radius input both values are ignored.
void SetOptions(const std::filesystem::path &version, double radius, long unit) {
    One<KVF_FileNameInputGlyph>()->SetFilename(KV_FileName(sondrel_test::ProgramPath(version).c_str()));
    if (auto *r = One<KVF_FloatInputGlyph>()) {
        r->SetValue(radius);
        One<KVF_ParameterizedStringListDropdownGlyph<KV_String>>()->SetValueByIndex(unit);
    }
    KeepGoing();
}

// The lines of the front dialog's list, of strings or of check boxes.
void NoteList() {
    // A front dialog without a list gives the bare word "list", and elements of neither kind are
    // passed over.
    std::string note = "list";
    KVF_ListGlyph *list = One<KVF_ListGlyph>();
    for (KVF_ListGlyphElement *e = list ? list->GetFirst() : nullptr; e;
         e = list->GetNext(e, KVF_ListGlyph::Subset_All)) {
        if (auto *check = dynamic_cast<KVF_StoredStringCheckboxAndStringElement *>(e))
            note += " [" + Str(check->GetText()) + "]";
        else if (auto *text = dynamic_cast<KVF_StringListGlyphElement *>(e))
            note += " [" + Str(text->GetText()) + "]";
    }
    Notes.push_back(note);
    KeepGoing();
}

// Needs a list of check boxes in front: neither the list pointer nor the element cast is checked.
// The states print as 1 for checked and 0 for unchecked.
void NoteChecks() {
    std::string note = "checks";
    KVF_ListGlyph *list = One<KVF_ListGlyph>();
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All))
        note += " " + std::to_string(static_cast<KVF_CheckboxAndStringElement *>(e)->GetState());
    Notes.push_back(note);
    KeepGoing();
}

// The front message box's title and text.
void NoteMessage() {
    // A message box is recognized by its breaking-text glyph. The text goes through SystemText, so
    // paths in it can be compared with std::filesystem paths.
    auto *text = One<KVF_SimpleBreakingTextDisplayGlyph>();
    Notes.push_back(text ? "message " + Str(FrontDialog()->GetTitle()) + " | " +
                               sondrel_test::SystemText(text->GetText().GetCharPtr())
                         : "no message box");
    KeepGoing();
}

std::vector<std::string> RunwayNames() {
    std::vector<std::string> names;
    for (auto it = Dravik_GetRunways(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
        names.push_back(Str(it.Value()->GetInstanceName()));
    return names;
}

// One entry to a line, so that a failed comparison of a whole script shows which note differs.
std::string Lines(const std::vector<std::string> &v) {
    std::string s;
    for (const std::string &x : v)
        s += x + "\n";
    return s;
}

} // namespace

TEST(DAFIFDialogs, RunwayImportThroughBothDialogsAndOptionsKeptForTheNextImport) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    // Edition 7 is the supported one, so no warning comes between the options and the selection
    // dialog.
    Root = MakeDataset("runways", 7);
    // The first run sets 5 km and takes all four ends of X1; X2 is too far away to be listed.
    // Inverting twice shows both states and returns to all checked, so OK imports the four. The
    // second run reads the options back and is cancelled.
    RunProgramHere(MakeClient, {
                                   [] { Start(&Dravik_ImportFromDAFIF_Runways); },
                                   NoteTitle,
                                   NoteOptions,
                                   [] { SetOptions(Root / "VERSION", 5, 1); },
                                   [] { Screenshot("dravik-dafif-options.png"); },
                                   [] { Press("OK"); },
                                   NoteTitle,
                                   NoteList,
                                   [] { Press("Select All"); },
                                   NoteChecks,
                                   [] { Press("Invert Selection"); },
                                   NoteChecks,
                                   [] { Press("Invert Selection"); },
                                   [] { Screenshot("dravik-dafif-selection.png"); },
                                   [] { Press("OK"); },
                                   [] {
                                       // A restart of the program: the module's values start over
                                       // and come back from the store.
                                       GetVersionFile() = KV_FileName("\\VERSION");
                                       // Both values differ from the 5 and km entered above, so
                                       // seeing those again in the next dialog shows that they
                                       // came from the store.
                                       SearchRadius = 25;
                                       SearchRadiusUnits = 0;
                                       KeepGoing();
                                   },
                                   [] { Start(&Dravik_ImportFromDAFIF_Runways); },
                                   NoteOptions,
                                   [] { Press("Cancel"); },
                               });
    // The runways are listed as 09, 18, 27, 36 although the rows give 27, 09, 36, 18. The second
    // run has no "after 1024" because it was cancelled.
    EXPECT_EQ(Lines(Notes),
              "before 1024\n"
              "title Import Runway(s) from Digital Aeronautical Flight Information File (DAFIF)\n"
              "options file=VERSION radius=25.000000 unit=miles\n"
              "title Select Which Runway(s) to Import\n"
              "list [River Valley AFB, Runway 09] [River Valley AFB, Runway 18] "
              "[River Valley AFB, Runway 27] [River Valley AFB, Runway 36]\n"
              "checks 1 1 1 1\n"
              "checks 0 0 0 0\n"
              "after 1024\n"
              "done\n"
              "before 1024\n"
              "options file=VERSION radius=5.000000 unit=km\n"
              "cancel\n");
    EXPECT_EQ(RunwayNames(), (std::vector<std::string>{"09", "18", "27", "36"}));
    // The path was reset to a bare "\VERSION" between the runs, so the full path here was restored
    // by the second command, even though that one was cancelled.
    EXPECT_EQ(sondrel_test::SystemPath(GetVersionFile().GetAbsolutePathName().GetCharPtr()),
              Root / "VERSION");
    std::filesystem::remove_all(Root);
}

// Each field of the options dialog is reached by its label's letter: Alt+V puts the focus in the
// VERSION file, Alt+R in the search radius, each from the other.
TEST(DAFIFDialogs, TheOptionsFieldsAreReachedByTheirLabelsLetters) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    // Makes a step that holds Alt, types the letter and releases Alt again; a key left down would
    // turn later typing into mnemonics.
    const auto alt = [](char letter) {
        return [letter] {
            W32SI_PressKey(VK_MENU, TRUE);
            W32SI_TypeKey(letter);
            W32SI_PressKey(VK_MENU, FALSE);
            KeepGoing();
        };
    };
    // Tells which of the two inputs holds the focus; "elsewhere" covers a missing input as well as
    // a focus on something else.
    const auto noteFocus = [] {
        auto *file = One<KVF_FileNameInputGlyph>();
        auto *radius = One<KVF_FloatInputGlyph>();
        Notes.push_back(file && file->IsOnFocusPath()       ? "file"
                        : radius && radius->IsOnFocusPath() ? "radius"
                                                            : "elsewhere");
        KeepGoing();
    };
    // Starting with R gives the following V a focus to move away from, and the last R goes back
    // from the file, so both directions are covered wherever the focus began.
    RunProgramHere(MakeClient, {[] { Start(&Dravik_ImportFromDAFIF_Runways); }, alt('R'), noteFocus, alt('V'),
                                noteFocus, alt('R'), noteFocus, [] { Press("Cancel"); }});
    EXPECT_EQ(Lines(Notes), "before 1024\nradius\nfile\nradius\ncancel\n");
}

TEST(DAFIFDialogs, OtherEditionWarnsAndItsCancelLeavesTheCaseButKeepsTheOptions) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    // The dataset is well formed but declares edition 8, so the command gets past the options
    // dialog and stops at the warning.
    Root = MakeDataset("edition8", 8);
    RunProgramHere(MakeClient,
                   {
                       [] { Start(&Dravik_ImportFromDAFIF_Runways); },
                       [] { SetOptions(Root / "VERSION", 7, 0); },
                       [] { Press("OK"); },
                       NoteMessage,
                       [] { Screenshot("dravik-dafif-edition-warning.png"); },
                       [] { Press("Cancel"); },
                       [] {
                           const KV_RegistryFolder *folder =
                               KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(OptionsDialogName);
                           // The default of -1 would show that nothing was stored; 7 is the radius
                           // typed before the warning, kept although the import was cancelled.
                           Notes.push_back("stored radius " +
                                           std::to_string(KV_GetDouble(folder, "SearchRadius", -1)));
                           KeepGoing();
                       },
                   });
    EXPECT_EQ(
        Lines(Notes),
        "before 1024\n"
        "message Incorrect DAFIF Edition | You have selected a DAFIF ED 8 dataset.  Dravik supports DAFIF ED "
        "7.\n\nDravik will attempt to import the runways, but it may not be successful.  If an error occurs, "
        "obtain a DAFIF dataset of the correct edition.\n"
        "cancel\n"
        "stored radius 7.000000\n");
    // MakeClient adds no runways, so an empty list means that the cancelled import added none.
    EXPECT_TRUE(RunwayNames().empty());
    std::filesystem::remove_all(Root);
}

TEST(DAFIFDialogs, BadVersionFileKeepsTheOptionsDialogOpen) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    Root = MakeDataset("badversion", 7);
    // Replaces the text MakeDataset wrote. The file still exists and can be read, so the complaint
    // is about its content and not about a missing file.
    fx::WriteFile(Root / "VERSION", std::string(27, '7'));
    // Return dismisses the message. The title noted next must be the options dialog's again, and
    // it takes a separate Cancel to end the command.
    RunProgramHere(MakeClient, {
                                   [] { Start(&Dravik_ImportFromDAFIF_NavAids); },
                                   [] { SetOptions(Root / "VERSION", 3, 0); },
                                   [] { Press("OK"); },
                                   NoteMessage,
                                   [] { Screenshot("dravik-dafif-bad-version.png"); },
                                   [] { TypeKeyAndGoOn(VK_RETURN); },
                                   NoteTitle,
                                   [] { Press("Cancel"); },
                               });
    // Asserted because the entries are indexed below; the whole script is printed when the count
    // is off.
    ASSERT_EQ(Notes.size(), 4u) << Lines(Notes);
    EXPECT_EQ(Notes[0], "before 1024");
    EXPECT_NE(Notes[1].find("Illegal DAFIF ED 7 VERSION file"), std::string::npos) << Notes[1];
    EXPECT_NE(Notes[1].find("The file \"" + (Root / "VERSION").string() +
                            "\" is not a valid DAFIF ED 7 VERSION file."),
              std::string::npos)
        << Notes[1];
    EXPECT_EQ(Notes[2],
              "title Import Navigational Aid(s) from Digital Aeronautical Flight Information File (DAFIF)");
    EXPECT_EQ(Notes[3], "cancel");
    std::filesystem::remove_all(Root);
}

TEST(DAFIFDialogs, AirfieldImportShowsNoRadiusAndSetsTheSite) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    Root = MakeDataset("airfield", 7);
    // This import offers a plain list, not check boxes, and takes the one airfield selected in it.
    // SetOptions passes zeros for radius and unit, which this dialog has no inputs for.
    RunProgramHere(MakeClient,
                   {
                       [] { Start(&Dravik_ImportFromDAFIF_Airfield); },
                       NoteOptions,
                       [] { SetOptions(Root / "VERSION", 0, 0); },
                       [] { Screenshot("dravik-dafif-airfield-options.png"); },
                       [] { Press("OK"); },
                       NoteTitle,
                       NoteList,
                       [] {
                           // The airfield is found by its full text and not by position, since the
                           // list puts X2's line first.
                           KVF_ListGlyph *list = One<KVF_ListGlyph>();
                           ClickListElement(
                               list, FindListElement(list, "River Valley AFB, FAA ID = RVA, ICAO ID = KRVA"));
                           KeepGoing();
                       },
                       [] { Screenshot("dravik-dafif-airfield-list.png"); },
                       [] { Press("OK"); },
                   });
    // Names are recased from the dataset's capitals: "KING'S FIELD" becomes "King'S Field", with a
    // capital after the apostrophe, while "AFB" stays as it is.
    EXPECT_EQ(Lines(Notes), "before 1024\n"
                            "options file=VERSION\n"
                            "title Select DAFIF Airfield To Import\n"
                            "list [King'S Field] [River Valley AFB, FAA ID = RVA, ICAO ID = KRVA]\n"
                            "after 1024\n"
                            "done\n");
    const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    EXPECT_EQ(Str(site->GetSiteName()), "River Valley AFB");
    // The dataset says 1000 feet and the site keeps metres: 1000 x 0.3048 = 304.8.
    EXPECT_NEAR(site->GetReferencePointElevation(), 304.8, 1e-9);
    // "E012300" is 12 degrees 30.0 minutes east: 12 + 30/60 = 12.5, with east positive.
    EXPECT_NEAR(site->GetMagneticDeclination(), 12.5, 1e-12);
    // Still the default, although the step passed 0 to SetOptions: without a radius input nothing
    // was written.
    EXPECT_EQ(SearchRadius, 25.0);
    std::filesystem::remove_all(Root);
}

TEST(DAFIFDialogs, RouteImportReportsItsWarningsInOneReportAfterAdding) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    Root = MakeDataset("routes", 7);
    // Two routes are added to the standard dataset. IR1 gets two points, the third value of its
    // first row being the name of the second point; IR2 gets a single point.
    fx::Table routes = fx::RouteTable();
    routes.Rows = {{"IR1", "A1", "", "", "", "202401"}, {"IR2", "", "", "", "", "202401"}};
    fx::WriteTable(Root, routes);
    fx::Table points = fx::RoutePointTable();
    for (const fx::RoutePoint &p : std::vector<fx::RoutePoint>{
             {"IR1", "S1", "A", "ALT", "FL100", "4", "4", "S", {RefLon, RefLat}, "", ""},
             {"IR1", "A", "", "", "", "", "", "", {RefLon + 0.01, RefLat}, "", ""},
             {"IR2", "P", "", "", "", "", "", "X", {RefLon, RefLat + 0.01}, "", ""}})
        points.Rows.push_back(fx::RoutePointRow(p));
    fx::WriteTable(Root, points);
    // The report must be dismissed before the command can finish, hence Escape as the last step. A
    // second report would stay in front and keep "done" from being noted.
    RunProgramHere(MakeClient, {
                                   [] { Start(&Dravik_ImportFromDAFIF_MilitaryTrainingRoutes); },
                                   [] { SetOptions(Root / "VERSION", 10, 0); },
                                   [] { Press("OK"); },
                                   NoteList,
                                   [] { Press("Select All"); },
                                   [] { Press("OK"); },
                                   NoteTitle,
                                   [] { Screenshot("dravik-dafif-route-warnings.png"); },
                                   [] { TypeKeyAndGoOn(VK_ESCAPE); },
                               });
    ASSERT_EQ(Notes.size(), 5u) << Lines(Notes);
    EXPECT_EQ(Notes[0], "before 1024");
    // IR2 is not offered at all, so Select All takes just IR1.
    EXPECT_EQ(Notes[1], "list [IR1]");
    EXPECT_EQ(Notes[2], "title Warning");
    // The warning precedes this entry, so the report is shown inside the user action, before it is
    // closed.
    EXPECT_EQ(Notes[3], "after 1024");
    EXPECT_EQ(Notes[4], "done");
    std::vector<std::string> names;
    for (auto it = Dravik_GetMilitaryTrainingRoutes(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
        names.push_back(Str(it.Value()->GetInstanceName()));
    EXPECT_EQ(names, std::vector<std::string>{"IR1"});
    std::filesystem::remove_all(Root);
}
