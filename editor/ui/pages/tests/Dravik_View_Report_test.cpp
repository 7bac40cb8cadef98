// The report page through the editor's panes on the headless display: the section table shows the
// report's sections in order; a name changed on the page and printed at once titles the document
// printed through the virtual printer into a PDF that pdfinfo reads; the print preview shows the
// report's document; and while the page is shown the application's print, preview and export
// commands are enabled.
#include "DravikPageTestSupport.h"
#include "DravikTestSupport.h"

#include "DravikTemporaryFolder.h"
#include "Dravik_Chunk_Report.h"
#include "Dravik_ControlGridGlyph_ReportGeneratorSections.h"
#include "Dravik_Subsystem_TextPane.h"

#include "KVFOxKVF_ExportDocumentCommandMessage.h"
#include "KVF_ListGlyph.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StandardCommands.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"

#include "SondrelProgramText.h"
#include "w32_commdlg_functions.h"
#include "w32_gdi_functions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace pagetest;
namespace fs = std::filesystem;

namespace {

// Made before any test forks its editor child, and removed when the test program ends.
const DravikTemporaryFolder PrintedReports("dravik_report_view_");

// CaseWithReport empties this folder before each editor run, so a listing taken later in the run
// holds only what that run printed.
fs::path Folder() {
    return PrintedReports.Path();
}

// Shared by the setup, the steps and the page to open. Each test assigns a new id before RunEditor
// is called, because the Dravik_ViewId argument is built from it before CaseWithReport has put the
// report into the case.
KV_UID &ReportId() {
    static KV_UID id;
    return id;
}

// Builds the starting state of the report tests: a report under the id already in ReportId, two
// sections in a known order, and an empty print folder. The name "Noise Study" and the section
// order are relied on by the typed backspaces and the expected texts below, so change them
// together.
void CaseWithReport(Dravik_Case &c) {
    Dravik_Chunk_Report *report = Dravik_AddReport(ReportId(), c);
    report->SetInstanceName("Noise Study");
    KV_Array<Dravik_ReportGeneratorSection> sections(2);
    sections[0] = Dravik_ReportGeneratorSection(Dravik_ReportGeneratorSection::TypeId_CaseInformation);
    sections[1] = Dravik_ReportGeneratorSection(Dravik_ReportGeneratorSection::TypeId_TitlePage);
    report->SetSections(sections);
    // Removed and made again, so that a PDF left by an earlier run cannot pass for one printed
    // now.
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(Folder()).c_str());
}

// The text is compared with the whole stored label, so the "&" of the access key and any padding
// blanks must be given too. The button is looked up inside the lambda because the step lists are
// put together before the editor and its page exist; without a match the lookup gives null.
Step ClickButton(const std::string &text) {
    return ClickLater([text]() -> KVF_Glyph * {
        for (KVF_StandardTextButtonGlyph *b : AllOnPage<KVF_StandardTextButtonGlyph>())
            if (Str(b->GetText()) == text)
                return b;
        return nullptr;
    });
}

// Asks the text pane for the state of one command by handing it that command's update message.
// "on" needs both that the message was handled and that it was left enabled, so a page that
// ignores the message reads as "off" whatever the message's initial value is.
template <class Update> std::string Enabled() {
    Update update;
    Dravik_Subsystem_TextPane_GetTextPaneGlyph()->HandleUpdate(update, false);
    return update.IsHandled() && update.Enabled ? "on" : "off";
}

} // namespace

