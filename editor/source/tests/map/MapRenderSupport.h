#pragma once
// Renders the map picture of the current case onto a recording canvas with a known view, so that
// tests read what the drawing puts where: a 60 x 60 mm canvas, 1 mm to 100 m of the picture's
// projection, the site's reference point in the middle. The canvas keeps the lines, fills and texts
// (MapRecordingCanvas) and the symbol images with where they went. Also the pass colours the tests
// give every element, so that a drawing tells which pass made it.

#include "../MapTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Picture.h"

#include "KVCG_AffineTransformation.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVIMG_Image.h"
#include "KVLOW_WIN_Core.h"
#include "KVR_Color.h"

#include <cmath>
#include <memory>
#include <vector>

class MapSymbolCanvas : public MapRecordingCanvas {
public:
    MapSymbolCanvas() : MapRecordingCanvas(KVPIC_Size(60, 60)) {}
    void Imp_Draw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                  const KVIMG_ImageDrawOptions &) override {
        Images.push_back({image, anchor, size});
    }
    struct Image {
        KVIMG_Image Pixels;
        KVPIC_Point Anchor;
        KVPIC_Size Size;
    };
    std::vector<Image> Images;
};

struct MapRender {
    static constexpr double MetersPerMillimeter = 100;
    static constexpr double SideMillimeters = 60;

    std::unique_ptr<MapSymbolCanvas> Canvas = std::make_unique<MapSymbolCanvas>();
    KVGIS_CoordinateSystemTransformation PlaneToProjection;

    KV_Point<double> CanvasOfPlane(const KV_Point<double> &plane) const {
        const KV_Point<double> p = PlaneToProjection.Transform(plane);
        return KV_Point<double>(SideMillimeters / 2 + p.x / MetersPerMillimeter,
                                SideMillimeters / 2 + p.y / MetersPerMillimeter);
    }
    KV_Point<double> ToCanvas(const KV_Point<double> &device) const {
        return Canvas->GetDeviceToCanvasTransformation().Transform(device);
    }
    // The symbols drawn, by the colour their pixels take: how many hold a pixel of it.
    int SymbolsOfColor(const KVR_Color &color) const {
        int n = 0;
        for (const auto &image : Canvas->Images) {
            bool found = false;
            for (int32_t y = 0; y < image.Pixels.GetHeight() && !found; ++y)
                for (int32_t x = 0; x < image.Pixels.GetWidth() && !found; ++x)
                    found = image.Pixels.GetPixelColor(x, y) == color;
            n += found;
        }
        return n;
    }
    // The lines drawn in the colour.
    int LinesOfColor(const KVR_Color &color) const {
        int n = 0;
        for (const auto &line : Canvas->Lines)
            n += line.Color == color;
        return n;
    }
};

inline MapRender RenderMap(const Dravik_PictureOptions &options) {
    // The library symbols are the program's resources.
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    Dravik_Picture picture;
    picture.SetPictureOptions(options);
    MapRender result;
    const double scale = 1 / MapRender::MetersPerMillimeter, middle = MapRender::SideMillimeters / 2;
    result.Canvas->SetUserToCanvasTransformation(
        KVCG_AffineTransformation(middle, scale, 0, middle, 0, scale));
    result.PlaneToProjection = KVGIS_GetTransformation(
        Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()), picture.GetProjectionCoordinateSystem());
    KVGIS_Canvas gis(*result.Canvas, picture.GetProjectionCoordinateSystem());
    picture.RenderGISPicture(gis);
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
