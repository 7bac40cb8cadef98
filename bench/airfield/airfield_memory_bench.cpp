// Peak memory of the airfield model's two stages by thread count: the generated case with 32 flight
// profiles and 32 run-up profiles over a 401 x 401 receptor grid, computed in a fresh child process
// per thread count (the peak of a process only grows), which reports its peak resident size and a
// checksum of the receptor grid. The parent prints each count's peak, the growth per added thread
// from one thread, and whether every grid matched the one-thread grid bit for bit.
//   airfield_memory_bench [threads ...]      default 1 2 4 8 15
//   airfield_memory_bench --once THREADS     one run, printing "peak-KiB checksum"
#include "AirfieldBenchCase.h"
#include "TESSAM_FlightStage.h"
#include "TESSAM_RunupStage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
constexpr int Profiles = 32;
constexpr int Receptors = 401;

uint64_t Checksum(const std::vector<double> &layer) {
    uint64_t hash = 1469598103934665603ULL;
    for (const double v : layer) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (const unsigned char b : bytes)
            hash = (hash ^ b) * 1099511628211ULL;
    }
    return hash;
}

int Once(int threads) {
    std::ostringstream console;
    tessam::TESSAM_Output out(&console);
    std::unique_ptr<tessam::TESSAM_Program> prog = airfield_bench::makeCase(Profiles, Receptors, false, out);
    std::vector<tessam::TESSAM_FlightItem> flights = {{1, 0, {}, {}}};
    for (int i = 1; i <= Profiles; ++i)
        flights.push_back({1, i, {}, {}});
    tessam::TESSAM_FlightStage(*prog, flights, threads);
    std::vector<tessam::TESSAM_RunupItem> runups = {{1, 0, 0, 0, {}, {}}};
    for (int i = 1; i <= Profiles; ++i)
        for (int s = 1; s <= 2; ++s)
            runups.push_back({1, i, 1 + i % 2, s, {}, {}});
    tessam::TESSAM_RunupStage(*prog, runups, threads);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %llx\n", usage.ru_maxrss, static_cast<unsigned long long>(Checksum(prog->grid.layer1)));
    return 0;
}

struct Run {
    double PeakMiB = 0;
    std::string Checksum;
};

Run Child(const std::string &self, int threads) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args = {self, "--once", std::to_string(threads)};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char text[128] = {};
    const ssize_t n = spawned == 0 ? read(fds[0], text, sizeof text - 1) : 0;
    close(fds[0]);
    if (spawned == 0)
        waitpid(pid, nullptr, 0);
    Run run;
    char checksum[64] = {};
    long kib = 0;
    if (n > 0 && std::sscanf(text, "%ld %63s", &kib, checksum) == 2) {
        run.PeakMiB = kib / 1024.0;
        run.Checksum = checksum;
    }
    return run;
}
} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--once")
        return Once(std::atoi(argv[2]));
    std::vector<int> counts;
    for (int k = 1; k < argc; ++k)
        counts.push_back(std::atoi(argv[k]));
    if (counts.empty())
        counts = {1, 2, 4, 8, 15};
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::printf("%d flight and %d run-up profiles over %d x %d receptors; peak resident size per run\n",
                Profiles, Profiles, Receptors, Receptors);
    const Run first = Child(self, 1);
    std::printf("threads  1  peak %7.1f MiB\n", first.PeakMiB);
    for (const int threads : counts) {
        if (threads == 1)
            continue;
        const Run run = Child(self, threads);
        std::printf("threads %2d  peak %7.1f MiB  %+6.2f MiB per added thread  grid %s\n", threads,
                    run.PeakMiB, (run.PeakMiB - first.PeakMiB) / (threads - 1),
                    run.Checksum == first.Checksum ? "identical" : "DIFFERS");
    }
    return 0;
}
