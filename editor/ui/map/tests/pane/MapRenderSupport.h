#pragma once
// Renders the map picture of the current case onto an image with a known view, so that tests read
// the pixels where the drawing puts each element: a 60 x 60 mm canvas at 10 pixels a millimetre,
// 1 mm to 100 m of the picture's projection, the site's reference point in the middle. Also the
// pass colours the tests give every element, so that a pixel tells which pass drew it.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Picture.h"

#include "KVCG_AffineTransformation.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"
#include "KVLOW_WIN_Core.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KVR_Color.h"
#include "w32_gdiplus.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

// A GDI+ session for the scope's life: images are drawn through it.
class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&Token, &in, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(Token); }
    GdiplusSession(const GdiplusSession &) = delete;
    GdiplusSession &operator=(const GdiplusSession &) = delete;

private:
    ULONG_PTR Token = 0;
};

// The same view drawn onto an image at 10 pixels a millimetre (needs a GDI+ session).
struct RenderedMapImage {
    static constexpr double PixelsPerMillimeter = 10;
    static constexpr double SideMillimeters = 60;

    double MetersPerMillimeter = 100;
    KVIMG_Image Image{KVIMG_Size(1, 1), 24};
    KVGIS_CoordinateSystemTransformation PlaneToProjection;

    KV_Point<double> CanvasOfPlane(const KV_Point<double> &plane) const {
        const KV_Point<double> p = PlaneToProjection.Transform(plane);
        return KV_Point<double>(RenderedMapImage::SideMillimeters / 2 + p.x / MetersPerMillimeter,
                                RenderedMapImage::SideMillimeters / 2 + p.y / MetersPerMillimeter);
    }
    // The pixel at a canvas point (millimetres, y up).
    KVR_Color At(const KV_Point<double> &canvas) const {
        return Image.GetPixelColor(int32_t(std::floor(canvas.x * PixelsPerMillimeter)),
                                   int32_t(std::floor(canvas.y * PixelsPerMillimeter)));
    }
    // How many pixels of exactly the colour lie in the square of the half-side around the point.
    int Count(const KVR_Color &color, const KV_Point<double> &canvas, double halfSide) const {
        int n = 0;
        const auto pixel = [](double mm) { return int32_t(std::floor(mm * PixelsPerMillimeter)); };
        for (int32_t y = std::max(pixel(canvas.y - halfSide), 0);
             y <= std::min(pixel(canvas.y + halfSide), Image.GetHeight() - 1); ++y)
            for (int32_t x = std::max(pixel(canvas.x - halfSide), 0);
                 x <= std::min(pixel(canvas.x + halfSide), Image.GetWidth() - 1); ++x)
                n += Image.GetPixelColor(x, y) == color;
        return n;
    }
    // The lowest pixel row (from the bottom) holding the colour within the columns around x; the
    // image's height when none does.
    int32_t LowestRow(const KVR_Color &color, double x, double halfWidth) const {
        const int32_t x0 = std::max(int32_t(std::floor((x - halfWidth) * PixelsPerMillimeter)), 0);
        const int32_t x1 =
            std::min(int32_t(std::floor((x + halfWidth) * PixelsPerMillimeter)), Image.GetWidth() - 1);
        for (int32_t y = 0; y < Image.GetHeight(); ++y)
            for (int32_t c = x0; c <= x1; ++c)
                if (Image.GetPixelColor(c, y) == color)
                    return y;
        return Image.GetHeight();
    }
    // Keeps the image as a PNG in the build's demo folder, for a person to look at.
    void SavePng(const std::string &name) const {
        std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
        const KV_String bytes = KVIMGIO_SaveToBuffer_PNG(Image);
        std::ofstream((std::string(SONDREL_BINARY_DIR) + "/demo/") + name, std::ios::binary)
            .write(bytes.GetCharPtr(), bytes.GetLength());
    }
    // The pixels in which two images differ.
    int Differences(const RenderedMapImage &other) const {
        int n = 0;
        for (int32_t y = 0; y < Image.GetHeight(); ++y)
            for (int32_t x = 0; x < Image.GetWidth(); ++x)
                n += !(Image.GetPixelColor(x, y) == other.Image.GetPixelColor(x, y));
        return n;
    }
};

inline RenderedMapImage RenderMapImage(const Dravik_PictureOptions &options,
                                       double metersPerMillimeter = 100) {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    Dravik_Picture picture;
    picture.SetPictureOptions(options);
    KVPIC_StandardPictureAdaptor adaptor(picture);
    const double scale = 1 / metersPerMillimeter, middle = RenderedMapImage::SideMillimeters / 2;
    adaptor.SetUserToCanvasTransformation(KVCG_AffineTransformation(middle, scale, 0, middle, 0, scale));
    KVPIC_PictureUtils_DrawOnImage::OptionsType image;
    const int32_t pixels = int32_t(RenderedMapImage::SideMillimeters * RenderedMapImage::PixelsPerMillimeter);
    image.SetImageSizeInPixels(KV_Point<int32_t>(pixels, pixels),
                               RenderedMapImage::PixelsPerMillimeter * 25.4);
    RenderedMapImage result;
    result.MetersPerMillimeter = metersPerMillimeter;
    result.PlaneToProjection = KVGIS_GetTransformation(
        Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()), picture.GetProjectionCoordinateSystem());
    result.Image = KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, image);
    return result;
}

// The colours the tests give an element for each pass, all different from the map's background.
struct PassColors {
    KVR_Color Editing{200, 0, 0}, Normal{0, 150, 0}, Background{0, 0, 220};
};

// How a chunk is put on the picture: its priority, and whether the picture is the live map.
struct Placement {
    const char *What;
    Dravik_PlotPriorityType Priority;
    bool Interactive;
    KVR_Color PassColors::*Expected;
};
inline const Placement Placements[] = {
    {"annotation on screen", Dravik_PlotPriority_Annotation, true, &PassColors::Background},
    {"annotation printed", Dravik_PlotPriority_Annotation, false, &PassColors::Background},
    {"multiple instance on screen", Dravik_PlotPriority_MultipleInstance, true, &PassColors::Normal},
    {"edited on screen", Dravik_PlotPriority_SingleInstance, true, &PassColors::Editing},
    {"single instance printed", Dravik_PlotPriority_SingleInstance, false, &PassColors::Normal},
};

inline Dravik_PictureOptions OptionsWith(const KV_UID &id, const Placement &placement) {
    Dravik_PictureOptions options;
    options.Interactive = placement.Interactive;
    options.AddElement(id, placement.Priority);
    return options;
}
