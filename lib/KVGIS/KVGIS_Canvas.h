#pragma once
// KVGIS_Canvas is the drawing surface of every map. It lies over one picture canvas whose user
// coordinates it fixes to a cartesian projection, and lets map content be drawn in any coordinate
// system: points, lines and polygons of the current coordinate system are transformed into the
// projection and handed on. It also gives the map scale of the drawing, a separate level-of-detail
// scale, the web-Mercator zoom level, rough clipping areas in any coordinate system, and a stack of
// graphics states that saves the current coordinate system beside the picture canvas's own state.
// A GIS canvas lives for one rendering; the picture canvas must outlive it and keep its
// user-to-canvas transformation meanwhile. Not shared between threads.

#include "KVCG_AffineTransformation.h"
#include "KVCG_Line.h"
#include "KVCG_Smooth.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_MapScale.h"
#include "KVIMG_Image.h"
#include "KVPIC_Canvas.h"
#include "KVR_AbstractFont.h"
#include "KVR_Bitmap.h"
#include "KVR_Color.h"
#include "KV_Map.h"

#include <cstdint>

class KVPIC_Bitmap;
class KVPIC_Symbol;
struct KVPIC_SymbolDrawOptions;

struct KVGIS_CanvasGraphicsStateStruct {
    // Long-lat current, empty transformations, GIS coordinates.
    KVGIS_CanvasGraphicsStateStruct();

    bool UseGISCoordinates;
    KVGIS_CoordinateSystem CurrentCoordinateSystem;
    KVGIS_CoordinateSystemTransformation ToProjection;
    KVGIS_CoordinateSystemTransformation FromProjection;
    KVGIS_CanvasGraphicsStateStruct *Below = nullptr;
};

class KVGIS_Canvas {
public:
    enum CoordinateSystemType : int32_t {
        // The current GIS coordinate system, which the picture canvas sees as its user coordinates.
        CoordinateSystem_GIS = 0,
        // Canvas millimetres.
        CoordinateSystem_Canvas = 1,
    };
    // The picture canvas's enumerations, value for value.
    enum CapabilityCodesType : int32_t {
        Capability_BitmapTransfer = KVPIC_Canvas::Capability_BitmapTransfer,
        Capability_RasterPrinter = KVPIC_Canvas::Capability_RasterPrinter,
        Capability_LayerNameAttribute = KVPIC_Canvas::Capability_LayerNameAttribute,
        Capability_RecordAttribute = KVPIC_Canvas::Capability_RecordAttribute,
        Capability_TrueColor = KVPIC_Canvas::Capability_TrueColor,
        Capability_Unassigned5 = KVPIC_Canvas::Capability_Unassigned5,
    };
    enum HorizontalJustificationType : int32_t {
        HorizontalJustification_Left = KVPIC_Canvas::HorizontalJustification_Left,
        HorizontalJustification_Center = KVPIC_Canvas::HorizontalJustification_Center,
        HorizontalJustification_Right = KVPIC_Canvas::HorizontalJustification_Right,
    };
    enum VerticalJustificationType : int32_t {
        VerticalJustification_Top = KVPIC_Canvas::VerticalJustification_Top,
        VerticalJustification_Center = KVPIC_Canvas::VerticalJustification_Center,
        VerticalJustification_Bottom = KVPIC_Canvas::VerticalJustification_Bottom,
    };
    enum LineJustificationType : int32_t {
        LineJustification_Left = KVPIC_Canvas::LineJustification_Left,
        LineJustification_Center = KVPIC_Canvas::LineJustification_Center,
        LineJustification_Right = KVPIC_Canvas::LineJustification_Right,
        LineJustification_AsHorizontal = KVPIC_Canvas::LineJustification_AsHorizontal,
    };
    enum LineEndcapStyleType : int32_t {
        LineEndcap_Round = KVPIC_Canvas::LineEndcap_Round,
        LineEndcap_Square = KVPIC_Canvas::LineEndcap_Square,
        LineEndcap_Flat = KVPIC_Canvas::LineEndcap_Flat,
    };
    enum AntialiasModeType : int32_t {
        AntialiasMode_None = KVPIC_Canvas::AntialiasMode_None,
        AntialiasMode_Antialiased = KVPIC_Canvas::AntialiasMode_Antialiased,
    };
    enum BackgroundModeType : int32_t {
        BackgroundMode_Opaque = KVPIC_Canvas::BackgroundMode_Opaque,
        BackgroundMode_Transparent = KVPIC_Canvas::BackgroundMode_Transparent,
    };
    enum PseudoPixelScalingMethodType : int32_t {
        PseudoPixelScaling_IntegerFactor = KVPIC_Canvas::PseudoPixelScaling_IntegerFactor,
        PseudoPixelScaling_RealFactor = KVPIC_Canvas::PseudoPixelScaling_RealFactor,
    };

