// A gunnery case from end to end through the built runcase: a CDNL case with a supersonic and a
// subsonic attack run on one target, saved with the case file writer, in a suite tree of the test's
// own with the built Brisan and Felmark and the stand-in Quorlin. The run defines each attack run,
// computes it, keeps its results in the scenario cache, weights them into the scenario's Brisan
// grid, folds that into the combined grid and exports its contours; a second run reuses the cache.

#include "AirfieldCaseFile.h"
#include "DravikRunTestSupport.h"
#include "FlightProfileTestSupport.h"
#include "GunneryCaseFile.h"
#include "RunCaseProgram.h"
#include "TerrainTestSupport.h"

#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_RunBrisan.h"
#include "TESSAM_NoiseMetric.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include <Gunnery_DeckGrid.h>

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

const fs::path ExpectedFolder = fs::path(SONDREL_SOURCE_DIR) / "tests/runs/data/gunnery_case";

SRBGF_SectionTree ReadTree(const fs::path &file) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(Name(file), tree);
    return tree;
}

std::vector<double> Values(const fs::path &file) {
    const SRBGF_SectionTree tree = ReadTree(file);
    std::vector<double> values;
    if (const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree))
        for (int32_t i = 0; i < grid->NI; ++i)
            for (int32_t j = 0; j < grid->NJ; ++j)
                values.push_back(grid->Values(i, j));
    return values;
}

// A file's size and a hash of its bytes: the suite tree holds the programs, whose bytes held all
// at once would take gigabytes in the sanitizer build.
std::string Digest(const fs::path &file) {
    const std::string bytes = ReadFileBytes(file);
    return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
}

// Every file under the folder with its digest, for what a run must leave untouched.
std::map<std::string, std::string> Snapshot(const fs::path &folder) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = Digest(entry.path());
    return files;
}

// The text with every run of blanks and line ends made one blank, as the plain-text messages wrap.
std::string Words(const std::string &text) {
    std::string words;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    return words;
}

// The files of the suite tree that a run must not touch, each as its digest: all but the Brisan
// folder, the case's folder (its run files and cache) and what the test itself keeps at the top.
std::map<std::string, std::string> OutsideTheRun(const fs::path &root) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name == "brisan" || name == "work" || name == "runcase.out" || name == "runcase.err" ||
            name == "quorlin.log")
            continue;
        if (entry.is_directory()) {
            for (const auto &[file, digest] : Snapshot(entry.path()))
                files[name + "/" + file] = digest;
        } else {
            files[name] = Digest(entry.path());
        }
    }
    return files;
}

class GunneryCaseChain : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Copy = new GunneryCaseCopy;
        Untouched = new std::map<std::string, std::string>(OutsideTheRun(Copy->Tree.Root()));
        First = new Outcome(Copy->Run(true));
        Defined = new std::vector<std::string>(Copy->Defined());
    }
    static void TearDownTestSuite() {
        delete Defined;
        delete Untouched;
        delete First;
        delete Copy;
    }
    static GunneryCaseCopy *Copy;
    static Outcome *First;
    static std::vector<std::string> *Defined;
    static std::map<std::string, std::string> *Untouched; // before the first run
};
GunneryCaseCopy *GunneryCaseChain::Copy = nullptr;
Outcome *GunneryCaseChain::First = nullptr;
std::vector<std::string> *GunneryCaseChain::Defined = nullptr;
std::map<std::string, std::string> *GunneryCaseChain::Untouched = nullptr;

