#pragma once
// Drawing plots in tests: a GDI+ session per test, a plot drawn onto an image through its GIS
// picture (the way exported images are made) with the map from projection coordinates to image
// pixels kept for the checks, and the PNG written into the build's demo folder for a person to
// look at.

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_ExportFilter.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KVGIS_StandardGISPictureAdaptor.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "LumaraTestSupport.h"
#include "Lumara_Picture.h"
#include "w32_gdiplus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace lumara_test {

class GdiplusSession : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        Gdiplus::GdiplusStartupInput in;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&Token, &in, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(Token); }

private:
    ULONG_PTR Token = 0;
};

// The plot's picture exported to a shapefile set of the base name in UTM zone 18 (the cone's zone),
// as the batch export writes it.
inline void ExportShapefilesInUtmZone18(LumaraPlot &plot, const KV_FileName &base) {
    LumaraPicture picture(plot);
    KVGIS_ExportFilter::SharedOptionsType options;
    options.DestinationBaseFile = base;
    options.OutputCoordinateSystem = KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(18, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    std::unique_ptr<KVGIS_ExportFilter> filter(
        KVGIS_ShapefileVectorExportFilterType::GetInstance().CreateNew());
    filter->PerformExport(picture, options);
}

constexpr double PixelsPerInch = 96;
constexpr double MillimetersPerInch = 25.4;

// The plot's picture, remembering where the canvas put the projection.
struct RecordingPicture : LumaraPicture {
    using LumaraPicture::LumaraPicture;
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        ProjectionToCanvas = canvas.GetProjectionToCanvasTransformation();
        LumaraPicture::RenderGISPicture(canvas);
    }
    mutable KVCG_AffineTransformation ProjectionToCanvas;
};

struct DrawnPlot {
    DrawnPlot(KVIMG_Image image, KVCG_AffineTransformation projectionToCanvas,
              KVGIS_CoordinateSystem projection, double height)
        : Image(std::move(image)), ProjectionToCanvas(projectionToCanvas), Projection(std::move(projection)),
          HeightInMillimeters(height) {}
    KVIMG_Image Image;
    KVCG_AffineTransformation ProjectionToCanvas;
    KVGIS_CoordinateSystem Projection;
    double HeightInMillimeters = 0;

    // The pixel under a point of the given system.
    KV_Point<int32_t> PixelOf(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) const {
        const KVGIS_Point mm = ProjectionToCanvas.Transform(KVGIS_Transform(p, system, Projection));
        const double perMillimeter = PixelsPerInch / MillimetersPerInch;
        return KV_Point<int32_t>(int32_t(mm.x * perMillimeter),
                                 Image.GetHeight() - 1 -
                                     int32_t((HeightInMillimeters - mm.y) * perMillimeter));
    }
    KVR_Color ColorAt(const KVGIS_Point &p, const KVGIS_CoordinateSystem &system) const {
        const KV_Point<int32_t> px = PixelOf(p, system);
        return Image.GetPixelColor(px.x, px.y);
    }
    // Metres of the projection per pixel along x.
    double MetersPerPixel() const {
        const KVGIS_Point a = ProjectionToCanvas.Transform(KVGIS_Point(0, 0));
        const KVGIS_Point b = ProjectionToCanvas.Transform(KVGIS_Point(1000, 0));
        return 1000 / (std::hypot(b.x - a.x, b.y - a.y) * PixelsPerInch / MillimetersPerInch);
    }
};

inline DrawnPlot DrawOnImage(const LumaraPlot &plot, int32_t width = 600, int32_t height = 600) {
    RecordingPicture picture(plot);
    KVGIS_StandardGISPictureAdaptor adaptor(picture);
    KVPIC_PictureUtils_DrawOnImage::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(width, height), PixelsPerInch);
    o.SetInitialBackgroundColor(KVR_White);
    o.SetClearCanvas(true);
    KVIMG_Image image = KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, o);
    return DrawnPlot(image, picture.ProjectionToCanvas, plot.GetProjectionCoordinateSystem(),
                     o.ImageSizeInMillimeters.y);
}

// Keeps the image in build-asan/demo/plotter/ (beside the sanitizer build) for a person to look at.
inline void SaveDemoPicture(const KVIMG_Image &image, const std::string &name) {
    const std::filesystem::path path = std::filesystem::path(SONDREL_BINARY_DIR) / "demo" / "plotter" / name;
    std::filesystem::create_directories(path.parent_path());
    const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
    std::ofstream(path, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
    std::printf("plot drawn to %s\n", path.c_str());
}

// A colour laid over white with the brush's alpha, as the canvas blends it.
inline KVR_Color OverWhite(KVR_Color c, int32_t opacityPercent) {
    const int32_t alpha = opacityPercent * 255 / 100;
    const auto blend = [alpha](int32_t v) { return uint8_t((v * alpha + 255 * (255 - alpha) + 127) / 255); };
    return KVR_Color(blend(c.GetRed()), blend(c.GetGreen()), blend(c.GetBlue()));
}

inline bool Near(KVR_Color a, KVR_Color b, int32_t tolerance = 2) {
    return std::abs(a.GetRed() - b.GetRed()) <= tolerance &&
           std::abs(a.GetGreen() - b.GetGreen()) <= tolerance &&
           std::abs(a.GetBlue() - b.GetBlue()) <= tolerance;
}

} // namespace lumara_test
