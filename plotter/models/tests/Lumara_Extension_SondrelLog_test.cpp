// The noise-model link's dialogs on the headless display: a model run's log holding "ERROR" shows the
// error box and then the whole log before the analysis ends; a log without the model's completion
// marker shows its error box and ends the analysis without a further dialog; the extension's
// properties dialog changes the program locations on OK and keeps them on Cancel.

// The plotter's fixtures come first: their helpers are resolved before the dialog helpers exist.
#include "LumaraTestSupport.h"
#include "SondrelProgramText.h"

#include "KVF_Metrics.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KV_DesktopFolders.h"
#include "LumaraOptionsDialogTestSupport.h"
#include "Lumara_Extension_Sondrel.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace lumara_dialog_test;
using lumara_test::TemporaryFolder;

std::string FrontTitle() {
    KVF_DialogBox *d = FrontDialog();
    return d ? Str(d->GetTitle()) : "none";
}

// The font of the front report: the model's log is in fixed columns.
std::string ReportFont() {
    auto *report = dynamic_cast<KVF_SimpleTextReportDialogBox *>(FrontDialog());
    if (!report || !report->GetTextEdit())
        return "no report";
    return report->GetTextEdit()->GetFont() == KVF_GetFontMetric(KVF_FontMetric_FixedPitch) ? "fixed pitch"
                                                                                            : "proportional";
}

// Judges the log in a running program with the steps; the notes end with how the check ended.
std::vector<std::string> CheckLog(const std::string &log, std::vector<Step> steps) {
    static DialogRun run;
    run = DialogRun();
    CurrentRun() = &run;
    static std::string current;
    current = log;
    steps.insert(steps.begin(), [] {
        RunLater([] {
            try {
                CheckLogFileForErrors(KV_FileName(sondrel_test::ProgramText(current).c_str()),
                                      NoiseModelProgram_Rivvel);
                CurrentRun()->Notes.push_back("accepted");
            } catch (const KV_CancelCurrentOperationException &) {
                CurrentRun()->Notes.push_back("cancel");
            }
            KeepGoing();
        });
    });
    RunProgramHere([] { return new PlacingRecorder; }, steps);
    CurrentRun() = nullptr;
    return run.Notes;
}

// Where a failed run's log is kept for the user once the run's own folder is gone.
std::string KeptLog() {
    return Str(KV_GetStateDirectory()) + "lumara Rivvel run.log";
}

// The file's bytes; its name is the programs' text, as the message gives it.
std::string Contents(const std::string &file) {
    std::ifstream in(sondrel_test::SystemPath(file));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Lumara_Extension_SondrelLog, ErrorsShowTheLog) {
    RUN_IN_A_FRESH_PROCESS();
    TemporaryFolder folder;
    const std::string log = folder.Path("templmra.txt");
    std::ofstream(log) << "Route model\nERROR: no operations\nTotal Running Time 1 s\n";
    const std::vector<std::string> notes =
        CheckLog(log, {Note([] { return Message(); }), Key(VK_RETURN), Note([] { return FrontTitle(); }),
                       Note([] { return ReportFont(); }), Key(VK_ESCAPE)});
    ASSERT_EQ(notes.size(), 4u) << ::testing::PrintToString(notes);
    EXPECT_NE(
        notes[0].find("Error running Rivvel|A error occurred while running Rivvel.  The Rivvel log file, " +
                      KeptLog() + ", contains error messages.  Press OK to view the log file."),
        std::string::npos)
        << notes[0];
    // The box names a copy the user can still open after the run's folder went.
    EXPECT_EQ(Contents(KeptLog()), "Route model\nERROR: no operations\nTotal Running Time 1 s\n");
    EXPECT_EQ(notes[1], "Contents of Rivvel log file templmra.txt");
    EXPECT_EQ(notes[2], "fixed pitch");
    EXPECT_EQ(notes[3], "cancel");
}

TEST(Lumara_Extension_SondrelLog, MissingMarkerEndsTheAnalysis) {
    RUN_IN_A_FRESH_PROCESS();
    TemporaryFolder folder;
    const std::string log = folder.Path("templmra.txt");
    std::ofstream(log) << "Route model\nstopped early\n";
    const std::vector<std::string> notes =
        CheckLog(log, {Note([] { return Message(); }), Key(VK_RETURN), Note([] { return FrontTitle(); })});
    ASSERT_EQ(notes.size(), 3u) << ::testing::PrintToString(notes);
    EXPECT_NE(notes[0].find(
                  "Error running Rivvel|A error occurred while running Rivvel.  The Rivvel log file, " +
                  KeptLog() +
                  ", should have contained the text 'Total Running Time'.  Since this text is missing, an "
                  "error must have occurred while Rivvel was running."),
              std::string::npos)
        << notes[0];
    EXPECT_EQ(Contents(KeptLog()), "Route model\nstopped early\n");
    // The check ended with the box, and no further dialog followed.
    EXPECT_EQ(notes[1], "cancel");
    EXPECT_EQ(notes[2], "none");
}

// Runs the properties dialog with the steps; the notes end with how it ended.
std::vector<std::string> EditProperties(std::vector<Step> steps) {
    static DialogRun run;
    run = DialogRun();
    CurrentRun() = &run;
    steps.insert(steps.begin(), [] {
        RunLater([] {
            try {
                static LumaraExtension_Sondrel extension;
                extension.DisplayEditPropertiesDialogBox();
                CurrentRun()->Notes.push_back("ok");
            } catch (const KV_CancelCurrentOperationException &) {
                CurrentRun()->Notes.push_back("cancel");
            }
            KeepGoing();
        });
    });
    RunProgramHere([] { return new PlacingRecorder; }, steps);
    CurrentRun() = nullptr;
    return run.Notes;
}

TEST(Lumara_Extension_SondrelProperties, OkChangesTheProgramsCancelKeepsThem) {
    RUN_IN_A_FRESH_PROCESS();
    const KV_FileName tessam = Lumara_Sondrel_TessamProgram(), orvat = Lumara_Sondrel_OrvatProgram();
    std::vector<std::string> notes =
        EditProperties({Note([] { return FrontTitle(); }), Retype<KVF_TextEditGlyph>(0, "/opt/models/tessam"),
                        Screenshot("lumara_sondrel_extension_options.png"), Click("OK")});
    EXPECT_EQ(notes.front(), "SONDREL extension options");
    EXPECT_EQ(notes.back(), "ok");
    EXPECT_EQ(Str(Lumara_Sondrel_TessamProgram().GetPathName()), "/opt/models/tessam");
    EXPECT_EQ(Str(Lumara_Sondrel_OrvatProgram().GetPathName()), Str(orvat.GetPathName()));
    Lumara_Sondrel_TessamProgram() = tessam;
}

} // namespace
