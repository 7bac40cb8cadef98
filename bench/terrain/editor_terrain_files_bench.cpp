// Time to read outside terrain files into their fields and to build grids from them: a 3,601-sample
// SRTM tile and an NLCD 2001 raster (10,000 x 10,000 cells unless a size is given) read by their
// sources, a 1,000 x 1,000 elevation grid from the tile and an impedance grid of that size from the
// raster, beside gdal_translate converting the same files to GeoTIFF (when it is installed).
// Usage: build/bench/editor_terrain_files_bench [nlcd-size].

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ElevationDataSourceList.h"
#include "Dravik_ElevationDataSource_File_SRTM.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceDataSourceList.h"
#include "Dravik_ImpedanceDataSource_File_NLCD2001.h"
#include "Dravik_ImpedanceGrid.h"
#include "TerrainTestSupport.h"

#include "KVGIS_ProjectionFamily.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Makes its own input, an elevation tile and a raster of class codes, and takes each through the
// same steps: wrap it in a source, time a query session, hand the source to the case, set the grid
// area, time the grid build, then time an external converter on the same file. Both halves share
// one case and its site reference point, so the tile's half must finish before that point moves to
// the raster.
extern char **environ;

namespace {

double Seconds(const std::function<void()> &work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the program from an argument vector; -1 when it could not be run.
double TimeProgram(const std::vector<std::string> &arguments) {
    // The path is checked as given, with no search of PATH, so callers pass an absolute one.
    if (access(arguments[0].c_str(), X_OK) != 0)
        return -1;
    std::vector<char *> argv;
    // The pointers refer to the caller's strings, which outlive the call; posix_spawn wants
    // non-const pointers and a null at the end of the list.
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    return Seconds([&] {
        pid_t pid;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
            int status;
            waitpid(pid, &status, 0);
        }
    });
}

void WriteTile(const std::filesystem::path &path) {
    constexpr int n = 3601;
    std::ofstream out(path, std::ios::binary);
    std::vector<unsigned char> row(n * 2);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // Heights run from 100 to 599 and are stored high byte first, as in SRTM tiles: r + c
            // = 499 gives 599, the bytes 2 and 87.
            const int v = 100 + (r + c) % 500;
            row[c * 2] = static_cast<unsigned char>(v >> 8);
            row[c * 2 + 1] = static_cast<unsigned char>(v & 0xff);
        }
        out.write(reinterpret_cast<const char *>(row.data()), static_cast<std::streamsize>(row.size()));
    }
}

void WriteRaster(const std::filesystem::path &base, int size) {
    const unsigned char classes[] = {11, 41, 21, 82, 90, 0};
    {
        std::ofstream out(base.string() + ".bil", std::ios::binary);
        std::vector<char> row(size);
        for (int r = 0; r < size; ++r) {
            // Classes change in blocks of 100 x 100 cells: row 250, column 420 gives (2 + 4) % 6 =
            // 0, so class 11.
            for (int c = 0; c < size; ++c)
                row[c] = static_cast<char>(classes[(r / 100 + c / 100) % 6]);
            out.write(row.data(), size);
        }
    }
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // anything reads it.
    std::ofstream(base.string() + ".hdr")
        << "NROWS " << size << "\nNCOLS " << size
        << "\nNBANDS 1\nNBITS 8\nULXMAP 1000015\nULYMAP 1500015\nXDIM 30\nYDIM 30\n";
    // The parallels are in degrees and minutes, 29 30 being 29.5. They and the origin at -96, 23
    // must agree with the Albers options in main, or the computed site would miss the raster.
    std::ofstream(base.string() + ".prj") << "Projection ALBERS\nDatum NAD83\nSpheroid GRS80\nUnits "
                                             "METERS\nParameters\n29 30 0.0\n45 30 0.0\n-96 0 0.0\n"
                                             "23 0 0.0\n0.0\n0.0\n";
}

template <Dravik_TerrainFamily F> double ReadField(const Dravik_TerrainDataSource<F> &source) {
    return Seconds([&] {
        // No query is made between the two calls, so the time is that of opening and closing the
        // session alone.
        source.BeginQuerySession();
        source.EndQuerySession();
    });
}

