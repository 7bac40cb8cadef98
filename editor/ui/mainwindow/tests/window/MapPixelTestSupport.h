#pragma once
// Renders the current case's map picture onto a 24-bit image and reads its pixels back: a screen
// canvas of 200 x 150 mm at 2 pixels a millimetre on which 1 mm is 100 m of the projection, the
// reference point at the centre. Cases are made in plane metres; each element's pixel is read where
// its plane point falls on the canvas.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Picture.h"
#include "Dravik_SelectionManager.h"

#include "KVCG_AffineTransformation.h"
#include "KVGIS_Canvas.h"
#include "KVPIC_DeviceContextCanvas.h"

#include "w32_gdi_functions.h"
#include "w32_gdiplus.h"

#include <cmath>
#include <memory>

namespace map_pixels {

constexpr int Width = 400, Height = 300;
constexpr double PixelsPerMillimeter = 2;
constexpr double MetersPerMillimeter = 100;

// The three colours of a drawn element, distinct from everything else on the map.
struct PassColors {
    KVR_Color Editing{220, 0, 0}, Normal{0, 150, 0}, Background{0, 0, 230};
};
const KVR_Color MapBackground(250, 250, 250);

class PixelMap {
public:
    PixelMap() {
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&GdiplusToken, &in, nullptr);
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = Width;
        bmi.bmiHeader.biHeight = Height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        Bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &Bits, nullptr, 0);
        DC = CreateCompatibleDC(nullptr);
        Old = SelectObject(DC, Bitmap);
        Canvas = std::make_unique<KVPIC_DeviceContextCanvas>(
            DC, KV_Rectangle<int32_t>(0, 0, Width, Height), KVPIC_Canvas::Destination_Screen,
            KV_Point<double>(Width / PixelsPerMillimeter, Height / PixelsPerMillimeter), true);
        Canvas->Initialize();
    }
    ~PixelMap() {
        Canvas.reset();
        SelectObject(DC, Old);
        DeleteDC(DC);
        DeleteObject(Bitmap);
        Gdiplus::GdiplusShutdown(GdiplusToken);
    }
    PixelMap(const PixelMap &) = delete;
    PixelMap &operator=(const PixelMap &) = delete;

    // Draws the elements; an interactive render also rebuilds the map handles.
    void Render(const Dravik_PictureOptions &options) {
        Dravik_GetPlotOptions(*Dravik_GetCurrentCase())->SetBackgroundColor(MapBackground);
        Dravik_Picture picture;
        picture.SetPictureOptions(options);
        Canvas->SetToDefaultGraphicsState();
        Canvas->SetUserToCanvasTransformation(
            KVCG_AffineTransformation(Width / PixelsPerMillimeter / 2, 1 / MetersPerMillimeter, 0,
                                      Height / PixelsPerMillimeter / 2, 0, 1 / MetersPerMillimeter));
        KVGIS_Canvas gis(*Canvas, picture.GetProjectionCoordinateSystem());
        Projection = picture.GetProjectionCoordinateSystem();
        if (options.Interactive)
            Dravik_GetSelectionManager().BeginUpdate();
        picture.RenderGISPicture(gis);
        if (options.Interactive)
            Dravik_GetSelectionManager().EndUpdate();
    }
    void Render(const KV_UID &id, Dravik_PlotPriorityType priority, bool interactive) {
        Dravik_PictureOptions options;
        options.Interactive = interactive;
        options.AddElement(id, priority);
        Render(options);
    }

    // The canvas point of a plane point, as the last render placed it.
    KV_Point<double> CanvasOfPlane(const KV_Point<double> &plane) const {
        Dravik_Case &c = *Dravik_GetCurrentCase();
        const KV_Point<double> storage = Dravik_GetPlaneToStoreageTransformation(c).Transform(plane);
        const KV_Point<double> projected =
            KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(), Projection).Transform(storage);
        return Canvas->GetUserToCanvasTransformation().Transform(projected);
    }
    KVR_Color PixelAtCanvas(const KV_Point<double> &canvas) const {
        const KV_Point<double> d = Canvas->GetCanvasToDeviceTransformation().Transform(canvas);
        return Pixel(int(std::floor(d.x)), int(std::floor(d.y)));
    }
    KVR_Color Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height)
            return KVR_Color(1, 2, 3);
        const int stride = (Width * 3 + 3) & ~3;
        const auto *row = static_cast<const unsigned char *>(Bits) + size_t(Height - 1 - y) * size_t(stride);
        return KVR_Color(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    }
    // Whether a pixel within the radius (in pixels) of the plane point has the colour.
    bool ColorNearPlane(const KV_Point<double> &plane, KVR_Color color, int radius = 1) const {
        return ColorNearCanvas(CanvasOfPlane(plane), color, radius);
    }
    bool ColorNearCanvas(const KV_Point<double> &canvas, KVR_Color color, int radius = 1) const {
        const KV_Point<double> d = Canvas->GetCanvasToDeviceTransformation().Transform(canvas);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (Pixel(int(std::floor(d.x)) + dx, int(std::floor(d.y)) + dy) == color)
                    return true;
        return false;
    }

private:
    ULONG_PTR GdiplusToken = 0;
    HBITMAP Bitmap = nullptr;
    HDC DC = nullptr;
    HGDIOBJ Old = nullptr;
    void *Bits = nullptr;
    std::unique_ptr<KVPIC_DeviceContextCanvas> Canvas;
    KVGIS_CoordinateSystem Projection = Dravik_GetStoreageCoordinateSystem();
};

// A storage location of a plane point of the current case.
inline KV_Point<double> StorageOfPlane(const KV_Point<double> &plane) {
    return Dravik_GetPlaneToStoreageTransformation(*Dravik_GetCurrentCase()).Transform(plane);
}

inline void FreshCase() {
    Dravik_Case fresh;
    Dravik_GetCurrentCase()->Copy(fresh);
}

// The pass an element is drawn in and whether the picture is the live map.
struct Pass {
    const char *Name;
    Dravik_PlotPriorityType Priority;
    bool Interactive;
};
inline constexpr Pass Passes[] = {
    {"annotation", Dravik_PlotPriority_Annotation, true},
    {"multiple instance", Dravik_PlotPriority_MultipleInstance, true},
    {"edited", Dravik_PlotPriority_SingleInstance, true},
    {"printed", Dravik_PlotPriority_SingleInstance, false},
};

} // namespace map_pixels
