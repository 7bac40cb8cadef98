// The plotter's batch command lines, run as another program runs them: the installed program is
// copied into a fresh folder with a grid and a plot and started there without a display; each
// run is judged by its exit code, the batch error flag file and the files it wrote. A failed run
// writes no output and leaves an old output as it was; a good run leaves the configuration file
// unsaved.

#include "LumaraTestSupport.h"
#include "SondrelTestProcess.h"

#include "KVCG_ScalarFieldUtil.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "Lumara_PlotHandle.h"
#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SondrelRingCheck.h"
#include "WalkthroughTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {
using namespace lumara_test;
namespace fs = std::filesystem;
using Set = LumaraPlotOptionsSet;

std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string RunCommand(const std::vector<std::string> &arguments) {
    return sondrel_test::StandardOutput(arguments, sondrel_test::Stream::Discard);
}

bool Have(const char *tool) {
    return sondrel_test::ProgramOnPath(tool);
}

// The program in a folder of its own, with the cone grid "a.grd" and a plot of it "a.lmr" with
// contours at 65, 75 and 85, both in UTM zone 18.
class BatchRun : public testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        Program = Folder.Path("lumara");
        fs::copy_file(LUMARA_PROGRAM, Program);
        // The legend form every plot starts from lies beside the program.
        fs::copy_file(fs::path(LUMARA_PROGRAM).parent_path() / "Standard.lumara_legend",
                      Folder.Path("Standard.lumara_legend"));
        SRBGF_SectionTree tree = MakeConeTree(41, 50.0);
        tree.AddBeforeENDFSection(new SRBGF_Section_PNTS("Runway End", KV_Point<double>(500000, 4400000)));
        WriteGrid(Folder, "a.grd", tree);
        // Values 0 to 120 over 11 x 11 nodes 100 m apart in a local system: the node (i, i) holds 12 i.
        WriteGrid(Folder, "local.grd", MakeRangeTree(0, 120));
        // The cone's own system as "a.coordsys", and longitude and latitude as "ll.coordsys".
        KVGIS_CoordinateSystemInputToken utm;
        utm.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
        utm.SetOptions_UTM(KVGIS_CoordinateSystemOptions_UTM(18, 500000, 0));
        utm.SaveToFile(Folder.File("a.coordsys"));
        KVGIS_CoordinateSystemInputToken longLat;
        longLat.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_LongLat);
        longLat.SaveToFile(Folder.File("ll.coordsys"));
        WritePlot("a.lmr");
    }
    void WritePlot(const std::string &name) {
        LumaraPlot plot;
        Set &o = plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(Folder.File("a.grd"));
        o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
        Set::ContourLevels_ManualExact_LevelsListType levels;
        levels.AddToTail({"65, 75, 85", Set::GetContourStyleID_Primary()});
        o.SetContourLevels_ManualExact_Levels(levels);
        plot.WriteToLumara4PlotFormatFile(Folder.File(name));
    }
    // Runs the program with the arguments in its folder, without a display (and with the extra
    // environment entries); its exit code.
    int Run(const std::vector<std::string> &arguments, const std::vector<std::string> &extra = {}) {
        std::vector<std::string> words{Program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        // The extra entries replace those of the same name.
        const auto replaced = [&extra](const std::string &entry) {
            for (const std::string &e : extra)
                if (entry.rfind(e.substr(0, e.find('=') + 1), 0) == 0)
                    return true;
            return false;
        };
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0 && !replaced(*e))
                env.push_back(*e);
        env.insert(env.end(), extra.begin(), extra.end());
        std::vector<char *> envp;
        for (std::string &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Folder.Path("stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, Folder.Path("stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const fs::path previous = fs::current_path();
        fs::current_path(Folder.Path(""));
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), envp.data());
        fs::current_path(previous);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string FlagFile() const { return ReadText(Folder.Path("lumaraBatchErrorFlagFile.txt")); }
    bool Exists(const std::string &name) const { return fs::exists(Folder.Path(name)); }
    std::string Listing() const {
        std::string names;
        for (const auto &entry : fs::directory_iterator(Folder.Path("")))
            names += entry.path().filename().string() + " ";
        return names;
    }

    TemporaryFolder Folder;
    std::string Program;
};

// ---- the good runs ----

struct GoodRun {
    const char *name;
    std::vector<std::string> arguments;
    std::vector<const char *> written;
};

void PrintTo(const GoodRun &run, std::ostream *out) {
    *out << run.name;
}

class GoodBatchRun : public BatchRun, public testing::WithParamInterface<GoodRun> {};

