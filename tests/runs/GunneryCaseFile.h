#pragma once
// The runs tests' gunnery case: a CDNL case of a supersonic and a subsonic attack run on one target,
// on flat terrain built by the editor's terrain builders, saved as a case file beside a suite tree of
// the test's own with the built Brisan and Felmark and the stand-in Quorlin, and run by the built
// runcase as a user would.

#include "DravikRunTestSupport.h"
#include "FlightProfileTestSupport.h"
#include "RunCaseProgram.h"
#include "TerrainTestSupport.h"

#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "TESSAM_NoiseMetric.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace run_test {

inline const char *const CaseBase = "Range Case";

// The names of the files in the folder, sorted; none when it is no folder.
inline std::vector<std::string> FileNames(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder))
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Flat terrain over a 4 km range, built by the editor's terrain builders: ground level everywhere
// and soft ground of flow resistivity 10. Leaves a fresh current case behind.
inline void WriteRangeTerrain(const std::filesystem::path &folder) {
    WriteGunneryRangeTerrain({GunneryRangeLevelGround(0.0f)}, {GunneryRangeSoftGroundFrom(-100)},
                             folder / "Range.elv", folder / "Range.imp");
}

inline Dravik_Chunk_AttackRun *AddAttackRun(Dravik_Case &aCase, const Dravik_Chunk_Target *target,
                                            const char *name, const char *aircraft, const char *munition,
                                            double heading) {
    Dravik_Chunk_AttackRun *run = AddRangeAttackRun(aCase, target, aircraft, munition, heading);
    run->SetInstanceName(name);
    return run;
}

// A suite tree with the built Brisan folder and the stand-in Quorlin, and beside it in "work/" the
// gunnery case "Range Case.dravik" with its terrain files. The case stays the current case, so a test
// may change it and Save it again; without the plotter the run draws no picture.
struct GunneryCaseCopy {
    SuiteTreeScope Tree;
    std::filesystem::path Brisan = Tree.Root() / "brisan";
    std::filesystem::path Folder = Tree.Root() / "work";
    std::filesystem::path CaseFile = Folder / (std::string(CaseBase) + ".dravik");
    std::filesystem::path QuorlinLog = Tree.Root() / "quorlin.log";
    std::filesystem::path Cache = Folder / (std::string(CaseBase) + " - Cache");

    bool Plotter;

    explicit GunneryCaseCopy(bool withPlotter = true) : Plotter(withPlotter) {
        std::filesystem::copy(std::filesystem::path(SONDREL_SUITE_DIR) / "brisan", Brisan,
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(std::filesystem::path(SONDREL_BINARY_DIR) / "tests/fakes/quorlin/Quorlin",
                                   Brisan / "Quorlin");
        // The run's picture is drawn by the plotter of the tree.
        if (Plotter &&
            std::filesystem::exists(std::filesystem::path(SONDREL_SUITE_DIR) / "lumara" / "lumara"))
            std::filesystem::copy(std::filesystem::path(SONDREL_SUITE_DIR) / "lumara", Tree.Root() / "lumara",
                                  std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(Folder);
        WriteRangeTerrain(Folder);
        Dravik_Case &aCase = FreshCurrentCase();
        Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
        run->SetNoiseMetric(TESSAM_NoiseMetric_CDNL);
        run->SetElevationAndImpedance_Use(true);
        run->SetElevation_File(KV_FileName("Range.elv"));
        run->SetImpedance_File(KV_FileName("Range.imp"));
        run->SetRavenmillActive(true);
        Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
        site->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan));
        site->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
        site->SetAnnualOperatingDays(250);
        site->SetMagneticDeclination(15);
        Dravik_GetGrid(aCase)->SetNumPoints(KV_Point<int32_t>(21, 21));
        Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
        target->SetInstanceName("RANGE");
        target->SetLocation(ToStorage({2000, 2000}));
        Dravik_Chunk_AttackRun *supersonic =
            AddAttackRun(aCase, target, "PASS1", "GX-10 GUNSHIP", "CANNON A", 345);
        supersonic->SetPercentOfOperations_Evening(30);
        supersonic->SetPercentOfOperations_Night(10);
        AddAttackRun(aCase, target, "PASS2", "GX-20 STRAFER", "CANNON S", 75)
            ->SetNumberOfRoundsFiredPerYear(4000);
        for (const auto &[name, at, height] : {std::tuple{"TOWER", KV_Point<double>(2600, 1800), 3.9},
                                               std::tuple{"NEAR", KV_Point<double>(2.5, -2.5), 3.9}}) {
            Dravik_Chunk_PointOfInterest *poi = Dravik_AddPointOfInterest(aCase);
            poi->SetInstanceName(name);
            poi->SetLocation(ToStorage(at));
            poi->SetHeight(height);
        }
        Save();
    }
    Dravik_Case &Case() const { return *Dravik_GetCurrentCase(); }
    void Save() const { Dravik_SaveCase(Name(CaseFile), Case(), Dravik_CaseFileFormat_XML); }

    // Kept run files let the tests read what Brisan was given.
    Outcome Run(bool keepRunFiles = false) const {
        setenv("SONDREL_FAKE_QUORLIN_LOG", QuorlinLog.c_str(), 1);
        std::optional<KeepRunFilesScope> keep;
        if (keepRunFiles)
            keep.emplace();
        std::vector<std::string> arguments{RUNCASE_PROGRAM, "--suite", Tree.Root().string()};
        if (Plotter)
            arguments.push_back("--png");
        arguments.push_back(CaseFile.string());
        Outcome outcome = StartAndWait(arguments, Tree.Root());
        unsetenv("SONDREL_FAKE_QUORLIN_LOG");
        return outcome;
    }
    // The attack runs the stand-in Quorlin defined since the last call.
    std::vector<std::string> Defined() const {
        std::vector<std::string> lines = Lines(ReadFileBytes(QuorlinLog));
        std::filesystem::remove(QuorlinLog);
        return lines;
    }
    std::filesystem::path RunFile(const std::string &tail) const {
        return Folder / (std::string(CaseBase) + tail);
    }
    // Where a run that kept its files left Brisan's temporary files.
    std::filesystem::path Kept() const { return Tree.KeptRunFolder(Brisan); }
    // The one scenario cache folder the run made.
    std::filesystem::path ScenarioCache() const {
        const std::vector<std::string> folders = FileNames(Cache);
        return folders.size() == 1 ? Cache / folders[0] : std::filesystem::path();
    }
};

} // namespace run_test
