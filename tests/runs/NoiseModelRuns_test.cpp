// The runs of the noise models in a suite tree of the test's own: Tessam and Rivvel as built, and
// for the judgment of logs and results small stand-in programs that leave prepared files under the
// model's temporary names and end with a chosen status.

#include "DravikRunTestSupport.h"

#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunNoiseModels.h"
#include "Dravik_RunUtils.h"
#include "Dravik_RunZephals.h"
#include "Dravik_ZephalRecords.h"
#include "TerrainTestSupport.h"

#include "KV_Exception.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "TESSAM_PointOfInterestFile.h"
#include "TESSAM_RivvelLogFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// Gives the names as a set, so the tests compare them whatever order the file holds them in, and
// two points of one name count once. The IDs are trimmed, so blanks around a name make no
// difference.
std::set<std::string> PointNames(const fs::path &file) {
    const TESSAM_PointOfInterestDataset points = TESSAM_ReadPointOfInterestDataset(Name(file));
    std::set<std::string> names;
    for (auto it = points.GetPoints().GetIterator(); it.IsValid(); it.Increment())
        names.insert(Trimmed(Str(it.Value().GetID())));
    return names;
}

std::pair<int32_t, int32_t> GridPointCounts(const fs::path &file) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(Name(file), tree);
    // A file without a GRID section answers (-1, -1), which equals no count a test expects, so the
    // comparison fails with a readable value instead of a null pointer being followed. The counts
    // are copied out while the tree that was searched is still alive.
    const SRBGF_Section_GRID *section = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
    return section ? std::make_pair(section->NI, section->NJ) : std::make_pair(-1, -1);
}

// The names are asked for when an object is made. MakeAirfieldCaseWithOPX writes the OPX through a
// temporary of this type and the tests hand the run another, so both must come out with the same
// names for the run to find its input.
struct TessamFiles {
    KV_FileName Opx = Dravik_GetFilename_Tessam_OPX("");
    KV_FileName Run = Dravik_GetFilename_Tessam_Run("");
    KV_FileName Grid = Dravik_GetFilename_Tessam_Grid("");
    KV_FileName Poi = Dravik_GetFilename_Tessam_PointsOfInterest("");
    KV_FileName Log = Dravik_GetFilename_Tessam_Log("");
};

