// The example case's whole batch run (examples/case/, two scenarios through the preprocessors,
// Tessam and Rivvel to the combined grids and contours), as runcase runs it, repeated on a fresh
// copy of the case each time. Timed: the whole run. The peer is the model programs themselves: the
// wall time of the child processes the run started, as the platform's process stand-in measures
// it from their start to their end. What remains is the run manager's own time (deck writing,
// output collection, combining, contour export, and the flushes to the disk), given in seconds and
// as its share of the whole run, with and without the time its folder flushes took, as min /
// median / max over the runs. The model steps of the run's own timing records are printed too:
// they hold the run manager's work around each program (its output copies and their flushes).
// With a scale above 1 every flight and static profile of the case is duplicated until the case
// holds that many times the example's operations, for the run manager's share on a larger case.
// Beside the wall times: the CPU time the model programs used (the children's, from the system),
// and the files and folders flushed to the disk per run.
//   runs_example_case_run_bench [runs [scale]]      default 5 runs, scale 1

#include "Dravik_Case.h"
#include "Dravik_CaseRunner.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Message.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_StaticProfile.h"

#include "KV_Exception.h"
#include "KV_FileName.h"

#include <w32si_fileflush.h>

#include "w32_kernel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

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
    double ModelSteps = 0;
    double ModelPrograms = 0;
    double ChildrenCpu = 0;
    double FileFlushes = 0;
    double FolderFlushes = 0;
    double FolderFlushSeconds = 0;
    std::map<std::string, double> Steps; // summed over the scenarios
};

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Every operation of the case duplicated until there are scale times as many.
void ScaleOperations(Dravik_Case &aCase, int scale) {
    for (const KV_UID &type : {Dravik_GetFlightProfileChunkTypeId(), Dravik_GetStaticProfileChunkTypeId()}) {
        std::vector<KV_UID> originals;
        for (auto it = aCase.GetChunksByTypeId(type); it.IsValid(); it.Increment())
            originals.push_back(it.Value().Chunk->GetInstanceId());
        for (const KV_UID &id : originals)
            for (int copy = 1; copy < scale; ++copy)
                aCase.DuplicateChunk(id);
    }
}

RunTimes RunOnce(const fs::path &folder, int scale) {
    const fs::path caseFile = folder / "Example Field.dravik";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "examples" / "case" / "Example Field.dravik", caseFile);
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(KV_FileName(caseFile.c_str()));
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_LoadCase(KV_FileName(caseFile.c_str()), aCase);
    ScaleOperations(aCase, scale);
    Dravik_MessageSetGenerator messages;
    Dravik_CaseRunner runner(aCase, messages, true);
    // The headless display's virtual clock stands still while the run works; its steps are timed on
    // the system's clock instead, as on a real display.
    W32SI_SetVirtualClock(nullptr, nullptr);
    const double cpuBefore = ChildrenCpuSeconds(), programsBefore = W32SI_GetChildProcessSeconds(),
                 folderSecondsBefore = W32SI_GetFolderFlushSeconds();
    const ULONGLONG fileFlushesBefore = W32SI_GetFileFlushCount(),
                    folderFlushesBefore = W32SI_GetFolderFlushCount();
    const auto start = std::chrono::steady_clock::now();
    runner.RunCase();
    RunTimes times;
    times.Whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.ChildrenCpu = ChildrenCpuSeconds() - cpuBefore;
    times.ModelPrograms = W32SI_GetChildProcessSeconds() - programsBefore;
    times.FileFlushes = double(W32SI_GetFileFlushCount() - fileFlushesBefore);
    times.FolderFlushes = double(W32SI_GetFolderFlushCount() - folderFlushesBefore);
    times.FolderFlushSeconds = W32SI_GetFolderFlushSeconds() - folderSecondsBefore;
    if (messages.ContainsErrors())
        throw KV_Exception("Example Case Run", "The example case ran with errors.");
    for (auto it = runner.GetTimingRecords().GetIterator(); it.IsValid(); it.Increment()) {
        if (it.Value().Level != Dravik_CaseRunner::TimingLevel_Step)
            continue;
        const std::string name = it.Value().Name.GetCharPtr();
        times.Steps[name] += it.Value().Seconds;
        if (IsModelStep(name))
            times.ModelSteps += it.Value().Seconds;
    }
    return times;
}
struct Figures {
    double Min, Median, Max;
};
Figures Summary(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}
} // namespace

