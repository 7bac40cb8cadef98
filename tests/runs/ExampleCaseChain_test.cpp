// The whole chain of a run on the example case: the built runcase, started on a copy of
// examples/case/ in a suite tree of the test's own, takes the case through the preprocessors,
// Tessam and Rivvel to each scenario's combined grid, combined point-of-interest file and contours,
// and saves the case with the run's messages and history event. The editor's hidden batch flags
// act through runcase as they act in the editor.

#include "DravikRunTestSupport.h"
#include "ExampleCaseCopy.h"
#include "RunCaseProgram.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_RunLumara.h"
#include "Lumara_Version.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "TESSAM_PoiSummaryColumns.h"
#include "TESSAM_PointOfInterestFile.h"

#include "KVGIS_ShapefileFileDataset.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"

#include "SondrelRingCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

const char *const CaseBase = "Example Field";
const char *const Scenarios[] = {"Baseline", "Night"};

fs::path RunFile(const fs::path &folder, const std::string &scenario, const std::string &tail) {
    return folder / (std::string(CaseBase) + " - " + scenario + tail);
}

SRBGF_Section_GRID Grid(const fs::path &file) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(Name(file), tree);
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
    return grid ? *grid : SRBGF_Section_GRID();
}

std::vector<std::string> PointIds(const fs::path &file) {
    const TESSAM_PointOfInterestDataset points = TESSAM_ReadPointOfInterestDataset(Name(file));
    std::vector<std::string> ids;
    for (auto it = points.GetPoints().GetIterator(); it.IsValid(); it.Increment())
        ids.push_back(Trimmed(Str(it.Value().GetID())));
    return ids;
}

class ExampleCaseChain : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Tree = new SuiteTreeScope;
        // The case check reads the outside models' aircraft lists; they come from the built tree.
        for (const char *model : {"orvat", "kaldo"})
            fs::copy(fs::path(SONDREL_SUITE_DIR) / model, Tree->Root() / model, fs::copy_options::recursive);
        // The pictures of the run are drawn by the plotter of the tree.
        if (fs::exists(fs::path(SONDREL_SUITE_DIR) / "lumara" / "lumara"))
            fs::copy(fs::path(SONDREL_SUITE_DIR) / "lumara", Tree->Root() / "lumara",
                     fs::copy_options::recursive);
        Folder = new fs::path(Tree->Root() / "work");
        fs::copy(fs::path(SONDREL_SOURCE_DIR) / "examples" / "case", *Folder, fs::copy_options::recursive);
        CaseFile = new fs::path(*Folder / (std::string(CaseBase) + ".dravik"));
        Result = new Outcome(StartAndWait(
            {RUNCASE_PROGRAM, "--suite", Tree->Root().string(), "--png", CaseFile->string()}, *Folder));
    }
    static void TearDownTestSuite() {
        delete Result;
        delete CaseFile;
        delete Folder;
        delete Tree;
    }
    static SuiteTreeScope *Tree;
    static fs::path *Folder;
    static fs::path *CaseFile;
    static Outcome *Result;
};
SuiteTreeScope *ExampleCaseChain::Tree = nullptr;
fs::path *ExampleCaseChain::Folder = nullptr;
fs::path *ExampleCaseChain::CaseFile = nullptr;
Outcome *ExampleCaseChain::Result = nullptr;

TEST_F(ExampleCaseChain, RunsWithoutErrorsAndLeavesEveryFileOfEachScenario) {
    EXPECT_EQ(Result->ExitCode, 0) << Result->Errors;
    EXPECT_EQ(Result->Errors, "");
    EXPECT_NE(Result->Output.find("No errors occurred while running this case"), std::string::npos);
    // The suite tree keeps no file of the run: copies of it start clean.
    for (const fs::path &folder : {Tree->Tessam(), Tree->Rivvel()})
        EXPECT_EQ(RunTemporaryFilesIn(folder), std::vector<std::string>{}) << folder;
    const char *const files[] = {
        " - Tessam - Zephal10.i10",
        " - Tessam - Zephal10.o10",
        " - Tessam - Zephal10.log",
        " - Tessam - Zephal11.i11",
        " - Tessam - Zephal11.o11",
        " - Tessam - Zephal11.log",
        " - Tessam.ops",
        " - Tessam.opx",
        " - Tessam.run",
        " - Tessam.grd",
        " - Tessam.poi",
        " - Tessam.log",
        " - Rivvel - Zephal10.i10",
        " - Rivvel - Zephal10.o10",
        " - Rivvel - Zephal10.log",
        " - Rivvel.ins",
        " - Rivvel.inx",
        " - Rivvel.grd",
        " - Rivvel.poi",
        " - Rivvel.log",
        ".grd",
        ".poi",
        " - Contours.shp",
        " - Contours.shx",
        " - Contours.dbf",
        " - Contours.cpg",
        " - Contours.prj",
        " - Contours.shp.xml",
    };
    for (const char *scenario : Scenarios)
        for (const char *tail : files)
            EXPECT_GT(fs::exists(RunFile(*Folder, scenario, tail))
                          ? fs::file_size(RunFile(*Folder, scenario, tail))
                          : 0,
                      0u)
                << scenario << tail;
}

const fs::path ExpectedFolder = fs::path(SONDREL_SOURCE_DIR) / "tests/runs/data/example_case";

