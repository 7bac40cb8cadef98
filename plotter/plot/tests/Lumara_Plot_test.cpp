#include "Lumara_Plot.h"

#include "LumaraTestSupport.h"
#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"

#include "KV_ToString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

struct LevelCase {
    const char *Name;
    double Low, High;
    std::function<void(Set &)> Configure;
    std::vector<double> Expected;
};

// The manual method from the lowest to the highest primary level by the spacing, with secondaries.
std::function<void(Set &)> ManualLevels(double lo, double hi, double spacing, int32_t secondaries) {
    return [=](Set &s) {
        s.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
        s.SetContourLevels_Manual_LowestPrimaryLevel(lo);
        s.SetContourLevels_Manual_HighestPrimaryLevel(hi);
        s.SetContourLevels_Manual_PrimaryLevelSpacing(spacing);
        s.SetContourLevels_Manual_NumSecondaryLevels(secondaries);
    };
}

TEST(LumaraPlot, ContourLevelMethods) {
    const LevelCase cases[] = {
        {"automatic 10 over 47.3..92.8",
         47.3,
         92.8,
         [](Set &s) {
             s.SetContourLevels_Automatic_NumPrimaryLevels(10);
             s.SetContourLevels_Automatic_NumSecondaryLevels(0);
         },
         {50, 55, 60, 65, 70, 75, 80, 85, 90}},
        {"automatic default 5 and 1 secondary",
         47.3,
         92.8,
         [](Set &) {},
         {50, 55, 60, 65, 70, 75, 80, 85, 90}},
        {"manual 65..85 by 10, one secondary", 0, 100, ManualLevels(65, 85, 10, 1), {65, 70, 75, 80, 85}},
        {"manual highest equals lowest", 0, 100, ManualLevels(70, 70, 5, 1), {70}},
        {"manual highest below lowest", 0, 100, ManualLevels(80, 70, 5, 1), {}},
        {"flat grid, automatic", 60, 60, [](Set &) {}, {}},
    };
    TemporaryFolder folder;
    for (const LevelCase &c : cases) {
        LumaraPlot plot;
        const KV_FileName grid = WriteGrid(folder, std::string("g") + std::to_string(&c - cases) + ".grd",
                                           MakeRangeTree(c.Low, c.High));
        plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
        c.Configure(plot.AccessPlotOptionsSet_ReadWrite());
        EXPECT_EQ(Levels(plot), c.Expected) << c.Name;
        EXPECT_EQ(plot.AreAnyContourLevelsDefined(), !c.Expected.empty()) << c.Name;
    }
}