    // The corner and extent of the rough clipping area of an unbounded view.
    static constexpr double InfiniteAreaCorner = -1e199;
    static constexpr double InfiniteAreaExtent = 2e199;
    // The equator's length in web-Mercator metres: one 256-pixel tile at zoom level 0.
    static constexpr double WebMercatorEquatorMeters = 40075016.68557848;
    static constexpr double WebMercatorTilePixels = 256;

    // A projection that is not cartesian fails its assertion; the canvas is made all the same.
    KVGIS_Canvas(KVPIC_Canvas &pictureCanvas, const KVGIS_CoordinateSystem &projectionCoordinateSystem);
    KVGIS_Canvas(const KVGIS_Canvas &) = delete;
    KVGIS_Canvas &operator=(const KVGIS_Canvas &) = delete;
    ~KVGIS_Canvas();

    KVPIC_Canvas &GetPictureCanvas() const { return Canvas; }

    // Makes the system current in the current state and selects GIS coordinates.
    void SetCoordinateSystem(const KVGIS_CoordinateSystem &coordinateSystem);
    void SetCoordinateSystem(CoordinateSystemType type);
    const KVGIS_CoordinateSystem &GetCoordinateSystem() const {
        return CurrentState->CurrentCoordinateSystem;
    }
    const KVGIS_CoordinateSystem &GetProjectionCoordinateSystem() const { return Projection; }

    // The projection current, GIS coordinates, and the picture canvas's default state.
    void SetToDefaultGraphicsState();
    // The same, but the draw and text layer names stay: a map layer starts its drawing from the
    // default state, and what it draws still belongs to the layer its picture named.
    void SetToDefaultGraphicsStateKeepingLayerNames();
    // The picture canvas's new stack height, which names this state in both stacks.
    int32_t PushGraphicsState();
    // Removes the states from the top down to and including the one at the index (0: the top one).
    void PopGraphicsState(int32_t stateIndex = 0);
    int32_t GetGraphicsStateStackHeight() const { return StateStackHeight; }

    // Conversions between canvas, projection and current (geographic) coordinates.
    KVGIS_Point CanvasToProjection(KVGIS_Point p) const;
    KVGIS_Point ProjectionToCanvas(KVGIS_Point p) const;
    KVGIS_Point GeographicToCanvas(KVGIS_Point p) const;
    KVGIS_Point CanvasToGeographic(KVGIS_Point p) const;
    const KVCG_AffineTransformation &GetProjectionToCanvasTransformation() const;
    const KVCG_AffineTransformation &GetCanvasToProjectionTransformation() const;
    // In [0, 360).
    double GetProjectionAxisRotationAngle() const;

    // Scale, level of detail, zoom.
    const KVGIS_MapScale &GetScale() const { return Scale; }
    void SetLevelOfDetailScale(const KVGIS_MapScale &scale);
    // The level-of-detail scale when one was set, the scale otherwise.
    const KVGIS_MapScale &GetLevelOfDetailScale() const;
    // The web-Mercator tile level at which one tile pixel is as wide as one pseudo-pixel here; not
    // rounded, computed once.
    double GetZoomLevel() const;

    // Extents and clipping.
    KVPIC_BBox GetCanvasBoundingBoxInCanvasCoords() const {
        return Canvas.GetCanvasBoundingBoxInCanvasCoords();
    }
    KVPIC_Size GetCanvasExtentInMillimeters() const { return Canvas.GetCanvasExtentInMillimeters(); }
    KVCG_Clipper GetRoughClipper() const { return Canvas.GetRoughClipper(); }
    bool IsRoughClippingAreaInfinite() const { return Canvas.IsRoughClippingAreaInfinite(); }
    const KVGIS_BBox &GetRoughClippingAreaInProjectionCoords() const { return RoughClippingAreaInProjection; }
    // Computed once per system; unbounded for a long-lat view wider than 260 or higher than 120
    // degrees, where the transformed box would no longer be a useful test.
    KVGIS_BBox GetRoughClippingArea(const KVGIS_CoordinateSystem &coordinateSystem) const;
    void PushClippingRegion(KVCG_Polygon polygon);
    void ProjectionPushClippingRegion(KVCG_Polygon polygon);
    void CanvasPushClippingRegion(KVCG_Polygon polygon);
    void PopClippingRegion();

