// The plot of a run's picture: the levels whose contour reaches the grid's edge, the key that says
// what is drawn, and the plot file made from the shipped model plot with the case's levels, one
// labelled style and contours left open at the grid's edge.

#include "ContourGridTestSupport.h"
#include "DravikRunTestSupport.h"

#include "Dravik_ContourPicturePlot.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_UID.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

KV_Array<double> Levels(const std::vector<double> &list) {
    KV_Array<double> levels(int32_t(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        levels[int32_t(i)] = list[i];
    return levels;
}

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

const KV_UID PlotType(KV_String("0012-fcf8-0000-cd60-0471-aea4-7cba-4866"));

KV_RegistryFolder ReadPlot(const fs::path &file) {
    KV_RegistryFolder plot;
    KVXREG_LoadFolderFromFileInXMLFormat(run_test::Name(file), plot, "LumaraPlot", PlotType);
    return plot;
}

// Every "Content" text of the form, every level down.
void CollectContents(const KV_RegistryFolder &folder, std::vector<std::string> &texts) {
    if (folder.DoesExist("Content") && !folder.IsFolder("Content"))
        texts.push_back(Str(KV_GetString(&folder, "Content", KV_String())));
    for (auto it = folder.GetKeyItemPairs(); it.IsValid(); it.Increment())
        if (it.Value().Value->GetKind() == KV_RegistryItemKind::Folder)
            CollectContents(static_cast<const KV_RegistryFolder &>(*it.Value().Value), texts);
}

// The cone's level L is a circle of radius (100 - L) / 0.05 m about the centre of a grid 2,000 m
// wide: 60 (800 m) closes inside it, 45 (1,100 m) and 30 (1,400 m) run into its edges.
TEST(ContourPicturePlot, TheLevelsReachingTheGridsEdgeAreThoseWhoseCircleLeavesTheGrid) {
    const SRBGF_SectionTree cone = contour_grid_test::Cone(101, 20);
    EXPECT_EQ(Dravik_GetContourLevelsReachingGridEdge(cone, Levels({90, 45, 60, 30})),
              (std::vector<double>{45, 30}));
    EXPECT_EQ(Dravik_GetContourLevelsReachingGridEdge(cone, Levels({60, 95})), std::vector<double>{});
}

TEST(ContourPicturePlot, TheKeyNamesTheLevelsDrawnAndThoseLeftOpenAtTheGridsEdge) {
    const struct {
        std::vector<double> Levels, ReachingEdge;
        std::string Key;
    } cases[] = {
        {{55, 60, 65, 70, 75},
         {},
         "{Metric} contours in {Units} at 55, 60, 65, 70 and 75,\nthe case's contour levels, each labelled "
         "with its level\nGrid {GridFilename {FileName}}"},
        {{65, 62.5},
         {62.5},
         "{Metric} contours in {Units} at 65 and 62.5,\nthe case's contour levels, each labelled with its "
         "level\nThe 62.5 contour is left open at the grid's edge:\nthe grid is smaller than it\nGrid "
         "{GridFilename {FileName}}"},
        {{40, 50, 60},
         {40, 50},
         "{Metric} contours in {Units} at 40, 50 and 60,\nthe case's contour levels, each labelled with its "
         "level\nThe 40 and 50 contours are left open at the grid's edge:\nthe grid is smaller than they "
         "are\nGrid {GridFilename {FileName}}"},
        {{},
         {},
         "{Metric} in {Units}: the case exports\nno contour levels, so none are drawn\nGrid {GridFilename "
         "{FileName}}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Str(Dravik_GetContourPictureKeyText(Levels(c.Levels), c.ReachingEdge)), c.Key);
}

// A number-above grid counts events and names no units: its key leaves them out.
TEST(ContourPicturePlot, TheKeyOfAGridWithoutUnitsNamesNone) {
    const struct {
        std::vector<double> Levels;
        std::string Key;
    } cases[] = {
        {{60, 65},
         "{Metric} contours at 60 and 65,\nthe case's contour levels, each labelled with its level\nGrid "
         "{GridFilename {FileName}}"},
        {{},
         "{Metric}: the case exports\nno contour levels, so none are drawn\nGrid {GridFilename {FileName}}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Str(Dravik_GetContourPictureKeyText(Levels(c.Levels), {}, false)), c.Key);
}

class PicturePlotFile : public ::testing::Test {
protected:
    // A folder of each test's own: the tests may run at once in separate processes.
    fs::path Folder = fs::path(::testing::TempDir()) /
                      ("contour-picture-plot-" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path ModelPlot = fs::path(SONDREL_SOURCE_DIR) / "data" / "plotter" / "Dravik Model Plot.lmr";
    fs::path PlotFile = Folder / "Base - Winter - Picture 1.lmr";
    void SetUp() override {
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }
};

// The case's levels in the stored order as one list of exact levels in the primary style, which
// draws its outline and labels each line with its level and units; contours stop at the grid's
// edge; the key cell says what is drawn and the title names the grid, whatever the picture's plot
// file is called. The rest of the model plot is kept.
TEST_F(PicturePlotFile, HoldsTheCasesLevelsInOneLabelledStyleClippedAtTheGridsEdge) {
    Dravik_WriteContourPicturePlot(run_test::Name(ModelPlot), run_test::Name(PlotFile),
                                   Levels({75, 55, 65.5}), "the key");
    const KV_RegistryFolder model = ReadPlot(ModelPlot);
    const KV_RegistryFolder plot = ReadPlot(PlotFile);
    EXPECT_EQ(KV_GetInt32(&plot, "ContourLevelsMethod", -1), 2);
    EXPECT_EQ(KV_GetInt32(&plot, "ContourLabelMethod", -1), 1);
    EXPECT_TRUE(KV_GetBool(&plot, "ClipContoursAtEdgeOfGrid", false));
    EXPECT_TRUE(KV_GetBool(&plot, "ShowContours", false));

    const KV_RegistryItemSequence *levels = plot.GetSequenceIfExists("ContourLevels_ManualExact_Levels");
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->GetNumItems(), 1);
    const auto *entry = static_cast<const KV_RegistryFolder *>(levels->GetItem(0));
    EXPECT_EQ(Str(KV_GetString(entry, "Levels", KV_String())), "75, 55, 65.5");
    const auto *primary =
        static_cast<const KV_RegistryFolder *>(plot.GetSequenceIfExists("ContourStyles")->GetItem(0));
    EXPECT_EQ(entry->GetFolder("StyleID")->GetChecksum(), primary->GetFolder("ID")->GetChecksum());
    EXPECT_EQ(Str(KV_GetString(primary->GetFolder("ID"), "Name", KV_String())), "Primary Contours");
    EXPECT_EQ(Str(KV_GetString(primary, "Label", KV_String())), "{Level} {Units}");
    EXPECT_TRUE(KV_GetBool(primary, "DrawOutline", false));

    std::vector<std::string> texts;
    CollectContents(*plot.GetFolder("Legend_Form"), texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "the key"), texts.end());
    bool titleNamesGrid = false;
    for (const std::string &text : texts) {
        EXPECT_EQ(text.find("{PlotFilename"), std::string::npos) << text;
        titleNamesGrid |= text.find("{GridFilename {Base}}") != std::string::npos;
    }
    EXPECT_TRUE(titleNamesGrid);
    // What the picture does not set is the model plot's.
    for (const char *key : {"HomeViewAutomaticElements", "PointAnnotations_Rules", "LineAnnotations_Rules"}) {
        ASSERT_TRUE(model.DoesExist(key)) << key;
        EXPECT_EQ(plot.FindItem(key)->GetKind(), model.FindItem(key)->GetKind()) << key;
    }
    EXPECT_EQ(plot.GetFolder("PointAnnotations_Rules")->GetChecksum(),
              model.GetFolder("PointAnnotations_Rules")->GetChecksum());
}

// Of a grid without units no title, key or label says "in" or names a unit.
TEST_F(PicturePlotFile, AGridWithoutUnitsHasNoWordsOnUnits) {
    Dravik_WriteContourPicturePlot(run_test::Name(ModelPlot), run_test::Name(PlotFile), Levels({60}),
                                   "the key", false);
    const KV_RegistryFolder plot = ReadPlot(PlotFile);
    const auto *primary =
        static_cast<const KV_RegistryFolder *>(plot.GetSequenceIfExists("ContourStyles")->GetItem(0));
    EXPECT_EQ(Str(KV_GetString(primary, "Label", KV_String())), "{Level}");
    std::vector<std::string> texts;
    CollectContents(*plot.GetFolder("Legend_Form"), texts);
    bool titleNamesMetric = false;
    for (const std::string &text : texts) {
        EXPECT_EQ(text.find("{Units}"), std::string::npos) << text;
        EXPECT_EQ(text.find(" in \n"), std::string::npos) << text;
        titleNamesMetric |= text.find("{Metric}") != std::string::npos;
    }
    EXPECT_TRUE(titleNamesMetric);
}

TEST_F(PicturePlotFile, WithoutLevelsDrawsNoContoursAndAModelPlotWithoutStylesIsRefused) {
    Dravik_WriteContourPicturePlot(run_test::Name(ModelPlot), run_test::Name(PlotFile), Levels({}), "none");
    const KV_RegistryFolder plot = ReadPlot(PlotFile);
    EXPECT_FALSE(KV_GetBool(&plot, "ShowContours", true));
    EXPECT_EQ(plot.GetSequenceIfExists("ContourLevels_ManualExact_Levels")->GetNumItems(), 0);

    const fs::path bare = Folder / "bare.lmr";
    KVXREG_SaveFolderToFileInXMLFormat(run_test::Name(bare), KV_RegistryFolder(), "LumaraPlot", PlotType);
    fs::remove(PlotFile);
    try {
        Dravik_WriteContourPicturePlot(run_test::Name(bare), run_test::Name(PlotFile), Levels({65}), "key");
        FAIL() << "a model plot without contour styles was taken";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Picture Not Drawn");
        EXPECT_NE(Str(e.GetDescription()).find("has no contour style"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(PlotFile));
}

} // namespace