// Computed levels are the round numbers they stand for, with no residue of the sums that make
// them: 0 is 0 (not 3.55e-15) and 10 is 10 (not 10.00000000000001); a third of a step stays one.
TEST(LumaraPlot, ComputedLevelsAreRoundNumbers) {
    const auto automatic = [](int32_t primaries, int32_t secondaries) {
        return [=](Set &s) {
            s.SetContourLevels_Automatic_NumPrimaryLevels(primaries);
            s.SetContourLevels_Automatic_NumSecondaryLevels(secondaries);
        };
    };
    const LevelCase cases[] = {
        {"automatic by 10 over -21.7..96.3",
         -21.7,
         96.3,
         automatic(10, 0),
         {-20, -10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"automatic by 0.1 over -0.33..0.52",
         -0.33,
         0.52,
         automatic(8, 0),
         {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3, 0.4, 0.5}},
        {"manual -0.3..0.3 by 0.1",
         -1,
         1,
         ManualLevels(-0.3, 0.3, 0.1, 0),
         {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3}},
        {"manual -1..1 by 0.6 with secondaries",
         -2,
         2,
         ManualLevels(-1.2, 1.2, 0.6, 2),
         {-1.2, -1, -0.8, -0.6, -0.4, -0.2, 0, 0.2, 0.4, 0.6, 0.8, 1, 1.2}},
        {"manual thirds", 0, 100, ManualLevels(10, 20, 10, 2), {10, 10 + 10.0 / 3, 10 + 2 * (10.0 / 3), 20}},
    };
    TemporaryFolder folder;
    for (const LevelCase &c : cases) {
        LumaraPlot plot;
        plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(WriteGrid(
            folder, std::string("g") + std::to_string(&c - cases) + ".grd", MakeRangeTree(c.Low, c.High)));
        c.Configure(plot.AccessPlotOptionsSet_ReadWrite());
        EXPECT_EQ(Levels(plot), c.Expected) << c.Name;
    }
}

// The automatic levels are the multiples of the spacing within the grid's values, below the first
// whole number as well as above it; a level at the grid's highest value has no contour.
TEST(LumaraPlot, AutomaticLevelsAreTheMultiplesOfTheSpacingAcrossTheGrid) {
    const auto automatic = [](int32_t primaries, int32_t secondaries) {
        return [=](Set &s) {
            s.SetContourLevels_Automatic_NumPrimaryLevels(primaries);
            s.SetContourLevels_Automatic_NumSecondaryLevels(secondaries);
        };
    };
    const LevelCase cases[] = {
        {"-0.35..0.35 by 0.05",
         -0.35,
         0.35,
         automatic(10, 0),
         {-0.3, -0.25, -0.2, -0.15, -0.1, -0.05, 0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3}},
        {"64.62..65.4 by 0.1", 64.62, 65.4, automatic(10, 0), {64.7, 64.8, 64.9, 65, 65.1, 65.2, 65.3, 65.4}},
        // A grid holds 32-bit floats: 0.6 is stored a little above 0.6 and 99.9 a little above 99.9,
        // so no contour lies at either; 100.3 is stored a little above 100.3, so one lies there.
        {"0.6..1.4 by 0.1", 0.6, 1.4, automatic(8, 0), {0.7, 0.8, 0.9, 1, 1.1, 1.2, 1.3}},
        {"99.9..100.3 by 0.05",
         99.9,
         100.3,
         automatic(8, 0),
         {99.95, 100, 100.05, 100.1, 100.15, 100.2, 100.25, 100.3}},
        {"-5e-5..5e-5 by 1e-5",
         -5e-5,
         5e-5,
         automatic(10, 0),
         {-4e-5, -3e-5, -2e-5, -1e-5, 0, 1e-5, 2e-5, 3e-5, 4e-5}},
        {"-10..10 by 5 with one secondary: by 2.5",
         -10,
         10,
         automatic(4, 1),
         {-10, -7.5, -5, -2.5, 0, 2.5, 5, 7.5}},
    };
    TemporaryFolder folder;
    for (const LevelCase &c : cases) {
        LumaraPlot plot;
        plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(WriteGrid(
            folder, std::string("m") + std::to_string(&c - cases) + ".grd", MakeRangeTree(c.Low, c.High)));
        c.Configure(plot.AccessPlotOptionsSet_ReadWrite());
        const std::vector<double> levels = Levels(plot);
        ASSERT_EQ(levels.size(), c.Expected.size()) << c.Name;
        // Equal to the decimal numbers they stand for, up to the last bit of their arithmetic.
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR(levels[i], c.Expected[i], 1e-12 * std::max(1.0, std::fabs(c.Expected[i])))
                << c.Name << " level " << i;
    }
}

// The automatic levels of a grid whose highest value is a 32-bit 1.4 (1.39999998) end at 1.3:
// no level is made above the grid's values, so none is told as not drawn. A level of 1.4 was made
// and then named in a warning.
TEST(LumaraPlot, AutomaticLevelsStayWithinTheGridsValues) {
    TemporaryFolder folder;
    for (const auto &[low, high, primaries, top] :
         {std::tuple<double, double, int32_t, double>{0.6, 1.4, 8, 1.3},
          {0.6, 1.4, 4, 1.2},
          {-0.7, 0.7, 7, 0.6},
          {64.62, 65.4, 10, 65.4}}) {
        SCOPED_TRACE(high);
        LumaraPlot plot;
        Set &o = plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(WriteGrid(folder, "f.grd", MakeRangeTree(low, high)));
        o.SetContourLevels_Automatic_NumPrimaryLevels(primaries);
        o.SetContourLevels_Automatic_NumSecondaryLevels(0);
        ReportedErrors errors;
        const std::vector<double> levels = Levels(plot);
        ASSERT_FALSE(levels.empty());
        EXPECT_NEAR(levels.back(), top, 1e-12);
        EXPECT_LE(levels.back(), plot.GetMaxGridValue());
        EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
    }
}

TEST(LumaraPlot, AutomaticPrimaryAndSecondaryLevelsCarryTheirStyles) {
    TemporaryFolder folder;
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
        WriteGrid(folder, "r.grd", MakeRangeTree(47.3, 92.8)));
    // 5 primaries over 45.5: spacing 10, secondaries halfway.
    EXPECT_EQ(Levels(plot), (std::vector<double>{50, 55, 60, 65, 70, 75, 80, 85, 90}));
    auto *l = plot.GetContourLevelList().GetHead();
    EXPECT_EQ(l->Value.StyleID, Set::GetContourStyleID_Primary());
    EXPECT_EQ(l->Next->Value.StyleID, Set::GetContourStyleID_Secondary());
    EXPECT_EQ(plot.GetLowestContourLevel(), 50);
}