TEST_F(GunneryCaseChain, RunsBothAttackRunsWithoutErrors) {
    EXPECT_EQ(First->ExitCode, 0) << First->Errors << First->Output;
    EXPECT_EQ(First->Errors, "");
    EXPECT_EQ(*Defined, (std::vector<std::string>{"Profile:  PASS1", "Profile:  PASS2"}));
    // Brisan marks the last probability file done in place of Quorlin's "not computed" line.
    const std::string probability = ReadFileBytes(Copy->Kept() / "tempdrvk.prb");
    std::vector<std::string> lines = Lines(probability);
    while (!lines.empty() && Trimmed(lines.back()).find_first_not_of("\r") == std::string::npos)
        lines.pop_back();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(0, lines.back().find('\r')), "Completed Noise Calculation!");
    EXPECT_EQ(probability.find("Noise not computed yet!"), std::string::npos);
    EXPECT_FALSE(fs::exists(Copy->Kept() / "tempprob.tmp"));
    EXPECT_EQ(OutsideTheRun(Copy->Tree.Root()), *Untouched) << "the run wrote outside its folders";
}

TEST_F(GunneryCaseChain, InputFilesAreTheCommittedOnes) {
    // The receiver file, in the order the case hands the points out: plane coordinates rounded to
    // the nearest metre, halves down (2.5 to 2, -2.5 to -3), heights cut to whole metres.
    EXPECT_EQ(ReadFileBytes(Copy->Kept() / "tempdrvk.rcvr"),
              "    2\r\n"
              "                  2.       -3.        3. NEAR\r\n"
              "               2600.     1800.        3. TOWER\r\n");
    // The last attack run's profile and the deck; regenerate with SONDREL_UPDATE_EXPECTED=1.
    for (const char *file : {"tempdrvk.agp", "tempdrvk.dek"}) {
        SCOPED_TRACE(file);
        const std::string written = ReadFileBytes(Copy->Kept() / file);
        EXPECT_EQ(FirstDifference(written, ExpectedFile(ExpectedFolder, file, written)), "");
    }
}

TEST_F(GunneryCaseChain, TheCacheHoldsEachRunsGridsAndNothingElse) {
    const fs::path cache = Copy->ScenarioCache();
    ASSERT_FALSE(cache.empty()) << ::testing::PrintToString(FileNames(Copy->Cache));
    const std::vector<std::string> files = FileNames(cache);
    const auto count = [&files](const char *tail) {
        return std::count_if(files.begin(), files.end(), [tail](const std::string &f) {
            return f.size() > std::strlen(tail) &&
                   f.compare(f.size() - std::strlen(tail), std::string::npos, tail) == 0;
        });
    };
    EXPECT_EQ(count("_Brisan_CSEL.grd"), 2);
    EXPECT_EQ(count("_Brisan_PEAK.grd"), 2);
    EXPECT_EQ(count("_Felmark_CSEL.grd"), 1);
    EXPECT_EQ(count("_Felmark_PEAK.grd"), 1);
    for (const char *kept :
         {"Ravenmill_Brisan_AR_ProbabilityFile - PASS1.prb",
          "Ravenmill_Brisan_AR_ProbabilityFile - PASS2.prb", "Ravenmill_Brisan_CacheFileKey.txt"})
        EXPECT_NE(std::find(files.begin(), files.end(), kept), files.end()) << kept;
    EXPECT_EQ(files.size(), 9u) << ::testing::PrintToString(files);

    // Each derived peak grid is its CSEL grid scaled by the weapon's coefficients (cannon A 1.0 and
    // 15, cannon S 0.95 and 18), named as a peak metric. The key file tells the runs' grids apart.
    const std::string key = ReadFileBytes(cache / "Ravenmill_Brisan_CacheFileKey.txt");
    for (const std::string &f : files) {
        if (f.find("_Brisan_PEAK.grd") == std::string::npos)
            continue;
        SCOPED_TRACE(f);
        const bool second = key.find(f) > key.find("Attack Run PASS2");
        const double ks1 = second ? 0.95 : 1.0, ks2 = second ? 18.0 : 15.0;
        const std::string csel = f.substr(0, f.find("_PEAK.grd")) + "_CSEL.grd";
        const std::vector<double> peak = Values(cache / f), levels = Values(cache / csel);
        ASSERT_EQ(peak.size(), 21u * 21u);
        ASSERT_EQ(levels.size(), peak.size());
        for (size_t k = 0; k < peak.size(); ++k)
            ASSERT_NEAR(peak[k], ks1 * levels[k] + ks2, 1e-4) << k; // grids hold single precision
        const SRBGF_SectionTree tree = ReadTree(cache / f);
        const SRBGF_Section_MTRC *mtrc = nullptr;
        for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
            if (!mtrc)
                mtrc = dynamic_cast<const SRBGF_Section_MTRC *>(it.Value());
        ASSERT_NE(mtrc, nullptr);
        EXPECT_EQ(Str(mtrc->MetricName), "Weapon Noise");
        EXPECT_EQ(Str(mtrc->Units), "Peak");
    }
}

