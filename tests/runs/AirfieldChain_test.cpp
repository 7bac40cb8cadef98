// The whole airfield chain on the built programs, in a suite tree of the test's own: the editor's
// decks go through Zephal10 and Zephal11, their noise-data decks and the operations file make the
// OPX file, and the OPX and the run file drive Tessam to its grid and point-of-interest results.

#include "DravikRunTestSupport.h"
#include "RunCaseProgram.h"

#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"

#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_ExportContours.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunNoiseModels.h"
#include "Dravik_RunUtils.h"
#include "Dravik_RunZephals.h"
#include "Dravik_ZephalRecords.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "TESSAM_PointOfInterestFile.h"
#include "TESSAM_RunDatasetFile.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// The group ids of a profile section's segment lines (those that begin blank), from its keyword
// line to the next keyword line (a keyword alone or with its count).
std::set<std::string> GroupIds(const std::vector<std::string> &lines, const std::string &keyword,
                               size_t first, size_t last) {
    std::set<std::string> ids;
    bool inside = false;
    for (const std::string &line : lines) {
        if (IsOPSKeywordLine(line))
            inside = line.starts_with(keyword + " ");
        else if (inside && line.starts_with(" ") && line.size() >= first)
            ids.insert(Trimmed(line.substr(first - 1, last - first + 1)));
    }
    ids.erase("");
    return ids;
}