// Whether the text at that place has the shape: 'd' a digit, 'A' a capital, 'a' a small letter,
// anything else itself.
bool HasShape(const std::string &text, size_t at, const std::string &shape) {
    if (at + shape.size() > text.size())
        return false;
    for (size_t k = 0; k < shape.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text[at + k]);
        const bool fits = shape[k] == 'd'   ? std::isdigit(c) != 0
                          : shape[k] == 'A' ? std::isupper(c) != 0
                          : shape[k] == 'a' ? std::islower(c) != 0
                                            : c == static_cast<unsigned char>(shape[k]);
        if (!fits)
            return false;
    }
    return true;
}

// A model input with what differs from run to run masked: the case folder's absolute name and the
// dates and times the writers stamp (a deck's "29 Dec 2026" at its start, "29-DEC-2026 10:04:45" in
// a header's columns, and the rest of a "Created by" comment line). The inputs name the folder in
// the programs' code page.
std::string Masked(const std::string &text, const fs::path &folder) {
    const std::string prefix = sondrel_test::ProgramPath(folder) + "/";
    std::string masked;
    for (const std::string &line : Lines(text)) {
        std::string out;
        for (size_t i = 0; i < line.size();) {
            if (line.compare(i, prefix.size(), prefix) == 0) {
                out += "<CASE FOLDER>/";
                i += prefix.size();
            } else if (HasShape(line, i, "dd-AAA-dddd dd:dd:dd")) {
                out += "DD-MON-YYYY HH:MM:SS";
                i += 20;
            } else if (i == 0 && (HasShape(line, 0, "dd Aaa dddd") || HasShape(line, 0, "d Aaa dddd"))) {
                out += "<DATE>";
                i += line[1] == ' ' ? 10 : 11;
            } else if (line.rfind("#  Created by ", 0) == 0 && line.compare(i, 4, " at ") == 0) {
                out += " at <TIME AND DATE>";
                i = line.size();
            } else {
                out += line[i++];
            }
        }
        masked += out + "\n";
    }
    if (!text.empty() && text.back() != '\n')
        masked.pop_back();
    return masked;
}

// The run's timing table as the messages' text shows it: each step's time in tenths of a second,
// apart from its name however long the name is.
TEST_F(ExampleCaseChain, TheTimingTableGivesTenthsApartFromTheNames) {
    const std::string &text = Result->Output;
    const size_t table = text.find("Run Time Statistics");
    ASSERT_NE(table, std::string::npos) << text;
    int32_t rows = 0;
    bool longest = false;
    for (const std::string &line : Lines(text.substr(table))) {
        const size_t secs = line.rfind(" secs");
        if (secs == std::string::npos || secs + 5 != line.size())
            continue;
        ++rows;
        const size_t number = line.find_last_of(' ', secs - 1);
        ASSERT_NE(number, std::string::npos) << line;
        const std::string seconds = line.substr(number + 1, secs - number - 1);
        EXPECT_TRUE(HasShape(seconds, 0, "d.d") && seconds.size() == 3) << line;
        EXPECT_EQ(line[number], ' ') << line;
        longest = longest || line.find("Tessam Operations " + seconds) != std::string::npos;
    }
    // The run, then each scenario with its twelve steps.
    EXPECT_EQ(rows, 1 + 2 * 13) << text.substr(table);
    EXPECT_TRUE(longest) << text.substr(table);
}

TEST_F(ExampleCaseChain, TheModelInputsAreTheCommittedOnes) {
    // Regenerate with SONDREL_UPDATE_EXPECTED=1 after a deliberate change to a writer.
    const char *const inputs[] = {
        " - Tessam - Zephal10.i10",
        " - Tessam - Zephal11.i11",
        " - Tessam.ops",
        " - Tessam.opx",
        " - Tessam.run",
        " - Rivvel - Zephal10.i10",
        " - Rivvel.ins",
        " - Rivvel.inx",
    };
    for (const char *scenario : Scenarios)
        for (const char *tail : inputs) {
            const std::string name = std::string(scenario) + tail;
            SCOPED_TRACE(name);
            const std::string written = Masked(ReadFileBytes(RunFile(*Folder, scenario, tail)), *Folder);
            ASSERT_FALSE(written.empty());
            EXPECT_EQ(FirstDifference(written, ExpectedFile(ExpectedFolder, name, written)), "");
        }
}

// The combined grid's sections but for the grid's values, as the ASCII writer writes them, the
// stamps of its DATE and TIME sections masked.
std::string MetadataText(const fs::path &grid, const fs::path &scratch) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(Name(grid), tree);
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (Str(it.Value()->GetSectionName()) == "GRID") {
            SRBGF_Section *values = it.Value();
            tree.RemovePrimarySection(values);
            delete values;
            break;
        }
    SRGF_WriteToSRGFFormatFile(Name(scratch), tree, SRGF_StreamWriter_ASCII);
    std::string text;
    for (const std::string &line : Lines(ReadFileBytes(scratch))) {
        const std::string trimmed = Trimmed(line);
        const bool stamp = trimmed.rfind("{DATE ", 0) == 0 || trimmed.rfind("{TIME ", 0) == 0;
        text += (stamp ? line.substr(0, line.find('{') + 6) + "<STAMP>}" : line) + "\n";
    }
    return text;
}

TEST_F(ExampleCaseChain, TheCombinedGridsMetadataIsTheCommittedOne) {
    for (const char *scenario : Scenarios) {
        SCOPED_TRACE(scenario);
        const std::string written =
            MetadataText(RunFile(*Folder, scenario, ".grd"), Tree->Root() / "metadata.grd");
        EXPECT_EQ(FirstDifference(written,
                                  ExpectedFile(ExpectedFolder, std::string(scenario) + ".metadata", written)),
                  "");
    }
}