TEST(LumaraPlot, ExactLevelsAreSortedWithTheirEntriesStyles) {
    LumaraPlot plot;
    Set &s = plot.AccessPlotOptionsSet_ReadWrite();
    s.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
    const KV_NamedUID thick = s.GetStyleByName("Thick with Labels").ID;
    Set::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"85, 65", Set::GetContourStyleID_Primary()});
    levels.AddToTail({"75, 65", thick});
    s.SetContourLevels_ManualExact_Levels(levels);
    // A level listed twice is drawn once, with the style of its first entry.
    EXPECT_EQ(Levels(plot), (std::vector<double>{65, 75, 85}));
    auto *l = plot.GetContourLevelList().GetHead();
    EXPECT_EQ(l->Value.StyleID, Set::GetContourStyleID_Primary());
    EXPECT_EQ(l->Next->Value.StyleID, thick);
    EXPECT_EQ(l->Next->Next->Value.StyleID, Set::GetContourStyleID_Primary());
}

// Settings the options dialog would refuse, as a plot file from anywhere may hold them.
TEST(LumaraPlot, UnusableLevelSettingsGiveNoLevelsAndOneReport) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<const char *, std::function<void(Set &)>>> cases = {
        {"no primaries", [](Set &s) { s.SetContourLevels_Automatic_NumPrimaryLevels(0); }},
        // Below the page's two: the page, the check and the file's field share one declaration.
        {"one primary",
         [](Set &s) {
             s.SetContourLevels_Automatic_NumPrimaryLevels(
                 Set::ContourLevels_Automatic_NumPrimaryLevelsLimits.Lowest - 1);
         }},
        {"negative primaries", [](Set &s) { s.SetContourLevels_Automatic_NumPrimaryLevels(-3); }},
        {"a billion primaries", [](Set &s) { s.SetContourLevels_Automatic_NumPrimaryLevels(1000000000); }},
        {"zero spacing",
         [](Set &s) {
             s.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
             s.SetContourLevels_Manual_PrimaryLevelSpacing(0);
         }},
        {"tiny spacing",
         [](Set &s) {
             s.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
             s.SetContourLevels_Manual_PrimaryLevelSpacing(1e-9);
         }},
        {"negative spacing",
         [](Set &s) {
             s.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
             s.SetContourLevels_Manual_PrimaryLevelSpacing(-5);
         }},
        {"NaN lowest",
         [nan](Set &s) {
             s.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
             s.SetContourLevels_Manual_LowestPrimaryLevel(nan);
         }},
        {"infinite spacing",
         [inf](Set &s) {
             s.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
             s.SetContourLevels_Manual_PrimaryLevelSpacing(inf);
         }},
        {"unreadable exact list",
         [](Set &s) {
             s.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
             Set::ContourLevels_ManualExact_LevelsListType l;
             l.AddToTail({"65 75", Set::GetContourStyleID_Primary()});
             s.SetContourLevels_ManualExact_Levels(l);
         }},
        // One level more than the automatic and spaced lists make, in rows of one level.
        {"1001 exact levels",
         [](Set &s) {
             s.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
             Set::ContourLevels_ManualExact_LevelsListType l;
             for (int32_t k = 0; k <= LumaraPlot::MaxContourLevelSteps; ++k)
                 l.AddToTail({KV_ToString(40 + 0.05 * k), Set::GetContourStyleID_Primary()});
             s.SetContourLevels_ManualExact_Levels(l);
         }},
        // A million in one row and a blank line: counted, never contoured.
        {"a million exact levels",
         [](Set &s) {
             s.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
             std::string text = "60\n \n60";
             for (int32_t k = 2; k < 1000000; ++k)
                 text += ", 60";
             Set::ContourLevels_ManualExact_LevelsListType l;
             l.AddToTail({KV_String(text.c_str()), Set::GetContourStyleID_Primary()});
             s.SetContourLevels_ManualExact_Levels(l);
         }},
    };
    TemporaryFolder folder;
    const KV_FileName grid = WriteGrid(folder, "r.grd", MakeRangeTree(47.3, 92.8));
    for (const auto &[name, configure] : cases) {
        ReportedErrors errors;
        LumaraPlot plot;
        plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
        configure(plot.AccessPlotOptionsSet_ReadWrite());
        EXPECT_TRUE(Levels(plot).empty()) << name;
        plot.InvalidateCaches();
        EXPECT_TRUE(Levels(plot).empty()) << name;
        ASSERT_EQ(errors.Errors().size(), 1u) << name;
        EXPECT_NE(errors.Errors()[0].find("r.grd"), std::string::npos) << errors.Errors()[0];
        if (std::string(name) == "1001 exact levels" || std::string(name) == "a million exact levels") {
            const std::string count = std::string(name) == "1001 exact levels" ? "1001" : "1000000";
            EXPECT_NE(
                errors.Errors()[0].find("The exact contour levels (\"ContourLevels_ManualExact_Levels\") "
                                        "list " +
                                        count + " levels, more than 1000."),
                std::string::npos)
                << errors.Errors()[0];
        }
        if (std::string(name) == "one primary") {
            EXPECT_NE(errors.Errors()[0].find(
                          "The number of primary contour levels, 1, is not between 2 and 1000."),
                      std::string::npos)
                << errors.Errors()[0];
        }
    }
}