    // Drawing in the current coordinate system.
    void Draw(KVCG_Line line);
    void Fill(KVCG_Polygon polygon, bool outline = false);
    void Draw(const KV_String &text, KVGIS_Point anchor);
    KVPIC_Size GetTextSizeInMillimeters(const KV_String &text) const;
    // The area around the text placed at the point, in the current coordinate system.
    KVCG_Polygon GetTextArea(const KV_String &text, KVGIS_Point anchor, double marginInMillimeters) const;
    // At one point, in the justification in effect.
    void Draw(const KVR_Bitmap &bitmap, KVGIS_Point anchor);
    void Draw(const KVIMG_Image &image, KVGIS_Point anchor, const KVIMG_ImageDrawOptions &options);
    void Draw(const KVPIC_Bitmap &bitmap, KVGIS_Point anchor);
    // Between two opposite corners, the lower-left one first.
    void Draw(const KVR_Bitmap &bitmap, KVGIS_Point lowerLeft, KVGIS_Point upperRight);
    void Draw(const KVIMG_Image &image, KVGIS_Point lowerLeft, KVGIS_Point upperRight,
              const KVIMG_ImageDrawOptions &options);
    void Draw(const KVPIC_Bitmap &bitmap, KVGIS_Point lowerLeft, KVGIS_Point upperRight);
    void Draw(const KVPIC_Symbol &symbol, KVGIS_Point point, const KVPIC_SymbolDrawOptions &options);

    // Drawing in projection coordinates (while GIS coordinates are selected).
    void ProjectionDraw(KVCG_Line line);
    void ProjectionFill(KVCG_Polygon polygon, bool outline = false);
    void ProjectionDraw(const KVR_Bitmap &bitmap, KVGIS_Point lowerLeft, KVGIS_Point upperRight);
    void ProjectionDraw(const KVIMG_Image &image, KVGIS_Point lowerLeft, KVGIS_Point upperRight,
                        const KVIMG_ImageDrawOptions &options);
    void ProjectionDraw(const KVPIC_Bitmap &bitmap, KVGIS_Point lowerLeft, KVGIS_Point upperRight);
    void ProjectionDraw(const KVPIC_Symbol &symbol, KVGIS_Point point,
                        const KVPIC_SymbolDrawOptions &options);

    // Drawing in canvas millimetres, straight to the picture canvas; the second point of the
    // bitmap and image forms is an extent.
    void CanvasDraw(KVCG_Line line) { Canvas.CanvasDraw(line); }
    void CanvasFill(KVCG_Polygon polygon, bool outline = false) { Canvas.CanvasFill(polygon, outline); }
    void CanvasDraw(const KV_String &text, KVGIS_Point anchor) { Canvas.CanvasDraw(text, anchor); }
    KVCG_Polygon CanvasGetTextArea(const KV_String &text, KVGIS_Point anchor,
                                   double marginInMillimeters) const {
        return Canvas.CanvasGetTextArea(text, anchor, marginInMillimeters);
    }
    KVR_FontMetrics CanvasGetFontMetrics() const { return Canvas.CanvasGetFontMetrics(); }
    void CanvasDraw(const KVR_Bitmap &bitmap, KVGIS_Point anchor, KVPIC_Size extent) {
        Canvas.CanvasDraw(bitmap, anchor, extent);
    }
    void CanvasDraw(const KVIMG_Image &image, KVGIS_Point anchor, KVPIC_Size extent,
                    const KVIMG_ImageDrawOptions &options) {
        Canvas.CanvasDraw(image, anchor, extent, options);
    }
    void CanvasDraw(const KVPIC_Bitmap &bitmap, KVGIS_Point anchor, KVPIC_Size extent) {
        Canvas.CanvasDraw(bitmap, anchor, extent);
    }
    void CanvasDraw(const KVIMG_Image &image, KVGIS_Point anchor, const KVIMG_ImageDrawOptions &options) {
        Canvas.CanvasDraw(image, anchor, KVPIC_Size(0, 0), options);
    }
    void CanvasDraw(const KVPIC_Symbol &symbol, KVGIS_Point point, const KVPIC_SymbolDrawOptions &options);