// The shapes of each scenario's contour shapefile are the committed ones, which the batch run of
// 42846f72 wrote: no crossing of a grid without a node on a level moves. The attributes are left
// out.
TEST_F(ExampleCaseChain, TheContourShapesAreTheCommittedOnes) {
    for (const char *scenario : Scenarios)
        for (const char *tail : {" - Contours.shp", " - Contours.shx"}) {
            const std::string name = std::string(scenario) + tail;
            SCOPED_TRACE(name);
            const std::string written = ReadFileBytes(RunFile(*Folder, scenario, tail));
            ASSERT_FALSE(written.empty());
            EXPECT_TRUE(written == ExpectedFile(ExpectedFolder, name, written));
        }
}

TEST_F(ExampleCaseChain, TheCombinedGridIsTheEnergySumOfTheModelGrids) {
    for (const char *scenario : Scenarios) {
        SCOPED_TRACE(scenario);
        const SRBGF_Section_GRID combined = Grid(RunFile(*Folder, scenario, ".grd"));
        const SRBGF_Section_GRID tessam = Grid(RunFile(*Folder, scenario, " - Tessam.grd"));
        const SRBGF_Section_GRID rivvel = Grid(RunFile(*Folder, scenario, " - Rivvel.grd"));
        ASSERT_EQ(combined.NI, 81);
        ASSERT_EQ(combined.NJ, 81);
        ASSERT_EQ(tessam.NI, combined.NI);
        ASSERT_EQ(rivvel.NI, combined.NI);
        int32_t off = 0;
        for (int32_t i = 0; i < combined.NI; ++i)
            for (int32_t j = 0; j < combined.NJ; ++j) {
                const double expected = 10 * std::log10(std::pow(10.0, tessam.Values(i, j) / 10) +
                                                        std::pow(10.0, rivvel.Values(i, j) / 10));
                if (std::abs(combined.Values(i, j) - expected) > 1e-4)
                    ++off;
            }
        EXPECT_EQ(off, 0);
    }
}

TEST_F(ExampleCaseChain, TheCombinedGridCarriesTheCasesMetadataInOrder) {
    for (const char *scenario : Scenarios) {
        SCOPED_TRACE(scenario);
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(Name(RunFile(*Folder, scenario, ".grd")), tree);
        std::vector<std::string> tags;
        std::string metric, units;
        for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment()) {
            tags.push_back(Str(it.Value()->GetSectionName()));
            if (const auto *mtrc = dynamic_cast<const SRBGF_Section_MTRC *>(it.Value())) {
                metric = Str(mtrc->MetricName);
                units = Str(mtrc->Units);
            }
        }
        ASSERT_GE(tags.size(), 6u);
        EXPECT_EQ(tags.front(), "TITL");
        EXPECT_EQ(tags.back(), "ENDF");
        EXPECT_EQ(tags[tags.size() - 2], "GRID");
        const auto at = [&tags](const char *tag) {
            return static_cast<size_t>(std::find(tags.begin(), tags.end(), tag) - tags.begin());
        };
        EXPECT_LT(at("SORC"), at("MTRC"));
        EXPECT_EQ(at("GTSH"), at("MTRC") + 1);
        // Between the thresholds and the grid: the case's elements, points of interest, pad, runway,
        // tracks, operating area and training route.
        EXPECT_GE(at("GRID") - at("GTSH") - 1, 9u);
        EXPECT_EQ(metric, "DNL");
        EXPECT_EQ(units, "dB");
    }
}

TEST_F(ExampleCaseChain, TheNightScenarioLiesTenDecibelsAboveTheBaseline) {
    const SRBGF_Section_GRID day = Grid(RunFile(*Folder, "Baseline", ".grd"));
    const SRBGF_Section_GRID night = Grid(RunFile(*Folder, "Night", ".grd"));
    const SRBGF_Section_GRID dayRivvel = Grid(RunFile(*Folder, "Baseline", " - Rivvel.grd"));
    ASSERT_EQ(day.NI, night.NI);
    ASSERT_EQ(day.NJ, night.NJ);
    int32_t compared = 0, off = 0;
    for (int32_t i = 0; i < day.NI; ++i)
        for (int32_t j = 0; j < day.NJ; ++j) {
            // Rivvel raises levels below 35 dB to 35 and leaves out what lies below its cutoff: where
            // its share is near that floor, the difference is not 10.
            const double tessamShare = 10 * std::log10(std::pow(10.0, day.Values(i, j) / 10) -
                                                       std::pow(10.0, dayRivvel.Values(i, j) / 10));
            if (dayRivvel.Values(i, j) < 45.0 && !(tessamShare > dayRivvel.Values(i, j) + 20))
                continue;
            ++compared;
            if (std::abs(night.Values(i, j) - day.Values(i, j) - 10.0) > 0.15)
                ++off;
        }
    EXPECT_GT(compared, 500);
    EXPECT_EQ(off, 0);
}

TEST_F(ExampleCaseChain, TheCombinedPointsOfInterestKeepTessamsOrder) {
    for (const char *scenario : Scenarios) {
        SCOPED_TRACE(scenario);
        const std::vector<std::string> tessam = PointIds(RunFile(*Folder, scenario, " - Tessam.poi"));
        EXPECT_EQ(tessam.size(), 3u);
        const std::vector<std::string> combined = PointIds(RunFile(*Folder, scenario, ".poi"));
        ASSERT_GE(combined.size(), tessam.size());
        EXPECT_EQ(std::vector<std::string>(combined.begin(), combined.begin() + tessam.size()), tessam);
    }
}