// The bound on levels holds for all a method makes, primaries and secondaries together: settings
// whose total passes it draw no contours and say so, naming the bound; those at the bound draw.
// Exact levels are counted as levels: a list of one level and empty items is told as the list it
// is, not as thousands of levels.
TEST(LumaraPlot, TheLevelBoundHoldsForPrimariesAndSecondariesTogether) {
    const auto automatic = [](int32_t primary, int32_t secondary) {
        return [=](Set &s) {
            s.SetContourLevelsMethod(Set::ContourLevelsMethod_Automatic);
            s.SetContourLevels_Automatic_NumPrimaryLevels(primary);
            s.SetContourLevels_Automatic_NumSecondaryLevels(secondary);
        };
    };
    const auto manual = [](double lowest, double highest, double spacing, int32_t secondary) {
        return [=](Set &s) {
            s.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
            s.SetContourLevels_Manual_LowestPrimaryLevel(lowest);
            s.SetContourLevels_Manual_HighestPrimaryLevel(highest);
            s.SetContourLevels_Manual_PrimaryLevelSpacing(spacing);
            s.SetContourLevels_Manual_NumSecondaryLevels(secondary);
        };
    };
    const struct {
        const char *Name;
        std::function<void(Set &)> Configure;
        const char *Said; // empty: the levels are drawn
    } cases[] = {
        {"automatic 100 by 100", automatic(100, 100),
         "About 100 primary contour levels with 100 secondary levels between each make about 10100 levels, "
         "more than 1000."},
        {"automatic 1000 by 1000", automatic(1000, 1000), "make about 1001000 levels, more than 1000."},
        {"automatic 1000 by 1", automatic(1000, 1), "make about 2000 levels, more than 1000."},
        {"automatic 100 by 9", automatic(100, 9), ""},
        {"automatic 1000 by 0", automatic(1000, 0), ""},
        {"manual 0 to 1000 by 1 with 1", manual(0, 1000, 1, 1),
         "The primary contour levels from 0 to 1000 by 1 with 1 secondary levels between each make 2001 "
         "levels, more than 1000."},
        {"manual 0 to 100 by 1 with 9", manual(0, 100, 1, 9), ""},
        {"manual 0 to 100 by 1 with 10", manual(0, 100, 1, 10), "make 1101 levels, more than 1000."},
        {"one exact level and 2000 empty items",
         [](Set &s) {
             s.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
             Set::ContourLevels_ManualExact_LevelsListType l;
             l.AddToTail(
                 {KV_String(("65" + std::string(2000, ',')).c_str()), Set::GetContourStyleID_Primary()});
             s.SetContourLevels_ManualExact_Levels(l);
         },
         "cannot be read"},
    };
    TemporaryFolder folder;
    const KV_FileName grid = WriteGrid(folder, "r.grd", MakeRangeTree(47.3, 92.8));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ReportedErrors errors;
        LumaraPlot plot;
        plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
        c.Configure(plot.AccessPlotOptionsSet_ReadWrite());
        const std::vector<double> levels = Levels(plot);
        EXPECT_LE(levels.size(), size_t(LumaraPlot::MaxContourLevelSteps) + 1);
        if (std::string(c.Said).empty()) {
            EXPECT_FALSE(levels.empty());
            continue;
        }
        EXPECT_TRUE(levels.empty());
        ASSERT_EQ(errors.Errors().size(), 1u);
        EXPECT_NE(errors.Errors()[0].find(c.Said), std::string::npos) << errors.Errors()[0];
    }
}

