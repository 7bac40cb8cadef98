// Times reading generated map files of about a million vertices each: a DXF drawing of 100,000 open
// polylines of 10 vertices (read by the DXF dataset, by GDAL's OGR C API in the same process, and
// listed feature by feature by ogrinfo as a user would), and a level-3 DLG file of 50,000 lines of 20 points
// between 50,001 nodes (read by the DLG dataset with its topology). Ratios are ours over GDAL's.
//
//   mapfiles_bench [scale]     (scale 1 is the million vertices; 0.1 a tenth of them)

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_DXFFileDataset.h"
#include "KVGIS_DigitalLineGraphFileDataset.h"

#include "KVLOW_WIN_Core.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"

#include <gdal.h>
#include <ogr_api.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that ogrinfo runs
// with the same environment as the benchmark.
extern char **environ;

namespace fs = std::filesystem;

namespace {

// Wall time of one call on the monotonic clock, so a change of the system time cannot distort it.
// An exception from the work passes through and no time is returned.
double Seconds(const std::function<void()> &work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WriteDXF(const fs::path &file, int32_t lines, int32_t points) {
    std::ofstream out(file, std::ios::binary);
    out << "  0\nSECTION\n  2\nENTITIES\n";
    char buffer[96];
    for (int32_t i = 0; i < lines; ++i) {
        out << "  0\nPOLYLINE\n  8\nContours\n 70\n     0\n 66\n     1\n";
        for (int32_t k = 0; k < points; ++k) {
            std::snprintf(buffer, sizeof buffer, "  0\nVERTEX\n  8\nContours\n 10\n%.6f\n 20\n%.6f\n",
                          -81 + 0.00001 * k + 0.001 * (i % 500), 35 + 0.000001 * i);
            out << buffer;
        }
        // Closes the vertex list that the 66 flag of the POLYLINE announced; without it a reader
        // cannot tell where the polyline ends.
        out << "  0\nSEQEND\n";
    }
    out << "  0\nENDSEC\n  0\nEOF\n";
}

// Right-aligns a whole number with spaces: Field(17, 6) is four spaces and 17. A number wider than
// the field is written in full and pushes the later columns along, so callers must keep values
// within the width.
std::string Field(int64_t v, int width) {
    std::string s = std::to_string(v);
    return std::string(width > int(s.size()) ? width - s.size() : 0, ' ') + s;
}

// As Field, for coordinates with two decimals. Real(3873000, 12) gives two spaces and 3873000.00,
// and the 0.05 steps between points survive the rounding.
std::string Real(double v, int width) {
    char b[32];
    std::snprintf(b, sizeof b, "%*.2f", width, v);
    return b;
}

// Lines k run from node k to node k + 1 with the outside area on both sides.
void WriteDLG(const fs::path &file, int32_t lines, int32_t points) {
    std::ofstream out(file, std::ios::binary);
    auto record = [&](const std::string &r) { out << r << "\n"; };
    record("USGS-NMD  DLG DATA - CHARACTER FORMAT - 09-29-82 VERSION");
    record("BENCHMARK");
    record("  ");
    record(Field(3, 6) + Field(1, 6) + Field(17, 6) + Field(2, 6) + std::string(24, ' ') + Field(0, 6) +
           Field(0, 6) + Field(1, 6));
    for (int i = 0; i < 6; ++i)
        record("0");
    // The lines form a chain, so the last one ends at a node one beyond the number of lines.
    const int32_t nodes = lines + 1;
    record(std::string(24, ' ') + Field(nodes, 6) + Field(nodes, 6) + "    " + Field(1, 6) + Field(1, 6) +
           "    " + Field(lines, 6) + Field(lines, 6));
    // Ids in the file count from 1 while the loops count from 0. Five columns hold ids up to
    // 99999, and scale 1 needs 50001.
    for (int32_t n = 0; n < nodes; ++n)
        record("N" + Field(n + 1, 5) + Real(500000 + n, 12) + Real(3873000, 12));
    record("A" + Field(1, 5) + std::string(42, ' ') + Field(1, 6));
    record(Field(0, 6) + Field(0, 6));
    for (int32_t l = 0; l < lines; ++l) {
        // Line index 0 gets id 1 and runs from node 1 to node 2, with area 1 on either side. The
        // point count must match the coordinates that follow, and the final 1 announces the single
        // code pair written after them.
        record("L" + Field(l + 1, 5) + Field(l + 1, 6) + Field(l + 2, 6) + Field(1, 6) + Field(1, 6) +
               std::string(12, ' ') + Field(points, 6) + Field(1, 6));
        std::string r;
        for (int32_t k = 0; k < points; ++k) {
            r += Real(500000 + l + k * 0.05, 12) + Real(3873000 + k * 3.0, 12);
            // Three coordinate pairs of 24 characters fill a record. The second condition writes
            // out a short last one: 20 points make six full records and one of two pairs.
            if (k % 3 == 2 || k + 1 == points) {
                record(r);
                r.clear();
            }
        }
        record(Field(170, 6) + Field(201, 6));
    }
}

// Counts the vertices in the first layer, which is where the DXF driver puts the entities. Returns
// -1 when GDAL cannot open the file.
int64_t ReadWithOGR(const fs::path &file) {
    GDALDatasetH ds = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    if (!ds)
        return -1;
    int64_t vertices = 0;
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    OGR_L_ResetReading(layer);
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        // The geometry still belongs to the feature and must not be freed here. The feature itself
        // belongs to the caller, so it is destroyed on each pass, and all of them are gone before
        // the dataset closes.
        if (OGRGeometryH g = OGR_F_GetGeometryRef(feature))
            vertices += OGR_G_GetPointCount(g);
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return vertices;
}

// Time from starting the process to its exit, so program start and driver registration count too.
// Returns -1 when the tool is absent, cannot be started or does not exit with 0.
double ListWithOgrinfo(const fs::path &file) {
    const char *tool = "/usr/bin/ogrinfo";
    if (!fs::exists(tool))
        return -1;
    std::vector<std::string> args = {tool, "-al", "-q", file.string()};
    // Holds pointers into the strings of args, so args must stay alive and unchanged until the
    // spawn. The null entry marks the end of the list.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Keeps -1 if the spawn fails, so that case is reported like a failed run.
    int status = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
    const double seconds = Seconds([&] {
        pid_t pid = 0;
        if (posix_spawn(&pid, tool, &actions, nullptr, argv.data(), environ) == 0)
            waitpid(pid, &status, 0);
    });
    posix_spawn_file_actions_destroy(&actions);
    return status == 0 ? seconds : -1;
}

// Ends the program at the first reported error. std::exit skips the cleanup at the end of main, so
// the folder stays behind until the next run clears it.
void Report(const KV_Exception &e, KV_ReportErrorLevelType) {
    std::fprintf(stderr, "%s: %s\n", e.GetName().GetCharPtr(), e.GetDescription().GetCharPtr());
    std::exit(1);
}

} // namespace

int main(int argc, char **argv) {
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    KV_SetErrorReportFunction(&Report);
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    // Must come before the first open, because GDAL finds no driver until they are registered.
    GDALAllRegister();
    const fs::path folder = fs::temp_directory_path() / "mapfiles_bench";
    fs::remove_all(folder);
    fs::create_directories(folder);

    // At least one line is written even for a tiny scale, or for an argument that atof reads as 0.
    const int32_t dxfLines = std::max(1, int32_t(100000 * scale));
    const fs::path dxf = folder / "contours.dxf";
    WriteDXF(dxf, dxfLines, 10);
    int64_t ours = 0;
    // The dataset lives inside the timed call, so loading, walking the lines and destruction all
    // count, just as ReadWithOGR is timed from open to close.
    const double oursSeconds = Seconds([&] {
        KVGIS_DXFFileDataset d(
            KVGIS_DXFLoadOptions(KV_FileName(dxf.c_str()), KVGIS_CreateCoordinateSystem_LongLat()));
        for (int32_t i = 0; i < d.GetLineInfo().GetLength(); ++i)
            ours += d.GetLineInfo()[i].Line.GetSize() - 1;
    });
    int64_t theirs = 0;
    const double ogrSeconds = Seconds([&] { theirs = ReadWithOGR(dxf); });
    const double ogrinfoSeconds = ListWithOgrinfo(dxf);
    std::printf("DXF, %lld vertices (%.1f MB): ours %.3f s, OGR C API %.3f s (%lld vertices), ratio %.2f; "
                "ogrinfo -al (listing every feature) %.3f s\n",
                (long long)ours, fs::file_size(dxf) / 1e6, oursSeconds, ogrSeconds, (long long)theirs,
                oursSeconds / ogrSeconds, ogrinfoSeconds);

    const int32_t dlgLines = std::max(1, int32_t(50000 * scale));
    // Shows the DXF result before the DLG part starts, even when the output goes to a pipe and is
    // buffered.
    std::fflush(stdout);
    const fs::path dlg = folder / "roads.dlg";
    WriteDLG(dlg, dlgLines, 20);
    int64_t dlgVertices = 0;
    const double dlgSeconds = Seconds([&] {
        KVGIS_DigitalLineGraphFileDataset d(
            KVGIS_DLGLoadOptions(KV_FileName(dlg.c_str()), KVGIS_Datum(KVGIS_Datum_WGS84)));
        for (int32_t i = 0; i < d.GetLineInfo().GetLength(); ++i)
            dlgVertices += d.GetLineInfo()[i].Coordinates.GetSize() - 1;
    });
    std::printf("DLG, %lld vertices (%.1f MB): ours %.3f s (no peer reads this format)\n",
                (long long)dlgVertices, fs::file_size(dlg) / 1e6, dlgSeconds);
    fs::remove_all(folder);
    return 0;
}