template <class Chunk> void SetArea(Chunk *chunk, double spacing) {
    chunk->SetGridAreaMethod(Chunk::GridAreaMethod_Manual);
    chunk->SetGridArea_Manual_CenterLocation({0, 0});
    // A span of 999 spacings has 1,000 nodes, ends included: spacing 30 gives 29,970.
    chunk->SetGridArea_Manual_Extent({spacing * 999, spacing * 999});
    chunk->SetGridSpacing_Manual(spacing);
}

} // namespace

int main(int argc, char **argv) {
    const int rasterSize = argc > 1 ? std::atoi(argv[1]) : 10000;
    TerrainCaseScope scope;
    Dravik_Case &aCase = scope.Case();
    const std::filesystem::path folder = scope.GridFile(Dravik_TerrainFamily::Elevation).parent_path();

    const std::filesystem::path tile = folder / "N35W087.hgt";
    WriteTile(tile);
    auto *srtm = new Dravik_ElevationDataSourceImp_File_SRTM;
    srtm->SetFileName(KV_FileName(tile.string().c_str()));
    const Dravik_ElevationDataSource elevation(srtm);
    // The tile's name gives its south-west corner, 35 north and 87 west, so this longitude and
    // latitude are the middle of its one-degree square.
    Dravik_GetSite(aCase)->SetReferencePointLocation({-86.5, 35.5});
    const double tileRead = ReadField(elevation);
    Dravik_ElevationDataSourceList elevations;
    elevations.SetSources({elevation});
    Dravik_GetElevation(aCase)->SetElevationDataSourceList(elevations);
    SetArea(Dravik_GetElevation(aCase), 30.0);
    const double tileGrid = Seconds([] { Dravik_ElevationGrid_CreateGrid(); });
    const double tileGdal = TimeProgram(
        {"/usr/bin/gdal_translate", "-q", "-of", "GTiff", tile.string(), (folder / "tile.tif").string()});

    const std::filesystem::path raster = folder / "conus";
    WriteRaster(raster, rasterSize);
    auto *nlcd = new Dravik_ImpedanceDataSourceImp_File_NLCD2001;
    nlcd->SetFileName(KV_FileName((raster.string() + ".bil").c_str()));
    const Dravik_ImpedanceDataSource impedance(nlcd);
    // The site at the raster's centre.
    const KVGIS_CoordinateSystemOptions_AlbersConicalEqualArea options(
        {-96, 23}, 29.5, 45.5, {0, 0}, KVGIS_CoordinateSystem::GetMeterUnits());
    // Half the 30 m cell size times the cell count leads from the first cell to the middle,
    // downwards in y: 10,000 cells give (1150015, 1350015), which is then turned into storage
    // coordinates.
    const KV_Point<double> centre =
        KVGIS_GetTransformation(
            KVGIS_CreateCoordinateSystem_AlbersConicalEqualArea(
                options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84))),
            Dravik_GetStoreageCoordinateSystem())
            .Transform(KV_Point<double>(1000015 + 15.0 * rasterSize, 1500015 - 15.0 * rasterSize));
    Dravik_GetSite(aCase)->SetReferencePointLocation(centre);
    const double rasterRead = ReadField(impedance);
    Dravik_ImpedanceDataSourceList impedances;
    impedances.SetSources({impedance});
    Dravik_GetImpedance(aCase)->SetImpedanceDataSourceList(impedances);
    // The spacing grows with the raster so that the grid spans nearly its whole width: 10,000
    // cells of 30 give spacing 300 and a span of 299,700 out of 300,000.
    SetArea(Dravik_GetImpedance(aCase), 30.0 * rasterSize / 1000.0);
    const double rasterGrid = Seconds([] { Dravik_ImpedanceGrid_CreateGrid(); });
    const double rasterGdal = TimeProgram({"/usr/bin/gdal_translate", "-q", "-of", "GTiff",
                                           raster.string() + ".bil", (folder / "conus.tif").string()});

    std::printf("SRTM 3601 tile: read into field %.3f s, 1000 x 1000 grid %.3f s; gdal_translate %.3f s\n",
                tileRead, tileGrid, tileGdal);
    std::printf(
        "NLCD %d x %d raster: read into field %.3f s, 1000 x 1000 grid %.3f s; gdal_translate %.3f s\n",
        rasterSize, rasterSize, rasterRead, rasterGrid, rasterGdal);
    // Leaves the ratios out when either converter run returned -1.
    if (tileGdal > 0 && rasterGdal > 0)
        std::printf("ratios to gdal_translate: tile read %.2f, raster read %.2f\n", tileRead / tileGdal,
                    rasterRead / rasterGdal);
    return 0;
}