TEST_P(GoodBatchRun, EndsWithExitCodeZeroAndWritesItsFilesOnly) {
    const GoodRun &run = GetParam();
    if (std::string(run.name) == "se_named_plot")
        WritePlot("b.lmr");
    WriteText(Folder.Path("a.pts"), "P1,500000,4400000\n");
    fs::create_directories(Folder.Path("tmp"));
    EXPECT_EQ(Run(run.arguments, {"XDG_STATE_HOME=" + Folder.Path("state"), "TMPDIR=" + Folder.Path("tmp")}),
              0)
        << ReadText(Folder.Path("stderr.txt")) << FlagFile();
    for (const char *file : run.written)
        EXPECT_TRUE(Exists(file)) << file << " among " << Listing();
    EXPECT_FALSE(Exists("lumaraBatchErrorFlagFile.txt"));
    // A run that logs nothing leaves no log: none in the state folder, none in the temporary one.
    EXPECT_FALSE(Exists("state/sondrel/lumara.log"));
    EXPECT_TRUE(fs::is_empty(Folder.Path("tmp")));
    // The batch options end start-up before the configuration would be saved.
    EXPECT_FALSE(Exists("Lumara.cfg"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, GoodBatchRun,
    testing::Values(
        GoodRun{"dxf_default", {"-exporttodxf", "a.grd", "a.lmr", "out.dxf", "Default"}, {"out.dxf"}},
        GoodRun{"dxf_longlat", {"-exporttodxf", "a.grd", "a.lmr", "ll.dxf", "LongLat"}, {"ll.dxf"}},
        // Only the grid: the plot is a.lmr, the shapefiles are named after a.shp, one a layer.
        GoodRun{"se_default",
                {"-se", "a.grd", "default"},
                {"a_ContourLine_Lines.shp", "a_ContourLine_Lines.dbf"}},
        GoodRun{"se_named_plot", {"-SE", "a.grd", "DEFAULT", "b"}, {"a_ContourLine_Lines.shp"}},
        GoodRun{"png", {"-exporttopng", "a.grd", "a.lmr", "a.png", "1200"}, {"a.png"}},
        GoodRun{"pi_derived_names", {"-pi", "a.grd", "default"}, {"a.out"}},
        GoodRun{"pi_named_files", {"-pi", "a.grd", "default", "a.pts", "values"}, {"values.out"}}),
    [](const testing::TestParamInfo<GoodRun> &p) { return std::string(p.param.name); });

// ---- an output named as one of the run's inputs ----

// Every export with its output named as each file it reads, by its own name or by another path to
// it: the run ends with exit code 1 before anything is written, naming the output and the input
// it would have replaced, and every file of the folder is left byte for byte as it was.
struct OutputIsInputRun {
    const char *name;
    std::vector<std::string> arguments;
    const char *role; // the input's role as the refusal names it
};

void PrintTo(const OutputIsInputRun &run, std::ostream *out) {
    *out << run.name;
}

class OutputIsInputBatchRun : public BatchRun, public testing::WithParamInterface<OutputIsInputRun> {
protected:
    std::map<std::string, std::string> FolderBytes() const {
        std::map<std::string, std::string> files;
        for (const auto &entry : fs::recursive_directory_iterator(Folder.Path("")))
            if (entry.is_regular_file())
                files[entry.path().lexically_relative(Folder.Path("")).string()] = ReadText(entry.path());
        // What the run may write beside the inputs: its messages, its error flag and its logs.
        for (const char *name : {"stdout.txt", "stderr.txt", "lumaraBatchErrorFlagFile.txt"})
            files.erase(name);
        std::erase_if(files, [](const auto &file) { return file.first.rfind("state/", 0) == 0; });
        return files;
    }
};

TEST_P(OutputIsInputBatchRun, IsRefusedAndEveryInputKept) {
    const OutputIsInputRun &run = GetParam();
    WriteText(Folder.Path("a.pts"), "P1,500000,4400000\n");
    // Inputs under names an export writes: a plot named as a DXF file, a grid, a plot and a
    // coordinate-system file named as the shapefiles of the output "x", another link to the grid.
    WritePlot("plot.dxf");
    fs::copy_file(Folder.Path("a.grd"), Folder.Path("x_ContourLine_Lines.shp"));
    WritePlot("x_ContourLine_Lines.dbf");
    fs::copy_file(Folder.Path("a.coordsys"), Folder.Path("x_ContourLine_Lines.prj"));
    fs::create_hard_link(Folder.Path("a.grd"), Folder.Path("link.grd"));
    fs::create_directories(Folder.Path("sub"));
    const std::map<std::string, std::string> before = FolderBytes();
    EXPECT_EQ(Run(run.arguments, {"XDG_STATE_HOME=" + Folder.Path("state")}), 1)
        << ReadText(Folder.Path("stderr.txt"));
    const std::string error = ReadText(Folder.Path("stderr.txt"));
    EXPECT_NE(error.find("Output File Is an Input"), std::string::npos) << error;
    EXPECT_NE(error.find(run.role), std::string::npos) << error;
    EXPECT_NE(FlagFile().find(run.role), std::string::npos) << FlagFile();
    EXPECT_TRUE(FolderBytes() == before) << Listing();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, OutputIsInputBatchRun,
    testing::Values(
        OutputIsInputRun{"png_grid", {"-exporttopng", "a.grd", "a.lmr", "a.grd", "600"}, "the grid file"},
        OutputIsInputRun{"png_plot", {"-exporttopng", "a.grd", "a.lmr", "a.lmr", "600"}, "the plot file"},
        OutputIsInputRun{"png_grid_other_path",
                         {"-exporttopng", "a.grd", "a.lmr", "sub/../a.grd", "600"},
                         "the grid file"},
        OutputIsInputRun{
            "png_grid_hard_link", {"-exporttopng", "a.grd", "a.lmr", "link.grd", "600"}, "the grid file"},
        OutputIsInputRun{
            "dxf_plot", {"-exporttodxf", "a.grd", "plot.dxf", "plot", "default"}, "the plot file"},
        OutputIsInputRun{
            "se_grid", {"-se", "x_ContourLine_Lines.shp", "default", "a.lmr", "x"}, "the grid file"},
        OutputIsInputRun{
            "se_plot", {"-se", "a.grd", "default", "x_ContourLine_Lines.dbf", "x"}, "the plot file"},
        OutputIsInputRun{"se_coordinate_system",
                         {"-se", "a.grd", "x_ContourLine_Lines.prj", "a.lmr", "x"},
                         "the coordinate-system file"},
        OutputIsInputRun{"pi_grid", {"-pi", "a.grd", "default", "a.pts", "a.grd"}, "the grid file"},
        OutputIsInputRun{"pi_points", {"-pi", "a.grd", "default", "a.pts", "a.pts"}, "the points file"},
        OutputIsInputRun{"pi_points_other_path",
                         {"-pi", "a.grd", "default", "a.pts", "./sub/../a.pts"},
                         "the points file"},
        OutputIsInputRun{"pi_coordinate_system",
                         {"-pi", "a.grd", "a.coordsys", "a.pts", "a.coordsys"},
                         "the coordinate-system file"}),
    [](const testing::TestParamInfo<OutputIsInputRun> &p) { return std::string(p.param.name); });

// ---- an output named with a backslash ----

// A backslash in an output's name is a letter of it, as a Linux name holds it: each export writes
// its file under the name typed beside the folder "sub", which the name begins with, and nothing
// in that folder.
TEST_F(BatchRun, AnOutputNamedWithABackslashIsWrittenAsTyped) {
    WriteText(Folder.Path("a.pts"), "P1,500000,4400000\n");
    const struct {
        std::vector<std::string> Arguments;
        const char *Written;
    } cases[] = {
        {{"-exporttopng", "a.grd", "a.lmr", "sub\\p.png", "600"}, "sub\\p.png"},
        {{"-exporttodxf", "a.grd", "a.lmr", "sub\\d.dxf", "default"}, "sub\\d.dxf"},
        {{"-se", "a.grd", "default", "a.lmr", "sub\\s"}, "sub\\s_ContourLine_Lines.shp"},
        {{"-pi", "a.grd", "default", "a.pts", "sub\\v.out"}, "sub\\v.out"},
    };
    fs::create_directories(Folder.Path("sub"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Arguments.front());
        EXPECT_EQ(Run(c.Arguments), 0) << ReadText(Folder.Path("stderr.txt"));
        EXPECT_TRUE(Exists(c.Written)) << Listing();
        EXPECT_TRUE(fs::is_empty(Folder.Path("sub"))) << c.Written;
    }
}

// ---- the failures: exit code 1, the error in the flag file, no output ----

struct FailedRun {
    const char *name;
    std::vector<std::string> arguments;
    std::vector<const char *> expectedTexts;
    const char *notWritten;
};

void PrintTo(const FailedRun &run, std::ostream *out) {
    *out << run.name;
}

class FailedBatchRun : public BatchRun, public testing::WithParamInterface<FailedRun> {
protected:
    // The plot "a.lmr" with its stored options damaged.
    void WriteDamagedPlot(const std::string &name, void (*damage)(KV_RegistryFolder &)) {
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(Folder.File("a.lmr"));
        KV_RegistryFolder options;
        plot.AccessPlotOptionsSet_ReadOnly().SaveTo(&options);
        damage(options);
        KVXREG_SaveFolderToFileInXMLFormat(Folder.File(name), options, "LumaraPlot",
                                           TESSAM_GetPlotDocumentTypeUID());
    }
};

TEST_P(FailedBatchRun, EndsWithExitCodeOneAndTheErrorInTheFlagFile) {
    const FailedRun &run = GetParam();
    WriteText(Folder.Path("nogrid.grd"), "This is no grid.\n");
    // A grid whose text a text editor saved with a UTF-8 byte-order mark before it.
    WriteText(Folder.Path("marked.grd"), "\xEF\xBB\xBF" + ReadText(Folder.Path("a.grd")));
    // A plot cut short inside its XML, and one whose binary stream breaks off after its marker.
    const std::string plot = ReadText(Folder.Path("a.lmr"));
    WriteText(Folder.Path("cut.lmr"), plot.substr(0, plot.size() / 2));
    WriteText(Folder.Path("malformed.lmr"), plot.substr(0, plot.find("</")) + "<<&&>>");
    WriteText(Folder.Path("text.lmr"), "a plot file this is not\n");
    // Values the drawing cannot work with: a smoothing segment length of 0 and a legend cell of an
    // unknown kind (unchecked, either ends the run in an assertion, with nothing on standard error).
    WriteDamagedPlot("smoothing.lmr", [](KV_RegistryFolder &o) {
        KV_SetDouble(&o, "ContourSmoothing_MinimumSegmentLength", 0.0);
    });
    WriteDamagedPlot("legend.lmr", [](KV_RegistryFolder &o) {
        KV_SetInt32(o.GetFolder(KV_String("Legend_Form"))->GetFolder(KV_String("RootElement")), "ElementType",
                    99);
    });
    // A text where the plot holds its legend's layout, which was drawn with the default legend.
    WriteDamagedPlot("form.lmr", [](KV_RegistryFolder &o) { KV_SetString(&o, "Legend_Form", "none"); });
    EXPECT_EQ(Run(run.arguments, {"XDG_STATE_HOME=" + Folder.Path("state")}), 1)
        << ReadText(Folder.Path("stderr.txt"));
    const std::string flag = FlagFile();
    for (const char *text : run.expectedTexts)
        EXPECT_NE(flag.find(text), std::string::npos) << text << "\nin:\n" << flag;
    EXPECT_FALSE(Exists(run.notWritten));
    // A failed run, not a fault of the plotter: its reason as one line on standard error for the
    // program that started it, and no fatal-error report.
    const std::string errors = ReadText(Folder.Path("stderr.txt"));
    EXPECT_EQ(errors.rfind("lumara: ", 0), 0u) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
    EXPECT_NE(errors.find(run.expectedTexts.back()), std::string::npos) << errors;
    EXPECT_FALSE(Exists("state/sondrel/lumara Fatal Error Report.txt"));
    EXPECT_TRUE(Exists("state/sondrel/lumara.log"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, FailedBatchRun,
    testing::Values(
        FailedRun{"dxf_no_grid",
                  {"-exporttodxf", "nogrid.grd", "a.lmr", "out.dxf", "default"},
                  {"The first command-line parameter after exporttodxf must contain the name of a valid grid "
                   "file."},
                  "out.dxf"},
        // The refusal said only that the file holds no grid.
        FailedRun{"dxf_grid_after_a_byte_order_mark",
                  {"-exporttodxf", "marked.grd", "a.lmr", "out.dxf", "default"},
                  {"must contain the name of a valid grid file.",
                   "The file begins with the bytes EF BB BF, a UTF-8 byte-order mark, which no grid file "
                   "begins with"},
                  "out.dxf"},
        FailedRun{"dxf_bad_keyword",
                  {"-exporttodxf", "a.grd", "a.lmr", "out.dxf", "utm"},
                  {"The fourth command-line parameter after exporttodxf must be either "
                   "\"longlat\" or \"default\"."},
                  "out.dxf"},
        FailedRun{"dxf_missing_plot",
                  {"-exporttodxf", "a.grd", "missing.lmr", "out.dxf", "default"},
                  {"The second command-line parameter after the exporttodxf command line "
                   "option must be the name of an existing Lumara .lmr plot file."},
                  "out.dxf"},
        FailedRun{
            "se_text_is_no_plot",
            {"-se", "a.grd", "default", "text.lmr"},
            {"must be the name of an existing Lumara .lmr plot file.", "text.lmr\" is not a plot file."},
            "a_ContourLine_Lines.shp"},
        FailedRun{"se_plot_cut_short",
                  {"-se", "a.grd", "default", "cut.lmr"},
                  {"cut.lmr"},
                  "a_ContourLine_Lines.shp"},
        FailedRun{"se_malformed_plot",
                  {"-se", "a.grd", "default", "malformed.lmr"},
                  {"malformed.lmr"},
                  "a_ContourLine_Lines.shp"},
        FailedRun{"dxf_smoothing_length_zero",
                  {"-exporttodxf", "a.grd", "smoothing.lmr", "out.dxf", "default"},
                  {"smoothing.lmr", "The key \"ContourSmoothing_MinimumSegmentLength\" holds the value 0"},
                  "out.dxf"},
        FailedRun{"se_smoothing_length_zero",
                  {"-se", "a.grd", "default", "smoothing.lmr"},
                  {"smoothing.lmr", "The key \"ContourSmoothing_MinimumSegmentLength\" holds the value 0"},
                  "a_ContourLine_Lines.shp"},
        FailedRun{"png_smoothing_length_zero",
                  {"-exporttopng", "a.grd", "smoothing.lmr", "out.png", "1200"},
                  {"smoothing.lmr", "The key \"ContourSmoothing_MinimumSegmentLength\" holds the value 0"},
                  "out.png"},
        FailedRun{"png_legend_element_type_99",
                  {"-exporttopng", "a.grd", "legend.lmr", "out.png", "1200"},
                  {"legend.lmr", "The key \"ElementType\" holds the value 99"},
                  "out.png"},
        FailedRun{"dxf_legend_element_type_99",
                  {"-exporttodxf", "a.grd", "legend.lmr", "out.dxf", "default"},
                  {"legend.lmr", "The key \"ElementType\" holds the value 99"},
                  "out.dxf"},
        FailedRun{
            "png_legend_form_a_text",
            {"-exporttopng", "a.grd", "form.lmr", "out.png", "1200"},
            {"form.lmr", "The key \"Legend_Form\" holds a value of another kind than a plot holds there."},
            "out.png"},
        FailedRun{"pi_no_grid", {"-pi", "nogrid.grd", "default"}, {"after pi must contain"}, "nogrid.out"},
        // The arguments left out are named after the grid, and the error says so rather than
        // speaking of a parameter nobody gave.
        FailedRun{"se_left_out_system_file_missing",
                  {"-se", "local.grd"},
                  {"No coordinate system followed the grid after se, and the coordinate-system file named "
                   "after the grid, \"local.coordsys\", does not exist.  Give \"default\" for the grid's own "
                   "coordinate system, or the name of a coordinate-system file."},
                  "local_ContourLine_Lines.shp"},
        FailedRun{"pi_left_out_system_file_missing",
                  {"-pi", "local.grd"},
                  {"No coordinate system followed the grid after pi", "\"local.coordsys\", does not exist."},
                  "local.out"},
        FailedRun{"se_named_system_file_missing",
                  {"-se", "local.grd", "utm"},
                  {"The second command-line parameter after se must be \"default\" or the name of a "
                   "coordinate-system file; \"utm.coordsys\" does not exist."},
                  "local_ContourLine_Lines.shp"},
        FailedRun{"se_left_out_plot_missing",
                  {"-se", "local.grd", "default"},
                  {"No plot file followed the coordinate system after se, and the plot file named after the "
                   "grid is not an existing Lumara .lmr plot file.",
                   "local.lmr\" is not a plot file."},
                  "local_ContourLine_Lines.shp"},
        FailedRun{"png_no_grid",
                  {"-exporttopng", "nogrid.grd", "a.lmr", "out.png", "1200"},
                  {"The first command-line parameter after exporttopng must contain the name of a valid grid "
                   "file."},
                  "out.png"},
        FailedRun{"png_missing_plot",
                  {"-exporttopng", "a.grd", "missing.lmr", "out.png", "1200"},
                  {"The second command-line parameter after the exporttopng command line option must be the "
                   "name of an existing Lumara .lmr plot file.",
                   "missing.lmr\" is not a plot file."},
                  "out.png"},
        FailedRun{"png_plot_cut_short",
                  {"-exporttopng", "a.grd", "cut.lmr", "out.png", "1200"},
                  {"cut.lmr"},
                  "out.png"},
        FailedRun{"png_malformed_plot",
                  {"-exporttopng", "a.grd", "malformed.lmr", "out.png", "1200"},
                  {"malformed.lmr"},
                  "out.png"},
        FailedRun{
            "png_width_no_number",
            {"-exporttopng", "a.grd", "a.lmr", "out.png", "wide"},
            {"The fourth command-line parameter after exporttopng must be the picture's width in pixels, "
             "from 100 to 10000, not \"wide\"."},
            "out.png"},
        FailedRun{"png_width_too_small",
                  {"-exporttopng", "a.grd", "a.lmr", "out.png", "99"},
                  {"not \"99\"."},
                  "out.png"}),
    [](const testing::TestParamInfo<FailedRun> &p) { return std::string(p.param.name); });

// ---- warnings: said, and the run draws what it can ----

// The plots of a run that warns: the cone's plot with its grid points shown at a stored step the
// options page does not offer (an older plot may hold one), and a colour-gradient plot of a
// difference grid (-4 to 3 dB) with every fourth grid point shown, whose contour levels all lie
// above the grid's values.
class WarnedBatchRun : public BatchRun {
protected:
    void SetUp() override {
        BatchRun::SetUp();
        for (const int32_t step : {21, 1000}) {
            LumaraPlot plot;
            plot.ReadFromLumara4PlotFormatFile(Folder.File("a.lmr"));
            Set &o = plot.AccessPlotOptionsSet_ReadWrite();
            o.SetGridPoints_Show(true);
            o.SetGridPoints_GridPointStep(step);
            plot.WriteToLumara4PlotFormatFile(Folder.File("step" + std::to_string(step) + ".lmr"));
        }
        WriteGrid(Folder, "difference.grd", MakeConeTree(41, 50.0, 3.0, 0.005));
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(Folder.File("a.lmr"));
        Set &o = plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(Folder.File("difference.grd"));
        o.SetColorGradient_Show(true);
        o.SetGridPoints_Show(true);
        o.SetGridPoints_GridPointStep(4);
        plot.WriteToLumara4PlotFormatFile(Folder.File("gradient.lmr"));
        // The cone over a background shapefile that is no longer there.
        LumaraPlot overMap;
        overMap.ReadFromLumara4PlotFormatFile(Folder.File("a.lmr"));
        ShapefileMapLayerOptions gone;
        gone.ShapefileFilename = Folder.File("gone.shp");
        KVGIS_MapLayerListElement layer;
        layer.Layer = KVGIS_GetShapefileMapLayer(gone);
        KV_List<KVGIS_MapLayerListElement> layers;
        layers.AddToTail(layer);
        overMap.AccessPlotOptionsSet_ReadWrite().SetBackgroundMaps_Layers(layers);
        overMap.WriteToLumara4PlotFormatFile(Folder.File("map gone.lmr"));
    }
};

struct WarnedRun {
    const char *name;
    std::vector<std::string> arguments;
    const char *written;
    std::vector<const char *> warnings;
};

void PrintTo(const WarnedRun &run, std::ostream *out) {
    *out << run.name;
}

class WarningsOfABatchRun : public WarnedBatchRun, public testing::WithParamInterface<WarnedRun> {
protected:
    // Stands in a warning for the run's folder, with its separator.
    static constexpr const char *InTheFolder = "{folder}";
};

// The window draws every contour of these plots and warns of what it cannot draw; the batch run
// writes the same, says each warning on its own line on standard error and ends with exit code 0.
TEST_P(WarningsOfABatchRun, WritesItsFileAndSaysEachWarning) {
    const WarnedRun &run = GetParam();
    ASSERT_EQ(Run(run.arguments), 0) << ReadText(Folder.Path("stderr.txt"));
    EXPECT_TRUE(Exists(run.written)) << Listing();
    EXPECT_GT(fs::file_size(Folder.Path(run.written)), 100u);
    EXPECT_FALSE(Exists("lumaraBatchErrorFlagFile.txt"));
    const std::string said = ReadText(Folder.Path("stderr.txt"));
    std::vector<std::string> lines;
    for (std::istringstream in(said); std::getline(in, lines.emplace_back());)
        ;
    lines.pop_back();
    ASSERT_EQ(lines.size(), run.warnings.size()) << said;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string warning = run.warnings[i];
        if (const size_t at = warning.find(InTheFolder); at != std::string::npos)
            warning.replace(at, std::string(InTheFolder).size(), Folder.Path(""));
        EXPECT_NE(lines[i].find(warning), std::string::npos) << warning << "\nin:\n" << said;
    }
}

constexpr const char *Step21 = "lumara: Warning: Grid points not drawn: The plot of \"a.grd\" draws no grid "
                               "points: the grid point step, 21, is not between 1 and 20.";
constexpr const char *Step1000 = "the grid point step, 1000, is not between 1 and 20.";
constexpr const char *AboveTheGrid = "lumara: Warning: Contour levels not drawn: The plot of "
                                     "\"difference.grd\" draws no contour line: no contour level (65 to "
                                     "85) lies within the range of the grid's values";
constexpr const char *MapGone = "lumara: Warning: Cannot Open Shapefile: The ARC/INFO Shapefile "
                                "'{folder}gone.shp' could not be found.";

INSTANTIATE_TEST_SUITE_P(
    CommandLines, WarningsOfABatchRun,
    testing::Values(
        WarnedRun{
            "dxf_step_21", {"-exporttodxf", "a.grd", "step21.lmr", "s.dxf", "default"}, "s.dxf", {Step21}},
        WarnedRun{"se_step_21",
                  {"-se", "a.grd", "default", "step21.lmr", "s"},
                  "s_ContourLine_Lines.shp",
                  {Step21}},
        WarnedRun{"png_step_21", {"-exporttopng", "a.grd", "step21.lmr", "s.png", "600"}, "s.png", {Step21}},
        WarnedRun{"dxf_step_1000",
                  {"-exporttodxf", "a.grd", "step1000.lmr", "s.dxf", "default"},
                  "s.dxf",
                  {Step1000}},
        WarnedRun{"se_step_1000",
                  {"-se", "a.grd", "default", "step1000.lmr", "s"},
                  "s_ContourLine_Lines.shp",
                  {Step1000}},
        WarnedRun{
            "png_step_1000", {"-exporttopng", "a.grd", "step1000.lmr", "s.png", "600"}, "s.png", {Step1000}},
        WarnedRun{"png_gradient_of_a_difference",
                  {"-exporttopng", "difference.grd", "gradient.lmr", "g.png", "600"},
                  "g.png",
                  {AboveTheGrid}},
        // The grid points are what the vector exports draw of the difference.
        WarnedRun{"dxf_gradient_of_a_difference",
                  {"-exporttodxf", "difference.grd", "gradient.lmr", "g.dxf", "default"},
                  "g.dxf",
                  {AboveTheGrid}},
        WarnedRun{"se_gradient_of_a_difference",
                  {"-se", "difference.grd", "default", "gradient.lmr", "g"},
                  "g_GridDataPoints_Points.shp",
                  {AboveTheGrid}},
        // A background map that cannot be read is passed over, as the window draws the rest after
        // its message.
        WarnedRun{"dxf_background_map_gone",
                  {"-exporttodxf", "a.grd", "map gone.lmr", "m.dxf", "default"},
                  "m.dxf",
                  {MapGone}},
        WarnedRun{"se_background_map_gone",
                  {"-se", "a.grd", "default", "map gone.lmr", "m"},
                  "m_ContourLine_Lines.shp",
                  {MapGone}},
        WarnedRun{"png_background_map_gone",
                  {"-exporttopng", "a.grd", "map gone.lmr", "m.png", "600"},
                  "m.png",
                  {MapGone}}),
    [](const testing::TestParamInfo<WarnedRun> &p) { return std::string(p.param.name); });

// The map passed over leaves the exports as the plot writes them without it: the same contours,
// byte for byte.
TEST_F(WarnedBatchRun, AnExportPassingOverAMapIsThatOfThePlotWithoutIt) {
    const struct {
        std::vector<std::string> WithoutTheMap, WithTheMapGone;
        std::vector<std::pair<const char *, const char *>> Written;
    } cases[] = {
        {{"-exporttodxf", "a.grd", "a.lmr", "a.dxf", "default"},
         {"-exporttodxf", "a.grd", "map gone.lmr", "m.dxf", "default"},
         {{"a.dxf", "m.dxf"}}},
        {{"-se", "a.grd", "default", "a.lmr", "a"},
         {"-se", "a.grd", "default", "map gone.lmr", "m"},
         {{"a_ContourLine_Lines.shp", "m_ContourLine_Lines.shp"},
          {"a_ContourLine_Lines.dbf", "m_ContourLine_Lines.dbf"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.WithoutTheMap.front());
        ASSERT_EQ(Run(c.WithoutTheMap), 0) << ReadText(Folder.Path("stderr.txt"));
        ASSERT_EQ(Run(c.WithTheMapGone), 0) << ReadText(Folder.Path("stderr.txt"));
        for (const auto &[without, gone] : c.Written) {
            const std::string written = ReadText(Folder.Path(without));
            EXPECT_GT(written.size(), 100u) << without;
            EXPECT_EQ(ReadText(Folder.Path(gone)), written) << gone;
        }
    }
}

// The stored step beyond the page's limits is a note among the run's messages on standard output.
TEST_F(WarnedBatchRun, AStoredStepBeyondItsLimitsIsANoteOnStandardOutput) {
    ASSERT_EQ(Run({"-exporttodxf", "a.grd", "step21.lmr", "s.dxf", "default"}), 0);
    const std::string notes = ReadText(Folder.Path("stdout.txt"));
    EXPECT_EQ(
        notes.rfind("lumara: Note: Values Beyond Their Limits: The plot file \"step21.lmr\" holds values "
                    "beyond the limits its options pages take, kept as stored: "
                    "\"GridPoints_GridPointStep\" 21 (1 to 20).",
                    0),
        0u)
        << notes;
}

// A plot that draws nothing the command asks for fails after its warning: exit code 1, the
// reason in the flag file, no file written. The gradient shown, the picture would be drawn.
TEST_F(WarnedBatchRun, APlotThatDrawsNothingAskedForFails) {
    SRBGF_SectionTree bare = MakeConeTree(41, 50.0, 3.0, 0.005);
    WriteGrid(Folder, "bare.grd", bare);
    LumaraPlot plot;
    plot.ReadFromLumara4PlotFormatFile(Folder.File("gradient.lmr"));
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(Folder.File("bare.grd"));
    plot.AccessPlotOptionsSet_ReadWrite().SetColorGradient_Show(false);
    plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_Show(false);
    plot.WriteToLumara4PlotFormatFile(Folder.File("bare.lmr"));
    const std::string exported = "The plot \"bare.lmr\" draws nothing of the grid \"bare.grd\" that can be "
                                 "exported: no contour, grid point or annotation.";
    const struct {
        std::vector<std::string> Arguments;
        const char *NotWritten;
        std::string Title, Reason;
    } cases[] = {
        {{"-exporttodxf", "bare.grd", "bare.lmr", "b.dxf", "default"},
         "b.dxf",
         "Nothing to Export",
         exported},
        {{"-se", "bare.grd", "default", "bare.lmr", "b"},
         "b_ContourLine_Lines.shp",
         "Nothing to Export",
         exported},
        {{"-exporttopng", "bare.grd", "bare.lmr", "b.png", "600"},
         "b.png",
         "Nothing to Draw",
         "The plot \"bare.lmr\" draws nothing of the grid \"bare.grd\": no contour line, colour gradient, "
         "grid point, contouring cell, background map or annotation."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Arguments.front());
        EXPECT_EQ(Run(c.Arguments), 1);
        const std::string said = ReadText(Folder.Path("stderr.txt"));
        EXPECT_EQ(said.rfind("lumara: Warning: Contour levels not drawn: ", 0), 0u) << said;
        EXPECT_NE(said.find("\nlumara: " + c.Title + ": " + c.Reason + "\n"), std::string::npos) << said;
        EXPECT_NE(FlagFile().find(c.Reason), std::string::npos) << FlagFile();
        EXPECT_FALSE(Exists(c.NotWritten)) << Listing();
    }
}

// A plot whose background map is gone and whose levels all lie outside the grid's values would
// show nothing: every export fails after the warnings that say why, and writes no file.
TEST_F(WarnedBatchRun, APlotOfAGoneMapAloneFailsInEveryExport) {
    const struct {
        std::vector<std::string> Arguments;
        const char *NotWritten;
        const char *Title;
    } cases[] = {
        {{"-exporttodxf", "difference.grd", "map gone.lmr", "m.dxf", "default"},
         "m.dxf",
         "Nothing to Export"},
        {{"-se", "difference.grd", "default", "map gone.lmr", "m"},
         "m_ContourLine_Lines.shp",
         "Nothing to Export"},
        {{"-exporttopng", "difference.grd", "map gone.lmr", "m.png", "600"}, "m.png", "Nothing to Draw"},
    };
    std::string mapGone = MapGone;
    mapGone.replace(mapGone.find("{folder}"), 8, Folder.Path(""));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Arguments.front());
        EXPECT_EQ(Run(c.Arguments), 1);
        const std::string said = ReadText(Folder.Path("stderr.txt"));
        EXPECT_NE(said.find(mapGone), std::string::npos) << said;
        EXPECT_NE(
            said.find("\nlumara: " + std::string(c.Title) + ": The plot \"map gone.lmr\" draws nothing"),
            std::string::npos)
            << said;
        EXPECT_LT(said.find(mapGone), said.find(c.Title)) << said;
        EXPECT_FALSE(Exists(c.NotWritten)) << Listing();
    }
}

// A plot that names a grid by its whole path, copied with a grid of the same name beside it, is
// exported on the grid the command names; the note names that grid as the one drawn and the
// plot's own as the one passed over, each by its whole path, never the other way round.
TEST_F(BatchRun, TheSameNameNoteNamesTheGridTheExportIsDrawnFrom) {
    fs::create_directories(Folder.Path("work"));
    fs::create_directories(Folder.Path("y"));
    // The plot's own grid peaks at 80: no contour at 85. The grid beside it is the standard cone.
    WriteGrid(Folder, "work/base.grd", MakeConeTree(41, 50.0, 80.0));
    WriteGrid(Folder, "y/base.grd", MakeConeTree(41, 50.0));
    LumaraPlot plot;
    plot.ReadFromLumara4PlotFormatFile(Folder.File("a.lmr"));
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(Folder.File("work/base.grd"));
    plot.WriteToLumara4PlotFormatFile(Folder.File("y/map.lmr"));
    const std::string before = ReadText(Folder.Path("y/map.lmr"));
    ASSERT_EQ(Run({"-exporttodxf", "y/base.grd", "y/map.lmr", "y/map.dxf", "default"}), 0)
        << ReadText(Folder.Path("stderr.txt"));
    EXPECT_EQ(ReadText(Folder.Path("stdout.txt")),
              "lumara: Note: File of the Same Name: The plot file \"y/map.lmr\" names the grid \"" +
                  Folder.Path("work/base.grd") + "\"; it draws the grid \"" + Folder.Path("y/base.grd") +
                  "\" of the same name in its place, as the command asked.\n");
    const std::string dxf = ReadText(Folder.Path("y/map.dxf"));
    EXPECT_NE(dxf.find("ContourLine85"), std::string::npos);
    EXPECT_EQ(ReadText(Folder.Path("y/map.lmr")), before);
}

// ---- the plot as a picture ----

// A program that starts the plotter reads why a picture was not drawn from one line on standard
// error, which names the file at fault.
TEST_F(BatchRun, APictureNotDrawnIsOneLineOnStandardErrorNamingTheFile) {
    WriteText(Folder.Path("text.lmr"), "a plot file this is not\n");
    const std::string plot = ReadText(Folder.Path("a.lmr"));
    WriteText(Folder.Path("cut.lmr"), plot.substr(0, plot.size() / 2));
    const struct {
        const char *Plot;
        const char *Named;
    } cases[] = {{"missing.lmr", "missing.lmr"}, {"text.lmr", "text.lmr"}, {"cut.lmr", "cut.lmr"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Plot);
        EXPECT_NE(Run({"-exporttopng", "a.grd", c.Plot, "out.png", "1200"}), 0);
        const std::string errors = ReadText(Folder.Path("stderr.txt"));
        EXPECT_EQ(errors.rfind("lumara: ", 0), 0u) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
        EXPECT_NE(errors.find(c.Named), std::string::npos) << errors;
        EXPECT_FALSE(Exists("out.png"));
    }
}

// The picture is the plot's page: as wide as asked, in proportion, its lines and letters smoothed;
// an old picture of the name is replaced whole.
TEST_F(BatchRun, ThePictureIsThePlotsPageAtTheWidthAsked) {
    WriteText(Folder.Path("a.png"), "old picture\n");
    ASSERT_EQ(Run({"-exporttopng", "a.grd", "a.lmr", "a.png", "1300"}), 0) << FlagFile();
    const KVIMG_Image image = KVIMGIO_LoadFromFile_PNG(Folder.File("a.png"), 0);
    EXPECT_EQ(image.GetWidth(), 1300);
    EXPECT_EQ(image.GetHeight(), 1005);
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x)
            colours.insert(image.GetPixelColor(x, y).GetRed() * 65536u +
                           image.GetPixelColor(x, y).GetGreen() * 256u + image.GetPixelColor(x, y).GetBlue());
    // The plot's black contour lines on white, smoothed: the grey steps of a line's edge between.
    EXPECT_GE(colours.size(), 5u);
    EXPECT_FALSE(Exists("Lumara.cfg"));
}

// ---- point interpolation ----

// Reads the output of a "pi" run over the points text.
class PointInterpolation : public BatchRun {
protected:
    std::string Interpolate(const std::string &points) {
        WriteText(Folder.Path("local.pts"), points);
        EXPECT_EQ(Run({"-pi", "local.grd", "default"}), 0) << FlagFile();
        return ReadText(Folder.Path("local.out"));
    }
};

TEST_F(PointInterpolation, WritesTheGridsValueAtNodesAndMinus9999Outside) {
    EXPECT_EQ(Interpolate("corner, 0, 0\r\n\nmiddle node ,500,500\nfar,-5000,0,ignored\nlast,1000,1000\n"),
              "corner,0\nmiddle node,60\nfar,-9999\nlast,120\n");
}

TEST_F(PointInterpolation, PointsInAChosenSystemAreTransformedToTheGrids) {
    // The local grid's reference point lies at 75 W, 40 N: its corner node, value 0; 0.5 km north
    // and east of it (about 0.005872 degrees east and 0.004504 north) lies the middle node, 60.
    WriteText(Folder.Path("ll.pts"), "ref,-75,40\nmiddle,-74.994128,40.004504\n");
    ASSERT_EQ(Run({"-pi", "local.grd", "ll", "ll.pts", "ll.out"}), 0) << FlagFile();
    std::istringstream out(ReadText(Folder.Path("ll.out")));
    std::string ref, middle;
    std::getline(out, ref);
    std::getline(out, middle);
    EXPECT_EQ(ref, "ref,0");
    ASSERT_EQ(middle.rfind("middle,", 0), 0u) << middle;
    EXPECT_NEAR(std::stod(middle.substr(7)), 60, 0.5); // the degrees above are rounded
}

TEST_F(PointInterpolation, ATabInTheFirstLineMakesEveryLineTabSeparated) {
    EXPECT_EQ(Interpolate("a,b\t500\t500\nc\t1000\t1000\n"), "a,b\t60\nc\t120\n");
}

TEST_F(PointInterpolation, ABadCoordinateNamesFileLineAndColumnAndKeepsTheOldOutput) {
    WriteText(Folder.Path("a.out"), "old output\n");
    WriteText(Folder.Path("a.pts"), "P1,500000,4400000\nP2,500100,north\n");
    EXPECT_EQ(Run({"-pi", "a.grd", "default"}), 1);
    const std::string flag = FlagFile();
    EXPECT_NE(flag.find("Line 2, column 11 of the points file"), std::string::npos) << flag;
    EXPECT_NE(flag.find("a.pts"), std::string::npos) << flag;
    EXPECT_EQ(ReadText(Folder.Path("a.out")), "old output\n");
}

// ---- nodes that are not a number ----

// The cone "a.grd" with a block of 5 x 5 nodes near its peak holding the marker, written as
// "<name>.grd" with the limits 0 to 200 when asked; "<name>.lmr" is the plot of the cone.
class MissingNodes : public BatchRun {
protected:
    void WriteMarkedCone(const std::string &name, double marker, bool limits) {
        SRBGF_SectionTree tree = MakeConeTree(41, 50.0);
        if (limits)
            tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 200));
        auto *grid = const_cast<SRBGF_Section_GRID *>(SRBGF_SectionTreeUtil_FindSection_GRID(tree));
        for (int32_t i = 16; i < 21; ++i)
            for (int32_t j = 16; j < 21; ++j)
                grid->Values(i, j) = marker;
        WriteGrid(Folder, name + ".grd", tree);
        fs::copy_file(Folder.Path("a.lmr"), Folder.Path(name + ".lmr"));
    }
    // The node (i, j) of the 41 x 41 cone as a point of the points file, in the grid's UTM system.
    static std::string Node(const std::string &id, int32_t i, int32_t j) {
        const double half = 40 * 50.0 / 2;
        return id + "," + std::to_string(Cone::CentreEasting - half + 50.0 * i) + "," +
               std::to_string(Cone::CentreNorthing - half + 50.0 * j) + "\n";
    }
};