TEST(AirfieldChain, TheBuiltProgramsRunTheEditorsFilesToTessamsResults) {
    SuiteTreeScope tree;
    Dravik_Case &aCase = MakeAirfieldCase();
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->SetCenterLocation(KV_Point<double>(1500, 0));
    grid->SetSpacing(KV_Point<double>(304.8, 304.8));
    grid->SetNumPoints(KV_Point<int32_t>(41, 21));
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetGrid_Compute(true);
    run->SetPointOfInterest_Compute(true);

    const Dravik_ZephalRecordSet requests(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    const KV_FileName i10 = Dravik_GetFilename_Tessam_Zephal10_Input(""),
                      o10 = Dravik_GetFilename_Tessam_Zephal10_Output(""),
                      l10 = Dravik_GetFilename_Tessam_Zephal10_Log(""),
                      i11 = Dravik_GetFilename_Tessam_Zephal11_Input(""),
                      o11 = Dravik_GetFilename_Tessam_Zephal11_Output(""),
                      l11 = Dravik_GetFilename_Tessam_Zephal11_Log("");
    Dravik_CreateZephalInputFiles(requests, Dravik_GetWeather(aCase), i10, i11);
    Dravik_MessageSetGenerator messages;
    Dravik_RunZephals(Dravik_NoisefileFlavor_Tessam, i10, o10, l10, i11, o11, l11, messages);

    const KV_FileName ops = Dravik_GetFilename_Tessam_OPS(""), opx = Dravik_GetFilename_Tessam_OPX("");
    Dravik_CreateOPSFile(ops, Dravik_OPSFileTarget_Tessam, aCase, requests, messages);
    Dravik_CreateOPXFile(ops, o10, o11, opx);
    EXPECT_FALSE(messages.ContainsErrorsOrWarnings());

    // The run's copies in the model folder, the run file naming them and the permanent files.
    fs::copy_file(Path(opx), tree.Tessam() / "tempdrvk.opx", fs::copy_options::overwrite_existing);
    Dravik_RunFileNames names;
    names.Operations = {"tempdrvk.opx", opx};
    names.Grid = {"tempdrvk.grd", Dravik_GetFilename_Tessam_Grid("")};
    names.PointsOfInterest = {"tempdrvk.poi", Dravik_GetFilename_Tessam_PointsOfInterest("")};
    names.Log = {"tempdrvk.log", Dravik_GetFilename_Tessam_Log("")};
    names.Elevation = {"tempdrvk.elv", KV_FileName()};
    names.Impedance = {"tempdrvk.imp", KV_FileName()};
    const fs::path runFile = tree.Tessam() / "tempdrvk.run";
    Dravik_WriteRunFile(Dravik_NoiseModelId_Tessam, aCase, Name(runFile), names, messages);
    const TESSAM::RunDataset written = TESSAM::ReadRunDataset(Name(runFile));
    EXPECT_EQ(written.GetFullOPXFilename().GetPathName(), opx.GetAbsolutePathName());
    EXPECT_EQ(written.GetFullGridFilename().GetPathName(),
              Dravik_GetFilename_Tessam_Grid("").GetAbsolutePathName());

    const int32_t status = Dravik_RunModelProgram(Dravik_GetTessamDirectory(), Dravik_GetTessamProgramName(),
                                                  {"tempdrvk.run"}, false)
                               .ExitCode;
    const std::vector<std::string> log = Lines(ReadFileBytes(tree.Tessam() / "tempdrvk.log"));
    ASSERT_EQ(status, 0) << ReadFileBytes(tree.Tessam() / "tempdrvk.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(Trimmed(log.back()), "TESSAM Completed.");

    SRBGF_SectionTree result;
    SRBGF_ReadGridFromFile(Name(tree.Tessam() / "tempdrvk.grd"), result);
    const SRBGF_Section_GRID *section = SRBGF_SectionTreeUtil_FindSection_GRID(result);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->NI, 41);
    EXPECT_EQ(section->NJ, 21);

    // The grid's contours land on the ground the case describes: the metadata box holds the
    // contours about the airfield's reference point, and the lines carry Tessam's metric.
    const SRBGF_Float low = SRBGF_SectionTreeUtil_FindExtremeGridPoints(result).Minimum,
                      high = SRBGF_SectionTreeUtil_FindExtremeGridPoints(result).Maximum;
    ASSERT_LT(low, high);
    KV_Array<double> levels(2);
    levels[0] = low + (high - low) / 3;
    levels[1] = low + 2 * (high - low) / 3;
    Dravik_GetContours(aCase)->SetContourLevels(levels);
    const fs::path grd = tree.Tessam() / "tempdrvk.grd";
    try {
        Dravik_ExportContours(aCase, Name(grd));
    } catch (const KV_Exception &e) {
        FAIL() << e.GetNameAndDescription().GetCharPtr();
    }
    for (const char *suffix : {".shp", ".shx", ".dbf", ".shp.xml", ".prj"})
        EXPECT_TRUE(fs::exists(tree.Tessam() / (std::string("tempdrvk - Contours") + suffix))) << suffix;
    const std::string metadata = ReadFileBytes(tree.Tessam() / "tempdrvk - Contours.shp.xml");
    const KV_Point<double> reference = Dravik_GetSite(aCase)->GetReferencePointLocation();
    const auto bound = [&](const char *tag) {
        const size_t at = metadata.find(std::string("<") + tag + ">");
        return at == std::string::npos ? 1e9 : std::stod(metadata.substr(at + std::strlen(tag) + 2));
    };
    EXPECT_LT(bound("westbc"), reference.x + 0.5);
    EXPECT_GT(bound("eastbc"), reference.x - 0.5);
    EXPECT_LT(bound("westbc"), bound("eastbc"));
    EXPECT_LT(bound("southbc"), reference.y + 0.5);
    EXPECT_GT(bound("northbc"), reference.y - 0.5);
    EXPECT_LT(bound("southbc"), bound("northbc"));
    const SRBGF_Section_MTRC *metric = SRBGF_SectionTreeUtil_FindSection_MTRC(result);
    ASSERT_NE(metric, nullptr);
    EXPECT_NE(ReadFileBytes(tree.Tessam() / "tempdrvk - Contours.dbf").find(Str(metric->Units)),
              std::string::npos);

    const TESSAM_PointOfInterestDataset points =
        TESSAM_ReadPointOfInterestDataset(Name(tree.Tessam() / "tempdrvk.poi"));
    std::set<std::string> pointNames;
    for (auto it = points.GetPoints().GetIterator(); it.IsValid(); it.Increment())
        pointNames.insert(Trimmed(Str(it.Value().GetID())));
    EXPECT_EQ(pointNames, (std::set<std::string>{"FARM", "SCHOOL"}));

    // Every group id of the profiles opens a block of its noise-data deck.
    const std::vector<std::string> opsLines = Lines(ReadFileBytes(Path(ops)));
    const std::string decks = "\n" + ReadFileBytes(Path(o10)) + "\n" + ReadFileBytes(Path(o11));
    const std::set<std::string> flight = GroupIds(opsLines, "FLIGHTPROF", 71, 80);
    const std::set<std::string> runups = GroupIds(opsLines, "STATICPROF", 85, 94);
    EXPECT_FALSE(flight.empty());
    EXPECT_FALSE(runups.empty());
    for (const std::set<std::string> *ids : {&flight, &runups})
        for (const std::string &id : *ids)
            EXPECT_NE(decks.find("\n" + id), std::string::npos) << id;
}

} // namespace

