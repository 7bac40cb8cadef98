// The multiple-grid combining tool's combination: three small grids whose node values are known,
// combined from left to right with each of the five methods, the source section that records the
// inputs, the options its configuration folder keeps, and a failed read that leaves an old output.

#include "GridCombiningTestSupport.h"
#include "SondrelProgramText.h"

#include "KV_ProgressReportService.h"
#include "KV_Registry.h"
#include "Lumara_MultipleGridCombiningTool.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {
using namespace lumara_test;
using namespace combining_test;
using Combine = SRBGF_SectionTreeTransformation_CombineGrids;

double P1(int i, int j) {
    return 60 + 10 * i + j;
}
double P2(int, int j) {
    return 50 + j;
}
double P3(int i, int) {
    return 40 + i;
}

double Db(double level) {
    return std::pow(10.0, level / 10);
}

struct MethodCase {
    int32_t Code;
    double (*Expected)(double, double, double);
};

// Each method applied as ((P1 with P2) with P3).
const MethodCase MethodCases[] = {
    {Combine::DataPointCombinationFunctionCode_Add, [](double a, double b, double c) { return a + b + c; }},
    {Combine::DataPointCombinationFunctionCode_Subtract,
     [](double a, double b, double c) { return a - b - c; }},
    {Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels,
     [](double a, double b, double c) { return 10 * std::log10(Db(a) + Db(b) + Db(c)); }},
    {Combine::DataPointCombinationFunctionCode_SubtractAsNoiseDecibels,
     [](double a, double b, double c) { return 10 * std::log10(Db(a) - Db(b) - Db(c)); }},
    {Combine::DataPointCombinationFunctionCode_Maximum,
     [](double a, double b, double c) { return std::max(a, std::max(b, c)); }},
};

class MultipleGridCombining : public testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        Options.InputGridFiles.SetLength(3, KV_FileName());
        Options.InputGridFiles[0] = WriteGrid(Folder, "one.grd", MakeGrid(&P1, "First"));
        Options.InputGridFiles[1] = WriteGrid(Folder, "two.grd", MakeGrid(&P2, "Second"));
        Options.InputGridFiles[2] = WriteGrid(Folder, "three.grd", MakeGrid(&P3));
        Options.OutputGridFile = Folder.File("out.grd");
    }
    TemporaryFolder Folder;
    Lumara_MultipleGridCombiningToolOptions Options;
};

TEST_F(MultipleGridCombining, EachMethodCombinesLeftToRightAtEveryNode) {
    for (const MethodCase &c : MethodCases) {
        SCOPED_TRACE(Str(Combine::GetFunctionName(c.Code)));
        Options.CombinationFunction = c.Code;
        Lumara_MultipleGridCombiningTool_CombineGrids(Options);
        const std::vector<double> values = NodeValues(ReadGrid(Options.OutputGridFile));
        ASSERT_EQ(values.size(), size_t(N * N));
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j)
                EXPECT_NEAR(values[i * N + j], c.Expected(P1(i, j), P2(i, j), P3(i, j)), 1e-4)
                    << "node " << i << ", " << j;
    }
}

TEST_F(MultipleGridCombining, TheNewSourceSectionRecordsTheInputsAndTheMethod) {
    Options.CombinationFunction = Combine::DataPointCombinationFunctionCode_Maximum;
    Lumara_MultipleGridCombiningTool_CombineGrids(Options);
    const SRBGF_SectionTree tree = ReadGrid(Options.OutputGridFile);
    const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    ASSERT_NE(sorc, nullptr);
    EXPECT_EQ(Str(sorc->Category), "Combined");
    // The first grid's own source moved inside, then the second's copy; the third has none.
    EXPECT_EQ(ChildTags(*sorc), (std::vector<std::string>{"DESS", "DESL", "TIME", "DATE", "PROG",
                                                          "SORC:First", "SORC:Second"}));
    // Only one top-level source section is left.
    int sources = 0;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        sources += dynamic_cast<const SRBGF_Section_SORC *>(it.Value()) != nullptr;
    EXPECT_EQ(sources, 1);
    EXPECT_EQ(Str(SRBGF_SectionUtil_GetChildSection_DESS(*sorc)->Text),
              "Combined 3 grid files using the method 'Maximum (max (P1, P2))'");
    const std::string text = Str(SRBGF_SectionUtil_GetChildSection_DESL(*sorc)->Text);
    EXPECT_EQ(text.rfind("This grid file was created by combining the following grids...\n\n"
                         "    one.grd\n    two.grd\n    three.grd\n\n...using the method...\n\n"
                         "    Maximum (max (P1, P2))\n\nThe operation was performed at ",
                         0),
              0u)
        << text;
    EXPECT_NE(text.back(), '\n');
}

