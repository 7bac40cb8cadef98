// The plotter's example walk-through (examples/lumara/walkthrough.txt), which the demo plays under
// Xvfb, runs to its end under the headless display from a copy of the installed program's folder:
// every screenshot is written (and kept in the build's demo/lumara/ for a person to look at), the
// sample plot shows its contours over the sample map, the printed plot is a PDF in the print folder
// with the contour levels as text, and the display scheme it edits and saves holds the added line rule with
// the editor's starting values, while its point and area rules stay as they were. The saved scheme is a valid
// registry document. The noise-model tools run the suite's Tessam beside the plotter's folder, the
// grid they add shows where it was dragged, and the movie of a series of three grids is written.

#include <gtest/gtest.h>

#include "WalkthroughTestSupport.h"

#include "SondrelTestProcess.h"
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using walktest::TempFolder;

int Count(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The suite tree as the demo lays it out: the plotter's folder with the model tools' case beside
// its sample grid (the airfield example's run file, named after the grid, and the OPX file it
// names) and a numbered series of three grids, and the suite's Tessam in the folder beside it.
std::string PrepareSuite(const TempFolder &folder) {
    const fs::path lumara = folder / "lumara", airfield = folder / "airfield";
    fs::copy(fs::path(LUMARA_PROGRAM).parent_path(), lumara, fs::copy_options::recursive);
    fs::copy((std::string(SONDREL_SUITE_DIR) + "/tessam").c_str(), folder / "tessam",
             fs::copy_options::recursive);
    fs::copy((std::string(SONDREL_SOURCE_DIR) + "/examples/airfield").c_str(), airfield,
             fs::copy_options::recursive);
    const sondrel_test::ProgramResult demo =
        sondrel_test::RunProgram({"env", "-C", airfield.string(), std::string("SUITE=") + SONDREL_SUITE_DIR,
                                  std::string("ROOT=") + SONDREL_SOURCE_DIR, "bash", "./demo.sh"},
                                 sondrel_test::Stream::Capture, sondrel_test::Stream::Capture);
    EXPECT_EQ(demo.ExitCode, 0) << demo.Output;
    const std::string grid = "Sample Grid - Airport Noise";
    fs::copy(airfield / "demo.opx", lumara / "demo.opx");
    fs::copy(airfield / "demo.run", lumara / (grid + " - Tessam.run"));
    for (const char *series : {"Series1.grd", "Series3.grd"})
        fs::copy(lumara / (grid + ".grd"), lumara / series);
    fs::copy(lumara / (grid + " plus 3 dB.grd"), lumara / "Series2.grd");
    return lumara.string();
}

TEST(LumaraWalkthrough, TheExampleRunsToItsEndAndSavesTheEditedScheme) {
    TempFolder folder;
    const std::string lumara = PrepareSuite(folder);
    const std::string scheme = lumara + "/Default.MapFormattingScheme";
    const std::string before = walktest::ReadText(scheme);
    const fs::path shots = fs::path(SONDREL_BINARY_DIR) / "demo" / "lumara";
    fs::create_directories(shots);
    const fs::path prints = fs::path(folder.Path()) / "prints";
    fs::create_directories(prints);
    // The analyses' run folders, kept to be looked at.
    const fs::path runs = fs::path(folder.Path()) / "runs";
    fs::create_directories(runs);

    const fs::path previous = fs::current_path();
    fs::current_path(lumara);
    const walktest::Outcome o = walktest::RunProgram(
        lumara + "/lumara",
        {{"SONDREL_DISPLAY", "headless"},
         {"XDG_CONFIG_HOME", folder / "config"},
         {"XDG_STATE_HOME", folder / "state"},
         {"SONDREL_WALKTHROUGH", std::string(SONDREL_SOURCE_DIR) + "/examples/lumara/walkthrough.txt"},
         {"SONDREL_WALKTHROUGH_SHOTS", shots.string()},
         {"SONDREL_PRINT_FOLDER", prints.string()},
         {"TMPDIR", runs.string()},
         {"SONDREL_KEEP_RUN_FILES", "1"}},
        folder);
    fs::current_path(previous);
    ASSERT_EQ(o.status, 0) << o.errors << o.output;

    for (const char *name : {"main-window",
                             "plot-view",
                             "new-plot",
                             "plot-options",
                             "contour-areas",
                             "print-preview",
                             "plot-printed",
                             "grid-summary",
                             "grid-details",
                             "grid-menu",
                             "grid-add-value",
                             "grid-multiply-by-value",
                             "grid-merge",
                             "grid-combine",
                             "scheme-view",
                             "line-rules",
                             "line-rule-added",
                             "scheme-saved",
                             "about",
                             "sondrel-point-report",
                             "sondrel-grid-spacing",
                             "sondrel-grid-added",
                             "sondrel-extension-properties",
                             "sondrel-movie-preview-page",
                             "sondrel-movie-frame-preview",
                             "sondrel-movie-written"}) {
        SCOPED_TRACE(name);
        const walktest::Picture p = walktest::ReadPng((shots / (std::string(name) + ".png")).string());
        EXPECT_EQ(p.width, 1920);
        EXPECT_EQ(p.height, 1080);
    }

    // The plot's black contour lines over the sample map's red roads and blue water.
    {
        const walktest::Picture p = walktest::ReadPng((shots / "plot-view.png").string());
        int black = 0, red = 0, blue = 0;
        for (uint32_t c : p.pixels) {
            black += c == 0x000000;
            red += ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0x40 && (c & 0xFF) < 0x40;
            blue += (c & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) < 0xC0;
        }
        EXPECT_GT(black, 1000);
        EXPECT_GT(red, 1000);
        EXPECT_GT(blue, 10000);
    }

    // The grid the grid computation tool added shows where it was dragged (x 1150 to 1450, y 350
    // to 650 in the main window's client area, below its 18-row caption and 20-row menu bar): the
    // contour crossing it follows the new grid's nodes, so the plot differs there from the plot
    // before.
    {
        const walktest::Picture plotBefore = walktest::ReadPng((shots / "sondrel-plot.png").string());
        const walktest::Picture gridAdded = walktest::ReadPng((shots / "sondrel-grid-added.png").string());
        ASSERT_EQ(plotBefore.pixels.size(), gridAdded.pixels.size());
        int differ = 0;
        for (int y = 350 + 38; y < 650 + 38; ++y)
            for (int x = 1150; x < 1450; ++x)
                differ += plotBefore.At(x, y) != gridAdded.At(x, y);
        EXPECT_GT(differ, 200);
    }

    // One job on the virtual printer: a PDF whose text holds the contour levels.
    std::vector<fs::path> pdfs;
    for (const auto &entry : fs::directory_iterator(prints))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(entry.path());
    ASSERT_EQ(pdfs.size(), 1u);
    if (sondrel_test::ProgramOnPath("pdftotext")) {
        const std::string text =
            sondrel_test::StandardOutput({"pdftotext", pdfs[0].string(), "-"}, sondrel_test::Stream::Discard);
        for (const char *level : {"65", "75", "85"})
            EXPECT_NE(text.find(level), std::string::npos) << level << " in\n" << text;
    }

    // "Create Plot of This Grid" is drawn in dark text with the grid document active and greyed
    // with the scheme's view active.
    auto darkInItem = [&](const char *shot) {
        const walktest::Picture p = walktest::ReadPng((shots / shot).string());
        int n = 0;
        for (int y = 120; y < 140 && !p.pixels.empty(); ++y)
            for (int x = 80; x < 200; ++x) {
                const uint32_t c = p.At(x, y);
                n += ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60;
            }
        return n;
    };
    EXPECT_GT(darkInItem("grid-menu.png"), 100);
    EXPECT_EQ(darkInItem("grid-menu-scheme-active.png"), 0);

    // Tessam ran for the grid in the program's run folder of the installed "tessam" (the point's run
    // before it left files of the same names), which only read the install, and the movie of the
    // three frames was written.
    std::vector<fs::path> runFolders;
    for (const auto &entry : fs::directory_iterator(runs))
        runFolders.push_back(entry.path() / "tessam");
    ASSERT_EQ(runFolders.size(), 1u);
    for (const char *run : {"templmra.run", "templmra.log", "templmra.grd"}) {
        EXPECT_TRUE(fs::exists(runFolders[0] / run)) << run;
        EXPECT_FALSE(fs::exists(fs::path(folder / "tessam") / run)) << run;
    }
    // The movie of the plot of Series1.grd, never saved, lies beside the plot under its name.
    const std::string movie = lumara + "/Series1.avi";
    ASSERT_TRUE(fs::exists(movie));
    EXPECT_FALSE(fs::exists(lumara + "/output.avi"));
    if (fs::exists("/usr/bin/ffprobe")) {
        EXPECT_EQ(sondrel_test::ProbeVideoStream(movie), "rawvideo,400,300,10/1,3\n");
    }

    const std::string after = walktest::ReadText(scheme);
    // One line rule more, made from the editor's starting values; no point or area rule appears.
    EXPECT_EQ(Count(after, "<folder name='LineRule_"), Count(before, "<folder name='LineRule_") + 1) << after;
    EXPECT_NE(after.find("value='Unnamed'"), std::string::npos);
    EXPECT_NE(after.find("value='9999 999'"), std::string::npos);
    for (const char *untouched :
         {"<folder name='PointRule_", "<folder name='AreaRule_", "<int name='NumPointRules' value='0'/>",
          "<int name='NumAreaRules' value='0'/>"})
        EXPECT_EQ(Count(after, untouched), Count(before, untouched)) << untouched;
    if (sondrel_test::HaveProgram("xmllint")) {
        EXPECT_EQ(sondrel_test::XmllintStatus(scheme, std::string(SONDREL_SOURCE_DIR) +
                                                          "/lib/KVXREG/KVXREG_RegistryDTD.dtd"),
                  0)
            << scheme;
    }
}

// Every dialog and tool of the menus used twice in one run, then again in a second run on the
// configuration the first one saved: both runs end, each second use is shot, the exports are named
// after the plot and lie beside it, and the prints are PDFs named after the plot.
TEST(LumaraWalkthrough, EveryToolTwiceAndAgainAfterARestart) {
    TempFolder folder;
    const fs::path lumara = fs::path(folder.Path()) / "lumara";
    fs::copy(fs::path(LUMARA_PROGRAM).parent_path(), lumara, fs::copy_options::recursive);
    const fs::path configuration = fs::path(folder.Path()) / "config" / "sondrel" / "Lumara.cfg";
    const fs::path prints = fs::path(folder.Path()) / "prints";
    fs::create_directories(prints);
    const fs::path previous = fs::current_path();
    for (const char *run : {"first", "second"}) {
        SCOPED_TRACE(run);
        const fs::path shots = fs::path(SONDREL_BINARY_DIR) / "demo" / "lumara-twice" / run;
        fs::create_directories(shots);
        fs::current_path(lumara);
        const walktest::Outcome o = walktest::RunProgram(
            (lumara / "lumara").string(),
            {{"SONDREL_DISPLAY", "headless"},
             // The desktop's folders of the test's own: the second run reads what the first saved.
             {"XDG_CONFIG_HOME", folder / "config"},
             {"XDG_STATE_HOME", folder / "state"},
             {"SONDREL_WALKTHROUGH",
              std::string(SONDREL_SOURCE_DIR) + "/examples/lumara/walkthrough-twice.txt"},
             {"SONDREL_WALKTHROUGH_SHOTS", shots.string()},
             {"SONDREL_PRINT_FOLDER", prints.string()}},
            folder);
        fs::current_path(previous);
        ASSERT_EQ(o.status, 0) << o.errors << o.output;
        for (const char *name :
             {"twice-plot-options", "twice-contour-areas", "twice-export-to-gis", "twice-export-to-bitmap",
              "twice-print-options", "twice-page-setup", "twice-print-preview", "twice-print",
              "twice-application-options", "twice-multiple-grid-combining", "twice-about"}) {
            SCOPED_TRACE(name);
            const walktest::Picture p = walktest::ReadPng((shots / (std::string(name) + ".png")).string());
            EXPECT_EQ(p.width, 1920);
            EXPECT_EQ(p.height, 1080);
        }
        EXPECT_TRUE(fs::exists(configuration)) << "each run saves its configuration at its end";
    }
    EXPECT_TRUE(fs::exists(lumara / "Sample Plot - Contours_ContourLine_Lines.shp"));
    std::vector<std::string> pdfs;
    for (const auto &entry : fs::directory_iterator(prints))
        pdfs.push_back(entry.path().filename().string());
    EXPECT_EQ(pdfs, std::vector<std::string>{"Sample Plot - Contours.pdf"});
}

} // namespace