int main(int argc, char **argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int scale = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const fs::path folder = Tree.Root / "cases";
    try {
        RunOnce(folder, scale); // warm the caches of the aircraft data and the file system
        std::vector<double> whole, modelSteps, programs, ratio, own, ownShare, ownWithout, ownShareWithout,
            cpu, fileFlushes, folderFlushes, folderSeconds;
        std::map<std::string, std::vector<double>> steps;
        for (int i = 0; i < runs; ++i) {
            const RunTimes t = RunOnce(folder, scale);
            whole.push_back(t.Whole);
            modelSteps.push_back(t.ModelSteps);
            programs.push_back(t.ModelPrograms);
            cpu.push_back(t.ChildrenCpu);
            fileFlushes.push_back(t.FileFlushes);
            folderFlushes.push_back(t.FolderFlushes);
            folderSeconds.push_back(t.FolderFlushSeconds);
            ratio.push_back(t.ModelPrograms > 0 ? t.Whole / t.ModelPrograms : 0.0);
            own.push_back(t.Whole - t.ModelPrograms);
            ownShare.push_back(100 * (t.Whole - t.ModelPrograms) / t.Whole);
            ownWithout.push_back(t.Whole - t.ModelPrograms - t.FolderFlushSeconds);
            ownShareWithout.push_back(100 * (t.Whole - t.ModelPrograms - t.FolderFlushSeconds) /
                                      (t.Whole - t.FolderFlushSeconds));
            for (const auto &[name, seconds] : t.Steps)
                steps[name].push_back(seconds);
        }
        const auto line = [](const char *what, const std::vector<double> &values, const char *format) {
            const Figures f = Summary(values);
            std::printf("%-48s", what);
            std::printf(format, f.Min, f.Median, f.Max);
            std::printf("\n");
        };
        std::printf("example case x%d operations, %d runs   min / median / max\n", scale, runs);
        line("whole batch run:", whole, "%.3f / %.3f / %.3f s");
        line("model programs alone (peer):", programs, "%.3f / %.3f / %.3f s");
        line("model steps of the run's timing:", modelSteps, "%.3f / %.3f / %.3f s");
        line("model programs' CPU (children):", cpu, "%.3f / %.3f / %.3f s");
        line("ratio whole / model programs:", ratio, "%.2f / %.2f / %.2f");
        line("run manager's own time:", own, "%.3f / %.3f / %.3f s");
        line("run manager's own share of the run:", ownShare, "%.1f / %.1f / %.1f %%");
        line("files flushed to the disk:", fileFlushes, "%.0f / %.0f / %.0f");
        line("folders flushed to the disk:", folderFlushes, "%.0f / %.0f / %.0f");
        line("time of the folder flushes:", folderSeconds, "%.3f / %.3f / %.3f s");
        line("run manager's own time without them:", ownWithout, "%.3f / %.3f / %.3f s");
        line("run manager's own share without them:", ownShareWithout, "%.1f / %.1f / %.1f %%");
        std::printf("steps, both scenarios (median s):\n");
        for (const auto &[name, seconds] : steps)
            std::printf("  %-60s %.3f%s\n", name.c_str(), Summary(seconds).Median,
                        IsModelStep(name) ? "  (model)" : "");
    } catch (const KV_Exception &e) {
        std::fprintf(stderr, "%s\n", e.GetNameAndDescription().GetCharPtr());
        fs::remove_all(folder);
        return 1;
    }
    fs::remove_all(folder);
    return 0;
}