// A node that is not a number is a void of the grid, filled from the values around it: the
// shapefiles of a grid whose nodes near the peak are not numbers are those of the same grid with the
// filled values written in, byte for byte, with limits and without. A grid whose nodes there lie
// outside its limits is exported as well.
TEST_F(MissingNodes, TheShapefilesOfANaNGridAreThoseOfTheGridWithItsVoidsFilled) {
    WriteMarkedCone("nan", std::nan(""), true);
    WriteMarkedCone("nolimits", std::nan(""), false);
    WriteMarkedCone("marked", -9999, true);
    SRBGF_SectionTree filled = MakeConeTree(41, 50.0);
    filled.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 200));
    auto *grid = const_cast<SRBGF_Section_GRID *>(SRBGF_SectionTreeUtil_FindSection_GRID(filled));
    for (int32_t i = 16; i < 21; ++i)
        for (int32_t j = 16; j < 21; ++j)
            grid->Values(i, j) = std::nan("");
    KVCG_RegularGridScalarField field(grid->Values, 1, 1, KV_Point<double>(0, 0), 0);
    ASSERT_EQ(KVCG_RegularGridScalarField_Util_InterpolateValuesNotNumbers(field), 1);
    for (int32_t i = 16; i < 21; ++i)
        for (int32_t j = 16; j < 21; ++j)
            grid->Values(i, j) = field.GetPoint(i, j);
    WriteGrid(Folder, "filled.grd", filled);
    fs::copy_file(Folder.Path("a.lmr"), Folder.Path("filled.lmr"));
    for (const char *name : {"nan", "nolimits", "filled", "marked"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Run({"-se", std::string(name) + ".grd", "default"}), 0)
            << ReadText(Folder.Path("stderr.txt")) << FlagFile();
        EXPECT_FALSE(Exists("lumaraBatchErrorFlagFile.txt"));
    }
    for (const char *kind : {"_ContourLine_Lines.shp", "_ContourLine_Lines.dbf"}) {
        SCOPED_TRACE(kind);
        const std::string expected = ReadText(Folder.Path(std::string("filled") + kind));
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ReadText(Folder.Path(std::string("nan") + kind)), expected);
        EXPECT_EQ(ReadText(Folder.Path(std::string("nolimits") + kind)), expected);
    }
    EXPECT_FALSE(ReadText(Folder.Path("marked_ContourLine_Lines.shp")).empty());
}

