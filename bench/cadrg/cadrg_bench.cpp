// Times decoding CADRG frames of 1536 x 1536 pixels (6 x 6 subframes): each frame of the synthetic
// map (plain and NITF-wrapped, both byte orders, one with a masked subframe) decoded by the CADRG
// dataset from a fresh dataset each round, beside GDAL's C API reading the whole NITF-wrapped
// big-endian frame as palette indices in the same process. Prints milliseconds per frame and the
// ratio ours over GDAL's.
//
//   cadrg_bench [rounds]     (default 20)

#include "KVGIS_CADRGDataset.h"

#include "KV_ErrorReport.h"
#include "KV_Exception.h"

#include <gdal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

double Seconds(const std::function<void()> &work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Reported = 0;
void CountReport(const KV_Exception &e, KV_ReportErrorLevelType) {
    ++Reported;
    std::fprintf(stderr, "%s\n", e.GetDescription().GetCharPtr());
}

} // namespace

int main(int argc, char **argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const std::string folder = std::string(SONDREL_SOURCE_DIR) + "/lib/KVGIS/tests/data/cadrg/";
    KV_SetErrorReportFunction(&CountReport);

    KVGIS_CADRGLoadOptions options;
    options.TableOfContentsFile = KV_FileName((folder + "A.TOC").c_str());
    int64_t checksum = 0;
    int32_t frames = 0;
    const double ours = Seconds([&] {
        for (int r = 0; r < rounds; ++r) {
            const KVGIS_CADRGDataset dataset(options);
            for (int32_t i = 0; i < dataset.GetNumFrameFiles(); ++i) {
                const auto &frame = dataset.GetFrameFile(i);
                dataset.LoadFrameFile(frame);
                checksum += frame.Image.Get8BPPScanLine_ReadOnly(700)[900];
                ++frames;
            }
        }
    });
    if (Reported) {
        std::fprintf(stderr, "decoding failed\n");
        return 1;
    }

    GDALAllRegister();
    const std::string nitfFrame = folder + "FRAMES/C0R1NIBE.TL1";
    std::vector<uint8_t> pixels(1536 * 1536);
    int32_t gdalFrames = 0;
    bool gdalOk = true;
    const double gdal = Seconds([&] {
        for (int r = 0; r < rounds * 4 && gdalOk; ++r) {
            GDALDatasetH ds = GDALOpen(nitfFrame.c_str(), GA_ReadOnly);
            if (!ds) {
                gdalOk = false;
                break;
            }
            GDALRasterBandH band = GDALGetRasterBand(ds, 1);
            gdalOk = GDALRasterIO(band, GF_Read, 0, 0, 1536, 1536, pixels.data(), 1536, 1536, GDT_Byte, 0,
                                  0) == CE_None;
            checksum += pixels[700 * 1536 + 900];
            GDALClose(ds);
            ++gdalFrames;
        }
    });

    const double oursMs = 1000 * ours / frames;
    std::printf("CADRG frame decoding, 1536 x 1536 pixels, %d rounds of the map's 4 frames\n", rounds);
    std::printf("  ours: %8.3f ms per frame (%d frames, %.1f Mpixel/s)\n", oursMs, frames,
                frames * 1536.0 * 1536.0 / ours / 1e6);
    if (gdalOk && gdalFrames > 0) {
        const double gdalMs = 1000 * gdal / gdalFrames;
        std::printf("  GDAL: %8.3f ms per frame (%d frames, open and read the NITF frame)\n", gdalMs,
                    gdalFrames);
        std::printf("  ratio ours / GDAL: %.2f\n", oursMs / gdalMs);
    } else {
        std::printf("  GDAL could not read the NITF frame\n");
    }
    std::printf("  (checksum %lld)\n", static_cast<long long>(checksum));
    return 0;
}