// A plot that shows contours but whose levels all lie at or above the grid's highest value (a
// constant grid of 65 under levels 65 to 85) draws not one line: said once, naming the grid and
// the ranges, rather than a blank plot without a word. A level below the highest draws.
TEST(LumaraPlot, LevelsOutsideTheGridsRangeAreSaidOnce) {
    TemporaryFolder folder;
    const KV_FileName flat = WriteGrid(folder, "flat.grd", MakeRangeTree(65.0, 65.0, 41));
    {
        ReportedErrors errors;
        LumaraPlot plot;
        Set &o = plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(flat);
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
        // None of the levels is drawn: each lies at or above the grid's values.
        EXPECT_EQ(Levels(plot), (std::vector<double>{}));
        plot.InvalidateCaches();
        Levels(plot);
        ASSERT_EQ(errors.Errors().size(), 1u) << testing::PrintToString(errors.Errors());
        EXPECT_NE(errors.Errors()[0].find("Contour levels not drawn|The plot of \""), std::string::npos);
        EXPECT_NE(
            errors.Errors()[0].find("flat.grd\" draws no contour line: no contour level (65 to 85) lies "
                                    "within the range of the grid's values, 65 to 65."),
            std::string::npos)
            << errors.Errors()[0];
    }
    {
        // The grid holds 32-bit values: its 0.1 lies above the level 0.1 and its 0.9 below the
        // level 0.9, which the range says with the digits that show it.
        ReportedErrors errors;
        LumaraPlot plot;
        Set &o = plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(WriteGrid(folder, "tenths.grd", MakeRangeTree(0.1, 0.9)));
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
        Set::ContourLevels_ManualExact_LevelsListType levels;
        levels.AddToTail({"0.1, 0.5, 0.9", Set::GetContourStyleID_Primary()});
        o.SetContourLevels_ManualExact_Levels(levels);
        EXPECT_EQ(Levels(plot), (std::vector<double>{0.5}));
        ASSERT_EQ(errors.Errors().size(), 1u) << testing::PrintToString(errors.Errors());
        EXPECT_NE(
            errors.Errors()[0].find("tenths.grd\" draws no contour line at the levels 0.1 and 0.9: outside "
                                    "the range of the grid's values, 0.100000001 to 0.899999976, no "
                                    "contour lies there."),
            std::string::npos)
            << errors.Errors()[0];
    }
    ReportedErrors errors;
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
        WriteGrid(folder, "range.grd", MakeRangeTree(47.3, 92.8)));
    plot.AccessPlotOptionsSet_ReadWrite().SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
    Levels(plot);
    EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
}