// The airfield case with a grid and points of interest, through the built preprocessors to its OPX.
Dravik_Case &MakeAirfieldCaseWithOPX(Dravik_MessageSetGenerator &messages,
                                     const std::function<void(Dravik_Case &)> &adjust = {}) {
    Dravik_Case &aCase = MakeAirfieldCase();
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    // With 41 by 21 points 304.8 apart the grid spans 40 * 304.8 = 12192 by 20 * 304.8 = 6096, so
    // around this center x runs from -4596 to 7596 and y from -3048 to 3048. The tests look for
    // the counts 41 and 21 again in the computed grid.
    grid->SetCenterLocation(KV_Point<double>(1500, 0));
    grid->SetSpacing(KV_Point<double>(304.8, 304.8));
    grid->SetNumPoints(KV_Point<int32_t>(41, 21));
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetGrid_Compute(true);
    run->SetPointOfInterest_Compute(true);
    // The caller's changes must be made before the records below are drawn from the case, or the
    // preprocessor inputs and the operations would be written from the unchanged case.
    if (adjust)
        adjust(aCase);
    const Dravik_ZephalRecordSet requests(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    const KV_FileName i10 = Dravik_GetFilename_Tessam_Zephal10_Input(""),
                      o10 = Dravik_GetFilename_Tessam_Zephal10_Output(""),
                      l10 = Dravik_GetFilename_Tessam_Zephal10_Log(""),
                      i11 = Dravik_GetFilename_Tessam_Zephal11_Input(""),
                      o11 = Dravik_GetFilename_Tessam_Zephal11_Output(""),
                      l11 = Dravik_GetFilename_Tessam_Zephal11_Log("");
    // The order is fixed by the files: the inputs feed the two preprocessors, and the OPX is put
    // together from the operations file and both of their outputs. The same records serve the
    // inputs and the operations, so the two agree.
    Dravik_CreateZephalInputFiles(requests, Dravik_GetWeather(aCase), i10, i11);
    Dravik_RunZephals(Dravik_NoisefileFlavor_Tessam, i10, o10, l10, i11, o11, l11, messages);
    const KV_FileName ops = Dravik_GetFilename_Tessam_OPS("");
    Dravik_CreateOPSFile(ops, Dravik_OPSFileTarget_Tessam, aCase, requests, messages);
    Dravik_CreateOPXFile(ops, o10, o11, TessamFiles().Opx);
    return aCase;
}

// The five names share one type, so a swapped pair would still compile. The tests go through this
// one call to keep their order right in a single place.
void RunTessam(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, const TessamFiles &files) {
    Dravik_RunTessam(aCase, messages, files.Opx, files.Run, files.Grid, files.Poi, files.Log);
}

TEST(TessamRun, PutsTheRunFileLogGridAndPointsBesideTheCase) {
    SuiteTreeScope tree;
    Dravik_MessageSetGenerator messages;
    // A track whose name holds "ERROR", which Tessam lists in its log, is no error of the model.
    Dravik_Case &aCase = MakeAirfieldCaseWithOPX(messages, [](Dravik_Case &c) {
        Dravik_GetFlightTrack(KV_String("D09"), c)->SetInstanceName("TERROR");
    });
    // A temporary file an older run left in the model folder is neither read nor removed: the run
    // works in its own folder.
    const TessamFiles files;
    WriteFileBytes(tree.Tessam() / "tempdrvk.elv", "stale");
    {
        // The scope covers the run alone. The folder kept because of it is looked into further
        // down, after the scope has ended.
        const KeepRunFilesScope keep;
        RunTessam(aCase, messages, files);
    }

    EXPECT_TRUE(Messages(messages).empty());
    const fs::path kept = tree.KeptRunFolder(tree.Tessam());
    // This case uses no terrain, so an elevation file in the run's folder could only be the stale
    // one carried over from the model folder.
    EXPECT_FALSE(fs::exists(kept / "tempdrvk.elv"));
    EXPECT_EQ(ReadFileBytes(tree.Tessam() / "tempdrvk.elv"), "stale");
    EXPECT_EQ(ReadFileBytes(Path(files.Run)), ReadFileBytes(kept / "tempdrvk.run"));
    const std::string log = ReadFileBytes(Path(files.Log));
    EXPECT_NE(log.find("TESSAM Completed"), std::string::npos);
    // Without this the test could pass for the wrong reason: had the track's name never reached
    // the log, there would have been no "ERROR" in it to be mistaken for a failure.
    EXPECT_NE(log.find("TERROR"), std::string::npos) << "the log should list the track";
    EXPECT_EQ(GridPointCounts(Path(files.Grid)), std::make_pair(41, 21));
    EXPECT_EQ(PointNames(Path(files.Poi)), (std::set<std::string>{"FARM", "SCHOOL"}));
}

TEST(TessamRun, ATerrainFileThatIsMissingStopsTheRunBeforeTheRunFile) {
    SuiteTreeScope tree;
    Dravik_MessageSetGenerator messages;
    Dravik_Case &aCase = MakeAirfieldCaseWithOPX(messages);
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetElevationAndImpedance_Use(true);
    run->SetElevation_File(KV_FileName("Base.elv"));
    run->SetImpedance_File(KV_FileName("Base.imp"));
    const TessamFiles files;
    // Stands for the result of an earlier run. It is written once, before the loop, so the first
    // pass shows that a run stopped this early still takes the old grid away, and the second that
    // none appears.
    WriteFileBytes(Path(files.Grid), "old grid");

    // Each pass gets one file further. As long as Base.elv is absent the elevation file is the one
    // reported, though the impedance file is missing too. Once Base.elv has been written the run
    // gets past that check and names Base.imp.
    for (const char *present : {"", "Base.elv"}) {
        if (*present)
            WriteFileBytes(tree.Cases() / present, "elevation");
        try {
            RunTessam(aCase, messages, files);
            ADD_FAILURE() << "the run should fail";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()),
                      *present ? "Missing Ground Impedance File" : "Missing Elevation File");
            EXPECT_NE(
                Str(e.GetDescription())
                    .find(sondrel_test::ProgramPath(tree.Cases() / (*present ? "Base.imp" : "Base.elv"))),
                std::string::npos);
        }
        EXPECT_FALSE(fs::exists(Path(files.Grid)));
        EXPECT_FALSE(fs::exists(Path(files.Run)));
        EXPECT_EQ(RunTemporaryFilesIn(tree.Tessam()), std::vector<std::string>{});
        // Not even the operations copied in before the check stay behind.
        EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
    }
}

