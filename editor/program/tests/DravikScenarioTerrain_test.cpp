// A user's scenario with the elevation page of the installed case editor, run on the headless
// display from a copy of the suite tree: on the sample case the terrain shipped beside it is added
// as an elevation source through the window, the elevation grid is built and shown on the map, and
// the program ends. Started again, the grid file lies beside the case and counts as current: the
// map shows its contours and nothing is built again. A grid file changed by hand counts as not
// current: the map asks for a grid and the file is left as the hand made it. The same session
// under a private X server shows the same pixels as on the headless display.
#include "DravikMapPixels.h"
#include "DravikScenarioSupport.h"

#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;
using dravik_session::MapOf;
using dravik_session::MapShows;

namespace {

const char *const TerrainFile = "Kestrel Field Terrain.elv";

// The elevation grid the editor writes beside the case: its base name with "elv".
fs::path GridFile(const SuiteCopy &suite) {
    return suite.Desktop().UserCases() / SampleFolder / "Kestrel Field.elv";
}

// The elevation page: E in the type selector.
Script ElevationPage() {
    return ListType('E');
}

// Each shot waits for display time to pass first, so that nothing transient (a progress readout,
// a caret) is caught on one display and not the other.
Script Shot(const std::string &name) {
    return {"wait 500", "idle", "shot " + name};
}

// Coordinates are in the main window's client area. The source table's add button opens the
// choice of source kinds ("Sondrel ELV File" is the second); its options dialog takes the file's
// name as typed, which the source reads from the case's folder. "Create Ele&vation Grid", at the
// page's end, then builds the grid, which the build shows on the map.
Script ElevationSession() {
    Script s = Then(SampleCase(), ElevationPage());
    s = Then(s,
             {"click \"Dravik*\" 513 708", "expect window \"Select the elevation data source type\"",
              "key Down", "key Down", "key Down", "key Enter", "expect window \"Sondrel ELV File Options\"",
              "key Ctrl+A", std::string("type \"") + TerrainFile + "\"", "key Enter", "idle"});
    // The page scrolled to its end and the build button clicked (Alt+C opens the Case menu).
    s = Then(s, Times(3, "wheel \"Dravik*\" 1300 900 -40"));
    s = Then(s, {"idle", "click \"Dravik*\" 570 1016", "idle", "idle"});
    // The page scrolled to its end: the map display chosen and the build button.
    s = Then(s, Times(3, "wheel \"Dravik*\" 1300 900 -40"));
    return Then(s, Shot("elevation-built"));
}

// The later start, on the elevation page.
Script LookAgain(const std::string &shot) {
    return Then(Then(LastCase(), ElevationPage()), Shot(shot));
}

std::string Bytes(const fs::path &file) {
    return walktest::ReadText(file.string());
}

// The 32-bit little-endian word at the offset of a grid file.
int32_t WordAt(const std::string &bytes, size_t at) {
    uint32_t w = 0;
    for (size_t k = 0; k < 4; ++k)
        w |= uint32_t(uint8_t(bytes.at(at + k))) << (8 * k);
    return int32_t(w);
}

} // namespace

TEST(DravikScenarioTerrain, GridBuiltFromTheShippedTerrainIsCurrentAfterTheNextStart) {
    SuiteCopy suite;
    ASSERT_TRUE(fs::exists(suite.Desktop().UserCases() / SampleFolder / TerrainFile));
    const walktest::Outcome run = suite.Run(ElevationSession());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());

    // The grid over the noise grid (40,000 by 30,000 ft at the page's 500 ft) lies beside the case,
    // the source names the terrain as typed, the run chunk names the grid file, and the build left
    // the map showing the grid.
    const std::string grid = Bytes(GridFile(suite));
    ASSERT_EQ(grid.size(), 240u + 4u * 81u * 61u);
    EXPECT_EQ(grid.substr(24, 4), "CKSM");
    EXPECT_EQ(grid.substr(160, 4), "NINJ");
    EXPECT_EQ(WordAt(grid, 168), 81);
    EXPECT_EQ(WordAt(grid, 172), 61);
    const std::string xml = suite.ReadCase(SampleCaseFile(suite));
    ASSERT_FALSE(xml.empty());
    EXPECT_NE(Section(xml, "ElevationDataSources").find(TerrainFile), std::string::npos);
    EXPECT_EQ(Item(xml, "Topography_File"), "Kestrel Field.elv");
    EXPECT_EQ(Item(Section(xml, "Elevation"), "MapDisplayMode"), "1");
    const MapShows built = MapOf(walktest::ReadPng((suite.Shots() / "elevation-built.png").string()));
    EXPECT_GT(built.ContourPixels, 1000);
    EXPECT_EQ(built.MessageBoxPixels, 0);

    // Started again: the map shows the contours from the file, which nothing wrote again.
    const auto written = fs::last_write_time(GridFile(suite));
    const walktest::Outcome again = suite.Run(LookAgain("elevation-again"));
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
    EXPECT_EQ(fs::last_write_time(GridFile(suite)), written);
    EXPECT_EQ(Bytes(GridFile(suite)), grid);
    const MapShows shown = MapOf(walktest::ReadPng((suite.Shots() / "elevation-again.png").string()));
    EXPECT_GT(shown.ContourPixels, 1000);
    EXPECT_EQ(shown.MessageBoxPixels, 0);

    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo" / "dravik");
    fs::copy_file(suite.Shots() / "elevation-again.png",
                  fs::path(SONDREL_BINARY_DIR) / "demo" / "dravik" / "elevation-grid-after-restart.png",
                  fs::copy_options::overwrite_existing);
}