TEST(ReportPage, ShowsItsSectionsPrintsWithTheNameShownAndPreviewsItsDocument) {
    RUN_IN_A_FRESH_PROCESS();
    ReportId() = KV_UID::GenerateUnique();
    Steps steps = {[] {
        std::string rows;
        for (auto *control : AllOnPage<Dravik_ReportGeneratorSectionEditControl>())
            rows += Str(control->GetLabelText()) + "|";
        Note("rows " + rows);
        Note("print " + Enabled<KVF_PrintCommandUpdateMessage>() + " preview " +
             Enabled<KVF_PrintPreviewCommandUpdateMessage>() + " export " +
             Enabled<KVFOxKVF_ExportDocumentCommandUpdateMessage>());
        // Screenshot stands last in place of KeepGoing, as in the other steps that take one.
        dravik_dialog_test::Screenshot("dravik_report_view.png");
    }};
    // The new name is typed and Print pressed at once, without leaving the field first.
    steps = Then(steps, {ClickLater([] { return Find<KVF_TextEditGlyph>("&Name"); }), [] {
                             W32SI_TypeKey(VK_END);
                             // Eleven backspaces from the end clear "Noise Study" (5 + 1 + 5
                             // characters). With a longer stored name the rest would stay in front
                             // of the typed text: "Noise Studies" would leave "No" and give
                             // "NoRenamed Study".
                             for (int i = 0; i < 11; ++i)
                                 W32SI_TypeKey(VK_BACK);
                             W32SI_TypeText("Renamed Study");
                             // The answer is queued in the step before the click on Print, so that
                             // it is already waiting when the print dialog asks for one.
                             W32SI_CommonDialogAnswer answer;
                             answer.kind = W32SI_DIALOG_PRINT;
                             W32SI_QueueCommonDialogAnswer(&answer);
                             KeepGoing();
                         }});
    steps = Then(steps,
                 {ClickButton("&Print Report"), Idle(), [] {
                      // Notes every name in the folder, each followed by a blank, so a second file
                      // or a wrongly named one breaks the match as surely as a missing one.
                      std::string files;
                      for (const auto &e : fs::directory_iterator(Folder()))
                          files += e.path().filename().string() + " ";
                      Note("printed " + files);
                      // The file name carries the report's name, so finding it under the new one
                      // shows that printing took up the text still being edited.
                      const std::string pdf = (Folder() / "Dravik Report - Renamed Study.pdf").string();
                      const ProgramResult info = RunProgram("/usr/bin/pdfinfo", {pdf});
                      // A nonzero exit code and output without a "Pages:" line both count as a
                      // failure to read the file.
                      Note(std::string("pdfinfo ") +
                           (info.ExitCode == 0 && info.Output.find("Pages:") != std::string::npos ? "reads it"
                                                                                                  : "fails"));
                      // The "-" makes pdftotext write the text to its standard output, where the
                      // title is then searched for, instead of to a file beside the PDF.
                      const ProgramResult text = RunProgram("/usr/bin/pdftotext", {pdf, "-"});
                      Note(std::string("text ") + (text.Output.find("Renamed Study") != std::string::npos
                                                       ? "has the title"
                                                       : "lacks the title"));
                      // Read back from the case, to show that the new name was saved there and not
                      // merely printed.
                      Note("stored name " +
                           Str(Dravik_GetReport(ReportId(), *Dravik_GetCurrentCase())->GetInstanceName()));
                      KeepGoing();
                  }});
    steps =
        Then(steps, {ClickButton("Print Previe&w Report"),
                     [] {
                         KVF_DialogBox *d = FrontDialog();
                         const std::string title = d ? Str(d->GetTitle()) : "no dialog";
                         // A part of the title is enough, so other words around it do no harm. On
                         // a mismatch the title found, or "no dialog", is noted instead, which
                         // puts the cause into the test's failure output.
                         Note(title.find("Print Preview - Dravik Report - Renamed Study") != std::string::npos
                                  ? "preview shown"
                                  : title);
                         dravik_dialog_test::Screenshot("dravik_report_preview.png");
                     },
                     [] { TypeKeyAndGoOn(VK_ESCAPE); },
                     [] {
                         Note(FrontDialog() ? "preview open" : "preview closed");
                         KeepGoing();
                     }});
    // The pattern is a regular expression searched for in the child's error output, with the notes
    // in step order, each ended by ";". The "|" between rows is escaped: left bare it would mean
    // "or", and "rows Case Information" alone would then satisfy the whole check.
    EXPECT_EXIT(RunEditor(CaseWithReport, Dravik_ViewId(Dravik_GetReportChunkTypeId(), ReportId()), steps),
                ::testing::ExitedWithCode(0),
                "rows Case Information\\|Title Page\\|;print on preview on export on;"
                "printed Dravik Report - Renamed Study.pdf ;pdfinfo reads it;text has the title;stored name "
                "Renamed Study;"
                "preview shown;preview closed;");
}

