// The example case's whole batch run (examples/case/, two scenarios through the preprocessors,
// Tessam and Rivvel to the combined grids and contours), as runcase runs it, repeated on a fresh
// copy of the case each time. Timed: the whole run. The peer is the share of that time spent in the
// model programs themselves (the steps that start the preprocessors, Tessam and Rivvel, as the
// run's own timing records give them): the ratio says how much the run manager adds around them.
//   runs_example_case_run_bench [runs]      default 5

#include "Dravik_Case.h"
#include "Dravik_CaseRunner.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Message.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KV_Exception.h"
#include "KV_FileName.h"

#include "w32_kernel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// A suite tree of the benchmark's own (the model folders of the built tree copied), so that the
// runs' temporary files stay out of the built tree.
struct OwnSuiteTree {
    fs::path Root = fs::temp_directory_path() / ("example-case-bench-suite-" + std::to_string(getpid()));
    OwnSuiteTree() {
        setenv("SONDREL_DISPLAY", "headless", 1);
        fs::create_directories(Root);
        for (const char *folder : {"tessam", "rivvel", "orvat", "kaldo"})
            fs::copy(fs::path(SONDREL_SUITE_DIR) / folder, Root / folder, fs::copy_options::recursive);
        fs::create_directories(Root / "dravik");
        W32SI_SetProgramPath((Root / "dravik" / "example_case_run_bench").c_str());
    }
    ~OwnSuiteTree() {
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }
};
__attribute__((init_priority(101))) OwnSuiteTree Tree;

bool IsModelStep(const std::string &name) {
    return name.rfind("Run Zephal", 0) == 0 || name == "Run Tessam" || name == "Run Rivvel";
}

struct RunTimes {
    double Whole = 0;
    double Models = 0;
};

RunTimes RunOnce(const fs::path &folder) {
    const fs::path caseFile = folder / "Example Field.dravik";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "examples" / "case" / "Example Field.dravik", caseFile);
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(KV_FileName(caseFile.c_str()));
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_LoadCase(KV_FileName(caseFile.c_str()), aCase);
    Dravik_MessageSetGenerator messages;
    Dravik_CaseRunner runner(aCase, messages, true);
    const auto start = std::chrono::steady_clock::now();
    runner.RunCase();
    RunTimes times;
    times.Whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (messages.ContainsErrors())
        throw KV_Exception("Example Case Run", "The example case ran with errors.");
    for (auto it = runner.GetTimingRecords().GetIterator(); it.IsValid(); it.Increment())
        if (it.Value().Level == Dravik_CaseRunner::TimingLevel_Step &&
            IsModelStep(std::string(it.Value().Name.GetCharPtr())))
            times.Models += it.Value().Seconds;
    return times;
}
} // namespace

int main(int argc, char **argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const fs::path folder = Tree.Root / "cases";
    try {
        RunOnce(folder); // warm the caches of the aircraft data and the file system
        RunTimes total;
        for (int i = 0; i < runs; ++i) {
            const RunTimes t = RunOnce(folder);
            total.Whole += t.Whole;
            total.Models += t.Models;
        }
        std::printf("example case, whole batch run: %.3f s per run (%d runs)\n", total.Whole / runs, runs);
        std::printf("model programs alone (peer):   %.3f s per run\n", total.Models / runs);
        std::printf("ratio whole / models:          %.2f\n",
                    total.Models > 0 ? total.Whole / total.Models : 0.0);
    } catch (const KV_Exception &e) {
        std::fprintf(stderr, "%s\n", e.GetNameAndDescription().GetCharPtr());
        fs::remove_all(folder);
        return 1;
    }
    fs::remove_all(folder);
    return 0;
}