namespace {
std::vector<double> GridValues(const fs::path &file, int32_t &ni, int32_t &nj) {
    std::vector<double> values;
    if (!fs::exists(file))
        return values;
    SRBGF_SectionTree result;
    SRBGF_ReadGridFromFile(Name(file), result);
    const SRBGF_Section_GRID *section = SRBGF_SectionTreeUtil_FindSection_GRID(result);
    if (!section)
        return values;
    ni = section->NI;
    nj = section->NJ;
    for (int32_t j = 0; j < nj; ++j)
        for (int32_t i = 0; i < ni; ++i)
            values.push_back(section->Values(i, j));
    return values;
}

// A copy of the example case in a folder of its own, changed as `change` says and run in batch.
struct ExampleRun {
    fs::path Folder;
    Outcome Result;
    std::vector<double> Grid; // the Baseline scenario's Tessam grid
    int32_t NI = 0, NJ = 0;
    fs::path File(const char *suffix) const {
        return Folder / (std::string("Example Field - Baseline") + suffix);
    }
};

template <class Change> ExampleRun RunExample(const SuiteTreeScope &tree, const char *name, Change change) {
    ExampleRun run;
    run.Folder = tree.Root() / name;
    fs::create_directories(run.Folder);
    const fs::path caseFile = run.Folder / "Example Field.dravik";
    fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "examples" / "case" / "Example Field.dravik", caseFile);
    {
        Dravik_Case aCase;
        Dravik_LoadCase(Name(caseFile), aCase);
        // The route model's operations take no part here.
        for (const char *airspace : {"MOA FX16", "MTR CX130"})
            aCase.DeleteChunk(Dravik_GetTrainingProfile(KV_String(airspace), aCase)->GetInstanceId());
        aCase.DeleteChunk(Dravik_GetStaticProfile(KV_String("RUNUP1"), aCase)->GetInstanceId());
        change(aCase);
        Dravik_SaveCase(Name(caseFile), aCase, Dravik_CaseFileFormat_XML);
    }
    run.Result =
        StartAndWait({RUNCASE_PROGRAM, "--suite", tree.Root().string(), caseFile.string()}, run.Folder);
    run.Grid = GridValues(run.File(" - Tessam.grd"), run.NI, run.NJ);
    return run;
}
} // namespace