std::vector<std::string> FileNamesIn(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before two listings
    // are compared.
    std::sort(names.begin(), names.end());
    return names;
}

// The model folder holds what was installed, byte for byte, once a run has ended, and the run's own
// folder is gone: a later copy of the suite tree inherits no run's files.
TEST(TessamRun, LeavesTheModelFolderAsInstalled) {
    SuiteTreeScope tree;
    Dravik_MessageSetGenerator messages;
    Dravik_Case &aCase = MakeAirfieldCaseWithOPX(messages);
    // Both snapshots are taken after the preprocessors have run and just before Tessam does, so a
    // difference comes from RunTessam alone. The list of names also notices a new empty folder at
    // the top level, while the map compares the files' contents.
    const std::vector<std::string> installed = FileNamesIn(tree.Tessam());
    const std::map<std::string, std::string> before = TreeFiles(tree.Tessam());
    const TessamFiles files;
    RunTessam(aCase, messages, files);
    EXPECT_TRUE(Messages(messages).empty());
    EXPECT_EQ(GridPointCounts(Path(files.Grid)), std::make_pair(41, 21));
    EXPECT_EQ(FileNamesIn(tree.Tessam()), installed);
    EXPECT_EQ(TreeDifferences(before, TreeFiles(tree.Tessam())), std::vector<std::string>{});
    EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
}

// The grids a run computes with the terrain the editor builds over the noise grid (ground rising
// east from 10 m, soft ground in a ring west of the runway) and without any.
TEST(TessamRun, ReadsTheTerrainGridsTheEditorBuilds) {
    SuiteTreeScope tree;
    Dravik_MessageSetGenerator messages;
    Dravik_Case &aCase = MakeAirfieldCaseWithOPX(messages);
    const TessamFiles files;
    RunTessam(aCase, messages, files);
    // The second run writes its grid under the same name, so the levels without terrain are read
    // into memory before it starts.
    const std::string flat = ReadFileBytes(Path(files.Grid));

    Dravik_ElevationDataSourceList elevation;
    // The two triangles share the diagonal from (1e5, -1e5) to (-1e5, 1e5) and together cover the
    // whole square. Both lie in one plane, 1010 + x / 100: 10 at x = -1e5, 2010 at x = 1e5, and
    // about 964 to 1086 across the noise grid, so the ground slopes under every point of it.
    elevation.SetSources(
        {ManualElevation({{{-1e5, -1e5}, 10.0f}, {{1e5, -1e5}, 2010.0f}, {{-1e5, 1e5}, 10.0f}}),
         ManualElevation({{{1e5, 1e5}, 2010.0f}, {{1e5, -1e5}, 2010.0f}, {{-1e5, 1e5}, 10.0f}})});
    Dravik_GetElevation(aCase)->SetElevationDataSourceList(elevation);
    Dravik_ImpedanceDataSourceList impedance;
    // The ring reaches from x = -6000 to 0, and the noise grid begins at -4596, so part of the
    // grid lies over this ground and part beside it.
    impedance.SetSources({ManualImpedance({{{-6000, -3000}, {0, -3000}, {0, 3000}, {-6000, 3000}}}, 10.0)});
    Dravik_GetImpedance(aCase)->SetImpedanceDataSourceList(impedance);
    // The grids are built from the sources just set and must be there before the run, which stops
    // on a missing terrain file. What is built here is compared below, byte for byte, with what
    // the model was given.
    Dravik_ElevationGrid_CreateGrid();
    Dravik_ImpedanceGrid_CreateGrid();
    Dravik_GetRun(aCase)->SetElevationAndImpedance_Use(true);
    {
        const KeepRunFilesScope keep;
        RunTessam(aCase, messages, files);
    }

    EXPECT_TRUE(Messages(messages).empty());
    EXPECT_NE(ReadFileBytes(Path(files.Log)).find("TESSAM Completed"), std::string::npos);
    for (const char *extension : {"elv", "imp"})
        EXPECT_EQ(ReadFileBytes(tree.KeptRunFolder(tree.Tessam()) / (std::string("tempdrvk.") + extension)),
                  ReadFileBytes(tree.Cases() / (std::string("Base.") + extension)))
            << extension;
    EXPECT_EQ(GridPointCounts(Path(files.Grid)), std::make_pair(41, 21));
    EXPECT_NE(ReadFileBytes(Path(files.Grid)), flat) << "the terrain should change the levels";
}