// The ranked lists of a point-of-interest file as written: each point's levels and running sums
// (the last two numbers of a row), table by table, with the summary's flight and static values.
struct WrittenPoint {
    double Summary[2] = {0, 0}; // flight, static
    std::vector<double> Levels[2], Sums[2];
};
std::map<std::string, WrittenPoint> WrittenLists(const fs::path &file) {
    std::vector<std::string> lines;
    {
        const std::string text = ReadFileBytes(file);
        std::string line;
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else if (c != '\r') {
                line += c;
            }
        }
    }
    std::map<std::string, WrittenPoint> points;
    std::string metric;
    size_t i = 0;
    for (; i < lines.size(); ++i)
        if (lines[i].find("SUMMARY OF") != std::string::npos)
            metric = Trimmed(lines[i].substr(lines[i].rfind(' ') + 1));
    const TESSAM_PoiSummaryValueFields &fields = TESSAM_PoiSummaryFieldsOf(metric);
    const auto id = [](const std::string &row) { return Trimmed(row.substr(1, 10)); };
    int table = -1;
    bool inRows = false, summary = false;
    for (i = 0; i < lines.size(); ++i) {
        const std::string &l = lines[i];
        if (l.rfind(" POINT-ID", 0) == 0) {
            summary = true;
            continue;
        }
        if (summary) {
            if (Trimmed(l).empty()) {
                summary = false;
                continue;
            }
            WrittenPoint &p = points[id(l)];
            p.Summary[0] = std::stod(l.substr(fields.Flight.First - 1, fields.Flight.Width()));
            p.Summary[1] = std::stod(l.substr(fields.Static.First - 1, fields.Static.Width()));
            continue;
        }
        if (l.find("RANKED FLIGHT EVENTS") != std::string::npos ||
            l.find("RANKED STATIC EVENTS") != std::string::npos) {
            table = l.find("FLIGHT") != std::string::npos ? 0 : 1;
            inRows = false;
            continue;
        }
        if (table >= 0 && l.rfind(" POINT ID", 0) == 0) {
            inRows = true;
            continue;
        }
        if (!inRows || Trimmed(l).empty() || l.size() < 12)
            continue;
        std::vector<std::string> words;
        for (size_t at = 0; at < l.size();) {
            const size_t from = l.find_first_not_of(' ', at);
            if (from == std::string::npos)
                break;
            const size_t to = std::min(l.find(' ', from), l.size());
            words.push_back(l.substr(from, to - from));
            at = to;
        }
        WrittenPoint &p = points[id(l)];
        p.Levels[table].push_back(std::stod(words[words.size() - 2]));
        p.Sums[table].push_back(std::stod(words.back()));
    }
    return points;
}

// Every ranked list is the energy sum of the levels it lists, a level of 0.0 (no energy, or below
// a model's floor) adding none, and ends at its point's summary: the route model's own list, where
// contributors below its 35 dB floor count in a level above it, and the combined list, which holds
// them too.
TEST_F(ExampleCaseChain, EveryRankedListIsTheEnergySumOfItsLevelsAndEndsAtItsSummary) {
    int belowTheFloor = 0;
    for (const char *scenario : Scenarios)
        for (const char *tail : {" - Tessam.poi", " - Rivvel.poi", ".poi"}) {
            SCOPED_TRACE(std::string(scenario) + tail);
            const std::map<std::string, WrittenPoint> points = WrittenLists(RunFile(*Folder, scenario, tail));
            ASSERT_FALSE(points.empty());
            for (const auto &[name, p] : points)
                for (int t = 0; t < 2; ++t) {
                    if (p.Levels[t].empty())
                        continue;
                    SCOPED_TRACE(name + (t == 0 ? " flight" : " static"));
                    double energy = 0;
                    for (size_t k = 0; k < p.Levels[t].size(); ++k) {
                        if (p.Levels[t][k] != 0.0)
                            energy += std::pow(10.0, p.Levels[t][k] / 10);
                        if (p.Levels[t][k] > 0.0 && p.Levels[t][k] <= 35.0)
                            ++belowTheFloor;
                        EXPECT_NEAR(p.Sums[t][k], energy > 0 ? 10 * std::log10(energy) : 0.0, 0.1 + 1e-9)
                            << k;
                    }
                    if (p.Levels[t].size() < 20) {
                        EXPECT_NEAR(p.Sums[t].back(), p.Summary[t], 0.05 + 1e-9);
                    }
                }
        }
    EXPECT_GT(belowTheFloor, 0) << "the example has contributors below the route model's floor";
}

TEST_F(ExampleCaseChain, TheContoursReadInOutsideTools) {
    for (const char *scenario : Scenarios) {
        SCOPED_TRACE(scenario);
        const fs::path shp = RunFile(*Folder, scenario, " - Contours.shp");
        if (!ToolPresent("ogrinfo")) {
            std::printf("skipped: ogrinfo is not installed\n");
            return;
        }
        const std::string info = ToolOutput({"ogrinfo", "-ro", "-al", shp.string()});
        EXPECT_NE(info.find("Geometry: Line String"), std::string::npos) << info.substr(0, 400);
        EXPECT_EQ(info.find("POLYGON"), std::string::npos);
        EXPECT_EQ(info.find("MULTILINESTRING"), std::string::npos);
        for (int level = 55; level <= 75; level += 5)
            EXPECT_NE(info.find("Level (Integer) = " + std::to_string(level)), std::string::npos) << level;
        EXPECT_NE(info.find("LevelUnits (String) = dB"), std::string::npos);
        if (ToolPresent("xmllint")) {
            EXPECT_EQ(sondrel_test::XmllintStatus(shp.string() + ".xml"), 0);
        }
        if (ToolPresent("gdalsrsinfo")) {
            const fs::path prj = RunFile(*Folder, scenario, " - Contours.prj");
            EXPECT_EQ(sondrel_test::RunStatus({"gdalsrsinfo", prj.string()}, sondrel_test::Stream::Discard,
                                              sondrel_test::Stream::Discard),
                      0);
        }
    }
}

