// Pixels per second of the colour-gradient image builder on a smooth field over 10 km x 5 km of
// UTM zone 31, at resolutions 500, 1000 and 2000, in each interpolation space, beside GDAL's colour
// relief with the same two colour points between in-memory rasters of the same size. The builder
// also transforms every pixel centre into the field's system and calls the point function; GDAL
// is handed the values ready made, so the ratio includes that work.

#include "BenchPeerTiming.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_FieldGradientImage.h"

#include <gdal.h>
#include <gdal_utils.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr int Rounds = 5;
const KV_Rectangle<double> Area(500000, 5000000, 10000, 5000);

double Field(KV_Point<double> p) {
    const double x = (p.x - Area.x) / Area.width, y = (p.y - Area.y) / Area.height;
    return 50 + 30 * std::sin(6 * x) * std::cos(4 * y) + 20 * x * y;
}

KVGIS_CoordinateSystem Utm31() {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(31, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

// GDAL's colour relief of a ready-made raster of the field's values at the pixel centres.
struct GdalRelief {
    GDALDatasetH Values = nullptr;
    GDALDEMProcessingOptions *Options = nullptr;
    std::string ColorFile;

    GdalRelief(int width, int height, const char *colorFile) : ColorFile(colorFile) {
        Values = GDALCreate(GDALGetDriverByName("MEM"), "", width, height, 1, GDT_Float64, nullptr);
        std::vector<double> row(width);
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i)
                row[i] = Field(KV_Point<double>(Area.x + (i + 0.5) * Area.width / width,
                                                Area.y + Area.height - (j + 0.5) * Area.height / height));
            if (GDALRasterIO(GDALGetRasterBand(Values, 1), GF_Write, 0, j, width, 1, row.data(), width, 1,
                             GDT_Float64, 0, 0) != CE_None)
                std::printf("GDAL refused a row\n");
        }
        char *args[] = {const_cast<char *>("-of"), const_cast<char *>("MEM"), nullptr};
        Options = GDALDEMProcessingOptionsNew(args, nullptr);
    }
    ~GdalRelief() {
        GDALDEMProcessingOptionsFree(Options);
        GDALClose(Values);
    }
    void Run() const {
        int failed = 0;
        GDALDatasetH out = GDALDEMProcessing("", Values, "color-relief", ColorFile.c_str(), Options, &failed);
        if (!out || failed)
            std::printf("GDAL colour relief failed\n");
        GDALClose(out);
    }
};
} // namespace

int main() {
    GDALAllRegister();
    const char *colorFile = "/tmp/sondrel_gradient_bench_colors.txt";
    std::ofstream(colorFile) << "0 0 128 0\n100 0 255 0\n";
    const KVGIS_CoordinateSystem utm = Utm31();
    auto pointFunction = [](KV_Point<double> p, double &z) { z = Field(p); };
    std::printf("medians of %d alternating rounds; ratio = project time / peer time\n", Rounds);
    for (int resolution : {500, 1000, 2000}) {
        const int width = resolution, height = resolution / 2;
        const GdalRelief gdal(width, height, colorFile);
        for (auto space : {KVGIS_FieldGradientImageOptions::ColorInterpolationSpace_RGB,
                           KVGIS_FieldGradientImageOptions::ColorInterpolationSpace_HLS,
                           KVGIS_FieldGradientImageOptions::ColorInterpolationSpace_CIELAB}) {
            KVGIS_FieldGradientImageOptions options;
            options.Resolution = resolution;
            options.ColorInterpolationSpace = space;
            const BenchPeerTiming t = BenchSideBySide(
                Rounds,
                [&] {
                    const KVGIS_GeoreferencedRastorImage image =
                        KVGIS_CreateFieldGradientGeoreferencedRastorImage(
                            KVGIS_CreateFieldGradientGeoreferencedRastorImage_PointCalcFun(pointFunction), 0,
                            100, utm, Area, utm, options, 0);
                    if (image.GetWidth() != width)
                        std::printf("unexpected width %d\n", image.GetWidth());
                },
                [&] { gdal.Run(); });
            static const char *const SpaceNames[] = {"RGB", "HLS", "CIELAB"};
            const std::string workload = "gradient " + std::to_string(width) + " x " +
                                         std::to_string(height) + " " + SpaceNames[space];
            BenchPrint(workload.c_str(), "GDAL color-relief", t, double(width) * height, "pixels");
        }
    }
    std::remove(colorFile);
    return 0;
}