// Point interpolation reads a node that is not a number as it reads a missing one, never as "nan":
// on a missing node, and between one and its neighbours, the grid has no value, -9999, rather than
// what the field interpolates across the hole; beside the hole the values stand (from the regular
// field of the grid whose void is filled, and from the triangulation of the grid whose nodes there
// lie outside its limits).
TEST_F(MissingNodes, PointInterpolationReadsANaNNodeAsAMissingOne) {
    WriteMarkedCone("nan", std::nan(""), true);
    WriteMarkedCone("marked", -9999, true);
    const std::string points =
        Node("inside", 18, 18) + Node("rim", 16, 16) + Node("beside", 15, 15) + Node("valid", 30, 30);
    for (const char *name : {"nan", "marked"}) {
        SCOPED_TRACE(name);
        WriteText(Folder.Path(std::string(name) + ".pts"), points);
        ASSERT_EQ(Run({"-pi", std::string(name) + ".grd", "default"}), 0) << FlagFile();
        std::istringstream lines(ReadText(Folder.Path(std::string(name) + ".out")));
        std::string inside, rim, beside, valid;
        std::getline(lines, inside);
        std::getline(lines, rim);
        std::getline(lines, beside);
        std::getline(lines, valid);
        EXPECT_EQ(inside, "inside,-9999");
        EXPECT_EQ(rim, "rim,-9999");
        // The cone falls 0.05 per metre from 100 at its centre, node (20, 20): 250 sqrt(2) m from
        // (15, 15), 500 sqrt(2) m from (30, 30); within 0.1 for the metre or so by which the points'
        // way through long-lat misses the nodes.
        ASSERT_EQ(beside.rfind("beside,", 0), 0u) << beside;
        EXPECT_NEAR(std::stod(beside.substr(7)), 100 - 0.05 * 250 * std::sqrt(2.0), 0.1);
        ASSERT_EQ(valid.rfind("valid,", 0), 0u) << valid;
        EXPECT_NEAR(std::stod(valid.substr(6)), 100 - 0.05 * 500 * std::sqrt(2.0), 0.1);
    }
}

