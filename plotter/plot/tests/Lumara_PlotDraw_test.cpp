// A plot drawn in a window whose background maps are gone: the boxes that name each missing map
// come once the drawing is over, so a plot closed while a box is open (the main window's close box,
// File > Close) is never drawn on after it is gone, and every missing map is still named.

#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "LumaraProgramTestSupport.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumara_program_test::RunPlotProgram;
using lumara_program_test::Step;

// The front box's title and texts, or "none".
std::string FrontBox() {
    KVF_DialogBox *d = FrontDialog();
    if (!d)
        return "none";
    std::string box = Str(d->GetTitle());
    std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
    FindAll(d->GetClientGlyph(), texts);
    for (auto *t : texts)
        box += "|" + Str(t->GetText());
    return box;
}

struct CloseCase {
    const char *Name;
    void (*Close)();
    // The maps named by the front box at each step from the close on: the main window's close
    // ends the program inside the first box.
    std::vector<std::string> Named;
};

void PrintTo(const CloseCase &c, std::ostream *out) {
    *out << c.Name;
}

class APlotClosedWhileItsMissingMapIsNamed : public testing::TestWithParam<CloseCase> {};

const CloseCase CloseCases[] = {
    {"MainWindowCloseBox", [] { CloseMainWindowFromTheCloseBox(); }, {"water.shp"}},
    {"FileClose",
     [] {
         KVF_PLUGIN_DocumentManagerGlyph *manager = KVF_PLUGIN_GetDocumentManager();
         auto documents = manager->GetDocumentInstanceIterator();
         if (documents.IsValid())
             manager->HandleCloseDocumentRequest(documents.Value());
     },
     {"water.shp", "water.shp", "roads.shp"}},
};

INSTANTIATE_TEST_SUITE_P(Closes, APlotClosedWhileItsMissingMapIsNamed, testing::ValuesIn(CloseCases),
                         [](const testing::TestParamInfo<CloseCase> &p) { return p.param.Name; });

} // namespace

TEST_P(APlotClosedWhileItsMissingMapIsNamed, IsNotDrawnAfterItIsGoneAndEachMapIsNamed) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path folder =
        fs::temp_directory_path() / ("lumara_closed_while_named_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The shipped plot and its grid, without the map data it names beside it.
    const fs::path shipped = std::string(SONDREL_BINARY_DIR) + "/suite/lumara";
    fs::copy_file(shipped / "Sample Plot - Contours.lmr", folder / "p.lmr");
    fs::copy_file(shipped / "Sample Grid - Airport Noise.grd", folder / "Sample Grid - Airport Noise.grd");
    fs::current_path(folder);
    const KV_FileName plotFile(sondrel_test::ProgramPath(folder / "p.lmr").c_str());
    std::vector<std::string> boxes;
    RunPlotProgram({
        Step([&] { KVF_PLUGIN_GetDocumentManager()->LoadCommandLineDocument(plotFile); }),
        // The first map's box is open: the plot is closed from its loop.
        [&] {
            boxes.push_back(FrontBox());
            GetParam().Close();
            KeepGoing();
        },
        [&] {
            boxes.push_back(FrontBox());
            TypeKeyAndGoOn(VK_RETURN);
        },
        [&] {
            boxes.push_back(FrontBox());
            TypeKeyAndGoOn(VK_RETURN);
        },
    });
    // Each box by the map it names; a box that names none stays whole.
    std::vector<std::string> named;
    for (const std::string &box : boxes) {
        std::string map = box;
        for (const char *m : {"water.shp", "roads.shp"}) {
            const std::string text = "Cannot Open Shapefile|The ARC/INFO Shapefile '" +
                                     sondrel_test::ProgramPath(folder / "SampleMapData" / m) +
                                     "' could not be found.";
            if (box.compare(0, text.size(), text) == 0)
                map = m;
        }
        named.push_back(map);
    }
    EXPECT_EQ(named, GetParam().Named);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
}
