// The report generator's windows on the headless display: the on-screen report with OK alone,
// the export file query (cancelled, text, HTML) and the message boxes of the sections without
// options. Screens are kept as PNGs in the build's demo folder.

#include "../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "ReportTestSupport.h"
#include "SondrelTestProcess.h"

#include "Dravik_ReportGenerator.h"

#include "KVFOxKVF_SimpleDocumentDialogBox.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"
#include "SondrelProgramText.h"

#include <w32_commdlg_functions.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace dravik_report_test;
using namespace dravik_dialog_test;

namespace {
namespace fs = std::filesystem;

// Steps append to this list while the program runs and the test compares it once at the end, so
// both the texts and their order count.
std::vector<std::string> Notes;

// Builds a fresh generator for each request, holding just the two sections that have no options to
// edit.
Dravik_ReportGenerator TitleAndCase() {
    KV_Array<Dravik_ReportGeneratorSection> sections(2);
    sections[0] = Dravik_ReportGeneratorSection(Dravik_ReportGeneratorSection::TypeId_TitlePage);
    sections[1] = Dravik_ReportGeneratorSection(Dravik_ReportGeneratorSection::TypeId_CaseInformation);
    Dravik_ReportGenerator generator;
    generator.SetSections(sections);
    return generator;
}

Dravik_ReportOptions Named(const char *name) {
    Dravik_ReportOptions options;
    options.ReportName = name;
    return options;
}

// Runs the request from the action queue and notes how it ended.
void Request(std::function<void()> request) {
    // The request is captured by copy because it runs from the queue after this function has
    // returned. For a request that opens a window, the note comes only once that window has
    // closed, so later steps can act on it meanwhile.
    RunLater([request] {
        try {
            request();
            Notes.push_back("done");
        } catch (const KV_CancelCurrentOperationException &) {
            Notes.push_back("cancelled");
        }
        // Reached after a normal end and after a cancel alike, so a cancelled export does not
        // stall the remaining steps.
        KeepGoing();
    });
}

void NoteFrontDialog() {
    KVF_DialogBox *d = FrontDialog();
    std::string buttons;
    for (KVF_StandardTextButtonGlyph *b : InFrontDialog<KVF_StandardTextButtonGlyph>())
        buttons += "[" + AsStd(b->GetText()) + "]";
    // Without a front dialog the note reads "no dialog", which then shows up as a difference in
    // the final list.
    Notes.push_back(d ? "dialog: " + AsStd(d->GetTitle()) + " " + buttons : "no dialog");
    KeepGoing();
}

void AnswerSave(const fs::path &file, DWORD filterIndex, BOOL confirm) {
    // The answer carries only a pointer to the file name, so the string is static to outlive this
    // call. The next call overwrites it, so queue one answer and let its export use it before
    // queuing another.
    static std::string name;
    name = sondrel_test::ProgramPath(file);
    W32SI_CommonDialogAnswer answer;
    answer.kind = W32SI_DIALOG_SAVEFILE;
    answer.confirm = confirm;
    answer.fileName = name.c_str();
    answer.filterIndex = filterIndex;
    W32SI_QueueCommonDialogAnswer(&answer);
}

class ReportDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        Notes.clear();
        // The document windows' timers need the program's instance handle.
        KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
        UseFixtureCase();
        // The process id keeps test processes running side by side out of each other's folder; the
        // removal below clears leftovers from an earlier process that had the same id.
        Folder = fs::temp_directory_path() / ("dravik_report_" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }
    // The case is put back while the program still runs: its change notices need the program.
    void Run(std::vector<std::function<void()>> steps) {
        // Appended last, so it follows whatever steps the test passes in.
        steps.push_back([] {
            ClearCurrentCase();
            KeepGoing();
        });
        RunProgramHere([] { return new PlacingRecorder; }, std::move(steps));
    }
    fs::path Folder;
};
} // namespace

