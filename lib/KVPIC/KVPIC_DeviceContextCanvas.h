#pragma once
// KVPIC_DeviceContextCanvas is the canvas that really draws: it implements the canvas operations
// on a GDI device context handed to it by its creator (a window's paint context, a printer page,
// or a memory context over a bitmap). Plain lines, text, bitmaps and clipping regions go through
// GDI; antialiased lines and every area fill go through GDI+, which this unit starts at the first
// initialization stage and shuts down at the last. Every context setting the canvas touches is
// restored when it is destroyed, so the creator gets its context back as it was.

#include "KVIMG_Image.h"
#include "KVLOW_WINGDI_Utils.h"
#include "KVPIC_Canvas.h"
#include "KVR_AbstractFont.h"
#include "KVR_ConcreteFont.h"
#include "KV_Map.h"
#include "KV_Rectangle.h"
#include "KV_Stack.h"

#include <cstdint>

class KVPIC_DeviceContextCanvas : public KVPIC_Canvas {
public:
    // The assumed canvas extent in millimetres maps the device rectangle; (0, 0) takes the
    // device's own resolution. With fontsForAssumedResolution, fonts are made for the resolution
    // the assumed extent gives. The creator calls Initialize before drawing.
    KVPIC_DeviceContextCanvas(HDC dc, const KV_Rectangle<int32_t> &deviceRectangle,
                              DestinationType destination,
                              const KV_Point<double> &assumedCanvasAreaExtentInMillimeters,
                              bool fontsForAssumedResolution);
    ~KVPIC_DeviceContextCanvas() override;

    // The image the context draws into, which translucent layers blend into; allowed once.
    // Without it translucent layers are drawn opaque.
    void SetBackingImage(KVIMG_Image *image);

    // The first GDI+ call of this canvas that failed (0 while none has); it is also written to
    // the debug log, once per canvas, and drawing goes on.
    int32_t GetFirstFailingGdiplusStatus() const { return FirstFailingGdiplusStatus; }
    int32_t GetFontResolutionOverride() const { return FontResolutionOverride; }

    // The integer device coordinate of a device value: clamped to a range that no later sum
    // overflows, then truncated toward zero; NaN gives 0.
    static int32_t ToDeviceInteger(double v);

    KVPIC_Size Imp_GetCanvasAreaExtentInCanvasUnits() override { return CanvasExtentInMillimeters; }
    KVPIC_Point Imp_GetLowerLeftCanvasAreaCornerInDeviceCoords() override { return LowerLeftCorner; }
    KVPIC_Point Imp_GetUpperRightCanvasAreaCornerInDeviceCoords() override { return UpperRightCorner; }
    KVPIC_BBox Imp_GetRoughClipAreaInDeviceCoords() override { return RoughClipArea; }
    DestinationType Imp_GetDestination() override { return Destination; }
    bool Imp_GetCapability(CapabilityCodesType code) override;
    void Imp_SetDrawingColor(KVR_Color color) override { DrawingColor = color; }
    void Imp_SetTextColor(KVR_Color color) override;
    void Imp_SetBackgroundColor(KVR_Color color) override;
    KVR_Color Imp_GetClosestColor(KVR_Color color) override;
    void Imp_SetFont(const KVR_AbstractFont &font) override;
    void Imp_SetHorizontalJustification(HorizontalJustificationType j) override {
        HorizontalJustification = j;
    }
    void Imp_SetVerticalJustification(VerticalJustificationType j) override { VerticalJustification = j; }
    void Imp_SetLineJustification(LineJustificationType j) override { LineJustification = j; }
    void Imp_SetLineSpacing_Percent(int32_t percent) override { LineSpacing_Percent = percent; }
    void Imp_SetBackgroundMode(BackgroundModeType mode) override;
    void Imp_SetTextHalo(bool halo) override { TextHalo = halo; }
    void Imp_SetBrush(const KVPIC_Brush &brush) override { Brush = brush; }
    void Imp_SetLineWidthInDeviceUnits(double width) override;
    void Imp_SetLineEndcapStyle(LineEndcapStyleType style) override { LineEndcapStyle = style; }
    void Imp_SetAntialiasMode(AntialiasModeType mode) override { AntialiasMode = mode; }
    void Imp_Draw(KVCG_Line line) override;
    void Imp_Fill(KVCG_Polygon polygon, bool outline) override;
    void Imp_Draw(const KV_String &text, KVPIC_Point anchor) override;
    KVPIC_Size Imp_GetTextSizeInDeviceCoords(const KV_String &text) override;
    KVPIC_Dist Imp_GetMaxTextWidthInDeviceCoords(const KV_String &text) override;
    bool Imp_MeasuresText() override { return true; }
    KVCG_Polygon Imp_GetTextAreaInDeviceCoords(const KV_String &text, KVPIC_Point anchor,
                                               double margin) override;
    KVR_FontMetrics Imp_GetFontMetricsInDeviceCoords() override;
    void Imp_Draw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                  const KVIMG_ImageDrawOptions &options) override;
    void Imp_Draw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) override;
    void Imp_Draw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) override;
    void Imp_PushClippingRegion(KVCG_Polygon polygon) override;
    void Imp_PopClippingRegion() override;
    void Imp_BeginTranslucentLayer(double opacityInPercent) override;
    void Imp_EndTranslucentLayer() override;