TEST_F(ExampleCaseChain, EveryContourVertexLiesNearTheGridsOwnContour) {
    Dravik_Case aCase;
    Dravik_LoadCase(Name(*CaseFile), aCase);
    const KVGIS_CoordinateSystem system =
        Dravik_GetContours(aCase)->GetContourCoordinateSystem().GetCorrespondingCoordinateSystem();
    for (const char *scenario : Scenarios) {
        SCOPED_TRACE(scenario);
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(Name(RunFile(*Folder, scenario, ".grd")), tree);
        const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
        ASSERT_NE(grid, nullptr);
        const KVGIS_CoordinateSystem plane = SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree);
        KVGIS_ShapefileLoadOptions options;
        options.LoadAttributeData = true;
        options.Filename = Name(RunFile(*Folder, scenario, " - Contours.shp"));
        options.ResolvedFilename = options.Filename;
        options.CoordinateSystem = system;
        options.ReportErrors = false;
        const KVGIS_ShapefileFileDataset lines(options);
        // Every closed or open contour line is a feature of its own, one part each: each of the
        // five levels has as many features as the grid's contour has rings.
        std::map<int32_t, int32_t> linesOfLevel, ringsOfLevel;
        // The dataset hands its lines out in long-lat; both are measured in the grid's own plane, in
        // the grid's units.
        const double halfSpacing = std::max(grid->DI, grid->DJ) / 2;
        for (int32_t i = 0; i < lines.GetLineInfo().GetLength(); ++i) {
            const KVADT_Record &record = lines.GetLineInfo()[i].Record;
            const int32_t field = record.GetRecordSchema().GetFieldIndexIfExists("Level");
            const int32_t level = KVADT_Int32Datatype::GetValue(record, field);
            const KVCG_Polygon contourRings =
                sondrel_test::ExpectSimpleRings(SRBGF_SectionTreeUtil_ComputeContour(tree, level));
            const KVCG_Line contour(contourRings);
            ++linesOfLevel[level];
            if (linesOfLevel[level] == 1)
                for (KVCG_LineIterator it(contour); it.IsAnotherSegment(); it.NextSegment())
                    ++ringsOfLevel[level];
            const KVCG_Line line =
                KVGIS_Transform(lines.GetLineInfo()[i].Line, KVGIS_GetWGS84LongLatCoordinateSystem(), plane);
            double worst = 0;
            int32_t vertices = 0, parts = 0;
            for (KVCG_LineIterator it(line); it.IsAnotherSegment(); it.NextSegment(), ++parts)
                for (; it.IsAnotherPoint(); it.NextPoint()) {
                    worst = std::max(worst, static_cast<double>(contour.CalculateDistanceTo(it.GetPoint())));
                    ++vertices;
                }
            EXPECT_EQ(parts, 1) << level;
            EXPECT_GT(vertices, 10) << level;
            EXPECT_LE(worst, halfSpacing) << level;
        }
        EXPECT_EQ(linesOfLevel, ringsOfLevel);
        EXPECT_EQ(linesOfLevel.size(), 5u);
    }
}

// Each scenario's picture is drawn by the plotter from a plot file made for it beside the grid,
// which is gone again afterwards; the grid's own plot file is neither made nor needed.
TEST_F(ExampleCaseChain, EachScenariosPictureIsItsPlotDrawnByThePlotter) {
    if (!fs::exists(Tree->Root() / "lumara" / "lumara"))
        GTEST_SKIP() << "skipped: the plotter program lumara is not built";
    for (const char *scenario : Scenarios) {
        SCOPED_TRACE(scenario);
        EXPECT_FALSE(fs::exists(RunFile(*Folder, scenario, ".lmr")));
        for (const fs::directory_entry &entry : fs::directory_iterator(*Folder))
            EXPECT_EQ(entry.path().filename().string().find(" - Picture "), std::string::npos)
                << entry.path();
        const fs::path picture = RunFile(*Folder, scenario, ".png");
        ASSERT_TRUE(fs::exists(picture));
        const KVIMG_Image image = KVIMGIO_LoadFromFile_PNG(Name(picture), 0);
        EXPECT_EQ(image.GetWidth(), 1600);
        EXPECT_EQ(image.GetHeight(), 1236);
        // Smoothed lines and letters over the case's coloured objects: far more than the handful of
        // colours drawn.
        std::set<uint32_t> colours;
        for (int32_t y = 0; y < image.GetHeight(); ++y)
            for (int32_t x = 0; x < image.GetWidth(); ++x) {
                const KVR_Color c = image.GetPixelColor(x, y);
                colours.insert(uint32_t(c.GetRed()) << 16 | uint32_t(c.GetGreen()) << 8 | c.GetBlue());
            }
        EXPECT_GT(colours.size(), 100u);
        // The case's flight tracks are drawn in blue, cut out where a label lies on them.
        int32_t blue = 0;
        for (int32_t y = 0; y < image.GetHeight(); ++y)
            for (int32_t x = 0; x < image.GetWidth(); ++x) {
                const KVR_Color c = image.GetPixelColor(x, y);
                blue += c.GetBlue() > 150 && c.GetRed() < 60 && c.GetGreen() < 140;
            }
        EXPECT_GT(blue, 300);
    }
}