namespace {
// The labels the page shows, in the same "name|" form that StoredSections gives for the case.
// Noting both side by side exposes a row that is shown but not stored, or stored but not shown.
std::string SectionRows() {
    std::string rows;
    for (auto *control : AllOnPage<Dravik_ReportGeneratorSectionEditControl>())
        rows += Str(control->GetLabelText()) + "|";
    return rows;
}

std::string StoredSections() {
    std::string stored;
    const KV_Array<Dravik_ReportGeneratorSection> &sections =
        Dravik_GetReport(ReportId(), *Dravik_GetCurrentCase())->GetSections();
    for (int32_t i = 0; i < sections.GetLength(); ++i)
        stored += Str(sections[i].GetDescription()) + "|";
    return stored;
}

// The first section table on the page, or null while no page with one is shown. ButtonPlaces
// checks for null; the steps that click Add use the result directly and so need the report page
// open.
Dravik_ControlGridGlyph_ReportGeneratorSections *SectionGrid() {
    const auto grids = AllOnPage<Dravik_ControlGridGlyph_ReportGeneratorSections>();
    return grids.empty() ? nullptr : grids[0];
}
} // namespace

// A map section added from the section table's menu: a cancelled add changes nothing, the chosen
// line adds "Maps of Flight Tracks" after the selected first row, in the report at once; its options dialog
// offers the map page and a cancel there keeps the section.
TEST(ReportPage, AddsAMapSectionFromTheMenuAndItsDialogCancelsCleanly) {
    RUN_IN_A_FRESH_PROCESS();
    ReportId() = KV_UID::GenerateUnique();
    Steps steps = {[] {
                       Note("rows " + SectionRows());
                       dravik_dialog_test::ClickOn(SectionGrid()->GetAddControlGlyph());
                   },
                   [] {
                       KVF_DialogBox *d = FrontDialog();
                       Note(d ? Str(d->GetTitle()) : "no dialog");
                       TypeKeyAndGoOn(VK_ESCAPE);
                   },
                   Idle(),
                   [] {
                       Note("after cancel " + SectionRows() + " stored " + StoredSections());
                       dravik_dialog_test::ClickOn(SectionGrid()->GetAddControlGlyph());
                   },
                   [] {
                       KVF_ListGlyph *list = dravik_dialog_test::InFrontDialog<KVF_ListGlyph>().at(0);
                       // The menu line and the section it makes have different texts: this line
                       // adds the section labelled "Maps of Flight Tracks", which is the label
                       // looked for afterwards.
                       ClickListElement(
                           list, FindListElement(list, "Flight Tracks on Multiple Maps Showing Details"));
                       KeepGoing();
                   },
                   [] { dravik_dialog_test::ClickDialogButton("  &OK  "); },
                   Idle(),
                   [] {
                       Note("added " + SectionRows() + " stored " + StoredSections());
                       Dravik_ReportGeneratorSectionEditControl *control = nullptr;
                       for (auto *c : AllOnPage<Dravik_ReportGeneratorSectionEditControl>())
                           if (Str(c->GetLabelText()) == "Maps of Flight Tracks")
                               control = c;
                       // The control is captured by copy, since the local pointer is gone by the
                       // time the delayed call runs.
                       RunLater([control] {
                           control->CallProcessPopupButtonPressed();
                           KeepGoing();
                       });
                   },
                   [] {
                       // Any other dialog, or none, gives null here, and the note is then "dialog
                       // " without page names, which fails the match instead of crashing the step.
                       auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
                       std::string pages;
                       if (d)
                           for (const std::string &t : ListTexts(d->GetPageList()))
                               pages += t + "|";
                       Note("dialog " + pages);
                       TypeKeyAndGoOn(VK_ESCAPE);
                   },
                   Idle(),
                   [] {
                       Note("after edit cancel " + SectionRows() + " stored " + StoredSections());
                       KeepGoing();
                   }};
    EXPECT_EXIT(
        RunEditor(CaseWithReport, Dravik_ViewId(Dravik_GetReportChunkTypeId(), ReportId()), steps),
        ::testing::ExitedWithCode(0),
        "rows Case Information\\|Title Page\\|;Select the type of section to add to this report;"
        "after cancel Case Information\\|Title Page\\| stored Case Information\\|Title Page\\|;"
        "added Case Information\\|Maps of Flight Tracks\\|Title Page\\| stored Case Information\\|Maps of "
        "Flight Tracks\\|Title Page\\|;dialog Section Title\\|Map Options\\|Sorting\\|Filtering\\|;"
        "after edit cancel Case Information\\|Maps of Flight Tracks\\|Title Page\\| stored Case "
        "Information\\|Maps of Flight Tracks\\|Title Page\\|;");
}