struct RivvelFiles {
    KV_FileName Inx = Dravik_GetFilename_Rivvel_INX("");
    KV_FileName Grid = Dravik_GetFilename_Rivvel_Grid("");
    KV_FileName Poi = Dravik_GetFilename_Rivvel_PointsOfInterest("");
    KV_FileName Log = Dravik_GetFilename_Rivvel_Log("");
};

std::string ExampleInx() {
    return ReadFileBytes(fs::path(SONDREL_SOURCE_DIR) / "examples" / "route" / "example.inx");
}

// Changes the first occurrence only. If the text is not found the test is marked as failed and the
// text comes back unchanged, so a reworded example shows up here by the missing words and not as a
// puzzling result later on.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The airfield case (for its run settings and points of interest) named as the INX names it.
Dravik_Case &MakeRivvelCase(const char *caseName) {
    Dravik_Case &aCase = MakeAirfieldCase();
    Dravik_GetSite(aCase)->SetCaseName(caseName);
    Dravik_GetRun(aCase)->SetGrid_Compute(true);
    Dravik_GetRun(aCase)->SetPointOfInterest_Compute(true);
    return aCase;
}

void RunRivvel(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, const RivvelFiles &files) {
    Dravik_RunRivvel(aCase, messages, files.Inx, files.Grid, files.Poi, files.Log);
}

TEST(RivvelRun, TakesItsPointsOfInterestFromItsLog) {
    SuiteTreeScope tree;
    const RivvelFiles files;
    // Rivvel echoes the case name; one that holds "ERROR" is no error of the model.
    WriteFileBytes(Path(files.Inx),
                   Replaced(ExampleInx(), "Case Name =  Example training area", "Case Name =  ERROR STUDY"));
    Dravik_Case &aCase = MakeRivvelCase("ERROR STUDY");
    // A points file left in the model folder. Were it taken for the result, the three names
    // checked below would not be found.
    WriteFileBytes(tree.Rivvel() / "tempdrvk.poi", "never read");
    Dravik_MessageSetGenerator messages;
    {
        const KeepRunFilesScope keep;
        RunRivvel(aCase, messages, files);
    }

    EXPECT_TRUE(Messages(messages).empty());
    const std::string log = ReadFileBytes(Path(files.Log));
    EXPECT_NE(log.find("Case Name:ERROR STUDY"), std::string::npos);
    const fs::path kept = tree.KeptRunFolder(tree.Rivvel());
    EXPECT_EQ(ReadFileBytes(Path(files.Grid)), ReadFileBytes(kept / "tempdrvk.grd"));
    EXPECT_EQ(GridPointCounts(Path(files.Grid)), std::make_pair(61, 61));
    const TESSAM_PointOfInterestDataset fromLog =
        TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(Name(kept / "tempdrvk.txt"));
    // The case itself holds the points SCHOOL and FARM, while these three are the ones of the INX.
    // Finding them shows that the points come from what the model reported and not from the case.
    EXPECT_EQ(PointNames(Path(files.Poi)), (std::set<std::string>{"RANCH", "TOWN NORTH", "FARM EAST"}));
    const TESSAM_PointOfInterestDataset written = TESSAM_ReadPointOfInterestDataset(files.Poi);
    // The levels of the log, to the precision of the points file.
    std::vector<std::pair<std::string, double>> writtenTotals, logTotals;
    for (auto it = written.GetPoints().GetIterator(); it.IsValid(); it.Increment())
        writtenTotals.emplace_back(Str(it.Value().GetID()), it.Value().GetFlightValue());
    for (auto it = fromLog.GetPoints().GetIterator(); it.IsValid(); it.Increment())
        logTotals.emplace_back(Str(it.Value().GetID()), it.Value().GetFlightValue());
    // The loop below indexes both lists by the same number, so their lengths have to be settled
    // first. The lists keep the files' order, which must therefore agree as well.
    ASSERT_EQ(writtenTotals.size(), 3u);
    ASSERT_EQ(logTotals.size(), 3u);
    for (size_t i = 0; i < logTotals.size(); ++i) {
        EXPECT_EQ(writtenTotals[i].first, logTotals[i].first);
        // Rounding to one decimal moves a value by at most 0.05: 61.27 written as 61.3 is 0.03 off
        // and passes, while a level off by a full tenth does not.
        EXPECT_NEAR(writtenTotals[i].second, logTotals[i].second, 0.05);
    }
}