TEST_F(ExampleCaseChain, TheSavedCaseHoldsTheRunsMessagesAndOneHistoryEvent) {
    Dravik_Case aCase;
    Dravik_LoadCase(Name(*CaseFile), aCase);
    std::vector<std::string> errors, successes, notes;
    const Dravik_MessageSet &set = Dravik_GetMessages(aCase)->GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        const std::string text = Str(it.Value().Description);
        if (it.Value().Category == Dravik_MessageCategory_Error)
            errors.push_back(text);
        if (it.Value().Category == Dravik_MessageCategory_Success)
            successes.push_back(text);
        if (it.Value().Category == Dravik_MessageCategory_Note)
            notes.push_back(text);
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(successes, std::vector<std::string>{"No errors occurred while running this case"});
    ASSERT_EQ(notes.size(), 1u);
    // The run, then the Night scenario with its steps from the last back to the first, then the
    // baseline's.
    const std::string &note = notes[0];
    const std::vector<std::string> order = {
        "Run Case</kvfo_flowcell>",
        "Run Night Scenario</kvfo_flowcell>",
        "Export Contours</kvfo_flowcell>",
        "Create Zephal 10 and 11 Input Files for Tessam Operations</kvfo_flowcell>",
        "Run Baseline Scenario</kvfo_flowcell>",
        "Export Contours</kvfo_flowcell>"};
    size_t at = 0;
    for (const std::string &row : order) {
        const size_t found = note.find(row, at);
        ASSERT_NE(found, std::string::npos) << row;
        at = found + row.size();
    }
    std::vector<std::string> events;
    for (auto it = Dravik_GetHistoryEvents(aCase); it.IsValid(); it.Increment())
        if (it.Value()->GetEventType() == Dravik_HistoryEvent_RunCase)
            events.push_back(Str(it.Value()->GetNotes()));
    ASSERT_EQ(events.size(), 1u);
    const std::string &summary = events[0];
    for (const char *line :
         {"Noise Metric = DNL\n",
          "Number of Grid Points = 81 in east-west direction and 81 in "
          "north-south direction\n",
          "Grid Point Spacing = 1,000 ft in east-west direction and 1,000 ft in north-south "
          "direction\n",
          "Rivvel noise calculation cutoff = ", "Brisan noise calculation cutoff = "})
        EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
}

// The plotter half: the Plot command's argument vector starts the built plotter on the baseline's
// combined grid, whose plot window is kept as a picture for a person to look at, and the plotter's
// DXF export of that plot reads in an outside tool with its contour layers.
TEST_F(ExampleCaseChain, ThePlotCommandStartsThePlotterOnTheBaselinesGrid) {
    const fs::path built = fs::path(SONDREL_SUITE_DIR) / "lumara";
    if (!fs::exists(built / "lumara"))
        GTEST_SKIP() << "skipped: the plotter program lumara is not built in " << built;
    const fs::path lumara = Tree->Root() / "lumara";
    if (!fs::exists(lumara))
        fs::copy(built, lumara, fs::copy_options::recursive);
    // The plot template the editor copies for a new grid ships with the plotter.
    const fs::path plotTemplate = lumara / "Dravik Model Plot.lmr";
    ASSERT_TRUE(fs::exists(plotTemplate)) << plotTemplate;

    const fs::path grid = RunFile(*Folder, "Baseline", ".grd"), plot = RunFile(*Folder, "Baseline", ".lmr");
    fs::remove(plot);
    const std::vector<std::string> arguments = Dravik_GetLumaraArguments(Name(grid), false);
    ASSERT_EQ(arguments,
              (std::vector<std::string>{sondrel_test::ProgramPath(lumara / "lumara"), "-LoadPlotSetGrid",
                                        "Example Field - Baseline.lmr", "Example Field - Baseline.grd"}));
    // The editor's copy of the template names the grid beside it, so the plotter opens it unchanged.
    ASSERT_TRUE(Dravik_CopyModelPlotFileIfMissing(Name(grid)));

    const fs::path demo = fs::path(SONDREL_BINARY_DIR) / "demo" / "case";
    fs::create_directories(demo);
    const fs::path script = Tree->Root() / "plot-shot.txt";
    WriteFileBytes(script, std::string("expect window \"Lumara ") + LumaraVersion +
                               "\"\nidle\nshot example-case-baseline-plot\n");
    fs::remove(demo / "example-case-baseline-plot.png");
    setenv("SONDREL_WALKTHROUGH", script.c_str(), 1);
    setenv("SONDREL_WALKTHROUGH_SHOTS", demo.c_str(), 1);
    // The editor's argument vector is its own text; the plotter is started with the system's.
    std::vector<std::string> command;
    for (const std::string &argument : arguments)
        command.push_back(sondrel_test::SystemText(argument));
    const Outcome shown = StartAndWait(command, Tree->Root(), *Folder);
    unsetenv("SONDREL_WALKTHROUGH");
    unsetenv("SONDREL_WALKTHROUGH_SHOTS");
    EXPECT_EQ(shown.ExitCode, 0) << shown.Errors;
    const fs::path picture = demo / "example-case-baseline-plot.png";
    ASSERT_TRUE(fs::exists(picture));
    if (ToolPresent("gm")) {
        EXPECT_EQ(ToolOutput({"gm", "identify", "-format", "%wx%h", picture.string()}), "1920x1080\n");
    }

    const fs::path dxf = Tree->Root() / "Example Field - Baseline.dxf";
    const Outcome exported = StartAndWait(
        {(lumara / "lumara").string(), "-exporttodxf", grid.string(), plot.string(), dxf.string(), "default"},
        Tree->Root());
    EXPECT_EQ(exported.ExitCode, 0) << exported.Errors;
    ASSERT_TRUE(fs::exists(dxf));
    if (!ToolPresent("ogrinfo")) {
        std::printf("skipped: ogrinfo is not installed\n");
        return;
    }
    const std::string info = ToolOutput({"ogrinfo", "-ro", "-al", dxf.string()});
    EXPECT_NE(info.find("using driver `DXF' successful"), std::string::npos) << info.substr(0, 400);
    EXPECT_NE(info.find("Layer (String) = ContourLine"), std::string::npos) << info.substr(0, 2000);
}