// A case whose only operations are arrivals asks the static preprocessor for nothing: the run goes
// on with the flight noise alone. Its grid is the flight part of the example: with the departure
// from rest (whose run-up needs static noise) computed alone, their energies sum to the grid of the
// two together.
TEST(AirfieldChain, AnArrivalsOnlyCaseRunsOnTheFlightNoiseAlone) {
    SuiteTreeScope tree;
    tree.InstallFakeOutsideModels();
    const auto without = [](const char *profile) {
        return [profile](Dravik_Case &aCase) {
            aCase.DeleteChunk(Dravik_GetFlightProfile(KV_String(profile), aCase)->GetInstanceId());
        };
    };
    const ExampleRun both = RunExample(tree, "both", [](Dravik_Case &) {});
    const ExampleRun departure = RunExample(tree, "departure", without("TX38ARR"));
    const ExampleRun arrivals = RunExample(tree, "arrivals", without("FX16DEP"));
    for (const ExampleRun *run : {&both, &departure, &arrivals}) {
        ASSERT_EQ(run->Result.ExitCode, 0) << run->Folder << run->Result.Output << run->Result.Errors;
        ASSERT_EQ(run->Grid.size(), both.Grid.size()) << run->Folder;
        EXPECT_EQ(run->NI, both.NI);
    }
    EXPECT_NE(arrivals.Result.Output.find("No errors occurred while running this case"), std::string::npos)
        << arrivals.Result.Output;
    EXPECT_TRUE(fs::exists(departure.File(" - Tessam - Zephal11.log")));
    int loud = 0;
    for (size_t k = 0; k < both.Grid.size(); ++k) {
        // Each run leaves out less than the cut-off energy (35 dB) at a node: 20 dB above it, the
        // runs of one profile sum to the run of both within 0.1 dB.
        if (both.Grid[k] < 55.0)
            continue;
        ++loud;
        const double sum =
            std::pow(10.0, departure.Grid[k] / 10) + std::pow(10.0, arrivals.Grid[k] / 10) - 1.0;
        ASSERT_NEAR(10.0 * std::log10(sum), both.Grid[k], 0.1) << "node " << k;
    }
    EXPECT_GT(loud, 100);
    EXPECT_NE(arrivals.Grid, departure.Grid);
    // The static deck is the empty one, and no listing of a run that did not happen is left.
    EXPECT_EQ(ReadFileBytes(arrivals.File(" - Tessam - Zephal11.o11")), "STATICNOISE\nENDNOISE\n");
    EXPECT_FALSE(fs::exists(arrivals.File(" - Tessam - Zephal11.log")));

    // The operations deck of that run, imported and run in batch (on the imported case's own grid,
    // the default 101 x 101 nodes), reaches the same loudest level.
    const fs::path work = tree.Root() / "deck";
    fs::create_directories(work);
    const fs::path deck = work / "arrivals.ops";
    fs::copy_file(arrivals.File(" - Tessam.ops"), deck);
    const Outcome outcome =
        StartAndWait({RUNCASE_PROGRAM, "--suite", tree.Root().string(), deck.string()}, work);
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output << outcome.Errors;
    int32_t ni = 0, nj = 0;
    const std::vector<double> imported = GridValues(work / "arrivals - Baseline - Tessam.grd", ni, nj);
    EXPECT_EQ(ni, 101);
    ASSERT_FALSE(imported.empty());
    EXPECT_NEAR(*std::max_element(imported.begin(), imported.end()),
                *std::max_element(arrivals.Grid.begin(), arrivals.Grid.end()), 0.5);
}