// A combination written as text keeps its missing nodes missing: the -inf nodes of a gunnery grid,
// and the NaN nodes of another, are written in the form the grid readers take as missing, so the
// text grid reads back and exports as the binary one does.
TEST_F(MissingNodes, ATextCombinationOfGridsWithMissingNodesReadsBackAndExports) {
    WriteMarkedCone("gunnery", -std::numeric_limits<double>::infinity(), true);
    WriteMarkedCone("voids", std::nan(""), true);
    for (const char *form : {"BINARY", "TEXT"}) {
        SCOPED_TRACE(form);
        const std::string out = std::string("sum_") + form;
        WriteText(Folder.Path("options.txt"),
                  "ADD 0 \"" + out + ".grd\" " + form + " \"gunnery.grd\" \"voids.grd\"\n");
        ASSERT_EQ(Run({"-halverycombine", "options.txt"}), 0)
            << ReadText(Folder.Path("stderr.txt")) << FlagFile();
        const std::string written = ReadText(Folder.Path(out + ".grd"));
        for (const char *text : {"nan", "inf"})
            EXPECT_EQ(written.find(text), std::string::npos) << text;
        SRBGF_SectionTree sum;
        SRBGF_ReadGridFromFile(Folder.File(out + ".grd"), sum);
        const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(sum);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(std::isnan(grid->Values(18, 18)));
        EXPECT_FALSE(std::isnan(grid->Values(30, 30)));
        fs::copy_file(Folder.Path("a.lmr"), Folder.Path(out + ".lmr"));
        EXPECT_EQ(Run({"-exporttodxf", out + ".grd", out + ".lmr", out + ".dxf", "default"}), 0)
            << ReadText(Folder.Path("stderr.txt")) << FlagFile();
        EXPECT_FALSE(ReadText(Folder.Path(out + ".dxf")).empty());
    }
}

// A hole anywhere leaves the grid's rim with its values: the nodes of the bottom, top, right and
// left edges and the corners of the local grid, node (i, j) holding 11 i + j, read as they do in
// the grid without the hole.
TEST_F(PointInterpolation, AGridWithAHoleKeepsTheValuesOfItsEdgeNodes) {
    SRBGF_SectionTree holed = MakeRangeTree(0, 120);
    const_cast<SRBGF_Section_GRID *>(SRBGF_SectionTreeUtil_FindSection_GRID(holed))->Values(5, 5) =
        std::nan("");
    WriteGrid(Folder, "holed.grd", holed);
    const struct {
        int32_t i, j;
    } nodes[] = {{5, 0},   {5, 10}, {10, 5}, {0, 5},  {0, 0}, {10, 0},
                 {10, 10}, {0, 10}, {3, 0},  {10, 7}, {4, 4}};
    std::string points, expected;
    for (const auto &n : nodes) {
        const std::string id = std::to_string(n.i) + "_" + std::to_string(n.j);
        points += id + "," + std::to_string(100 * n.i) + "," + std::to_string(100 * n.j) + "\n";
        expected += id + "," + std::to_string(11 * n.i + n.j) + "\n";
    }
    EXPECT_EQ(Interpolate(points), expected);
    WriteText(Folder.Path("holed.pts"), points + "hole,500,500\n");
    ASSERT_EQ(Run({"-pi", "holed.grd", "default"}), 0) << FlagFile();
    EXPECT_EQ(ReadText(Folder.Path("holed.out")), expected + "hole,-9999\n");
}

// A grid of one row or one column of nodes encloses no area: its exports say it cannot be
// contoured and write no file, rather than rings of no area.
TEST_F(BatchRun, AGridOfOneRowOrColumnIsToldItCannotBeContoured) {
    for (const auto &[ni, nj] : {std::pair<int32_t, int32_t>{1, 11}, {11, 1}}) {
        const std::string name = "line" + std::to_string(ni) + ".grd";
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(
            new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
        KV_Array2D<double> values(ni, nj);
        for (int32_t i = 0; i < ni; ++i)
            for (int32_t j = 0; j < nj; ++j)
                values(i, j) = 10.0 * (i + j);
        tree.AddBeforeENDFSection(new SRBGF_Section_GRID(
            "Line", ni, nj, 100, 100, SRBGF_Section_GRID::Unit_Meters, KV_Point<double>(0, 0), 0, values));
        WriteGrid(Folder, name, tree);
        SCOPED_TRACE(name);
        EXPECT_EQ(Run({"-se", name, "default", "a.lmr", "line.shp"}), 1);
        EXPECT_NE(FlagFile().find("cannot be contoured: its data points lie on one line"), std::string::npos)
            << FlagFile();
        EXPECT_NE(FlagFile().find(name), std::string::npos) << FlagFile();
        EXPECT_EQ(Run({"-exporttodxf", name, "a.lmr", "line.dxf", "default"}), 1);
        EXPECT_NE(FlagFile().find("cannot be contoured"), std::string::npos) << FlagFile();
        EXPECT_FALSE(Exists("line_ContourLine_Areas.shp")) << Listing();
        EXPECT_FALSE(Exists("line.dxf")) << Listing();
    }
}

// A long-lat grid whose nodes run on east past 180 degrees is read where it lies, as the same grid
// at 100 E is: a point inside it has the value the grid at 100 E has at the same place, and the
// grid combines with itself.
TEST_F(BatchRun, ALongLatGridAcrossTheAntimeridianIsReadWhereItLies) {
    WriteGrid(Folder, "across.grd", MakeLongLatConeTree(179.75));
    WriteGrid(Folder, "east.grd", MakeLongLatConeTree(100));
    WriteText(Folder.Path("across.pts"), "inside,179.85,-17.019\nbeyond,-179.68,-17.019\n");
    WriteText(Folder.Path("east.pts"), "inside,100.1,-17.019\nbeyond,100.32,-17.019\n");
    ASSERT_EQ(Run({"-pi", "across.grd", "default"}), 0) << FlagFile();
    ASSERT_EQ(Run({"-pi", "east.grd", "default"}), 0) << FlagFile();
    const std::string across = ReadText(Folder.Path("across.out")), east = ReadText(Folder.Path("east.out"));
    ASSERT_EQ(across.rfind("inside,", 0), 0u) << across;
    ASSERT_EQ(east.rfind("inside,", 0), 0u) << east;
    EXPECT_NEAR(std::stod(across.substr(7)), std::stod(east.substr(7)), 0.01) << across << east;
    EXPECT_GT(std::stod(across.substr(7)), 70) << across;
    EXPECT_NE(across.find("beyond,-9999"), std::string::npos) << across;

    WriteText(Folder.Path("options.txt"), "ADD 0 \"sum.grd\" BINARY \"across.grd\" \"across.grd\"\n");
    ASSERT_EQ(Run({"-halverycombine", "options.txt"}), 0)
        << ReadText(Folder.Path("stderr.txt")) << FlagFile();
    SRBGF_SectionTree sum;
    SRBGF_ReadGridFromFile(Folder.File("sum.grd"), sum);
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(sum);
    ASSERT_NE(grid, nullptr);
    EXPECT_NEAR(grid->Values(60, 40), 180, 1e-3);
    EXPECT_NEAR(grid->Values(120, 80), 2 * (90 - 0.5 * std::hypot(60, 40)), 1e-3);
}

// The rings of the contour shapefiles "<base>_ContourLine_Areas.shp" and "_Lines.shp" of the grid
// in the folder: how many rings the areas hold, and why each ring or line that is not simple is
// not (GEOS's validity where the tests have GEOS).
struct RingSurvey {
    int32_t areaRings = 0;
    std::vector<std::string> invalid;
};

RingSurvey SurveyRings(const TemporaryFolder &folder, const std::string &grid, const std::string &base) {
    RingSurvey survey;
    for (const char *kind : {"_ContourLine_Areas.shp", "_ContourLine_Lines.shp"}) {
        KVGIS_ShapefileLoadOptions load;
        load.Filename = load.ResolvedFilename = folder.File(base + kind);
        load.CoordinateSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(
            SRBGF_GetSectionTreeOfNamedFile(folder.File(grid)));
        load.ReportErrors = false;
        const KVGIS_ShapefileFileDataset dataset(load);
        const auto note = [&](const std::string &reason, int32_t record) {
            if (!reason.empty())
                survey.invalid.push_back(std::string(kind) + " record " + std::to_string(record) + ": " +
                                         reason);
        };
        for (int32_t k = 0; k < dataset.GetAreaInfo().GetLength(); ++k) {
            const KVCG_Polygon &area = dataset.GetAreaInfo()[k].Area;
            note(sondrel_test::FirstInvalidRing(area), k);
            for (KVCG_LineIterator it = area.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
                ++survey.areaRings;
        }
        for (int32_t k = 0; k < dataset.GetLineInfo().GetLength(); ++k)
            note(sondrel_test::FirstInvalidRing(dataset.GetLineInfo()[k].Line), k);
    }
    return survey;
}

std::string Joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// The filled plots of the contour-ring fixture, smoothed and not, copied into the folder.
const char *const FilledPlots[] = {"filled", "filled-unsmoothed"};

void CopyFilledPlots(const TemporaryFolder &folder) {
    const fs::path data = fs::path(SONDREL_SOURCE_DIR) / "plotter" / "tests" / "data" / "contour-rings";
    for (const char *plot : FilledPlots)
        fs::copy_file(data / (std::string(plot) + ".lmr"), folder.Path(std::string(plot) + ".lmr"));
}

// A wavy field of n x n nodes 50 m apart in a local system: long waves, a jitter between
// neighbouring nodes from a fixed sequence, and every value a whole hundredth, so that many nodes
// hold a contour level exactly and many small rings lie beside long ones.
SRBGF_SectionTree MakeWavyTree(int32_t n) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(n, n);
    uint32_t state = 20270101u;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            state = state * 1664525u + 1013904223u;
            const double jitter = 2.0 * double(state >> 8) / double(1u << 24) - 1.0; // -1 to 1
            const double wave =
                40 + 7 * std::sin(i / 9.0) * std::cos(j / 7.0) + 4 * std::sin((i + 2 * j) / 23.0);
            values(i, j) = std::round((wave + jitter) * 100) / 100;
        }
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Wavy", n, n, 50, 50, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(0, 0), 0, values));
    return tree;
}