TEST_F(MultipleGridCombining, AFirstGridWithoutSourceGetsANewSourceHoldingOnlyTheOthers) {
    Options.InputGridFiles[0] = WriteGrid(Folder, "bare.grd", MakeGrid(&P3));
    Lumara_MultipleGridCombiningTool_CombineGrids(Options);
    const SRBGF_SectionTree tree = ReadGrid(Options.OutputGridFile);
    const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    ASSERT_NE(sorc, nullptr);
    EXPECT_EQ(Str(sorc->Category), "Combined");
    EXPECT_EQ(ChildTags(*sorc),
              (std::vector<std::string>{"DESS", "DESL", "TIME", "DATE", "PROG", "SORC:Second"}));
}

TEST_F(MultipleGridCombining, AnUnreadableGridLeavesTheOldOutputAsItWas) {
    std::ofstream(sondrel_test::SystemPath(Options.OutputGridFile.GetPathName().GetCharPtr()))
        << "old output";
    std::ofstream(Folder.Path("two.grd")) << "not a grid";
    EXPECT_THROW(Lumara_MultipleGridCombiningTool_CombineGrids(Options), KV_Exception);
    std::ifstream in(sondrel_test::SystemPath(Options.OutputGridFile.GetPathName().GetCharPtr()));
    std::string old;
    std::getline(in, old);
    EXPECT_EQ(old, "old output");
}

// A folder named as an input grid is told as a folder, by its name, not as a file the system
// refused to open; the old output stays.
TEST_F(MultipleGridCombining, AFolderGivenAsAGridIsNamedAsAFolder) {
    std::ofstream(sondrel_test::SystemPath(Options.OutputGridFile.GetPathName().GetCharPtr()))
        << "old output";
    const std::string folder = Folder.Path("a folder.grd");
    std::filesystem::create_directories(folder);
    Options.InputGridFiles[1] = KV_FileName(sondrel_test::ProgramText(folder).c_str());
    try {
        Lumara_MultipleGridCombiningTool_CombineGrids(Options);
        ADD_FAILURE() << "no error";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetDescription()),
                  "\"" + sondrel_test::ProgramText(folder) + "\" is a folder, not a grid file.");
    }
    std::ifstream in(sondrel_test::SystemPath(Options.OutputGridFile.GetPathName().GetCharPtr()));
    std::string old;
    std::getline(in, old);
    EXPECT_EQ(old, "old output");
}