TEST_F(GunneryCaseChain, TheScenarioGridWeightsTheCselGridsAndFoldsIntoTheCombinedGrid) {
    const fs::path cache = Copy->ScenarioCache();
    const std::string key = ReadFileBytes(cache / "Ravenmill_Brisan_CacheFileKey.txt");
    // Three periods, 250 operating days; the supersonic run 1000 rounds with 30 % by evening and 10 %
    // by night, the subsonic one 4000 by day.
    const double first = Dravik_BrisanWeightingFactor(1000, 250, true, 30, 10),
                 second = Dravik_BrisanWeightingFactor(4000, 250, true, 0, 0);
    std::vector<double> energy;
    int grids = 0;
    for (const std::string &f : FileNames(cache)) {
        if (f.find("_CSEL.grd") == std::string::npos)
            continue;
        const double factor = key.find(f) > key.find("Attack Run PASS2") ? second : first;
        const std::vector<double> levels = Values(cache / f);
        energy.resize(levels.size(), 0.0);
        for (size_t k = 0; k < levels.size(); ++k)
            energy[k] += factor * std::pow(10.0, levels[k] / 10);
        ++grids;
    }
    EXPECT_EQ(grids, 3);
    std::vector<fs::path> brisanGrids;
    for (const std::string &f : FileNames(Copy->Folder))
        if (f.size() > 11 && f.compare(f.size() - 11, 11, " Brisan.grd") == 0)
            brisanGrids.push_back(Copy->Folder / f);
    ASSERT_EQ(brisanGrids.size(), 1u) << ::testing::PrintToString(FileNames(Copy->Folder));
    const std::vector<double> scenario = Values(brisanGrids[0]);
    ASSERT_EQ(scenario.size(), energy.size());
    for (size_t k = 0; k < scenario.size(); ++k)
        ASSERT_NEAR(scenario[k], 10 * std::log10(energy[k]), 1e-4) << k;

    // Brisan alone: the combined grid is the scenario's Brisan grid.
    const std::string combinedName =
        brisanGrids[0].string().substr(0, brisanGrids[0].string().size() - 13) + ".grd";
    const std::vector<double> combined = Values(combinedName);
    ASSERT_EQ(combined.size(), scenario.size()) << combinedName;
    for (size_t k = 0; k < combined.size(); ++k)
        ASSERT_NEAR(combined[k], scenario[k], 1e-4) << k;
}

TEST_F(GunneryCaseChain, ContoursAreExportedWithTheirPicture) {
    std::vector<std::string> shapefiles;
    for (const std::string &f : FileNames(Copy->Folder))
        if (f.find(" - Contours.shp") != std::string::npos && f.back() == 'p')
            shapefiles.push_back(f);
    ASSERT_EQ(shapefiles.size(), 1u) << ::testing::PrintToString(FileNames(Copy->Folder));
    const fs::path shp = Copy->Folder / shapefiles[0];
    // The picture is the plot of the scenario's combined grid, named after the grid.
    const std::string contours = " - Contours.shp";
    if (fs::exists(Copy->Tree.Root() / "lumara" / "lumara")) {
        EXPECT_TRUE(fs::exists(shp.string().substr(0, shp.string().size() - contours.size()) + ".png"));
    }
    if (!ToolPresent("ogrinfo")) {
        std::printf("skipped: ogrinfo is not installed\n");
        return;
    }
    const std::string info = ToolOutput({"ogrinfo", "-ro", "-al", shp.string()});
    EXPECT_NE(info.find("Geometry: Line String"), std::string::npos) << info.substr(0, 400);
    EXPECT_NE(info.find("LevelUnits (String) = dB"), std::string::npos) << info.substr(0, 800);
}