// A copy of the example case that the check refuses: two scenarios that write the same files.
void BreakTheCase(const ExampleCaseCopy &example) {
    Dravik_Case aCase;
    Dravik_LoadCase(Name(example.CaseFile), aCase);
    Dravik_GetScenario(KV_String("Night"), aCase)->SetFileIdName("Baseline");
    Dravik_SaveCase(Name(example.CaseFile), aCase, Dravik_CaseFileFormat_XML);
}

TEST(RunCaseFlags, TheHiddenFlagsWriteTheModelInputsAndLeaveTheCaseAsItWas) {
    const struct {
        const char *Flag;
        bool GridParameters;
    } cases[] = {{"-makeopx", false}, {"-quellanmakeopx", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Flag);
        const ExampleCaseCopy example;
        const std::string before = ReadFileBytes(example.CaseFile);
        const Outcome outcome = example.Run({c.Flag});
        EXPECT_EQ(outcome.ExitCode, 0) << outcome.Errors;
        EXPECT_EQ(ReadFileBytes(example.CaseFile), before) << "the case file is never rewritten";
        for (const char *scenario : Scenarios) {
            for (const char *written : {" - Tessam - Zephal10.o10", " - Tessam - Zephal11.o11",
                                        " - Tessam.ops", " - Tessam.opx", " - Rivvel.inx"})
                EXPECT_TRUE(fs::exists(RunFile(example.Folder, scenario, written))) << scenario << written;
            for (const char *notWritten : {" - Tessam.run", " - Tessam.grd", " - Rivvel.grd", ".grd"})
                EXPECT_FALSE(fs::exists(RunFile(example.Folder, scenario, notWritten)))
                    << scenario << notWritten;
        }
        const fs::path parameters = example.Folder / (std::string(CaseBase) + " - Grid Parameters.dat");
        EXPECT_EQ(fs::exists(parameters), c.GridParameters);
        if (c.GridParameters) {
            EXPECT_EQ(ReadFileBytes(parameters), "5000\n0\n1000\n1000\n81\n81\n-86.5\n35.2\n");
        }
    }
}

// The batch error flag file of runcase's hidden flags: in the state folder the tree's runs are given.
fs::path RunCaseFlagFile(const SuiteTreeScope &tree) {
    return tree.StateFolder() / "sondrel" / "runcaseBatchErrorFlagFile.txt";
}

TEST(RunCaseFlags, ACaseThatFailsItsCheckEndsWithOneAndSaysWhy) {
    {
        SCOPED_TRACE("a run");
        const ExampleCaseCopy example;
        BreakTheCase(example);
        const Outcome outcome = example.Run({});
        EXPECT_EQ(outcome.ExitCode, 1);
        EXPECT_NE(outcome.Errors.find("Error"), std::string::npos) << outcome.Errors;
        EXPECT_NE(outcome.Output.find("Baseline"), std::string::npos) << "the messages name the scenarios";
        EXPECT_FALSE(fs::exists(RunFile(example.Folder, "Baseline", " - Tessam.ops")));
    }
    {
        SCOPED_TRACE("-makeopx");
        const ExampleCaseCopy example;
        BreakTheCase(example);
        const Outcome outcome = example.Run({"-makeopx"});
        EXPECT_EQ(outcome.ExitCode, 1);
        // In the state folder, not in the suite tree the run was made from.
        const std::string flagFile = ReadFileBytes(RunCaseFlagFile(example.Tree));
        EXPECT_FALSE(fs::exists(example.Tree.Root() / "dravik" / "runcaseBatchErrorFlagFile.txt"));
        EXPECT_NE(flagFile.find("This error occurred while processing the following Dravik case:\n" +
                                sondrel_test::ProgramPath(fs::absolute(example.CaseFile))),
                  std::string::npos)
            << flagFile;
    }
}

// A line end in the case name was written raw into the model inputs: an uncommented line in the
// route input, and the scenario's description pushed out of the airfield deck's title. The run
// is refused by the case check, which names the field, before any input is written.
TEST(RunCaseFlags, ALineEndInTheCaseNameIsRefusedBeforeAnyInputIsWritten) {
    const ExampleCaseCopy example;
    {
        Dravik_Case aCase;
        Dravik_LoadCase(Name(example.CaseFile), aCase);
        Dravik_GetSite(aCase)->SetCaseName("Example Field\nday and night");
        Dravik_SaveCase(Name(example.CaseFile), aCase, Dravik_CaseFileFormat_XML);
    }
    const Outcome outcome = example.Run({"-makeopx"});
    EXPECT_EQ(outcome.ExitCode, 1);
    const std::string flagFile = ReadFileBytes(RunCaseFlagFile(example.Tree));
    EXPECT_NE((outcome.Output + flagFile).find("The case name holds a control character"), std::string::npos)
        << outcome.Output << flagFile;
    for (const char *scenario : Scenarios)
        for (const char *notWritten : {" - Tessam.ops", " - Rivvel.inx"})
            EXPECT_FALSE(fs::exists(RunFile(example.Folder, scenario, notWritten))) << scenario << notWritten;
}