// A case file that names UTM for its contours and leaves the zone out: the contours are written in
// the zone of the site (the example's 86.5 W is zone 16), and the run says so.
TEST(AirfieldChain, ContoursInUTMWithoutAZoneAreWrittenInTheZoneOfTheGrid) {
    SuiteTreeScope tree;
    tree.InstallFakeOutsideModels();
    const fs::path folder = tree.Root() / "utm";
    fs::create_directories(folder);
    const fs::path caseFile = folder / "Example Field.dravik";
    std::string text =
        ReadFileBytes(fs::path(SONDREL_SOURCE_DIR) / "examples" / "case" / "Example Field.dravik");
    const std::string from =
        "<folder name='ContourCoordinateSystem'>\n            <int name='CoordinateSystemCode' "
        "value='0'/>";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + from.size() - 4, 1, "2");
    WriteFileBytes(caseFile, text);

    const Outcome outcome =
        StartAndWait({RUNCASE_PROGRAM, "--suite", tree.Root().string(), caseFile.string()}, folder);
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output << outcome.Errors;
    for (const char *scenario : {"Baseline", "Night"}) {
        SCOPED_TRACE(scenario);
        const fs::path prj = folder / ("Example Field - " + std::string(scenario) + " - Contours.prj");
        EXPECT_NE(ReadFileBytes(prj).find("PROJCS[\"UTM zone 16\""), std::string::npos) << ReadFileBytes(prj);
        EXPECT_GT(fs::file_size(folder / ("Example Field - " + std::string(scenario) + " - Contours.shp")),
                  100u);
    }
    // The console wraps the note at its width, wherever the folder's length puts the breaks.
    std::string oneLine;
    for (const char c : outcome.Output)
        if (!std::isspace(static_cast<unsigned char>(c)))
            oneLine += c;
        else if (!oneLine.empty() && oneLine.back() != ' ')
            oneLine += ' ';
    EXPECT_NE(oneLine.find("written in UTM zone 16, the zone of the grid's centre"), std::string::npos)
        << outcome.Output;
}

namespace {
// A grid's nodes by their place in feet (whole feet: both grids lie on the same 1000 ft lattice).
std::map<std::pair<long, long>, double> GridNodes(const fs::path &file) {
    std::map<std::pair<long, long>, double> nodes;
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(Name(file), tree);
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
    if (!grid)
        return nodes;
    for (int32_t i = 0; i < grid->NI; ++i)
        for (int32_t j = 0; j < grid->NJ; ++j)
            nodes[{std::lround(grid->Origin.x + i * grid->DI), std::lround(grid->Origin.y + j * grid->DJ)}] =
                grid->Values(i, j);
    return nodes;
}

// Each point's flight, static and total level, by its identifier.
std::map<std::string, std::vector<double>> PointLevels(const fs::path &file) {
    std::map<std::string, std::vector<double>> levels;
    const TESSAM_PointOfInterestDataset points = TESSAM_ReadPointOfInterestDataset(Name(file));
    for (auto it = points.GetPoints().GetIterator(); it.IsValid(); it.Increment())
        levels[Str(it.Value().GetID())] = {it.Value().GetFlightValue(), it.Value().GetStaticValue(),
                                           it.Value().GetTotalValue()};
    return levels;
}
} // namespace