namespace {
// Where the page's buttons are on the screen (the report's own and the section table's Add), in
// page order.
std::string ButtonPlaces() {
    // Each button becomes "x,y WxH|", so one 80 by 25 at 10,20 reads "10,20 80x25|". Screen
    // coordinates are used so that scrolling the page shows up as a move just as a changed layout
    // does; positions within the page would miss it.
    std::string places;
    const auto add = [&](KVF_Glyph *g) {
        const KVF_Rectangle r = g->GlyphToScreen(g->GetBorderRect());
        places += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                  std::to_string(r.height) + "|";
    };
    for (KVF_StandardTextButtonGlyph *b : AllOnPage<KVF_StandardTextButtonGlyph>())
        add(b);
    if (Dravik_ControlGridGlyph_ReportGeneratorSections *grid = SectionGrid())
        add(grid->GetAddControlGlyph());
    return places;
}

// Keeps the first measurement between steps. It is filled once and not renewed after each add, so
// several small shifts in turn are still measured against the original places.
std::string &PlacesBefore() {
    static std::string places;
    return places;
}

// Adds the menu's "Title Page" after the selected row.
Steps AddATitlePage() {
    return {[] { dravik_dialog_test::ClickOn(SectionGrid()->GetAddControlGlyph()); },
            [] {
                KVF_ListGlyph *list = dravik_dialog_test::InFrontDialog<KVF_ListGlyph>().at(0);
                ClickListElement(list, FindListElement(list, "Title Page"));
                KeepGoing();
            },
            [] { dravik_dialog_test::ClickDialogButton("  &OK  "); }, Idle(), Idle()};
}
} // namespace

// On a 1024x768 screen a report's first sections, and those that lengthen the page past the pane,
// leave the buttons where they were: the next click on Add finds Add under the pointer.
TEST(ReportPage, ButtonsStayWhereTheyAreWhenSectionsAreAdded) {
    RUN_IN_A_FRESH_PROCESS();
    ReportId() = KV_UID::GenerateUnique();
    Steps steps = {[] {
                       // The window is maximized before the report page is opened, and the places
                       // are taken only after both, so the later comparisons do not pick up the
                       // change of window size.
                       ShowWindow(MainWindowHandle(), SW_MAXIMIZE);
                       KeepGoing();
                   },
                   Idle(),
                   [] {
                       Dravik_GoToView(Dravik_ViewId(Dravik_GetReportChunkTypeId(), ReportId()));
                       KeepGoing();
                   },
                   Idle(),
                   Idle(),
                   [] {
                       PlacesBefore() = ButtonPlaces();
                       KeepGoing();
                   }};
    for (int i = 0; i < 6; ++i)
        steps =
            Then(Then(steps, AddATitlePage()), {[] {
                     const std::string now = ButtonPlaces();
                     Note(now == PlacesBefore() ? "still" : "moved from " + PlacesBefore() + " to " + now);
                     KeepGoing();
                 }});
    steps = Then(steps, {[] {
                     const Dravik_Chunk_Report *report =
                         Dravik_GetReport(ReportId(), *Dravik_GetCurrentCase());
                     // "still" would also be noted if the adds had done nothing; the count of six,
                     // from a report that began with none, shows that each one took effect.
                     Note("sections " + std::to_string(report->GetSections().GetLength()));
                     dravik_dialog_test::Screenshot("report-sections-added-1024x768.png");
                 }});
    // Takes the common setup and then clears its two sections, so that the first add meets an
    // empty table with no row to insert after.
    const auto emptyReport = [](Dravik_Case &c) {
        CaseWithReport(c);
        Dravik_GetReport(ReportId(), c)->SetSections(KV_Array<Dravik_ReportGeneratorSection>());
    };
    EXPECT_EXIT(
        {
            W32SI_SetScreenDevice(1024, 768, 32, 96);
            RunEditor(emptyReport, Dravik_ViewId(), steps);
        },
        ::testing::ExitedWithCode(0), "still;still;still;still;still;still;sections 6;");
}
