// Write and read speed of the grid file library on a file holding one 2000 x 2000 grid, in both
// forms, beside the plainest code that moves the same values: for writing, the values put into a
// buffer written in a few large calls to a new file that is flushed and renamed over the target, as
// the library's write does; for reading, fread of the rows and a std::from_chars loop. Project and
// peer write and read files of the same bytes in memory (/dev/shm) or the temporary folder,
// alternately; the medians and their ratio come from one run.
#include "BenchPeerTiming.h"
#include "GridFileBenchPeer.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using gridfile_bench::N;
constexpr int Rounds = 7;

const KV_Array2D<double> &Values() {
    static const KV_Array2D<double> values = gridfile_bench::MakeValues();
    return values;
}

SRBGF_SectionTree LargeTree() {
    SRBGF_SectionTree t;
    t.AddBeforeENDFSection(new SRBGF_Section_GRID("Large", N, N, 100, 100, SRBGF_Section_GRID::Unit_Feet,
                                                  KV_Point<double>(0, 0), 0, Values()));
    return t;
}

double FirstValue(const SRBGF_SectionTree &tree) {
    return static_cast<const SRBGF_Section_GRID *>(tree.GetTITLSection().GetNextSibling())->Values(0, 0);
}

// The peer's binary file: the rows narrowed to floats, written in blocks, flushed and renamed.
void PeerWriteBinary(const std::string &path) {
    gridfile_bench::PeerWriteFile(true, Values(), path);
}

KV_Array2D<double> PeerReadBinary(const std::string &path) {
    KV_Array2D<double> v(N, N);
    FILE *f = std::fopen(path.c_str(), "rb");
    std::vector<float> row(N);
    for (int32_t i = 0; i < N; ++i) {
        if (std::fread(row.data(), 4, N, f) != static_cast<size_t>(N))
            break;
        for (int32_t j = 0; j < N; ++j)
            v(i, j) = row[static_cast<size_t>(j)];
    }
    std::fclose(f);
    return v;
}

// The peer's ASCII file: each value on its own line at the grid's indent, as "%.8g" of the float
// through std::to_chars, written in blocks, flushed and renamed.
void PeerWriteAscii(const std::string &path) {
    gridfile_bench::PeerWriteFile(false, Values(), path);
}

KV_Array2D<double> PeerReadAscii(const std::string &path) {
    KV_Array2D<double> v(N, N);
    FILE *f = std::fopen(path.c_str(), "rb");
    std::string text(std::filesystem::file_size(path), '\0');
    if (std::fread(text.data(), 1, text.size(), f) != text.size())
        text.clear();
    std::fclose(f);
    const char *p = text.data(), *end = p + text.size();
    for (int32_t k = 0; k < N * N && p < end; ++k) {
        while (p < end && (*p == '\r' || *p == '\n' || *p == ' '))
            ++p;
        double d = 0;
        p = std::from_chars(p, end, d).ptr;
        v(k / N, k % N) = static_cast<float>(d);
    }
    return v;
}

void Bench(const char *form, SRGF_StreamWriter_FormatType format, void (*peerWrite)(const std::string &),
           KV_Array2D<double> (*peerRead)(const std::string &)) {
    // In memory where the system offers it, so that the disk does not hide the work of either side.
    const std::filesystem::path dir =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::string ours = (dir / "gridfile_bench_project.grd").string();
    const std::string theirs = (dir / "gridfile_bench_peer.dat").string();
    const SRBGF_SectionTree tree = LargeTree();
    const BenchPeerTiming write = BenchSideBySide(
        Rounds, [&] { SRGF_WriteToSRGFFormatFile(KV_FileName(ours.c_str()), tree, format); },
        [&] { peerWrite(theirs); });
    const double megabytes = std::filesystem::file_size(ours) / 1e6;
    double a = 0, b = 0;
    const BenchPeerTiming read = BenchSideBySide(
        Rounds,
        [&] {
            SRBGF_SectionTree t;
            SRBGF_ReadGridFromFile(KV_FileName(ours.c_str()), t);
            a = FirstValue(t);
        },
        [&] { b = peerRead(theirs)(0, 0); });
    char label[64];
    std::snprintf(label, sizeof label, "%s grid 2000 x 2000, write", form);
    BenchPrint(label,
               format == SRGF_StreamWriter_Binary ? "blocks + fsync + rename" : "to_chars blocks + fsync",
               write, megabytes, "MB");
    std::snprintf(label, sizeof label, "%s grid 2000 x 2000, read", form);
    BenchPrint(label, format == SRGF_StreamWriter_Binary ? "fread" : "fread + from_chars", read, megabytes,
               "MB");
    std::printf("    file %.1f MB (peer %.1f MB); first value %g / %g\n", megabytes,
                std::filesystem::file_size(theirs) / 1e6, a, b);
    std::filesystem::remove(ours);
    std::filesystem::remove(theirs);
}
} // namespace

int main() {
    BenchPrintMachineLoad("before");
    std::printf("medians of %d alternating rounds; ratio = project time / peer time\n", Rounds);
    Bench("binary", SRGF_StreamWriter_Binary, PeerWriteBinary, PeerReadBinary);
    Bench("ASCII", SRGF_StreamWriter_ASCII, PeerWriteAscii, PeerReadAscii);
    BenchPrintMachineLoad("after");
    return 0;
}