// One program run drives every window: the headless program is started once per process.
TEST_F(ReportDialogs, ViewExportAndTheSectionsWithoutOptions) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path cancelled = Folder / "none.htm", text = Folder / "report.txt",
                   html = Folder / "report.htm";
    Dravik_ReportGeneratorSection title(Dravik_ReportGeneratorSection::TypeId_TitlePage);
    Dravik_ReportGeneratorSection info(Dravik_ReportGeneratorSection::TypeId_CaseInformation);
    // Taken before any dialog opens, as the state the hashes at the end are compared with.
    const Dravik_ReportGeneratorSection titleCopy = title, infoCopy = info;
    auto pressOK = [] { TypeKeyAndGoOn(VK_RETURN); };
    auto pressMessageOK = [] { TypeKeyAndGoOn(VK_RETURN); };
    // Each window is opened by a Request, inspected by the steps after it, and closed by the
    // Return key, which lets the request finish and note "done".
    Run({[] { Request([] { TitleAndCase().View(Named("Baseline & Co")); }); },
         [] { Screenshot("report_view.png"); }, NoteFrontDialog, pressOK,
         [&] { Request([&] { title.RWAccessImp()->DisplayEditDialogBox(); }); }, NoteFrontDialog,
         [] { Screenshot("report_title_page_options.png"); }, pressMessageOK,
         [&] { Request([&] { info.RWAccessImp()->DisplayEditDialogBox(); }); }, NoteFrontDialog,
         pressMessageOK,
         [&] {
             // The answer has to be queued before Export asks for a file name. This one is not
             // confirmed, so the export ends in the cancel exception and notes "cancelled".
             AnswerSave(cancelled, 0, FALSE);
             Request([] { TitleAndCase().Export(Named("Baseline")); });
         },
         [&] {
             AnswerSave(text, 2, TRUE);
             Request([] { TitleAndCase().Export(Named("Baseline")); });
         },
         [&] {
             AnswerSave(html, 1, TRUE);
             Request([] { TitleAndCase().Export(Named("Baseline")); });
         }});
    // Three windows give a title note and a "done" each, then the exports give "cancelled",
    // "done", "done": nine notes. The view's button text has spaces around it, the options
    // dialogs' has none.
    EXPECT_EQ(Notes, (std::vector<std::string>{"dialog: Dravik Report - Baseline & Co [  &OK  ]", "done",
                                               "dialog: Dravik Report Title Page Options [&OK]", "done",
                                               "dialog: Dravik Report Case Information Options [&OK]", "done",
                                               "cancelled", "done", "done"}));
    // The options dialogs changed nothing.
    KV_Hasher a, b, c, d;
    a << title;
    b << titleCopy;
    c << info;
    d << infoCopy;
    EXPECT_EQ(a.GetHash(), b.GetHash());
    EXPECT_EQ(c.GetHash(), d.GetHash());

    EXPECT_FALSE(fs::exists(cancelled));
    // The time and date differ on every run, so they are masked before the comparison with the
    // stored text.
    ExpectEqualsCommittedText(MaskTimeAndDate(ReadText(text)), "case_sections_export.txt");
    // Stops the test here if the file is missing, since all checks below read it.
    ASSERT_TRUE(fs::exists(html));
    const std::string htmlText = ReadText(html);
    // The export writes special characters as numeric entities: "<7> &" becomes "&#60;7&#62;
    // &#38;".
    EXPECT_NE(htmlText.find("Range &#60;7&#62; &#38; the"), std::string::npos) << htmlText.substr(0, 2000);
    if (sondrel_test::HaveProgram("xmllint")) {
        // With --noout the page itself is not printed, so anything in the output is a complaint
        // from the parser.
        const std::string report =
            sondrel_test::ProgramOutput({"xmllint", "--html", "--noout", html.string()});
        EXPECT_EQ(report, "") << report;
    }
    // A browser reads the exported page back into the same title text.
    if (sondrel_test::ProgramOnPath("chromium")) {
        const std::string dom =
            sondrel_test::RunChromium({"--dump-dom", sondrel_test::FileUri(html)},
                                      sondrel_test::Stream::Capture, sondrel_test::Stream::Discard)
                .Output;
        // The browser writes its parsed page out with named entities, so the same title reads
        // "&lt;7&gt; &amp;" here and not the numeric form found in the file.
        EXPECT_NE(dom.find("Range &lt;7&gt; &amp; the"), std::string::npos) << dom.substr(0, 2000);
    } else {
        GTEST_LOG_(INFO) << "chromium is not installed: the exported page was not read by a browser";
    }
}