// A plotter that is missing, fails or draws nothing: the run says so, naming the program or the
// picture, fails, and still saves the case and leaves every other result of the run.
TEST(RunCaseFlags, PicturesThePlotterDidNotDrawFailTheRunAndSaySo) {
    const struct {
        const char *Name;
        const char *Plotter; // the plotter's script; none: not installed
        const char *Said;
    } cases[] = {
        {"missing", nullptr, "\" is not installed"},
        {"failing", "#!/bin/sh\necho 'lumara: the plot is damaged' >&2\nexit 3\n", "ended with exit code 3"},
        {"drawing nothing", "#!/bin/sh\nexit 0\n", "ended without error but wrote no picture"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const ExampleCaseCopy example;
        const fs::path plotter = example.Tree.Root() / "lumara" / "lumara";
        if (c.Plotter) {
            fs::create_directories(plotter.parent_path());
            WriteFileBytes(plotter, c.Plotter);
            fs::permissions(plotter, fs::perms::owner_all);
            fs::copy_file(fs::path(SONDREL_SUITE_DIR) / "lumara" / "Dravik Model Plot.lmr",
                          plotter.parent_path() / "Dravik Model Plot.lmr");
        }
        // A picture of an earlier run is not left to pass for this run's.
        for (const char *scenario : Scenarios)
            WriteFileBytes(RunFile(example.Folder, scenario, ".png"), "old picture\n");
        const Outcome outcome = example.Run({"--png"});
        EXPECT_EQ(outcome.ExitCode, 1);
        EXPECT_NE(outcome.Errors.find("runcase: Picture Not Drawn"), std::string::npos) << outcome.Errors;
        EXPECT_NE(outcome.Errors.find(c.Said), std::string::npos) << outcome.Errors;
        if (c.Plotter == nullptr) {
            EXPECT_NE(outcome.Errors.find(plotter.string()), std::string::npos) << outcome.Errors;
        }
        for (const char *scenario : Scenarios) {
            EXPECT_TRUE(fs::exists(RunFile(example.Folder, scenario, ".grd"))) << scenario;
            EXPECT_FALSE(fs::exists(RunFile(example.Folder, scenario, ".png"))) << scenario;
            EXPECT_FALSE(fs::exists(RunFile(example.Folder, scenario, ".lmr"))) << scenario;
        }
        Dravik_Case aCase;
        Dravik_LoadCase(Name(example.CaseFile), aCase);
        int32_t runs = 0;
        for (auto it = Dravik_GetHistoryEvents(aCase); it.IsValid(); it.Increment())
            runs += it.Value()->GetEventType() == Dravik_HistoryEvent_RunCase;
        EXPECT_EQ(runs, 1) << "the case is saved with its run";
    }
}

// Instance ids are new at every writing; everything else must match.
// An id is written as eight groups of four hexadecimal digits joined by dashes.
std::string WithoutIds(const std::string &text) {
    constexpr size_t IdLength = 8 * 4 + 7;
    const auto isId = [&text](size_t at) {
        for (size_t k = 0; k < IdLength; ++k) {
            const char c = text[at + k];
            if (k % 5 == 4 ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c)))
                return false;
        }
        return true;
    };
    std::string masked;
    for (size_t i = 0; i < text.size();) {
        if (i + IdLength <= text.size() && isId(i)) {
            masked += "ID";
            i += IdLength;
        } else {
            masked += text[i++];
        }
    }
    return masked;
}

TEST(ExampleCaseFile, IsWhatItsWriterWrites) {
    const ExampleCaseCopy example;
    // The writer finds the aircraft data beside the folder it runs from.
    const fs::path writer = example.Tree.Cases() / "dravik-make-example-case";
    fs::copy_file(EXAMPLE_CASE_WRITER, writer);
    // Written below a folder named outside ASCII, which the writer's command line names in UTF-8.
    const fs::path written = example.Tree.Root() / "F\xC3\xA4lle" / "written.dravik";
    fs::create_directories(written.parent_path());
    const Outcome outcome = StartAndWait(
        {writer.string(),
         (fs::path(SONDREL_SOURCE_DIR) / "data" / "generate" / "cases" / "example-airfield.ops").string(),
         written.string()},
        example.Tree.Root());
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Errors;
    EXPECT_EQ(WithoutIds(ReadFileBytes(written)), WithoutIds(ReadFileBytes(example.CaseFile)))
        << "run data/generate/cases' writer again and commit examples/case/";
}

TEST(ExampleCaseFile, OneThreadGivesTheSameModelGridsAsAllCores) {
    const ExampleCaseCopy allCores, oneThread;
    ASSERT_EQ(allCores.Run({}).ExitCode, 0);
    setenv("SONDREL_THREADS", "1", 1);
    const Outcome single = oneThread.Run({});
    unsetenv("SONDREL_THREADS");
    ASSERT_EQ(single.ExitCode, 0) << single.Errors;
    for (const char *scenario : Scenarios)
        for (const char *grid : {" - Tessam.grd", " - Rivvel.grd", ".grd"}) {
            SCOPED_TRACE(std::string(scenario) + grid);
            const SRBGF_Section_GRID a = Grid(RunFile(allCores.Folder, scenario, grid));
            const SRBGF_Section_GRID b = Grid(RunFile(oneThread.Folder, scenario, grid));
            ASSERT_EQ(a.NI, b.NI);
            ASSERT_EQ(a.NJ, b.NJ);
            int32_t differ = 0;
            for (int32_t i = 0; i < a.NI; ++i)
                for (int32_t j = 0; j < a.NJ; ++j)
                    if (a.Values(i, j) != b.Values(i, j))
                        ++differ;
            EXPECT_EQ(differ, 0);
        }
}

} // namespace