TEST_F(GunneryCaseChain, ARunWithReuseStartsNoProgramAndGivesTheSameGrids) {
    std::map<std::string, std::vector<double>> grids;
    for (const std::string &f : FileNames(Copy->Folder))
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".grd") == 0)
            grids[f] = Values(Copy->Folder / f);
    EXPECT_GE(grids.size(), 2u);
    const std::map<std::string, std::string> outside = OutsideTheRun(Copy->Tree.Root());
    const Outcome again = Copy->Run(true);
    EXPECT_EQ(again.ExitCode, 0) << again.Errors;
    EXPECT_EQ(Copy->Defined(), std::vector<std::string>{});
    EXPECT_NE(Words(again.Output)
                  .find("Ravenmill in use. Computational results were up to date for all attack runs. "
                        "Therefore, Brisan was not invoked."),
              std::string::npos)
        << again.Output;
    for (const auto &[name, values] : grids)
        EXPECT_EQ(Values(Copy->Folder / name), values) << name;
    EXPECT_EQ(OutsideTheRun(Copy->Tree.Root()), outside);
}

// runcase on a gunnery case in a tree without Quorlin: the run fails as a user sees it.
// The gunnery case ran whole; then its elevation file is removed, or Brisan refuses its input. The
// check names the missing file and the page that makes it before any program starts; a refusing
// Brisan fails the run at its step. Either way every result of the first run (the grids, the
// contours, the cache of the attack runs) is there byte for byte afterwards.
TEST(GunneryCaseRunCase, AFailedRunLeavesTheResultsOfTheRunBeforeAsTheyWere) {
    const struct {
        const char *What;
        std::function<void(const GunneryCaseCopy &)> Damage;
        const char *Said;
    } damages[] = {
        {"the elevation file removed",
         [](const GunneryCaseCopy &copy) { fs::remove(copy.Folder / "Range.elv"); },
         "Range.elv\" that the run reads cannot be found.  Press the \"Create Elevation Grid\" button of the "
         "\"Elevation\" page to create it, copy it beside the case, or name the file on the \"Run\" page.  "
         "The run of Brisan reads it."},
        {"Brisan refusing its input",
         [](const GunneryCaseCopy &copy) {
             const fs::path brisan = copy.Brisan / "Brisan";
             fs::remove(brisan);
             WriteFileBytes(brisan,
                            "#!/bin/sh\necho 'Line 15 of the deck is not what Brisan reads'\nexit 1\n");
             fs::permissions(brisan, fs::perms::owner_all);
         },
         "Line 15 of the deck is not what Brisan reads"},
    };
    for (const auto &damage : damages) {
        SCOPED_TRACE(damage.What);
        const GunneryCaseCopy copy;
        const Outcome first = copy.Run();
        ASSERT_EQ(first.ExitCode, 0) << first.Errors;
        damage.Damage(copy);
        std::map<std::string, std::string> before = TreeFiles(copy.Folder);
        before.erase(copy.CaseFile.filename().string());
        ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const auto &file) {
            return file.first.size() > 10 &&
                   file.first.compare(file.first.size() - 10, 10, "Brisan.grd") == 0;
        })) << "the first run's grid";
        const Outcome failed = copy.Run();
        EXPECT_EQ(failed.ExitCode, 1);
        EXPECT_NE(OneLine(failed.Errors).find(OneLine(damage.Said)), std::string::npos) << failed.Errors;
        std::map<std::string, std::string> after = TreeFiles(copy.Folder);
        after.erase(copy.CaseFile.filename().string());
        EXPECT_EQ(TreeDifferences(before, after), std::vector<std::string>{});
    }
}