// A wavy field of 200 x 200 nodes in which some contour rings pass twice through a node whose value
// equals the level exactly, and small rings about one node pass close by long ones: every area ring
// and line that the shapefile export of its filled plot writes is simple, with smoothing on and off.
TEST_F(BatchRun, ShapefileRingsThroughANodeOnTheLevelAreSimple) {
    const fs::path data = fs::path(SONDREL_SOURCE_DIR) / "plotter" / "tests" / "data" / "contour-rings";
    fs::copy_file(data / "node-on-level-200.grd", Folder.Path("node-on-level-200.grd"));
    CopyFilledPlots(Folder);
    for (const char *plot : FilledPlots) {
        SCOPED_TRACE(plot);
        ASSERT_EQ(Run({"-se", "node-on-level-200.grd", "default", std::string(plot) + ".lmr",
                       std::string(plot) + ".shp"}),
                  0)
            << ReadText(Folder.Path("stderr.txt")) << FlagFile();
        const RingSurvey survey = SurveyRings(Folder, "node-on-level-200.grd", plot);
        EXPECT_EQ(Joined(survey.invalid), "");
        EXPECT_GT(survey.areaRings, 2000);
    }
}

// The same on a grid of 500 x 500 nodes and over 7,000 area rings, where rings pass nodes on the
// level and each other in more ways than a small grid shows: every ring and line written is
// simple, with smoothing on and off.
TEST_F(BatchRun, ShapefileRingsOfALargeWavyGridAreSimple) {
    WriteGrid(Folder, "wavy.grd", MakeWavyTree(500));
    CopyFilledPlots(Folder);
    for (const char *plot : FilledPlots) {
        SCOPED_TRACE(plot);
        ASSERT_EQ(Run({"-se", "wavy.grd", "default", std::string(plot) + ".lmr", std::string(plot) + ".shp"}),
                  0)
            << ReadText(Folder.Path("stderr.txt")) << FlagFile();
        const RingSurvey survey = SurveyRings(Folder, "wavy.grd", plot);
        EXPECT_EQ(Joined(survey.invalid), "");
        EXPECT_GT(survey.areaRings, 7000);
    }
}

// Two cones of 100 dB falling 0.05 dB a metre, 500 m apart on a grid of 161 x 161 nodes 10 m apart,
// as 32-bit values: no node holds one of the sample plot's levels. A limited grid has five nodes
// outside its valid limits, so that it is contoured over a triangulation of its other nodes.
SRBGF_SectionTree MakeTwoConeTree(bool limited) {
    constexpr int32_t n = 161;
    constexpr double spacing = 10, middle = (n - 1) * spacing / 2;
    KV_Array2D<double> values(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const double x = i * spacing, y = j * spacing;
            // The tops lie off the nodes, so that no node lies at a level's distance from one.
            const double d = std::min(std::hypot(x - (middle - 246.3), y - (middle + 0.7)),
                                      std::hypot(x - (middle + 253.7), y - (middle + 0.7)));
            const bool outside =
                limited && ((i == 40 && j == 80) || (i == 80 && j == 40) || (i == 120 && j == 80) ||
                            (i == 80 && j == 120) || (i == 53 && j == 53));
            values(i, j) = outside ? -1 : double(float(100 - 0.05 * d));
        }
    SRBGF_SectionTree tree;
    if (limited)
        tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 200));
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Cones", n, n, spacing, spacing,
                                                     SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(300000, 4300000), 0, values));
    return tree;
}

// The shapes of the shapefile export of two-cone grids, whole and with nodes outside the grid's
// limits, are those kept in data/two-cones (written by the plotter of 42846f72): no crossing of a
// grid without a node on a level moves. The attributes are left out. To write the files anew from
// another build of the plotter, run this test with SONDREL_UPDATE_EXPECTED set and
// SONDREL_TWO_CONES_PLOTTER naming that build's program.
TEST_F(BatchRun, TwoConeGridsExportTheShapesKeptForThem) {
    const fs::path expected = fs::path(SONDREL_SOURCE_DIR) / "plotter" / "tests" / "data" / "two-cones";
    const bool update = std::getenv("SONDREL_UPDATE_EXPECTED") != nullptr;
    if (const char *other = std::getenv("SONDREL_TWO_CONES_PLOTTER"))
        fs::copy_file(other, Program, fs::copy_options::overwrite_existing);
    // The sample plot of contours (65, 75 and 85 dB), as the suite installs it, with its map data.
    const fs::path data = fs::path(SONDREL_SOURCE_DIR) / "data" / "plotter";
    fs::copy_file(data / "Sample Plot - Contours.lmr", Folder.Path("contours.lmr"));
    fs::copy(data / "SampleMapData", Folder.Path("SampleMapData"), fs::copy_options::recursive);
    for (const bool limited : {false, true}) {
        const std::string stem = limited ? "cones_limited" : "cones";
        SCOPED_TRACE(stem);
        const std::string grid = stem + ".grd";
        WriteGrid(Folder, grid, MakeTwoConeTree(limited));
        ASSERT_EQ(Run({"-se", grid, "default", "contours.lmr", stem + ".shp"}), 0)
            << ReadText(Folder.Path("stderr.txt")) << FlagFile();
        for (const char *tail : {"_ContourLine_Lines.shp", "_ContourLine_Lines.shx"}) {
            const std::string name = stem + tail;
            const std::string written = ReadText(Folder.Path(name));
            ASSERT_FALSE(written.empty()) << name;
            if (update) {
                fs::create_directories(expected);
                WriteText((expected / name).string(), written);
            }
            EXPECT_TRUE(written == ReadText((expected / name).string())) << name;
        }
    }
}

// Grids of 101 x 101 nodes 200 m apart in UTM zones, on and off their central meridians: a cone of
// 100 about node (50, 50), falling 0.005 a metre in the zone's plane. Point values at the 400 nodes
// of the border, given in the zone's coordinates, answer the nodes' values; the exported contours of
// 65, 75 and 85 are circles of 7000, 5000 and 3000 m about the peak where the file puts it, to a
// tenth of a grid step.
TEST_F(BatchRun, UtmGridsOffTheirMeridiansLieWhereTheirFilesPutThem) {
    struct Case {
        const char *Name;
        int32_t Zone;
        double FalseNorthing;
        KV_Point<double> Peak;
    } const cases[] = {
        {"34 S on the meridian", 56, 10000000, KV_Point<double>(500000, 6237000)},
        {"34 S 170 km west", 56, 10000000, KV_Point<double>(330000, 6237000)},
        {"45 N 170 km west", 18, 0, KV_Point<double>(330000, 4983000)},
        {"45 N 150 km east", 18, 0, KV_Point<double>(650000, 4983000)},
    };
    constexpr int32_t N = 101;
    constexpr double Step = 200;
    const auto cone = [](int32_t i, int32_t j) {
        return 100 - 0.005 * Step * std::hypot(i - 50.0, j - 50.0);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        KV_Array2D<double> values(N, N);
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j < N; ++j)
                values(i, j) = cone(i, j);
        const KV_Point<double> origin(c.Peak.x - 50 * Step, c.Peak.y - 50 * Step);
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(c.Zone, 500000.0, c.FalseNorthing));
        tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
        tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Cone", N, N, Step, Step,
                                                         SRBGF_Section_GRID::Unit_Meters, origin, 0, values));
        WriteGrid(Folder, "utm.grd", tree);
        std::string points;
        std::vector<double> expected;
        for (int32_t k = 0; k < N - 1; ++k)
            for (const auto &[i, j] : {std::pair(k, 0), std::pair(N - 1, k), std::pair(N - 1 - k, N - 1),
                                       std::pair(0, N - 1 - k)}) {
                char line[96];
                std::snprintf(line, sizeof line, "n%d_%d,%.3f,%.3f\n", i, j, origin.x + i * Step,
                              origin.y + j * Step);
                points += line;
                expected.push_back(cone(i, j));
            }
        WriteText(Folder.Path("utm.pts"), points);
        ASSERT_EQ(Run({"-pi", "utm.grd", "default"}), 0) << FlagFile();
        std::istringstream out(ReadText(Folder.Path("utm.out")));
        size_t k = 0, wrong = 0;
        for (std::string line; std::getline(out, line); ++k) {
            const double value = std::stod(line.substr(line.find(',') + 1));
            if (k < expected.size() && !(std::abs(value - expected[k]) < 1e-3) && ++wrong <= 3)
                ADD_FAILURE() << line << ", expected " << expected[k];
        }
        EXPECT_EQ(k, expected.size());
        EXPECT_EQ(wrong, 0u);

        ASSERT_EQ(Run({"-se", "utm.grd", "default", "a.lmr", "utm.shp"}), 0)
            << ReadText(Folder.Path("stderr.txt")) << FlagFile();
        KVGIS_ShapefileLoadOptions load;
        load.Filename = load.ResolvedFilename = Folder.File("utm_ContourLine_Lines.shp");
        load.CoordinateSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
        load.ReportErrors = false;
        const KVGIS_ShapefileFileDataset dataset(load);
        ASSERT_EQ(dataset.GetLineInfo().GetLength(), 3);
        // The shapes in the zone's coordinates, whatever system the export wrote them in.
        const KVGIS_CoordinateSystemTransformation toZone = KVGIS_GetTransformation(
            dataset.GetDatasetCoordinateSystem(), SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree));
        double worst = 0;
        int32_t vertices = 0;
        for (int32_t r = 0; r < dataset.GetLineInfo().GetLength(); ++r)
            for (KVCG_LineIterator it = dataset.GetLineInfo()[r].Line.GetIterator(); it.IsAnotherSegment();
                 it.NextSegment())
                for (; it.IsAnotherPoint(); it.NextPoint(), ++vertices) {
                    const double d = KV_Distance(toZone.Transform(it.GetPoint()), c.Peak);
                    worst = std::max(worst,
                                     std::min({std::abs(d - 7000), std::abs(d - 5000), std::abs(d - 3000)}));
                }
        EXPECT_GT(vertices, 300);
        EXPECT_LT(worst, 0.1 * Step);
    }
}

