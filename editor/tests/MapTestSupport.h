#pragma once
// Helpers of the map tests: a picture canvas that draws nothing and records the lines, fills and
// texts reaching it (200 x 100 mm, 10 device units a millimetre, y down as on a window), and a
// chunk draw context built over it in the current case's default projection.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Picture.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVPIC_Brush.h"
#include "KVPIC_Canvas.h"

#include <memory>
#include <string>
#include <vector>

class MapRecordingCanvas : public KVPIC_Canvas {
public:
    explicit MapRecordingCanvas(KVPIC_Size extent = KVPIC_Size(200, 100)) : Extent(extent) {}

    KVPIC_Size Imp_GetCanvasAreaExtentInCanvasUnits() override { return Extent; }
    KVPIC_Point Imp_GetLowerLeftCanvasAreaCornerInDeviceCoords() override {
        return KVPIC_Point(0, Extent.y * UnitsPerMillimeter);
    }
    KVPIC_Point Imp_GetUpperRightCanvasAreaCornerInDeviceCoords() override {
        return KVPIC_Point(Extent.x * UnitsPerMillimeter, 0);
    }
    KVPIC_BBox Imp_GetRoughClipAreaInDeviceCoords() override {
        return KVPIC_BBox(-100, -100, Extent.x * UnitsPerMillimeter + 200,
                          Extent.y * UnitsPerMillimeter + 200);
    }
    DestinationType Imp_GetDestination() override { return Destination_Screen; }
    void Imp_SetDrawingColor(KVR_Color c) override { Color = c; }
    void Imp_Draw(KVCG_Line line) override { Lines.push_back({line, Color}); }
    void Imp_SetBrush(const KVPIC_Brush &brush) override { Brush = brush; }
    void Imp_Fill(KVCG_Polygon polygon, bool) override { Fills.push_back({polygon, Brush}); }
    void Imp_Draw(const KV_String &text, KVPIC_Point) override {
        Texts.emplace_back(text.GetCharPtr(), text.GetLength());
    }

    struct Line {
        KVCG_Line Device;
        KVR_Color Color;
    };
    struct Fill {
        KVCG_Polygon Device;
        KVPIC_Brush Brush;
    };
    static constexpr double UnitsPerMillimeter = 10;
    KVPIC_Size Extent;
    KVR_Color Color;
    KVPIC_Brush Brush;
    std::vector<Line> Lines;
    std::vector<Fill> Fills;
    std::vector<std::string> Texts;
};

// A GIS canvas in the current case's default projection, its user box the given one in that
// projection, and a draw context over it.
struct DrawContextOnRecordingCanvas {
    DrawContextOnRecordingCanvas()
        : Projection(KVGIS_GetDefaultProjectionCoordinateSystem(
              Dravik_GetReferencePointLocation(*Dravik_GetCurrentCase()),
              Dravik_GetStoreageCoordinateSystem())),
          Gis(Canvas, Projection), Context(Gis, Dravik_GetStoreageCoordinateSystem(),
                                           Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()),
                                           Dravik_GetPlotOptions(*Dravik_GetCurrentCase())) {}

    MapRecordingCanvas Canvas;
    KVGIS_CoordinateSystem Projection;
    KVGIS_Canvas Gis;
    Dravik_ChunkDrawContext Context;
};
