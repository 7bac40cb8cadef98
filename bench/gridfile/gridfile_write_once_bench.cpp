// One grid file write per process, on disk, as a model writes its grid once per run: the grid
// library's write of a 2000 x 2000 grid (a temporary file beside the target, flushed to the disk and
// renamed over it) beside the plainest code doing the same work: the same values into a buffer
// written in a few large calls to a temporary file, fsync and rename. Later writes in one process are cheaper
// than the first (buffers and pages already there), so each write runs in a fresh child process of its own,
// project and peer alternately; the child times its write alone and the parent prints the medians, their
// ratio and the smallest and largest ratio of one round's pair.
//   gridfile_write_once_bench [folder]               rounds of both forms in the folder (default .)
//   gridfile_write_once_bench --once FORM SIDE FILE  one write (FORM binary|ascii, SIDE project|peer)
#include "BenchPeerTiming.h"
#include "GridFileBenchPeer.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
using gridfile_bench::N;
constexpr int Rounds = 11;

// The grid as a model holds it before writing; both sides make it before their write is timed.
KV_Array2D<double> Values() {
    return gridfile_bench::MakeValues();
}

// The peer writes what the library writes for the grid's values: floats for the binary form, one
// value a line at the grid's indent as "%.8g" of the float for the ASCII form, in blocks of a few
// large calls. Both sides' files are compared in size by the parent.
void PeerWrite(bool binary, const KV_Array2D<double> &values, const std::string &path) {
    gridfile_bench::PeerWriteFile(binary, values, path);
}

// One write, timed alone; prints the seconds.
int Once(const std::string &form, const std::string &side, const std::string &path) {
    const bool binary = form == "binary";
    double seconds = 0;
    const KV_Array2D<double> values = Values();
    if (side == "peer") {
        seconds = BenchSecondsOf([&] { PeerWrite(binary, values, path); });
    } else {
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(new SRBGF_Section_GRID(
            "Large", N, N, 100, 100, SRBGF_Section_GRID::Unit_Feet, KV_Point<double>(0, 0), 0, values));
        seconds = BenchSecondsOf([&] {
            SRGF_WriteToSRGFFormatFile(KV_FileName(path.c_str()), tree,
                                       binary ? SRGF_StreamWriter_Binary : SRGF_StreamWriter_ASCII);
        });
    }
    std::printf("%.6f\n", seconds);
    return 0;
}

// Runs this program once for one write and reads the seconds it printed.
double Child(const char *self, const std::string &form, const std::string &side, const std::string &path) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args = {self, "--once", form, side, path};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char text[64] = {};
    const ssize_t n = spawned == 0 ? read(pipeFds[0], text, sizeof text - 1) : 0;
    close(pipeFds[0]);
    if (spawned == 0)
        waitpid(pid, nullptr, 0);
    return n > 0 ? std::atof(text) : 0;
}
} // namespace

int main(int argc, char **argv) {
    if (argc == 5 && std::string(argv[1]) == "--once")
        return Once(argv[2], argv[3], argv[4]);
    const std::filesystem::path dir = argc > 1 ? argv[1] : ".";
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    BenchPrintMachineLoad("before");
    std::printf("one write per process in %s, medians of %d alternating rounds; ratio = project / peer\n",
                std::filesystem::absolute(dir).c_str(), Rounds);
    for (const char *form : {"binary", "ascii"}) {
        const std::string ours = (dir / "gridfile_write_once_project.grd").string();
        const std::string theirs = (dir / "gridfile_write_once_peer.dat").string();
        std::vector<double> project, peer, ratios;
        for (int r = 0; r < Rounds; ++r) {
            project.push_back(Child(self.c_str(), form, "project", ours));
            peer.push_back(Child(self.c_str(), form, "peer", theirs));
            ratios.push_back(project.back() / peer.back());
        }
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        const BenchPeerTiming t{BenchMedian(project), BenchMedian(peer), *low, *high};
        const double megabytes = std::filesystem::file_size(ours) / 1e6;
        char label[64];
        std::snprintf(label, sizeof label, "%s grid 2000 x 2000, one write", form);
        BenchPrint(label, "blocks + fsync + rename", t, megabytes, "MB");
        std::printf("    file %.1f MB (peer %.1f MB)\n", megabytes, std::filesystem::file_size(theirs) / 1e6);
        std::filesystem::remove(ours);
        std::filesystem::remove(theirs);
    }
    BenchPrintMachineLoad("after");
    return 0;
}