    // Drawing in device units.
    void DeviceDraw(const KVCG_Line &line) { Canvas.DeviceDraw(line); }
    void DeviceFill(KVCG_Polygon polygon, bool outline = false) { Canvas.DeviceFill(polygon, outline); }

    // Clearing and queries.
    void Clear() { Canvas.Clear(); }
    void Clear(KVR_Color color) { Canvas.Clear(color); }
    void Clear(const KVPIC_Brush &brush) { Canvas.Clear(brush); }
    KVPIC_Canvas::DestinationType GetDestination() const { return Canvas.GetDestination(); }
    bool GetCapability(CapabilityCodesType code) const {
        return Canvas.GetCapability(KVPIC_Canvas::CapabilityCodesType(code));
    }
    KVPIC_Canvas_PersistentPictureSupport *GetPersistentPictureSupport() const {
        return Canvas.GetPersistentPictureSupport();
    }

    // Drawing attributes, the picture canvas's.
    void SetDrawingColor(KVR_Color color) { Canvas.SetDrawingColor(color); }
    KVR_Color GetDrawingColor() const { return Canvas.GetDrawingColor(); }
    void SetTextColor(KVR_Color color) { Canvas.SetTextColor(color); }
    KVR_Color GetTextColor() const { return Canvas.GetTextColor(); }
    void SetBackgroundColor(KVR_Color color) { Canvas.SetBackgroundColor(color); }
    KVR_Color GetBackgroundColor() const { return Canvas.GetBackgroundColor(); }
    void SetLineWidthInMillimeters(double width) { Canvas.SetLineWidthInMillimeters(width); }
    void SetLineWidthInPseudoPixels(double count, PseudoPixelScalingMethodType method) {
        Canvas.SetLineWidthInPseudoPixels(count, KVPIC_Canvas::PseudoPixelScalingMethodType(method));
    }
    double GetLineWidthInMillimeters() const { return Canvas.GetLineWidthInMillimeters(); }
    void SetLineEndcapStyle(LineEndcapStyleType style) {
        Canvas.SetLineEndcapStyle(KVPIC_Canvas::LineEndcapStyleType(style));
    }
    LineEndcapStyleType GetLineEndcapStyle() const {
        return LineEndcapStyleType(Canvas.GetLineEndcapStyle());
    }
    void SetAntialiasMode(AntialiasModeType mode) {
        Canvas.SetAntialiasMode(KVPIC_Canvas::AntialiasModeType(mode));
    }
    AntialiasModeType GetAntialiasMode() const { return AntialiasModeType(Canvas.GetAntialiasMode()); }
    void SetBrush(const KVPIC_Brush &brush) { Canvas.SetBrush(brush); }
    void SetBrush(KVR_Color color, double opacityInPercent) { Canvas.SetBrush(color, opacityInPercent); }
    const KVPIC_Brush &GetBrush() const { return Canvas.GetBrush(); }
    void SetFont(const KVR_AbstractFont &font) { Canvas.SetFont(font); }
    const KVR_AbstractFont &GetFont() const { return Canvas.GetFont(); }
    void SetHorizontalJustification(HorizontalJustificationType justification) {
        Canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustificationType(justification));
    }
    HorizontalJustificationType GetHorizontalJustification() const {
        return HorizontalJustificationType(Canvas.GetHorizontalJustification());
    }
    void SetVerticalJustification(VerticalJustificationType justification) {
        Canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustificationType(justification));
    }
    VerticalJustificationType GetVerticalJustification() const {
        return VerticalJustificationType(Canvas.GetVerticalJustification());
    }
    void SetLineJustification(LineJustificationType justification) {
        Canvas.SetLineJustification(KVPIC_Canvas::LineJustificationType(justification));
    }
    LineJustificationType GetLineJustification() const {
        return LineJustificationType(Canvas.GetLineJustification());
    }
    void SetLineSpacing_Percent(int32_t percent) { Canvas.SetLineSpacing_Percent(percent); }
    int32_t GetLineSpacing_Percent() const { return Canvas.GetLineSpacing_Percent(); }
    void SetBackgroundMode(BackgroundModeType mode) {
        Canvas.SetBackgroundMode(KVPIC_Canvas::BackgroundModeType(mode));
    }
    BackgroundModeType GetBackgroundMode() const { return BackgroundModeType(Canvas.GetBackgroundMode()); }
    void SetTextHalo(bool halo) { Canvas.SetTextHalo(halo); }
    bool GetTextHalo() const { return Canvas.GetTextHalo(); }
    void TurnSmoothingOn() { Canvas.TurnSmoothingOn(); }
    void TurnSmoothingOn(const KVCG_SmoothingParametersType &parameters) {
        Canvas.TurnSmoothingOn(parameters);
    }
    void TurnSmoothingOff() { Canvas.TurnSmoothingOff(); }
    bool IsSmoothingActive() const { return Canvas.IsSmoothingActive(); }
    const KVCG_SmoothingParametersType &GetSmoothingParameters() const {
        return Canvas.GetSmoothingParameters();
    }
    // The polygon, in the current coordinate system, as a later Draw or Fill puts it down: smoothed
    // in canvas units when smoothing is on.
    KVCG_Polygon GetPolygonAsDrawn(KVCG_Polygon polygon) const;
    void SetSolidDashPattern() { Canvas.SetSolidDashPattern(); }
    void SetDashLinePattern(const KVPIC_DashLinePattern &pattern) { Canvas.SetDashLinePattern(pattern); }
    const KVPIC_DashLinePattern &GetDashLinePattern() const { return Canvas.GetDashLinePattern(); }
    void TurnLineLabelingOff() { Canvas.TurnLineLabelingOff(); }
    void SetLineLabelText(const KV_String &text) { Canvas.SetLineLabelText(text); }
    const KV_String &GetLineLabelText() const { return Canvas.GetLineLabelText(); }
    void SetLineLabelSpacingInMillimeters(double spacing) {
        Canvas.SetLineLabelSpacingInMillimeters(spacing);
    }
    double GetLineLabelSpacingInMillimeters() const { return Canvas.GetLineLabelSpacingInMillimeters(); }
    void SetLineLabelSkippedInfo(KVCG_Info info) { Canvas.SetLineLabelSkippedInfo(info); }
    void ClearLineLabelSkippedInfo() { Canvas.ClearLineLabelSkippedInfo(); }
    void SetInhibitRoughClippingOfLines(bool inhibit) { Canvas.SetInhibitRoughClippingOfLines(inhibit); }
    void SetInhibitRoughClippingOfPolygons(bool inhibit) {
        Canvas.SetInhibitRoughClippingOfPolygons(inhibit);
    }
    void SetDrawLayer(const KV_String &layer) { Canvas.SetDrawLayer(layer); }
    const KV_String &GetDrawLayer() const { return Canvas.GetDrawLayer(); }
    void SetTextLayer(const KV_String &layer) { Canvas.SetTextLayer(layer); }
    const KV_String &GetTextLayer() const { return Canvas.GetTextLayer(); }
    void SetAttributeRecord(const KVADT_Record &record) { Canvas.SetAttributeRecord(record); }
    void ClearAttributeRecord() { Canvas.ClearAttributeRecord(); }
    const KVADT_Record &GetAttributeRecord() const { return Canvas.GetAttributeRecord(); }
    void BeginClippingLinesFromTextAreas() { Canvas.BeginClippingLinesFromTextAreas(); }
    void EndClippingLinesFromTextAreas() { Canvas.EndClippingLinesFromTextAreas(); }

private:
    // The point in projection coordinates when GIS coordinates are selected, unchanged otherwise.
    KVGIS_Point ToProjection(const KVGIS_Point &p) const;
    // Calls the draw with the corner and the extent between the corners, left and bottom
    // justified, and puts the justifications back whatever happens.
    template <class DrawFunction>
    void DrawBetweenCorners(KVGIS_Point corner, KVGIS_Point oppositeCorner, DrawFunction draw);

    KVPIC_Canvas &Canvas;
    KVGIS_CoordinateSystem Projection;
    KVGIS_MapScale Scale;
    KVGIS_MapScale LevelOfDetailScale;
    bool LevelOfDetailScaleIsSet = false;
    KVGIS_BBox RoughClippingAreaInProjection;
    mutable KV_Map<KVGIS_CoordinateSystem, KVGIS_BBox> RoughClippingAreaCache;
    mutable double CachedZoomLevel;
    KVGIS_CanvasGraphicsStateStruct *CurrentState = nullptr;
    int32_t StateStackHeight = 0;
    // The picture canvas's stack height when this canvas was made: the first state's index.
    int32_t BaseStateIndex = 1;
};