// An output that is one of the inputs, by its name or by another path to it, is refused before
// anything is read or written: the input stays byte for byte as it was.
TEST_F(MultipleGridCombining, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
    const auto bytes = [](const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string second = Folder.Path("two.grd"), before = bytes(second);
    ASSERT_FALSE(before.empty());
    std::filesystem::create_hard_link(second, Folder.Path("link.grd"));
    const std::string program = sondrel_test::ProgramText(second);
    const std::string folder = program.substr(0, program.rfind('/'));
    for (const std::string &name :
         {program, folder + "/./two.grd", folder + "/../" + folder.substr(folder.rfind('/') + 1) + "/two.grd",
          sondrel_test::ProgramText(Folder.Path("link.grd"))}) {
        SCOPED_TRACE(name);
        Options.OutputGridFile = KV_FileName(name.c_str());
        try {
            Lumara_MultipleGridCombiningTool_CombineGrids(Options);
            ADD_FAILURE() << "combined over an input";
        } catch (const KV_Exception &error) {
            EXPECT_EQ(Str(error.GetName()), Lumara_OutputIsAnInputTitle);
            EXPECT_NE(Str(error.GetDescription()).find("is also one of the grids to combine"),
                      std::string::npos)
                << Str(error.GetDescription());
        }
        EXPECT_EQ(bytes(second), before);
    }
}

// What a hand-edited configuration holds outside the dialog's ranges reaches the tool at the
// nearest limit or as the default; the input list is emptied when the folder has none.
TEST(MultipleGridCombiningOptions, StoredValuesAreReadBackWithinTheirRanges) {
    EnsureFrameworkInitialized();
    KV_RegistryFolder *folder = Lumara_MultipleGridCombiningTool_GetConfigurationFolder();
    ASSERT_NE(folder, nullptr);
    Lumara_MultipleGridCombiningToolOptions &o = Lumara_MultipleGridCombiningTool_AccessOptions();
    o.InputGridFiles.SetLength(2, KV_FileName(KV_String("a.grd")));
    o.OutputGridFile = KV_FileName(KV_String("result.grd"));
    o.CombinationFunction = 3;
    o.MaxSamePointSeparationInMeters = 25;
    Lumara_MultipleGridCombiningTool_SaveOptions();
    o = Lumara_MultipleGridCombiningToolOptions();
    Lumara_MultipleGridCombiningTool_LoadOptions();
    EXPECT_EQ(o.InputGridFiles.GetLength(), 2);
    EXPECT_EQ(Str(o.OutputGridFile.GetFileName()), "result.grd");
    EXPECT_EQ(o.CombinationFunction, 3);
    EXPECT_DOUBLE_EQ(o.MaxSamePointSeparationInMeters, 25);

    struct Case {
        int32_t Code;
        double Separation;
        int32_t ExpectedCode;
        double ExpectedSeparation;
    };
    for (const Case &c : {Case{7, 5e6, 0, 10000}, Case{-1, -3, 0, 0}, Case{4, 0.5, 4, 0.5}, Case{4, 0, 4, 0},
                          Case{4, 20000, 4, 10000}}) {
        KV_SetInt32(folder, "CombinationFunction", c.Code);
        KV_SetDouble(folder, "MaxSamePointSeparationInMeters", c.Separation);
        Lumara_MultipleGridCombiningTool_LoadOptions();
        EXPECT_EQ(o.CombinationFunction, c.ExpectedCode) << c.Code;
        EXPECT_DOUBLE_EQ(o.MaxSamePointSeparationInMeters, c.ExpectedSeparation) << c.Separation;
    }
    folder->Delete("InputGridFiles");
    Lumara_MultipleGridCombiningTool_LoadOptions();
    EXPECT_EQ(o.InputGridFiles.GetLength(), 0);
    folder->DeleteAll();
    o = Lumara_MultipleGridCombiningToolOptions();
}

// The folder already holds a list when the tool saves again: after an earlier run, and after a
// restart whose configuration file brought the list back. Each save replaces it with the new one.
TEST(MultipleGridCombiningOptions, EverySaveReplacesTheStoredList) {
    EnsureFrameworkInitialized();
    const KV_BadAssertActionType action = KV_GetBadAssertAction();
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    KV_RegistryFolder *folder = Lumara_MultipleGridCombiningTool_GetConfigurationFolder();
    ASSERT_NE(folder, nullptr);
    folder->DeleteAll();
    Lumara_MultipleGridCombiningToolOptions &o = Lumara_MultipleGridCombiningTool_AccessOptions();
    const auto saveList = [&](std::initializer_list<const char *> names) {
        o.InputGridFiles.SetLength(int32_t(names.size()), KV_FileName());
        int32_t i = 0;
        for (const char *name : names)
            o.InputGridFiles[i++] = KV_FileName(KV_String(name));
        Lumara_MultipleGridCombiningTool_SaveOptions();
        o = Lumara_MultipleGridCombiningToolOptions();
        Lumara_MultipleGridCombiningTool_LoadOptions();
        std::vector<std::string> stored;
        for (int32_t k = 0; k < o.InputGridFiles.GetLength(); ++k)
            stored.push_back(Str(o.InputGridFiles[k].GetFileName()));
        return stored;
    };
    EXPECT_EQ(saveList({"a.grd", "b.grd"}), (std::vector<std::string>{"a.grd", "b.grd"}));
    EXPECT_EQ(saveList({"c.grd", "d.grd", "e.grd"}), (std::vector<std::string>{"c.grd", "d.grd", "e.grd"}));
    // The configuration as the next run reads it from its file.
    const KV_String saved = folder->WriteToString();
    folder->DeleteAll();
    folder->ReadFromString(saved);
    EXPECT_EQ(saveList({"f.grd", "g.grd"}), (std::vector<std::string>{"f.grd", "g.grd"}));
    folder->DeleteAll();
    o = Lumara_MultipleGridCombiningToolOptions();
    KV_SetBadAssertAction(action);
}

// The combination reports its progress from loops over every point, but the display is reached
// through the service's throttle: a display that takes every update it is offered sees a few
// hundred at most for tens of thousands of points, not one per point.
TEST(MultipleGridCombiningProgress, TheDisplayIsNotUpdatedAtEveryPoint) {
    EnsureFrameworkInitialized();
    struct CountingHook : KV_ProgressReportService_DisplayHook {
        void Display() override {}
        void Erase() override {}
        void Update(const KV_ProgressReportService_Status &) override { ++Updates; }
        int32_t Updates = 0;
    } hook;
    constexpr int32_t n = 150;
    TemporaryFolder folder;
    const auto grid = [&](const char *name, double offset) {
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(
            new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
        KV_Array2D<double> values(n, n);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                values(i, j) = offset + 0.1 * i + 0.01 * j;
        tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", n, n, 10, 10, SRBGF_Section_GRID::Unit_Meters,
                                                         KV_Point<double>(0, 0), 0, values));
        return WriteGrid(folder, name, tree);
    };
    Lumara_MultipleGridCombiningToolOptions options;
    options.InputGridFiles.SetLength(2, KV_FileName());
    options.InputGridFiles[0] = grid("a.grd", 50);
    options.InputGridFiles[1] = grid("b.grd", 60);
    options.OutputGridFile = folder.File("sum.grd");
    KV_ProgressReportService_DisplayHook *previous =
        KV_ProgressReportService_RegisterPrimaryDisplayHook(&hook);
    // Every update offered is taken.
    KV_ProgressReportService_SetAppearDelay(KV_ElapsedTime(int64_t(0)));
    KV_ProgressReportService_SetUpdateInterval(KV_ElapsedTime(int64_t(0)));
    Lumara_MultipleGridCombiningTool_CombineGrids(options);
    KV_ProgressReportService_SetAppearDelay(KV_ElapsedTime(int64_t(100)));
    KV_ProgressReportService_SetUpdateInterval(KV_ElapsedTime(int64_t(100)));
    KV_ProgressReportService_RegisterPrimaryDisplayHook(previous);
    KV_ProgressReportService_Manager::Erase();
    EXPECT_GT(hook.Updates, 0);
    EXPECT_LT(hook.Updates, n * n / 50);
    const std::vector<double> values = NodeValues(ReadGrid(options.OutputGridFile));
    ASSERT_EQ(values.size(), size_t(n * n));
    EXPECT_NEAR(values[n * n - 1], 110 + 0.2 * (n - 1) + 0.02 * (n - 1), 1e-4);
}

} // namespace