TEST(GunneryCaseRunCase, WithoutQuorlinEndsWithOneAndSaysSo) {
    const GunneryCaseCopy copy;
    fs::remove(copy.Brisan / "Quorlin");
    const Outcome outcome = copy.Run();
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_NE(outcome.Errors.find("Brisan Quorlin Program Not Found"), std::string::npos) << outcome.Errors;
    EXPECT_EQ(copy.Defined(), std::vector<std::string>{});
}

// A grid as many points a side as the gunnery deck carries runs through Brisan and Felmark; one
// point more is refused by the case check naming the limit, before any attack run is defined.
TEST(GunneryCaseRunCase, AGridOfTheDecksMostPointsASideRunsAndOneMoreIsRefusedByTheCheck) {
    const std::string said = "Brisan and Felmark can compute at most " +
                             std::to_string(Gunnery_DeckGrid::MaxPointsASide) + " points a side";
    for (const int32_t n : {Gunnery_DeckGrid::MaxPointsASide, Gunnery_DeckGrid::MaxPointsASide + 1}) {
        SCOPED_TRACE(n);
        const GunneryCaseCopy copy;
        Dravik_Case aCase;
        Dravik_LoadCase(Name(copy.CaseFile), aCase);
        Dravik_GetGrid(aCase)->SetSpacing(KV_Point<double>(10, 10));
        Dravik_GetGrid(aCase)->SetNumPoints(KV_Point<int32_t>(n, 3));
        Dravik_SaveCase(Name(copy.CaseFile), aCase, Dravik_CaseFileFormat_XML);
        const Outcome outcome = copy.Run();
        const bool beyond = n > Gunnery_DeckGrid::MaxPointsASide;
        EXPECT_EQ(outcome.ExitCode, beyond ? 1 : 0) << outcome.Errors;
        EXPECT_EQ(Holds(outcome.Errors, said), beyond) << outcome.Errors;
        const std::vector<std::string> defined =
            beyond ? std::vector<std::string>{}
                   : std::vector<std::string>{"Profile:  PASS1", "Profile:  PASS2"};
        EXPECT_EQ(copy.Defined(), defined);
    }
}

// The subsonic weapon's "n_mach -" value decides whether Felmark runs for it; each case is a fresh
// runcase, so nothing the editor remembers of an earlier source file carries over.
TEST(GunneryCaseRunCase, TheMachNumberLineDecidesWhetherFelmarkRuns) {
    const struct {
        const char *Line;
        int FelmarkGrids;
    } cases[] = {{"n_mach -   0   ", 1}, {"n_mach - 0.0", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        const GunneryCaseCopy copy;
        const fs::path source = copy.Brisan / "sources/EXCANNS.SRC";
        std::string text = ReadFileBytes(source);
        const size_t at = text.find("n_mach - 0");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, text.find('\n', at) - at, c.Line);
        WriteFileBytes(source, text);
        const Outcome outcome = copy.Run();
        ASSERT_EQ(outcome.ExitCode, 0) << outcome.Errors;
        const std::vector<std::string> files = FileNames(copy.ScenarioCache());
        EXPECT_EQ(std::count_if(
                      files.begin(), files.end(),
                      [](const std::string &f) { return f.find("_Felmark_CSEL.grd") != std::string::npos; }),
                  c.FelmarkGrids)
            << ::testing::PrintToString(files);
        EXPECT_EQ(RunTemporaryFilesIn(copy.Brisan), std::vector<std::string>{});
        EXPECT_EQ(copy.Tree.RunFoldersLeft(), std::vector<std::string>{});
    }
}