// ---- exports read back by GDAL and PROJ ----

TEST_F(BatchRun, DXFExportsHoldTheContourLayersAndAgreeWithCs2cs) {
    ASSERT_EQ(Run({"-exporttodxf", "a.grd", "a.lmr", "utm.dxf", "default"}), 0) << FlagFile();
    ASSERT_EQ(Run({"-exporttodxf", "a.grd", "a.lmr", "ll.dxf", "longlat"}), 0) << FlagFile();
    const std::string utm = ReadText(Folder.Path("utm.dxf"));
    const std::string ll = ReadText(Folder.Path("ll.dxf"));
    ASSERT_FALSE(utm.empty());
    ASSERT_FALSE(ll.empty());
    if (!Have("ogrinfo") || !Have("cs2cs"))
        GTEST_SKIP() << "ogrinfo or cs2cs is not installed";
    const std::string layers = RunCommand({"ogrinfo", "-q", "-dialect", "sqlite", "-sql",
                                           "SELECT DISTINCT Layer FROM entities", Folder.Path("utm.dxf")});
    EXPECT_NE(layers.find("65"), std::string::npos) << layers;
    EXPECT_NE(layers.find("85"), std::string::npos) << layers;
    // The first vertex of each file: the long-lat one is cs2cs's conversion of the UTM one.
    auto firstVertex = [&](const std::string &file) {
        const std::string out = RunCommand({"ogrinfo", "-q", "-geom=YES", Folder.Path(file), "entities"});
        const size_t layer = out.find("= ContourLine65");
        const size_t open = layer == std::string::npos ? layer : out.find("LINESTRING (", layer);
        std::istringstream in(open == std::string::npos ? std::string() : out.substr(open + 12));
        double x = 0, y = 0;
        in >> x >> y;
        return std::pair<double, double>(x, y);
    };
    const auto [e, n] = firstVertex("utm.dxf");
    const auto [lon, lat] = firstVertex("ll.dxf");
    const auto converted = sondrel_test::Cs2cs(
        {"+proj=utm", "+zone=18", "+datum=WGS84", "+to", "+proj=longlat", "+datum=WGS84"}, e, n, 6, 10);
    ASSERT_TRUE(converted.has_value());
    EXPECT_NEAR(lon, converted->first, 1e-7);
    EXPECT_NEAR(lat, converted->second, 1e-7);
}

TEST_F(BatchRun, ShapefileExportCarriesTheContourFields) {
    ASSERT_EQ(Run({"-se", "a.grd", "default"}), 0) << FlagFile();
    if (!Have("ogrinfo"))
        GTEST_SKIP() << "ogrinfo is not installed";
    std::string areas;
    for (const auto &entry : fs::directory_iterator(Folder.Path("")))
        if (entry.path().extension() == ".shp" &&
            entry.path().string().find("ContourLine") != std::string::npos)
            areas = entry.path().string();
    ASSERT_FALSE(areas.empty());
    const std::string info = RunCommand({"ogrinfo", "-so", "-al", areas});
    for (const char *field : {"Level: ", "LevelUnits: ", "Area: ", "Topology: "})
        EXPECT_NE(info.find(field), std::string::npos) << field << " in\n" << info;
}

// The batch exports carry each level once and whole: 72.25 listed in the primary and the
// secondary row is one ring, written 72.25 (not 72) in the shapefile and on its own DXF layer; a
// level below the grid's values (20) draws nothing.
TEST_F(BatchRun, ExportsCarryEachLevelOnceAndWhole) {
    LumaraPlot plot;
    Set &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(Folder.File("a.grd"));
    o.SetContourLevelsMethod(Set::ContourLevelsMethod_ManualExact);
    Set::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"72.25, 80.5, 20", Set::GetContourStyleID_Primary()});
    levels.AddToTail({"72.25", Set::GetContourStyleID_Secondary()});
    o.SetContourLevels_ManualExact_Levels(levels);
    plot.WriteToLumara4PlotFormatFile(Folder.File("a.lmr"));
    ASSERT_EQ(Run({"-se", "a.grd", "default"}), 0) << FlagFile();
    ASSERT_EQ(Run({"-exporttodxf", "a.grd", "a.lmr", "a.dxf", "default"}), 0) << FlagFile();
    if (!Have("ogrinfo"))
        GTEST_SKIP() << "ogrinfo is not installed";
    const auto column = [&](const std::string &file, const std::string &sql) {
        return OgrinfoColumn(Folder.Path(file), sql);
    };
    EXPECT_EQ(column("a_ContourLine_Lines.shp", "SELECT CAST(Level AS TEXT) AS L FROM a_ContourLine_Lines"),
              (std::map<std::string, int>{{"72.25", 1}, {"80.5", 1}}));
    EXPECT_EQ(column("a.dxf", "SELECT Layer FROM entities WHERE Layer LIKE 'ContourLine%'"),
              (std::map<std::string, int>{{"ContourLine72.25", 1}, {"ContourLine80.5", 1}}));
}

// The shapefiles of a grid in UTM have their projection files beside them; those of a grid in a
// local flat-earth system, which no projection file can express, are written without, and the run
// says so in one line on standard error.
TEST_F(BatchRun, ShapefileExportWritesProjectionFilesOrSaysWhyNot) {
    ASSERT_EQ(Run({"-se", "a.grd", "default"}), 0) << FlagFile();
    EXPECT_EQ(ReadText(Folder.Path("a_ContourLine_Lines.prj")).rfind("PROJCS[", 0), 0u)
        << ReadText(Folder.Path("a_ContourLine_Lines.prj"));
    EXPECT_EQ(ReadText(Folder.Path("stderr.txt")), "");
    WritePlot("local.lmr");
    ASSERT_EQ(Run({"-se", "local.grd", "default"}), 0) << FlagFile();
    EXPECT_TRUE(Exists("local_ContourLine_Lines.shp")) << Listing();
    EXPECT_FALSE(Exists("local_ContourLine_Lines.prj"));
    const std::string said = ReadText(Folder.Path("stderr.txt"));
    EXPECT_EQ(said.rfind("lumara: Warning: No Projection File: No projection file \"", 0), 0u) << said;
    EXPECT_NE(said.find("is a local flat-earth system, which a .prj file cannot express."), std::string::npos)
        << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

// The usage says what SYSTEM may be, which files the arguments left out stand for, and what the
// batch combination does with nodes outside another grid and nodes missing in one.
TEST_F(BatchRun, TheUsageSaysWhatTheBatchArgumentsMeanAndDefaultTo) {
    ASSERT_EQ(Run({"--help"}), 0);
    const std::string usage = ReadText(Folder.Path("stdout.txt"));
    for (const char *said :
         {"SYSTEM is \"default\", the grid's own coordinate system, or a coordinate-system file",
          "SYSTEM GRID.coordsys, PLOT GRID.lmr, SHAPEFILE GRID.shp", "POINTS GRID.pts, OUTPUT GRID.out.",
          "-halverycombine keeps every node of the base grid that lies outside another grid with its own",
          "either grid missing in the result."})
        EXPECT_NE(usage.find(said), std::string::npos) << said << " in\n" << usage;
}

// A file that holds no grid is told alike by the window that opens it, the shapefile export and
// the batch combination: the file, and that the plotter cannot read files of its type.
TEST_F(BatchRun, AFileThatIsNoGridIsToldAlikeEverywhere) {
    WriteText(Folder.Path("nogrid.grd"), "This is no grid.\n");
    WriteText(Folder.Path("script.txt"), "answer message OK\n" + ExpectMainWindow("*") + "idle\n");
    WriteText(Folder.Path("options.txt"), "ADD 1 \"out.grd\" BINARY \"a.grd\" \"nogrid.grd\"\n");
    const std::string told = "The file '" + Folder.Path("nogrid.grd") +
                             "' cannot be opened.  Lumara cannot read files of this type.";
    const struct {
        const char *name;
        std::vector<std::string> arguments;
        int exitCode;
    } runs[] = {{"window", {"nogrid.grd"}, 0},
                {"shapefile export", {"-se", "nogrid.grd", "default"}, 1},
                {"batch combination", {"-halverycombine", "options.txt"}, 1}};
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        EXPECT_EQ(Run(run.arguments,
                      {"SONDREL_DISPLAY=headless", "SONDREL_WALKTHROUGH=" + Folder.Path("script.txt"),
                       "XDG_STATE_HOME=" + Folder.Path("state")}),
                  run.exitCode);
        const std::string errors = ReadText(Folder.Path("stderr.txt"));
        EXPECT_NE(errors.find(told), std::string::npos) << errors;
    }
}

TEST_F(BatchRun, LoadPlotSetGridWithOneParameterIsACommandLineError) {
    EXPECT_NE(Run({"-LoadPlotSetGrid", "a.lmr"}), 0);
}