namespace {
// Grids with the models' valid range of 0 to 9.999E9.
SRBGF_SectionTree ModelGrid(double (*f)(int, int)) {
    SRBGF_SectionTree tree = MakeGrid(f);
    tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 9.999e9));
    return tree;
}
double Quiet(int i, int j) {
    return 50 + i - j;
}
double Loud(int i, int) {
    return 52 + i;
}

// Quiet - Loud is negative at every node, and Quiet - Loud - Loud more so: the tool writes the
// differences, not missing data. A decibel difference where the second is louder everywhere leaves
// every node missing, and the tool refuses to write such a grid.
TEST_F(MultipleGridCombining, DifferencesKeepTheirSignAndAnAllMissingResultIsNotWritten) {
    Options.InputGridFiles.SetLength(3, KV_FileName());
    Options.InputGridFiles[0] = WriteGrid(Folder, "quiet.grd", ModelGrid(&Quiet));
    Options.InputGridFiles[1] = WriteGrid(Folder, "loud.grd", ModelGrid(&Loud));
    Options.InputGridFiles[2] = Options.InputGridFiles[1];
    Options.CombinationFunction = Combine::DataPointCombinationFunctionCode_Subtract;
    Lumara_MultipleGridCombiningTool_CombineGrids(Options);
    const SRBGF_SectionTree result = ReadGrid(Options.OutputGridFile);
    const std::vector<double> values = NodeValues(result);
    ASSERT_EQ(values.size(), size_t(N * N));
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            EXPECT_NEAR(values[i * N + j], Quiet(i, j) - 2 * Loud(i, j), 0.01) << "node " << i << ", " << j;
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(result), N * N);

    std::filesystem::remove(
        sondrel_test::SystemPath(Options.OutputGridFile.GetAbsolutePathName().GetCharPtr()));
    Options.CombinationFunction = Combine::DataPointCombinationFunctionCode_SubtractAsNoiseDecibels;
    try {
        Lumara_MultipleGridCombiningTool_CombineGrids(Options);
        ADD_FAILURE() << "an all-missing grid was written";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Grid has no data points");
    }
    EXPECT_FALSE(std::filesystem::exists(
        sondrel_test::SystemPath(Options.OutputGridFile.GetAbsolutePathName().GetCharPtr())));
}
} // namespace