// The airfield example's deck, run by Tessam as the demo runs it, and imported as the case editor
// imports it: the case passes the case check and its run gives the deck's levels at the points of
// interest and at every node the two grids share, to the reports' tenth of a decibel.
TEST(AirfieldChain, TheExampleDeckImportedRunsWithTheLevelsTessamGivesTheDeck) {
    SuiteTreeScope tree;
    tree.InstallFakeOutsideModels();
    const fs::path example = fs::path(SONDREL_SOURCE_DIR) / "examples" / "airfield";
    const fs::path deck = tree.Root() / "deck", imported = tree.Root() / "imported";
    fs::create_directories(deck);
    fs::create_directories(imported);
    for (const char *file : {"demo.ops", "demo.run", "flight.i10", "static.i11"})
        fs::copy_file(example / file, deck / file);
    for (const char *database : {"FLIGHT01.DAT", "INM10SEL.DAT", "STATIC01.DAT"})
        fs::copy_file(tree.Tessam() / database, deck / database);
    const auto run = [&](const std::vector<std::string> &arguments) {
        const Outcome outcome = StartAndWait(arguments, deck, deck);
        EXPECT_EQ(outcome.ExitCode, 0) << arguments[0] << outcome.Output << outcome.Errors;
    };
    run({(tree.Tessam() / "Zephal10").string(), "flight.i10", "flight.l10", "flight.o10"});
    run({(tree.Tessam() / "Zephal11").string(), "static.i11", "static.l11", "static.o11"});
    WriteFileBytes(deck / "demo.opx", ReadFileBytes(deck / "demo.ops") + ReadFileBytes(deck / "flight.o10") +
                                          ReadFileBytes(deck / "static.o11"));
    run({(tree.Tessam() / "tessam").string(), "demo.run"});

    fs::copy_file(example / "demo.ops", imported / "demo.ops");
    const Outcome outcome = StartAndWait(
        {RUNCASE_PROGRAM, "--suite", tree.Root().string(), (imported / "demo.ops").string()}, imported);
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Output << outcome.Errors;
    EXPECT_NE(outcome.Output.find("No errors occurred while running this case"), std::string::npos)
        << outcome.Output;
    EXPECT_EQ(outcome.Output.find("Warning:"), std::string::npos) << outcome.Output;

    const auto ours = PointLevels(imported / "demo - Baseline - Tessam.poi");
    const auto theirs = PointLevels(deck / "demo.poi");
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_EQ(ours, theirs);

    const auto caseGrid = GridNodes(imported / "demo - Baseline - Tessam.grd");
    const auto deckGrid = GridNodes(deck / "demo.grd");
    ASSERT_EQ(deckGrid.size(), 41u * 21u);
    int shared = 0, loud = 0;
    for (const auto &[place, level] : deckGrid) {
        const auto found = caseGrid.find(place);
        if (found == caseGrid.end())
            continue;
        ++shared;
        loud += level > 55.0;
        EXPECT_NEAR(found->second, level, 0.05) << place.first << ", " << place.second << " ft";
    }
    EXPECT_EQ(shared, 41 * 21) << "the case's grid covers the deck's";
    EXPECT_GT(loud, 50);

    // The grids above differ in spacing, which moves the nodes a grid pass computes by a hundredth
    // of a decibel. Tessam's own run of the deck on the case's grid gives it node for node: a point
    // the deck puts at its track's end keeps its last foot in the case's deck (losing it moves 1,016
    // nodes).
    SRBGF_SectionTree sections;
    SRBGF_ReadGridFromFile(Name(imported / "demo - Baseline - Tessam.grd"), sections);
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(sections);
    ASSERT_NE(grid, nullptr);
    std::string runFile = ReadFileBytes(deck / "demo.run");
    const size_t at = runFile.find("COMPUTEGRD");
    ASSERT_NE(at, std::string::npos);
    const size_t corners = runFile.find('\n', at) + 1, spacing = runFile.find('\n', corners) + 1;
    char text[96];
    std::snprintf(text, sizeof text, "%10.1f%10.1f%10.1f%10.1f\n", grid->Origin.x, grid->Origin.y,
                  grid->Origin.x + (grid->NI - 1) * grid->DI, grid->Origin.y + (grid->NJ - 1) * grid->DJ);
    std::string lines = text;
    std::snprintf(text, sizeof text, "%10.1f%10.1f", grid->DI, grid->DJ);
    lines += text + runFile.substr(spacing + 20, runFile.find('\n', spacing) - spacing - 20) + "\n";
    runFile.replace(corners, runFile.find('\n', spacing) + 1 - corners, lines);
    WriteFileBytes(deck / "demo.run", runFile);
    run({(tree.Tessam() / "tessam").string(), "demo.run"});
    const auto wholeGrid = GridNodes(deck / "demo.grd");
    ASSERT_EQ(wholeGrid.size(), caseGrid.size());
    int differ = 0;
    for (const auto &[place, level] : caseGrid) {
        const auto found = wholeGrid.find(place);
        ASSERT_NE(found, wholeGrid.end()) << place.first << ", " << place.second << " ft";
        differ += found->second != level;
    }
    EXPECT_EQ(differ, 0) << "of " << caseGrid.size() << " nodes";
}