// A command line the plotter cannot take ends it before any window or file: what is wrong, then
// the usage, on standard error, and exit code 2, whether or not a batch option was meant.
TEST_F(BatchRun, AnUnknownOptionOrAMissingArgumentIsRefusedWithTheUsage) {
    const struct {
        std::vector<std::string> arguments;
        const char *said;
    } cases[] = {
        {{"-h"}, "lumara: unknown option '-h'\n"},
        {{"--bogus", "a.lmr"}, "lumara: unknown option '--bogus'\n"},
        {{"-se"}, "lumara: Additional text should appear on the command line after option '-se'.\n"},
        {{"-exporttodxf", "a.grd", "a.lmr"},
         "lumara: Additional text should appear on the command line after option '-exporttodxf'.\n"},
        // A word beyond the parameters an option takes was once left unused (the export ran with
        // exit 0), then refused with exit 1, not the 2 of a command line the plotter cannot take.
        {{"-se", "a.grd", "default", "a.lmr", "s5.shp", "extra"},
         "lumara: The command line holds \"extra\", which no option of a se batch run takes: each option "
         "takes the parameters it names, and no more.\n"},
        {{"-exporttopng", "a.grd", "a.lmr", "p.png", "400", "extra"},
         "lumara: The command line holds \"extra\", which no option of a exporttopng batch run takes: each "
         "option takes the parameters it names, and no more.\n"},
    };
    WriteText(Folder.Path("stdout.txt"), "");
    WriteText(Folder.Path("stderr.txt"), "");
    const std::string before = Listing();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(Run(c.arguments), 2);
        const std::string errors = ReadText(Folder.Path("stderr.txt"));
        EXPECT_EQ(errors.rfind(std::string(c.said) + "\nUsage: lumara [OPTION]... [PLOT OR GRID FILE]\n", 0),
                  0u)
            << errors;
        EXPECT_EQ(ReadText(Folder.Path("stdout.txt")), "");
        EXPECT_FALSE(Exists("lumaraBatchErrorFlagFile.txt"));
    }
    EXPECT_EQ(Listing(), before);
}

// The case editor's command line points the plot at the grid before the plot opens.
// A grid that is not there (or holds no grid) is told before the plot is touched: one line on
// standard error and the error box the walk-through answers, the plot file as it was and not
// opened, and the plotter goes on: the plot is neither saved pointing at the missing grid nor
// opened empty.
TEST_F(BatchRun, LoadPlotSetGridRefusesAGridThatIsNotThere) {
    const std::string before = ReadText(Folder.Path("a.lmr"));
    WriteText(Folder.Path("script.txt"), "answer message OK\n" + ExpectMainWindow() + "idle\n");
    EXPECT_EQ(Run({"-LoadPlotSetGrid", "a.lmr", "elsewhere.grd"},
                  {"SONDREL_DISPLAY=headless", "SONDREL_WALKTHROUGH=" + Folder.Path("script.txt")}),
              0);
    const std::string errors = ReadText(Folder.Path("stderr.txt"));
    EXPECT_NE(errors.find("lumara: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("elsewhere.grd\" does not exist"), std::string::npos) << errors;
    EXPECT_EQ(ReadText(Folder.Path("a.lmr")), before);
}

// With a grid that loads, the plot opens in its view once the main window is shown: no message
// box interrupts the run (the walk-through would fail on one it does not answer) and the screen
// shows the black contour lines of the plot inside the main window. The plot file is not written:
// the plot opened points at the grid, and closing it asks whether to save it (No keeps the file).
TEST_F(BatchRun, LoadPlotSetGridOpensThePlotAfterTheMainWindowIsShown) {
    WriteGrid(Folder, "b.grd", MakeConeTree(41, 50.0));
    const std::string before = ReadText(Folder.Path("a.lmr"));
    WriteText(Folder.Path("script.txt"), ExpectMainWindow() + "idle\nshot opened\nkey Alt+F\nkey C\nidle\n"
                                                              "expect window \"Save?\"\nkey N\nidle\n");
    EXPECT_EQ(Run({"-LoadPlotSetGrid", "a.lmr", "b.grd"},
                  {"SONDREL_DISPLAY=headless", "SONDREL_WALKTHROUGH=" + Folder.Path("script.txt"),
                   "SONDREL_WALKTHROUGH_SHOTS=" + Folder.Path("")}),
              0)
        << ReadText(Folder.Path("stderr.txt"));
    EXPECT_EQ(ReadText(Folder.Path("a.lmr")), before);
    const walktest::Picture shot = walktest::ReadPng(Folder.Path("opened.png"));
    ASSERT_EQ(shot.width, 1920);
    // Below the menu bar and the view's caption.
    int black = 0;
    for (int y = 80; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            black += shot.At(x, y) == 0x000000;
    EXPECT_GT(black, 500);
}

// The suite's model plot, as the case editor writes it beside a run, pointed at grids of other
// folders, run after run in one home under a walk-through that closes it unsaved: each run ends
// cleanly, with no error, no fatal error and its plot file as it was.
TEST_F(BatchRun, LoadPlotSetGridEndsCleanlyRunAfterRunInOneHome) {
    fs::copy_file(std::string(SONDREL_SOURCE_DIR) + "/data/plotter/Dravik Model Plot.lmr",
                  Folder.Path("Dravik Model Plot.lmr"));
    const std::string before = ReadText(Folder.Path("Dravik Model Plot.lmr"));
    WriteText(Folder.Path("script.txt"), ExpectMainWindow() + "idle\nkey Alt+F\nkey C\nidle\n"
                                                              "expect window \"Save?\"\nkey N\nidle\n");
    const std::vector<std::string> home = {
        "SONDREL_DISPLAY=headless", "SONDREL_WALKTHROUGH=" + Folder.Path("script.txt"),
        "XDG_CONFIG_HOME=" + Folder.Path("home/config"), "XDG_STATE_HOME=" + Folder.Path("home/state"),
        "XDG_DATA_HOME=" + Folder.Path("home/data")};
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        const std::string grid = "run" + std::to_string(run) + "/scenario.grd";
        fs::create_directories(Folder.Path("run" + std::to_string(run)));
        WriteGrid(Folder, grid, MakeConeTree(41, 50.0, 90.0 + run));
        EXPECT_EQ(Run({"-LoadPlotSetGrid", "Dravik Model Plot.lmr", grid}, home), 0)
            << ReadText(Folder.Path("stderr.txt"));
        const std::string errors = ReadText(Folder.Path("stderr.txt"));
        EXPECT_EQ(errors.find("Fatal"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Failed"), std::string::npos) << errors;
        EXPECT_FALSE(Exists("home/state/sondrel/lumara Fatal Error Report.txt"));
        EXPECT_EQ(ReadText(Folder.Path("Dravik Model Plot.lmr")), before);
    }
}

// Without a display and nothing scripted, no input can ever come: the plotter opens the plot (as
// given, or pointed at another grid), says why it ends, and exits with 1, with no fatal error and
// its report and no assertion (the plot's document is closed before its data type goes), the plot
// file as it was.
TEST_F(BatchRun, APlotOpenedWithoutADisplayEndsWithItsOneLine) {
    WriteGrid(Folder, "b.grd", MakeConeTree(41, 50.0));
    const std::string before = ReadText(Folder.Path("a.lmr"));
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"-LoadPlotSetGrid", "a.lmr", "b.grd"},
          std::vector<std::string>{"a.lmr"}}) {
        EXPECT_EQ(Run(arguments, {"SONDREL_DISPLAY=headless", "XDG_STATE_HOME=" + Folder.Path("state")}), 1)
            << arguments.size();
        const std::string errors = ReadText(Folder.Path("stderr.txt"));
        EXPECT_NE(errors.find("lumara: No Display: Without a display no input can arrive"), std::string::npos)
            << errors;
        EXPECT_EQ(errors.find("Fatal"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Assert"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Message box"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("GetMessage"), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(Folder.Path("state/sondrel/lumara Fatal Error Report.txt")));
        EXPECT_EQ(ReadText(Folder.Path("a.lmr")), before);
    }
}

// Without a display, a plot whose background map is missing: the error the view would show in a
// box, to which no answer can come, is said on standard error, and the program ends as a start
// without input ends, with no fatal error and no report of one.
TEST_F(BatchRun, AnErrorNoAnswerCanComeToEndsTheProgramCleanly) {
    fs::copy_file(std::string(SONDREL_SOURCE_DIR) + "/data/plotter/Sample Plot - Map Overlay.lmr",
                  Folder.Path("map.lmr"));
    EXPECT_EQ(Run({"-LoadPlotSetGrid", "map.lmr", "a.grd"},
                  {"SONDREL_DISPLAY=headless", "XDG_STATE_HOME=" + Folder.Path("state")}),
              1);
    const std::string errors = ReadText(Folder.Path("stderr.txt"));
    EXPECT_NE(errors.find("lumara: Cannot Open Shapefile: The ARC/INFO Shapefile '"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("lumara: No Display: Without a display no input can arrive"), std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("Fatal"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("GetMessage"), std::string::npos) << errors;
    EXPECT_FALSE(Exists("state/sondrel/lumara Fatal Error Report.txt"));
}

// A plot copied with a grid of its grid's name beside it, opened on a third grid of that name: the
// window's note names the grid it opens (the one given) and the plot's own, as the batch's note for
// the same pair does, not the grid beside the plot, which is not opened.
TEST_F(BatchRun, LoadPlotSetGridNamesTheGridItOpens) {
    for (const char *folder : {"work", "y", "z"})
        fs::create_directories(Folder.Path(folder));
    WriteGrid(Folder, "work/base.grd", MakeConeTree(41, 50.0, 80.0));
    WriteGrid(Folder, "y/base.grd", MakeConeTree(41, 50.0));
    WriteGrid(Folder, "z/base.grd", MakeConeTree(41, 50.0, 95.0));
    LumaraPlot plot;
    plot.ReadFromLumara4PlotFormatFile(Folder.File("a.lmr"));
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(Folder.File("work/base.grd"));
    plot.WriteToLumara4PlotFormatFile(Folder.File("y/map.lmr"));
    const std::string before = ReadText(Folder.Path("y/map.lmr"));
    const std::string note = "The plot file \"y/map.lmr\" names the grid \"" + Folder.Path("work/base.grd") +
                             "\"; it draws the grid \"" + Folder.Path("z/base.grd") +
                             "\" of the same name in its place, as the command asked.";
    ASSERT_EQ(Run({"-exporttodxf", "z/base.grd", "y/map.lmr", "z/map.dxf", "default"}), 0)
        << ReadText(Folder.Path("stderr.txt"));
    EXPECT_EQ(ReadText(Folder.Path("stdout.txt")), "lumara: Note: File of the Same Name: " + note + "\n");
    // Without a display the window's boxes are said on standard error.
    Run({"-LoadPlotSetGrid", "y/map.lmr", "z/base.grd"},
        {"SONDREL_DISPLAY=headless", "XDG_STATE_HOME=" + Folder.Path("state")});
    const std::string said = ReadText(Folder.Path("stderr.txt"));
    EXPECT_NE(said.find("Message box \"File of the Same Name\" (answered OK):\n" + note + "\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find(Folder.Path("y/base.grd")), std::string::npos) << said;
    EXPECT_EQ(ReadText(Folder.Path("y/map.lmr")), before);
}

TEST_F(BatchRun, LoadPlotSetGridRefusesAFileThatIsNoPlot) {
    WriteText(Folder.Path("text.lmr"), "no plot\n");
    WriteText(Folder.Path("script.txt"), "answer message OK\nidle\n");
    Run({"-loadplotsetgrid", "text.lmr", "a.grd"},
        {"SONDREL_DISPLAY=headless", "SONDREL_WALKTHROUGH=" + Folder.Path("script.txt")});
    EXPECT_EQ(ReadText(Folder.Path("text.lmr")), "no plot\n");
}

} // namespace