TEST(RivvelRun, WritesAnEmptyPointsFileForACaseWithoutPoints) {
    SuiteTreeScope tree;
    const RivvelFiles files;
    WriteFileBytes(Path(files.Inx), ExampleInx());
    Dravik_Case &aCase = MakeRivvelCase("Example training area");
    // Only the case loses its points. The INX still lists its own three, so an empty file shows
    // that the case decides whether any are written.
    for (const char *name : {"SCHOOL", "FARM"})
        aCase.DeleteChunk(Dravik_GetPointOfInterest(KV_String(name), aCase)->GetInstanceId());
    Dravik_MessageSetGenerator messages;
    RunRivvel(aCase, messages, files);
    // Stops the test here if there is no file, since the next line reads it.
    ASSERT_TRUE(fs::exists(Path(files.Poi)));
    EXPECT_TRUE(PointNames(Path(files.Poi)).empty());
}

TEST(RivvelRun, AnInputErrorBesideAnEchoedNameStillFails) {
    SuiteTreeScope tree;
    const RivvelFiles files;
    // The echoed name still holds "ERROR", and one count is spoiled as well. The run has to
    // overlook the first and fail on the second, so skipping each log that echoes such a name
    // would not do.
    std::string inx =
        Replaced(ExampleInx(), "Case Name =  Example training area", "Case Name =  ERROR STUDY");
    WriteFileBytes(Path(files.Inx), Replaced(inx, "Num X Grid Points = 61", "Num X Grid Points = sixty"));
    Dravik_Case &aCase = MakeRivvelCase("ERROR STUDY");
    Dravik_MessageSetGenerator messages;
    // An error found in the log comes as a message in the set followed by a cancel. A bad status
    // or a missing grid comes as a KV_Exception instead, as IsJudgedByItsStatusAndItsGrid expects,
    // so the two need different checks.
    EXPECT_THROW(RunRivvel(aCase, messages, files), KV_CancelCurrentOperationException);
    const std::vector<Dravik_Message> found = Messages(messages);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(Str(found[0].Description).find("An error was found in the Rivvel log file"), std::string::npos);
    EXPECT_FALSE(fs::exists(Path(files.Grid)));
    EXPECT_FALSE(fs::exists(Path(files.Poi)));
}

// A stand-in for a model: it copies the files "fake.*" that the test left in its folder to the
// temporary names and ends with the status in "fake.status".
void InstallStandIn(const fs::path &folder, const std::string &program) {
    // The folders of the outside models may not exist in the test's tree yet. For a folder that is
    // already there this does nothing.
    fs::create_directories(folder);
    // The script uses relative names, so the prepared files must be found in the folder it is
    // started in. A file the test did not prepare is skipped, which is how a model without a log
    // or grid is played, and without "fake.status" the status is 0.
    WriteFileBytes(folder / program,
                   "#!/bin/sh\n"
                   "for f in txt log grd poi; do [ -f fake.$f ] && cp fake.$f tempdrvk.$f; done\n"
                   "exit $(cat fake.status 2>/dev/null || echo 0)\n");
    // A freshly written file need not be executable, and the run has to be able to start this one
    // as a program.
    fs::permissions(folder / program, fs::perms::owner_all);
}

// The two closing lines are what marks a log as finished. Both are needed, and they must stand
// near the end of the log, as the cases of IsJudgedByItsLogAndGrid show.
std::string CompleteLog(const std::string &body) {
    return body + "Stop Date: 12/29/2026\nStop Time: 01:00:00\n";
}

std::string Lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

struct OutsideModel {
    const char *Name;
    Dravik_NoiseModelIdType Id;
    // A function and not a path, because the tree's root is known only once a test has made its
    // tree, long after these constants are set up.
    fs::path (*Folder)(const SuiteTreeScope &);
    const char *Program;
    // The files are, in order, the operations, the run file, the grid, the points and the log.
    // Both models share this signature, which lets one set of tests run either of them.
    void (*Run)(Dravik_Case &, Dravik_MessageSetGenerator &, const KV_FileName &, const KV_FileName &,
                const KV_FileName &, const KV_FileName &, const KV_FileName &);
};

const OutsideModel Kaldo{"Kaldo", Dravik_NoiseModelId_Kaldo,
                         [](const SuiteTreeScope &t) { return t.Root() / "kaldo"; }, "kaldo",
                         Dravik_RunKaldo};
