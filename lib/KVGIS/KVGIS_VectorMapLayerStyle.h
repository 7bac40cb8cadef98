#pragma once
// The drawing style the shapefile and DXF map layers share: one point symbol, one line colour, width
// and dash pattern, one fill colour and opacity for areas with an optional outline, and a scale limit.
// Both layers store these values under the same registry names, after their file name and coordinate
// system, and draw their datasets' areas, lines and points in the same three stages.

#include "KVGIS_Canvas.h"
#include "KVGIS_MapScale.h"

#include "KVPIC_Brush.h"
#include "KVPIC_DashLinePattern.h"
#include "KVPIC_DrawStageType.h"
#include "KVPIC_Symbol.h"
#include "KVR_Color.h"

#include "KV_MD4.h"
#include "KV_Registry.h"

struct KVGIS_VectorMapLayerStyle {
    KVGIS_VectorMapLayerStyle();

    // The line widths (millimetres) and fill opacities (percent) a layer's options take; a stored
    // style beyond them is damaged.
    static constexpr double MaxLineWidthInMillimeters = 100;
    static constexpr double MaxFillOpacity = 100;

    bool ShowAtAllScales = true;
    KVGIS_MapScale MinimumScaleToShow;   // the largest scale denominator drawn when not at all scales
    KVR_Color DrawColor = KVR_Black;     // lines and area outlines
    KVR_Color FillColor = KVR_LightGray; // area fills
    double FillOpacity = 100;            // percent
    bool OutlinePolys = true;
    bool FillPolys = false;
    KVPIC_Symbol PointSymbol;
    double LineWidthInMillimeters = 1.0;
    KVPIC_DashLinePattern LineDashPattern;

    bool operator==(const KVGIS_VectorMapLayerStyle &other) const;
    bool operator!=(const KVGIS_VectorMapLayerStyle &other) const { return !(*this == other); }

    // Whether a layer drawn in this style shows at the canvas's level-of-detail scale.
    bool IsShownAt(const KVGIS_Canvas &canvas) const;
};

// The style's values in `folder` itself (not in a sub-folder), each under its member's name.
void KVGIS_SetVectorMapLayerStyle(KV_RegistryFolder *folder, const KVGIS_VectorMapLayerStyle &style);
KVGIS_VectorMapLayerStyle KVGIS_GetVectorMapLayerStyle(const KV_RegistryFolder *folder,
                                                       const KVGIS_VectorMapLayerStyle &defaultStyle);
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_VectorMapLayerStyle &style);

// Draws one stage of a dataset whose GetAreaInfo, GetLineInfo and GetPointInfo hold its features in
// `datasetSystem`: filled areas in the area stage, lines (and the outlines of unfilled areas) in the
// line stage, point symbols in the point stage. Features outside the canvas's rough clipping area
// are passed over. What it draws keeps the canvas's draw and text layer names. Leaves the canvas in
// its projection's coordinate system.
template <class Dataset>
void KVGIS_DrawVectorMapLayerStage(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage,
                                   const KVGIS_VectorMapLayerStyle &style, const Dataset &dataset,
                                   const KVGIS_CoordinateSystem &datasetSystem,
                                   const KVPIC_SymbolDrawOptions &symbolOptions) {
    if (!style.IsShownAt(canvas))
        return;
    const KVGIS_BBox clip = canvas.GetRoughClippingArea(datasetSystem);
    if (!clip.Overlaps(dataset.GetBoundingBox()))
        return;

    canvas.SetToDefaultGraphicsStateKeepingLayerNames();
    canvas.SetCoordinateSystem(datasetSystem);
    canvas.SetDrawingColor(style.DrawColor);
    auto setLineStyle = [&] {
        canvas.SetLineWidthInMillimeters(style.LineWidthInMillimeters);
        canvas.SetDashLinePattern(style.LineDashPattern);
    };
    const auto &areas = dataset.GetAreaInfo();
    switch (stage) {
    case KVPIC_DrawStage_Areas:
        if (style.FillPolys) {
            canvas.SetBrush(KVPIC_Brush(style.FillColor, static_cast<int32_t>(style.FillOpacity)));
            if (style.OutlinePolys)
                setLineStyle();
            for (int32_t i = 0; i < areas.GetLength(); ++i)
                if (clip.Overlaps(areas[i].Area.GetBoundingBox()))
                    canvas.Fill(areas[i].Area, style.OutlinePolys);
        }
        break;
    case KVPIC_DrawStage_Lines: {
        setLineStyle();
        const auto &lines = dataset.GetLineInfo();
        for (int32_t i = 0; i < lines.GetLength(); ++i)
            if (clip.Overlaps(lines[i].Line.GetBoundingBox()))
                canvas.Draw(lines[i].Line);
        if (style.OutlinePolys && !style.FillPolys)
            for (int32_t i = 0; i < areas.GetLength(); ++i)
                if (clip.Overlaps(areas[i].Area.GetBoundingBox()))
                    canvas.Draw(static_cast<const KVCG_Line &>(areas[i].Area));
        break;
    }
    case KVPIC_DrawStage_Points: {
        const auto &points = dataset.GetPointInfo();
        for (int32_t i = 0; i < points.GetLength(); ++i)
            if (clip.Contains(points[i].Point))
                canvas.Draw(style.PointSymbol, points[i].Point, symbolOptions);
        break;
    }
    }
    canvas.SetCoordinateSystem(canvas.GetProjectionCoordinateSystem());
}