namespace {

// A grid file changed by hand, each way a hand may change one.
struct HandChange {
    const char *What;
    std::function<void(std::string &)> Change;
};

const HandChange HandChanges[] = {
    // The first digit of the stored options checksum ("CKSM", its text from byte 36).
    {"checksum text", [](std::string &b) { b[36] = b[36] == '0' ? '1' : '0'; }},
    // One column fewer in "NINJ" than the values hold.
    {"column count", [](std::string &b) { b[168] = char(b[168] - 1); }},
    {"cut short", [](std::string &b) { b.resize(b.size() / 2); }},
    // The spacing ("DIDJ", its first value at byte 136) written over with 600 ft.
    {"spacing", [](std::string &b) { b.replace(136, 4, std::string("\x00\x00\x16\x44", 4)); }},
};

} // namespace

TEST(DravikScenarioTerrain, HandChangedGridFileIsNotCurrentAndIsLeftAsChanged) {
    for (const HandChange &change : HandChanges) {
        SuiteCopy suite;
        const walktest::Outcome run = suite.Run(ElevationSession());
        ASSERT_EQ(run.status, 0) << run.errors;
        std::string bytes = Bytes(GridFile(suite));
        change.Change(bytes);
        walktest::WriteText(GridFile(suite).string(), bytes);

        // The map asks for a grid and draws no contour; the file is neither read as the case's
        // grid nor written again.
        const walktest::Outcome again = suite.Run(LookAgain("elevation-hand-changed"));
        ASSERT_EQ(again.status, 0) << change.What << ": " << again.errors;
        EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>()) << change.What;
        const MapShows shown =
            MapOf(walktest::ReadPng((suite.Shots() / "elevation-hand-changed.png").string()));
        EXPECT_EQ(shown.ContourPixels, 0) << change.What;
        EXPECT_GT(shown.MessageBoxPixels, 5000) << change.What;
        EXPECT_EQ(Bytes(GridFile(suite)), bytes) << change.What;
    }
}

// The session under a private X server: the page with its contours shows the same pixels as on the
// headless display below the caption, and the picture is kept for a person to look at.
TEST(DravikScenarioTerrain, ElevationPageWithItsContoursLooksAsUnderTheHeadlessDisplay) {
    std::string why;
    auto server = x11test::XvfbServer::Start(&why, 1920, 1080);
    if (!server)
        GTEST_SKIP() << "no X server for the elevation page's display test: " << why;
    SuiteCopy headless, x11;
    const walktest::Outcome a = headless.Run(ElevationSession());
    ASSERT_EQ(a.status, 0) << a.errors;
    const walktest::Outcome b =
        x11.Run(ElevationSession(), {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    ASSERT_EQ(b.status, 0) << b.errors;
    const walktest::Picture h = walktest::ReadPng((headless.Shots() / "elevation-built.png").string());
    const walktest::Picture x = walktest::ReadPng((x11.Shots() / "elevation-built.png").string());
    ASSERT_GT(h.width, 0);
    ASSERT_EQ(h.width, x.width);
    ASSERT_EQ(h.height, x.height);
    // The main window's caption: drawn by the headless display, left to a window manager on x11.
    constexpr int CaptionRows = 19;
    int differences = 0;
    for (int row = CaptionRows; row < h.height; ++row)
        for (int column = 0; column < h.width; ++column)
            differences += h.At(column, row) != x.At(column, row);
    EXPECT_EQ(differences, 0);
    EXPECT_GT(MapOf(x).ContourPixels, 1000);
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo" / "dravik");
    fs::copy_file(x11.Shots() / "elevation-built.png",
                  fs::path(SONDREL_BINARY_DIR) / "demo" / "dravik" / "elevation-contours-x11.png",
                  fs::copy_options::overwrite_existing);
}