private:
    struct TextExtent {
        int32_t Width = 0;
        int32_t Height = 0;
    };

    void RealizePen();
    void RealizeFont();
    TextExtent ExtentOfLine(const KV_String &line);
    TextExtent Util_ComputeTextExtent(const KV_String &text);
    // The top-left corner of a bitmap or image of the size, placed at the anchor by the
    // justifications; both rounded to device pixels.
    void PlaceRectangle(KVPIC_Point anchor, KVPIC_Size size, KV_Point<int32_t> *topLeft,
                        KV_Point<int32_t> *extent);
    void IntersectClippingRegionWith(const KVCG_Polygon &polygon);
    void NoteGdiplusStatus(int32_t status, const char *call);
    void FillWithPatternBrush(struct GpGraphics *graphics, struct GpPath *path);

    HDC DC;
    DestinationType Destination;
    bool CanTransferBitmaps = false;
    bool IsRasterPrinter = false;
    bool IsTrueColor = false;
    KVLOW_WINGDI_Utils_DeviceContextClippingRegionState SavedClippingRegionState;
    HGDIOBJ PreviousPen = nullptr;
    HGDIOBJ PreviousBrush = nullptr;
    HGDIOBJ PreviousFont = nullptr;
    COLORREF SavedTextColor = 0;
    COLORREF SavedBackgroundColor = 0;
    int SavedBackgroundMode = 0;
    int SavedROP2 = 0;
    int SavedStretchBltMode = 0;
    UINT SavedTextAlign = 0;
    int32_t ViewportOriginX = 0;
    int32_t ViewportOriginY = 0;
    HPEN Pen = nullptr;
    KVR_Color RealizedPenColor;
    int32_t RealizedPenWidth = 0;
    int32_t RealizedPenEndcap = 0;
    KVR_AbstractFont RealizedFont;
    KVR_ConcreteFont RealizedConcreteFont;
    bool IsWindows9xFamily = false;
    bool StrokeAsPath = false;
    KV_Map<KVR_AbstractFont, KVR_ConcreteFont> FontCache;
    KVR_Color DrawingColor;
    KVR_AbstractFont RequestedFont;
    bool TextHalo = false;
    int32_t FontResolutionOverride = 0;
    double FontAngleInDegrees = 0;
    KVPIC_Brush Brush;
    int32_t LineWidth = 0;
    int32_t LineEndcapStyle = LineEndcap_Round;
    int32_t AntialiasMode = AntialiasMode_None;
    int32_t HorizontalJustification = HorizontalJustification_Left;
    int32_t VerticalJustification = VerticalJustification_Top;
    int32_t LineJustification = LineJustification_AsHorizontal;
    int32_t LineSpacing_Percent = 100;
    KV_Rectangle<int32_t> DeviceRectangle;
    KVPIC_Size CanvasExtentInMillimeters;
    KVPIC_Point LowerLeftCorner;
    KVPIC_Point UpperRightCorner;
    KVPIC_BBox RoughClipArea;
    KV_Stack<KVLOW_WINGDI_Utils_DeviceContextClippingRegionState *, 20> ClippingRegionStack;
    double LayerOpacityInPercent = 100;
    HGDIOBJ BitmapBeforeLayer = nullptr;
    KVIMG_Image LayerImage{KVIMG_Size(2, 2), 24};
    KVIMG_Image *OrigBackingImage = nullptr;
    KVIMG_Image *BackingImage = nullptr;
    // Layers begun while one is open: drawn opaque, so the open one keeps its backing image.
    int32_t OpaqueNestedLayers = 0;
    int32_t FirstFailingGdiplusStatus = 0;
};