// A case and a site name holding quotes, braces, an ampersand, a less-than sign, a backslash and
// letters beyond ASCII run through Brisan as any other name does, and the scenario's grid, which
// names the case, reads back with it.
TEST(GunneryCaseRunCase, ACaseOfTypedNamesRuns) {
    const GunneryCaseCopy copy;
    const std::string caseName = "Say \"{Hi}\" & <it's> \\ \xD6lberg", siteName = "Range \"{A}\" \xC9t\xE9";
    // As the case file's attributes write them.
    const std::string caseNameXml = "Say &quot;{Hi}&quot; &amp; &lt;it&apos;s&gt; \\ &#214;lberg",
                      siteNameXml = "Range &quot;{A}&quot; &#201;t&#233;";
    std::string text = ReadFileBytes(copy.CaseFile);
    for (const auto &[key, value] :
         {std::pair{"CaseName", caseNameXml}, std::pair{"SiteName", siteNameXml}}) {
        const std::string start = std::string("<text name='") + key + "' value='";
        const size_t at = text.find(start);
        ASSERT_NE(at, std::string::npos) << key;
        const size_t from = at + start.size();
        text.replace(from, text.find('\'', from) - from, value);
    }
    WriteFileBytes(copy.CaseFile, text);
    const Outcome outcome = copy.Run();
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Errors;
    // The combined grid: the scenario's Brisan grid's name without " - Brisan".
    std::vector<fs::path> combined;
    for (const std::string &f : FileNames(copy.Folder))
        if (f.size() > 11 && f.compare(f.size() - 11, 11, " Brisan.grd") == 0)
            combined.push_back(copy.Folder / (f.substr(0, f.size() - 13) + ".grd"));
    ASSERT_EQ(combined.size(), 1u) << ::testing::PrintToString(FileNames(copy.Folder));
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(Name(combined[0]), tree);
    const std::string description = Str(SRBGF_SectionTreeUtil_GetGridLongDescription(tree));
    EXPECT_NE(description.find("Sondrel Case \"" + caseName + "\""), std::string::npos) << description;
    EXPECT_NE(description.find(siteName), std::string::npos) << description;
}

} // namespace

// Brisan refuses a weapon source with a band line cut short and says so on its console; the run's
// messages quote it, naming the suite's folder "sources/" where Brisan writes "Sources\". Felmark,
// stood in by a program that refuses on its console, is quoted the same way. The run said only
// "The program ended with status 1."
TEST(GunneryCaseRunCase, AGunneryModelsOwnReasonReachesTheRunsMessages) {
    {
        const GunneryCaseCopy copy;
        const fs::path source = copy.Brisan / "sources/EXCANNS.SRC";
        std::string text = ReadFileBytes(source);
        const size_t at = text.find("   160.0   128.1");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 16, "   160.0");
        WriteFileBytes(source, text);
        const Outcome outcome = copy.Run();
        EXPECT_EQ(outcome.ExitCode, 1);
        const std::string errors = OneLine(outcome.Errors);
        EXPECT_NE(errors.find("The program ended with status 1."), std::string::npos) << outcome.Errors;
        // Brisan's words, by their gist: the line of the source file in the suite's folder, and the band.
        const size_t said = errors.find("The program said...");
        ASSERT_NE(said, std::string::npos) << outcome.Errors;
        const size_t line = errors.find("of sources/EXCANNS.SRC", said);
        EXPECT_NE(line, std::string::npos) << outcome.Errors;
        EXPECT_NE(errors.find("band", line), std::string::npos) << outcome.Errors;
        EXPECT_EQ(errors.find("Sources\\"), std::string::npos) << outcome.Errors;
    }
    {
        const GunneryCaseCopy copy;
        const fs::path felmark = copy.Brisan / "Felmark";
        fs::remove(felmark);
        WriteFileBytes(felmark,
                       "#!/bin/sh\necho 'Firing point 3 lies 120 m from the target RANGE'\nexit 1\n");
        fs::permissions(felmark, fs::perms::owner_all);
        const Outcome outcome = copy.Run();
        EXPECT_EQ(outcome.ExitCode, 1);
        EXPECT_NE(OneLine(outcome.Errors).find("Firing point 3 lies 120 m from the target RANGE"),
                  std::string::npos)
            << outcome.Errors;
    }
}
