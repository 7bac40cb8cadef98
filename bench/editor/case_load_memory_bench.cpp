// The peak memory and the time of loading the generated case of 50,000 operations (EditorBenchCase.h)
// from its file, in the binary and the XML form, each load a process of its own: this program, whose
// registry memory takes 64 KB blocks, beside its peer, the same program built with the registry
// memory's blocks of one 2 MB huge page. The two run alternately, round after round, so that both
// see the same machine load; the medians of each form's peaks and load times are printed with their
// ratios (64 KB over 2 MB). A third argument names another peer: another build's program of this
// bench (an earlier commit's, say), which then loads this build's files, and the figures compare
// this build with that one.
//
//   case_load_memory_bench [rounds, default 5] [operations, default 50000] [peer program]
//   case_load_memory_bench --load FILE    (one load; prints its seconds)
//   case_load_memory_bench --write OPERATIONS FILE    (the generated case, binary or, for a
//                                                     FILE ending .xml, XML, for other loads)
//   case_load_memory_bench --resave FILE OUT    (FILE loaded and saved again, binary, to OUT: for
//                                                comparing what two builds write of one file)

#include "EditorBenchCase.h"

#include "BenchPeerTiming.h"
#include "Dravik_Case_IO.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "SondrelProgramText.h"
#include <w32_kernel.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using namespace editor_bench;

// This process's peak resident memory in KiB, from the system's account of it: the process's own,
// where its parent's (which a child started by vfork shares until it runs its program) is not.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// One load in this process: its seconds and the process's peak on standard output.
int LoadOnce(const char *file) {
    Dravik_Case loaded;
    const double seconds = BenchSecondsOf([&] { Dravik_LoadCase(KV_FileName(file), loaded); });
    std::printf("%.6f %ld %d\n", seconds, PeakKiB(), int(loaded.GetNumChunks()));
    return 0;
}

struct LoadFigures {
    double PeakMiB = 0;
    double Seconds = 0;
};

// A load by the program in a process of its own: its peak resident memory and its load time.
LoadFigures LoadInProcess(const std::string &program, const fs::path &file, const fs::path &folder) {
    const fs::path output = folder / "load.txt";
    std::vector<std::string> arguments = {program, "--load", file.string()};
    std::vector<char *> argv;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // What the load says on standard error (a start-up notice, say) is kept beside it.
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "load_errors.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s --load %s failed; see %s\n", program.c_str(), file.c_str(),
                     (folder / "load_errors.txt").c_str());
        std::exit(1);
    }
    LoadFigures figures;
    long kib = 0;
    std::ifstream(output) >> figures.Seconds >> kib;
    figures.PeakMiB = double(kib) / 1024;
    return figures;
}

void PrintComparison(const char *form, const char *ourName, const char *peerName,
                     const std::vector<LoadFigures> &ours, const std::vector<LoadFigures> &peer) {
    const auto median = [](const std::vector<LoadFigures> &runs, double LoadFigures::*field) {
        std::vector<double> values;
        for (const LoadFigures &f : runs)
            values.push_back(f.*field);
        return BenchMedian(values);
    };
    const double peak = median(ours, &LoadFigures::PeakMiB), peerPeak = median(peer, &LoadFigures::PeakMiB);
    const double time = median(ours, &LoadFigures::Seconds), peerTime = median(peer, &LoadFigures::Seconds);
    // A round's pair saw the same machine: the median of the pairs' ratios holds when the machine's
    // speed drifts over the rounds.
    std::vector<double> ratios;
    for (size_t r = 0; r < ours.size() && r < peer.size(); ++r)
        ratios.push_back(ours[r].Seconds / peer[r].Seconds);
    std::printf("%-6s %s: peak %7.1f MiB  load %7.3f s\n", form, ourName, peak, time);
    std::printf("%-6s %s: peak %7.1f MiB  load %7.3f s\n", form, peerName, peerPeak, peerTime);
    std::printf("%-6s %s against %s: peak x%.3f  load time x%.3f (pairs' median x%.3f)\n", form, ourName,
                peerName, peak / peerPeak, time / peerTime, BenchMedian(ratios));
}

} // namespace

int main(int argc, char **argv) {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    // The command line's names are the system's (UTF-8); the programs name files in their code page.
    const auto name = [&](int i) { return sondrel_test::ProgramText(argv[i]); };
    if (argc == 3 && std::string(argv[1]) == "--load")
        return LoadOnce(name(2).c_str());
    // The generated case alone, for another build's loads.
    if (argc == 4 && std::string(argv[1]) == "--write") {
        const bool xml = std::string(argv[3]).ends_with(".xml");
        Dravik_SaveCase(KV_FileName(name(3).c_str()), GenerateOperationsCase(std::max(1, std::atoi(argv[2]))),
                        xml ? Dravik_CaseFileFormat_XML : Dravik_CaseFileFormat_Binary);
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--resave") {
        Dravik_Case loaded;
        Dravik_LoadCase(KV_FileName(name(2).c_str()), loaded);
        Dravik_SaveCase(KV_FileName(name(3).c_str()), loaded, Dravik_CaseFileFormat_Binary);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int operations = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50000;
    const std::string peerProgram = argc > 3 ? argv[3] : CASE_LOAD_MEMORY_PEER;
    const char *const ourName = argc > 3 ? "this build" : "64 KB blocks";
    const char *const peerName = argc > 3 ? "peer build" : " 2 MB blocks";
    const fs::path folder = fs::temp_directory_path() / Numbered("case_load_memory_bench_", getpid());
    fs::create_directories(folder);
    const fs::path binary = folder / "case.dravik", xml = folder / "case.xml";
    {
        Dravik_Case &aCase = GenerateOperationsCase(operations);
        Dravik_SaveCase(KV_FileName(binary.c_str()), aCase, Dravik_CaseFileFormat_Binary);
        Dravik_SaveCase(KV_FileName(xml.c_str()), aCase, Dravik_CaseFileFormat_XML);
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    BenchPrintMachineLoad("before");
    std::printf("%d operations, %d rounds\n", operations, rounds);
    std::vector<LoadFigures> ours[2], peer[2];
    for (int r = 0; r < rounds; ++r)
        for (int form = 0; form < 2; ++form) {
            const fs::path &file = form == 0 ? binary : xml;
            // Each round's first load alternates, so that neither always meets the other's page cache.
            if (r % 2 == 0) {
                ours[form].push_back(LoadInProcess(self, file, folder));
                peer[form].push_back(LoadInProcess(peerProgram, file, folder));
            } else {
                peer[form].push_back(LoadInProcess(peerProgram, file, folder));
                ours[form].push_back(LoadInProcess(self, file, folder));
            }
        }
    if (argc > 3)
        std::printf("peer: %s\n", peerProgram.c_str());
    PrintComparison("binary", ourName, peerName, ours[0], peer[0]);
    PrintComparison("XML", ourName, peerName, ours[1], peer[1]);
    BenchPrintMachineLoad("after");
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