const OutsideModel Orvat{"Orvat", Dravik_NoiseModelId_Orvat,
                         [](const SuiteTreeScope &t) { return t.Root() / "orvat" / "bin"; }, "orvat",
                         Dravik_RunOrvat};

struct LogCase {
    const char *What;
    std::string Log; // empty: no log written
    bool Grid;
    std::string Expected; // empty: success; a text the message or the exception holds
};

class OutsideModelRun : public ::testing::TestWithParam<OutsideModel> {
protected:
    // Members are initialized in the order they are declared, and the folder and file names below
    // are built from the tree, so it has to stay first. For the same reason it is destroyed last.
    SuiteTreeScope Tree;
    fs::path Folder = GetParam().Folder(Tree);
    KV_FileName Ops = Name(Tree.Cases() / "Base.ops");
    KV_FileName RunFile = Name(Tree.Cases() / "Base.run");
    KV_FileName Grid = Name(Tree.Cases() / "Base.grd");
    KV_FileName Poi = Name(Tree.Cases() / "Base.poi");
    KV_FileName Log = Name(Tree.Cases() / "Base.txt");

    Dravik_Case &Case = MakeAirfieldCase();

    OutsideModelRun() {
        Dravik_GetRun(Case)->SetGrid_Compute(true);
        Dravik_GetRun(Case)->SetPointOfInterest_Compute(true);
        WriteFileBytes(Path(Ops), "CASE\nENDOPS\n");
    }

    // Runs the model; answers the exception's name and description or the one message's text.
    std::string Run(Dravik_MessageSetGenerator &messageSet) {
        // Turns each way a run can end into one text the tests can compare. An exception gives
        // "name: description", a cancel gives the text of its single message, and a cancel with
        // none or several gives a fixed phrase that matches no expected text.
        try {
            GetParam().Run(Case, messageSet, Ops, RunFile, Grid, Poi, Log);
        } catch (const KV_Exception &e) {
            return Str(e.GetName()) + ": " + Str(e.GetDescription());
        } catch (const KV_CancelCurrentOperationException &) {
            const std::vector<Dravik_Message> messages = Messages(messageSet);
            return messages.size() == 1 ? Str(messages[0].Description) : "cancel without one message";
        }
        // A run that returns normally but leaves messages does not count as a clean success, so a
        // test expecting an empty answer checks both at once.
        return Messages(messageSet).empty() ? "" : "messages added";
    }
    std::string Run() {
        Dravik_MessageSetGenerator messageSet;
        return Run(messageSet);
    }
};