// A grid of one row draws no contour: the plot says why, as the batch export refuses it, rather
// than showing a blank plot without a word.
TEST(LumaraPlot, AOneRowGridIsToldAsTheBatchTellsIt) {
    TemporaryFolder folder;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    KV_Array2D<double> values(11, 1);
    for (int32_t i = 0; i < 11; ++i)
        values(i, 0) = 50 + 4 * i;
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Row", 11, 1, 100, 100, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(0, 0), 0, values));
    const KV_FileName grid = WriteGrid(folder, "row.grd", tree);
    ReportedErrors errors;
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
    Levels(plot);
    ASSERT_EQ(errors.Errors().size(), 1u) << testing::PrintToString(errors.Errors());
    EXPECT_EQ(errors.Errors()[0],
              "Grid cannot be contoured|" + Str(LumaraPlot::GetUncontourableGridText(grid)));
    EXPECT_NE(errors.Errors()[0].find("row.grd\" cannot be contoured: its data points lie on one line"),
              std::string::npos);
}

TEST(LumaraPlot, ACopySharesTheGridAndKeepsItsOwnCaches) {
    TemporaryFolder folder;
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
        WriteGrid(folder, "r.grd", MakeRangeTree(47.3, 92.8)));
    ASSERT_FALSE(Levels(plot).empty());
    LumaraPlot copy(plot);
    EXPECT_TRUE(copy.GetSectionTreeHandle() == plot.GetSectionTreeHandle());
    copy.AccessPlotOptionsSet_ReadWrite().SetContourLevels_Automatic_NumPrimaryLevels(2);
    EXPECT_EQ(Levels(copy), (std::vector<double>{60, 70, 80}));
    EXPECT_EQ(Levels(plot), (std::vector<double>{50, 55, 60, 65, 70, 75, 80, 85, 90}));
    EXPECT_NE(copy.GetChecksum(), plot.GetChecksum());
}

TEST(LumaraPlot, AGridChangedThroughAnotherHandleInvalidatesEveryPlotOnIt) {
    TemporaryFolder folder;
    const KV_FileName grid = WriteGrid(folder, "r.grd", MakeRangeTree(47.3, 92.8));
    LumaraPlot first;
    first.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
    LumaraPlot second(first);
    EXPECT_EQ(first.GetMaxGridValue(), second.GetMaxGridValue());
    const KV_UID checksum = first.GetChecksum();

    SRBGF_SectionTreeHandle other = SRBGF_GetSectionTreeHandle(grid, 3);
    SRBGF_SectionTree &tree = other.AccessData_ReadWrite_Begin();
    tree = MakeRangeTree(10, 20);
    other.Imp_AccessData_ReadWrite_End();

    EXPECT_EQ(first.GetMaxGridValue(), 20);
    EXPECT_EQ(second.GetMaxGridValue(), 20);
    EXPECT_NE(first.GetChecksum(), checksum);
}