// Rivvel is the suite's own program: a non-zero status fails the run however its log looks, and a
// missing grid fails it whatever the metric.
TEST(RivvelRun, IsJudgedByItsStatusAndItsGrid) {
    SuiteTreeScope tree;
    const RivvelFiles files;
    WriteFileBytes(Path(files.Inx), ExampleInx());
    fs::remove(tree.Rivvel() / "rivvel");
    InstallStandIn(tree.Rivvel(), "rivvel");
    // The same log serves both cases, so only the status and the grid can make the difference.
    WriteFileBytes(tree.Rivvel() / "fake.txt", "Stop Time: 01:00\nTotal Running Time: 1 s\n");
    Dravik_Case &aCase = MakeRivvelCase("Example");
    struct {
        const char *What;
        const char *Status;
        bool Grid;
        TESSAM_NoiseMetricType Metric;
        const char *Expected;
    } cases[] = {
        {"status 1", "1", true, Dravik_GetRun(aCase)->GetNoiseMetric(),
         "Rivvel ended with the exit status 1"},
        {"no grid", "0", false, Dravik_GetRun(aCase)->GetNoiseMetric(), "grid file was not created"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        WriteFileBytes(tree.Rivvel() / "fake.status", c.Status);
        // The prepared files outlast a pass, so the grid of the case before has to go or "no grid"
        // would still find one.
        fs::remove(tree.Rivvel() / "fake.grd");
        if (c.Grid)
            WriteFileBytes(tree.Rivvel() / "fake.grd", "grid");
        Dravik_GetRun(aCase)->SetNoiseMetric(c.Metric);
        Dravik_MessageSetGenerator messages;
        try {
            RunRivvel(aCase, messages, files);
            ADD_FAILURE() << "the run should fail";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Rivvel Failed");
            EXPECT_NE(Str(e.GetDescription()).find(c.Expected), std::string::npos) << Str(e.GetDescription());
        }
        EXPECT_FALSE(fs::exists(Path(files.Grid)));
        EXPECT_FALSE(fs::exists(Path(files.Poi)));
    }
}

// Tessam ends with a non-zero status exactly when it stopped on an error, whatever its log shows.
TEST(TessamRun, ANonZeroStatusFailsTheRunWithTheLogsLastLines) {
    SuiteTreeScope tree;
    Dravik_MessageSetGenerator messages;
    Dravik_Case &aCase = MakeAirfieldCaseWithOPX(messages);
    fs::remove(tree.Tessam() / "tessam");
    InstallStandIn(tree.Tessam(), "tessam");
    // Log and grid both look like those of a finished run, which leaves the status as the only
    // reason to fail.
    WriteFileBytes(tree.Tessam() / "fake.log", "computing\nTESSAM Completed.\n");
    WriteFileBytes(tree.Tessam() / "fake.grd", "grid");
    WriteFileBytes(tree.Tessam() / "fake.status", "2");
    const TessamFiles files;
    try {
        RunTessam(aCase, messages, files);
        ADD_FAILURE() << "the run should fail";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Tessam Failed");
        const std::string description = Str(e.GetDescription());
        EXPECT_NE(description.find("exit status 2"), std::string::npos) << description;
        EXPECT_NE(description.find("computing\nTESSAM Completed."), std::string::npos) << description;
    }
    EXPECT_TRUE(fs::exists(Path(files.Run)));
    EXPECT_FALSE(fs::exists(Path(files.Grid)));
    EXPECT_FALSE(fs::exists(Path(files.Poi)));
}

TEST_P(OutsideModelRun, IsNotInstalledWithoutItsProgram) {
    const std::string result = Run();
    // Run puts the exception's name before the first colon, so "Kaldo Not Installed: ..." is cut
    // to "Kaldo Not Installed". The path of the missing program is then looked for in the whole
    // text.
    EXPECT_EQ(result.substr(0, result.find(':')), std::string(GetParam().Name) + " Not Installed");
    EXPECT_NE(result.find(sondrel_test::ProgramPath(Folder / GetParam().Program)), std::string::npos)
        << result;
}

TEST_P(OutsideModelRun, IsJudgedByItsLogAndGrid) {
    // A case text that holds "ERROR" and that the model may echo.
    Dravik_GetSite(Case)->SetCaseName("ERROR STUDY");
    const std::string name = GetParam().Name;
    // Placed after the closing lines, this and its line break put 1101 characters between them and
    // the end of the log, too far back for the log to count as complete.
    const std::string padding(1100, '.');
    // The first two cases mark the line between an echo and an error: "ERROR" as part of the
    // case's own name and "Error" in mixed case are passed over, but capitals inside another word,
    // as in "XERRORX", do fail the run. The others each take away one thing a complete run has.
    const LogCase cases[] = {
        {"complete", CompleteLog("run of ERROR STUDY\nError in mixed case is no error\n"), true, ""},
        {"error inside a word", CompleteLog(Lines(1, 30) + "XERRORX\n" + Lines(32, 60)), true,
         "An error was found in the " + name},
        {"markers too early", CompleteLog("") + padding + "\n", true, "is not complete"},
        {"date without time", "Stop Date: 12/29/2026\n", true, "is not complete"},
        {"no log", "", true, name + " Failed: " + name + " did not create a log file."},
        {"no grid", CompleteLog(""), false, "grid file was not created"},
    };
    InstallStandIn(Folder, GetParam().Program);
    for (const LogCase &c : cases) {
        SCOPED_TRACE(c.What);
        for (const char *file : {"fake.txt", "fake.grd", "fake.poi"})
            fs::remove(Folder / file);
        if (!c.Log.empty())
            WriteFileBytes(Folder / "fake.txt", c.Log);
        if (c.Grid)
            WriteFileBytes(Folder / "fake.grd", "grid");
        WriteFileBytes(Folder / "fake.poi", "points");
        // Written anew for each case. After a failure these old points must be gone, and after a
        // success they must have been replaced by the model's.
        WriteFileBytes(Path(Poi), "old points");
        const std::string result = Run();
        EXPECT_NE(result.find(c.Expected), std::string::npos) << result;
        EXPECT_TRUE(fs::exists(Path(RunFile)));
        // The log is put beside the case even when the run fails, so that the user can read it.
        // The grid and the points appear only after a success.
        EXPECT_EQ(fs::exists(Path(Log)), !c.Log.empty());
        EXPECT_EQ(fs::exists(Path(Grid)), c.Expected.empty());
        EXPECT_EQ(fs::exists(Path(Poi)), c.Expected.empty());
        if (c.Expected.empty()) {
            EXPECT_EQ(ReadFileBytes(Path(Poi)), "points");
        }
    }
}

TEST_P(OutsideModelRun, QuotesNineLinesEachSideOfTheErrorEscaped) {
    InstallStandIn(Folder, GetParam().Program);
    WriteFileBytes(Folder / "fake.txt", CompleteLog(Lines(1, 30) + "ERROR <bad> & stop\n" + Lines(32, 60)));
    WriteFileBytes(Folder / "fake.grd", "grid");
    Dravik_MessageSetGenerator messageSet;
    const std::string result = Run(messageSet);
    const std::string excerpt = Lines(22, 30) + "ERROR &#60;bad&#62; &#38; stop\n" + Lines(32, 39);
    const std::string expected =
        "<kvfo_para>An error was found in the " + std::string(GetParam().Name) + " log file \"" +
        sondrel_test::InXmlAttribute(Str(Log.GetAbsolutePathName())) +
        "\". The relevant portion of the log file is...</kvfo_para>\n<kvfo_para font_family='monospace' "
        "font_height='10 pt' line_preformatted='true'>" +
        excerpt + "line 40</kvfo_para>\n";
    EXPECT_EQ(result, expected);
    ASSERT_EQ(Messages(messageSet).size(), 1u);
    // The text carries paragraph tags, so the message has to be flagged as formatted.
    EXPECT_TRUE(Messages(messageSet)[0].Formatted);
}

TEST_P(OutsideModelRun, QuotesTheLastTenLinesOfAnIncompleteLog) {
    InstallStandIn(Folder, GetParam().Program);
    // Without the closing lines the log is incomplete. Ten lines from its end are 21 to 30, and
    // here the excerpt keeps the last line break before the closing tag, unlike the excerpt around
    // an error.
    WriteFileBytes(Folder / "fake.txt", Lines(1, 30));
    const std::string result = Run();
    EXPECT_NE(result.find("line_preformatted='true'>" + Lines(21, 30) + "</kvfo_para>"), std::string::npos)
        << result;
    EXPECT_NE(result.find(" is not complete. This indicates that an error occurred while running " +
                          std::string(GetParam().Name) + ".  The last few lines"),
              std::string::npos);
}

TEST_P(OutsideModelRun, ItsExitStatusIsNotItsVerdict) {
    InstallStandIn(Folder, GetParam().Program);
    WriteFileBytes(Folder / "fake.txt", CompleteLog(""));
    WriteFileBytes(Folder / "fake.grd", "grid");
    // Tessam and Rivvel would fail on a non-zero status. An outside model is judged by its log and
    // grid alone, so this run succeeds. It does so without a points file too, although the case
    // asks for points.
    WriteFileBytes(Folder / "fake.status", "3");
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(ReadFileBytes(Path(Grid)), "grid");
}

TEST_P(OutsideModelRun, NeedsNoGridForAMetricThatMakesNone) {
    // For the other model the test ends here and is reported as passed, not as skipped.
    if (GetParam().Id != Dravik_NoiseModelId_Orvat)
        return; // Kaldo does not compute the probability of awakening.
    InstallStandIn(Folder, GetParam().Program);
    WriteFileBytes(Folder / "fake.txt", CompleteLog(""));
    // No "fake.grd" is prepared. With the case's usual metric that would fail the run, as the "no
    // grid" case shows, so it is this metric that lifts the demand for a grid.
    Dravik_GetRun(Case)->SetNoiseMetric(TESSAM_NoiseMetric_PA);
    EXPECT_EQ(Run(), "");
    EXPECT_FALSE(fs::exists(Path(Grid)));
}

// The model's name becomes the end of each test's name, so it must be unique among the models and
// hold only letters, digits and underscores. A further model with the same signature needs only
// its constant and a place in this list.
INSTANTIATE_TEST_SUITE_P(Models, OutsideModelRun, ::testing::Values(Kaldo, Orvat),
                         [](const auto &model) { return std::string(model.param.Name); });

} // namespace