SRBGF_UnsavedGridChoiceType PickOpenGrid(const KV_FileName &) {
    return SRBGF_UnsavedGridChoice_UseOpenGrid;
}
SRBGF_UnsavedGridChoiceType PickFile(const KV_FileName &) {
    return SRBGF_UnsavedGridChoice_UseFile;
}

// A plot made of a grid file that is open with unsaved changes (every node now 10 to 20) shows the
// file as saved (47.3 to 92.8), unless the user picks the open grid; the open grid stays changed,
// and a plot that already showed it keeps following it.
TEST(LumaraPlot, APlotOfAChangedOpenGridShowsTheFileUnlessTheUserPicksTheOpenGrid) {
    TemporaryFolder folder;
    const KV_FileName grid = WriteGrid(folder, "r.grd", MakeRangeTree(47.3, 92.8));
    LumaraPlot before;
    before.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
    EXPECT_NEAR(before.GetMaxGridValue(), 92.8, 1e-4);
    SRBGF_SectionTreeHandle open = SRBGF_GetSectionTreeHandle(grid, 3);
    open.AccessData_ReadWrite_Begin() = MakeRangeTree(10, 20);
    open.Imp_AccessData_ReadWrite_End();
    struct Case {
        SRBGF_UnsavedGridChoiceHook Hook;
        double Max;
    } const cases[] = {{nullptr, 92.8}, {&PickFile, 92.8}, {&PickOpenGrid, 20}};
    for (const Case &c : cases) {
        SRBGF_SetUnsavedGridChoiceHook(c.Hook);
        LumaraPlot plot;
        plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
        EXPECT_NEAR(plot.GetMaxGridValue(), c.Max, 1e-4);
        // Options changed later keep the grid the plot took up.
        plot.AccessPlotOptionsSet_ReadWrite().SetShowContours(false);
        EXPECT_NEAR(plot.GetMaxGridValue(), c.Max, 1e-4);
        EXPECT_DOUBLE_EQ(before.GetMaxGridValue(), 20);
        EXPECT_TRUE(open.NeedsToBeSaved());
        EXPECT_DOUBLE_EQ(SRBGF_SectionTreeUtil_FindExtremeGridPoints(open.AccessData_ReadOnly()).Maximum, 20);
    }
    SRBGF_SetUnsavedGridChoiceHook(nullptr);
}

TEST(LumaraPlot, GradientImageIsRebuiltOnlyWhenItsInputsChange) {
    TemporaryFolder folder;
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
        WriteGrid(folder, "c.grd", MakeConeTree(21, 50)));
    plot.GetFieldGradientRastorImage();
    EXPECT_EQ(plot.GetNumFieldGradientImagesBuilt(), 1);
    // An option the image does not depend on: revalidated, not rebuilt.
    plot.AccessPlotOptionsSet_ReadWrite().SetShowContours(false);
    plot.GetFieldGradientRastorImage();
    EXPECT_EQ(plot.GetNumFieldGradientImagesBuilt(), 1);
    // The rotation is one of its inputs.
    plot.AccessPlotOptionsSet_ReadWrite().SetRotationCategory(Set::RotationCategory_NorthRight);
    plot.GetFieldGradientRastorImage();
    EXPECT_EQ(plot.GetNumFieldGradientImagesBuilt(), 2);
}

TEST(LumaraPlot, MissingGridIsReportedOnceAndGivesAnEmptyPlot) {
    TemporaryFolder folder;
    ReportedErrors errors;
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(folder.File("Missing.grd"));
    EXPECT_TRUE(plot.IsPrimaryGridNull());
    EXPECT_FALSE(plot.AreAnyContourLevelsDefined());
    plot.GetChecksum();
    ASSERT_EQ(errors.Errors().size(), 1u);
    EXPECT_NE(errors.Errors()[0].find("Missing.grd"), std::string::npos);
    // The default name is a new plot's: no report.
    LumaraPlot unnamed;
    EXPECT_TRUE(unnamed.IsPrimaryGridNull());
    EXPECT_EQ(errors.Errors().size(), 1u);
}

} // namespace
