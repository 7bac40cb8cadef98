#pragma once
// KVPIC_Canvas is the abstract, device-independent drawing surface of the framework, measured in
// millimetres with the origin at its lower-left corner. It keeps a stack of graphics states, maps
// user coordinates to canvas millimetres and those to device units, and runs every drawing
// request through one pipeline (smoothing, rough clipping, hooks, line labels, clipping of lines
// out of text areas, dashes) before a concrete canvas draws it through the Imp_ operations, which
// work in device coordinates. Concrete canvases override the Cust_ and Imp_ operations only.

#include "KVADT_Record.h"
#include "KVCG_AffineTransformation.h"
#include "KVCG_Clipper.h"
#include "KVCG_Line.h"
#include "KVCG_Smooth.h"
#include "KVIMG_Image.h"
#include "KVPIC_Brush.h"
#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Types.h"
#include "KVR_AbstractFont.h"
#include "KVR_Bitmap.h"
#include "KVR_Color.h"
#include "KVR_ConcreteFont.h"
#include "KV_Array.h"
#include "KV_CountedPtr.h"
#include "KV_ElapsedTime.h"
#include "KV_Map.h"
#include "KV_Stack.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <vector>

class KVPIC_Bitmap;
class KVPIC_CanvasHook;
class KVPIC_Symbol;
struct KVPIC_SymbolDrawOptions;

// State a picture keeps between redraws of the same on-screen picture.
class KVPIC_Canvas_PersistentPictureStateBase {
public:
    virtual ~KVPIC_Canvas_PersistentPictureStateBase() = default;
};

// Owned by whoever shows a picture repeatedly and attached to each canvas it draws on.
class KVPIC_Canvas_PersistentPictureSupport {
public:
    // 364635 days: in effect never.
    static constexpr int64_t NeverRedrawDelayInMilliseconds = 31504464000000LL;

    KVPIC_Canvas_PersistentPictureSupport();

    // Keeps the smaller of the current and the given delay.
    void SetRecommendedAutomaticRedrawDelay(const KV_ElapsedTime &delay);
    const KV_ElapsedTime &GetRecommendedAutomaticRedrawDelay() const {
        return RecommendedAutomaticRedrawDelay;
    }
    void ResetRecommendedAutomaticRedrawDelay();

    KV_Map<KV_UID, KV_CountedPtr<KVPIC_Canvas_PersistentPictureStateBase>> States;

private:
    KV_ElapsedTime RecommendedAutomaticRedrawDelay;
};

struct KVPIC_CanvasGraphicsStateStruct {
    KVPIC_CanvasGraphicsStateStruct();
    // Copies every field; the link to the state below is the copy's too.
    KVPIC_CanvasGraphicsStateStruct(const KVPIC_CanvasGraphicsStateStruct &other) = default;
    KVPIC_CanvasGraphicsStateStruct &operator=(const KVPIC_CanvasGraphicsStateStruct &other) = default;

    // The defaults of a fresh canvas; the transformations and the link stay.
    void InitializeGraphicsStateToDefaultValue();

    int32_t CoordinateSystem;
    KVCG_AffineTransformation UserToCanvasTransformation;
    KVCG_AffineTransformation CanvasToUserTransformation;
    KVR_Color DrawingColor;
    KVR_Color TextColor;
    KVR_Color BackgroundColor;
    KVR_AbstractFont Font;
    int32_t HorizontalJustification;
    int32_t VerticalJustification;
    int32_t LineJustification;
    int32_t LineSpacing_Percent;
    int32_t BackgroundMode;
    bool TextHalo;
    KVPIC_Brush Brush;
    double LineWidthInMillimeters;
    int32_t LineEndcapStyle;
    int32_t AntialiasMode;
    bool SmoothingOn;
    KVCG_SmoothingParametersType SmoothingParameters;
    bool Dashed;
    KVPIC_DashLinePattern DashPattern;
    bool LineLabelingOn;
    KV_String LineLabelText;
    double LineLabelSpacingInMillimeters;
    bool LineLabelSkipsInfo;
    KVCG_Info LineLabelSkippedInfo;
    KV_String DrawLayer;
    KV_String TextLayer;
    KVADT_Record AttributeRecord;
    uint32_t InhibitRoughClippingFlags;
    KVPIC_CanvasGraphicsStateStruct *Below = nullptr;
};

class KVPIC_Canvas {
public:
    enum CoordinateSystemType : int32_t { CoordinateSystem_User = 0, CoordinateSystem_Canvas = 1 };
    enum HorizontalJustificationType : int32_t {
        HorizontalJustification_Left = 0,
        HorizontalJustification_Center = 1,
        HorizontalJustification_Right = 2,
    };
    enum VerticalJustificationType : int32_t {
        VerticalJustification_Top = 0,
        VerticalJustification_Center = 1,
        VerticalJustification_Bottom = 2,
    };
    enum LineJustificationType : int32_t {
        LineJustification_Left = 0,
        LineJustification_Center = 1,
        LineJustification_Right = 2,
        LineJustification_AsHorizontal = 3,
    };
    enum BackgroundModeType : int32_t { BackgroundMode_Opaque = 0, BackgroundMode_Transparent = 1 };
    enum LineEndcapStyleType : int32_t { LineEndcap_Round = 0, LineEndcap_Square = 1, LineEndcap_Flat = 2 };
    enum AntialiasModeType : int32_t { AntialiasMode_None = 0, AntialiasMode_Antialiased = 1 };
    enum PseudoPixelScalingMethodType : int32_t {
        PseudoPixelScaling_IntegerFactor = 0,
        PseudoPixelScaling_RealFactor = 1,
    };
    enum DestinationType : int32_t {
        Destination_Screen = 0,
        Destination_Printer = 1,
        Destination_VectorExport = 2,
        Destination_Image = 3,
    };
    enum CapabilityCodesType : int32_t {
        Capability_BitmapTransfer = 0,
        Capability_RasterPrinter = 1,
        Capability_LayerNameAttribute = 2,
        Capability_RecordAttribute = 3,
        Capability_TrueColor = 4,
        // Given no meaning: every canvas answers false.
        Capability_Unassigned5 = 5,
    };
    static constexpr int32_t NumCapabilityCodes = 6;

    // Bits of Imp_GetRenderOptions.
    enum RenderOptionType : uint32_t {
        RenderOption_NoLineClippingFromTextAreas = 1,
        RenderOption_NoDashPatterns = 2,
        RenderOption_InfiniteRoughClippingArea = 4,
    };
    // Bits of the rough-clipping inhibit flags of the graphics state.
    enum InhibitRoughClippingType : uint32_t {
        InhibitRoughClipping_Lines = 1,
        InhibitRoughClipping_Polygons = 2,
    };

    // A line held back while lines are clipped out of text areas, with the style it had.
    struct LineFromTextAreaClippingStruct {
        KVCG_Line Line;
        KVR_Color DrawingColor;
        double LineWidthInMillimeters = 0;
        int32_t LineEndcapStyle = 0;
        int32_t AntialiasMode = 0;
        KVPIC_DashLinePattern DashPattern;
        bool operator==(const LineFromTextAreaClippingStruct &) const { return false; }
    };

    KVPIC_Canvas();
    KVPIC_Canvas(const KVPIC_Canvas &) = delete;
    KVPIC_Canvas &operator=(const KVPIC_Canvas &) = delete;
    virtual ~KVPIC_Canvas();

    // Must be called once after the concrete canvas is made and before anything is drawn.
    void Initialize();

    static KVCG_AffineTransformation
    ComputeUserToCanvasTransformation(const KVPIC_Size &canvasExtentInMillimeters, const KVPIC_BBox &userBox,
                                      bool manualScale, double userUnitsPerMillimeter,
                                      double rotationInDegreesCounterclockwise,
                                      const KVPIC_Point &marginInMillimeters);

    // Transformations and scale factors.
    void SetUserToCanvasTransformation(const KVCG_AffineTransformation &transformation);
    const KVCG_AffineTransformation &GetUserToCanvasTransformation() const;
    const KVCG_AffineTransformation &GetCanvasToUserTransformation() const;
    const KVCG_AffineTransformation &GetCanvasToDeviceTransformation() const {
        return CanvasToDeviceTransformation;
    }
    const KVCG_AffineTransformation &GetDeviceToCanvasTransformation() const {
        return DeviceToCanvasTransformation;
    }
    // Device units per millimetre in x and in y.
    const KVPIC_Size &GetCanvasToDeviceLengthConversionFactor() const { return LengthConversionFactor; }
    int32_t GetPseudoPixelIntegerFactor() const { return PseudoPixelIntegerFactor; }
    double GetPseudoPixelRealFactor() const { return PseudoPixelRealFactor; }
    double GetMillimetersPerPseudoPixel_IntegerFactor() const {
        return MillimetersPerPseudoPixel_IntegerFactor;
    }
    double GetMillimetersPerPseudoPixel_RealFactor() const { return MillimetersPerPseudoPixel_RealFactor; }
    // Device units per pseudo-pixel: the integer factor below a real factor of 2.2, else the real one.
    double GetPseudoPixelHybridFactor() const { return PseudoPixelHybridFactor; }
    // Device pixels per pixel of the drawing as it is finally shown: above 1 where the drawing is
    // made oversampled and reduced afterwards (the page images of a print preview), 1 otherwise.
    // What must stay legible where it is shown (the numbers of a scale bar) counts shown pixels.
    void SetOversamplingFactor(int32_t factor) { OversamplingFactor = factor < 1 ? 1 : factor; }
    int32_t GetOversamplingFactor() const { return OversamplingFactor; }

    void SetCoordinateSystem(CoordinateSystemType coordinateSystem);
    CoordinateSystemType GetCoordinateSystem() const;

    // Graphics state. Setters of values the implementation sees reach it only on a change.
    void SetDrawingColor(KVR_Color color);
    KVR_Color GetDrawingColor() const;
    void SetTextColor(KVR_Color color);
    KVR_Color GetTextColor() const;
    void SetBackgroundColor(KVR_Color color);
    KVR_Color GetBackgroundColor() const;
    void SetFont(const KVR_AbstractFont &font);
    const KVR_AbstractFont &GetFont() const;
    void SetHorizontalJustification(HorizontalJustificationType justification);
    HorizontalJustificationType GetHorizontalJustification() const;
    void SetVerticalJustification(VerticalJustificationType justification);
    VerticalJustificationType GetVerticalJustification() const;
    void SetLineJustification(LineJustificationType justification);
    LineJustificationType GetLineJustification() const;
    void SetLineSpacing_Percent(int32_t percent);
    int32_t GetLineSpacing_Percent() const;
    void SetBackgroundMode(BackgroundModeType mode);
    BackgroundModeType GetBackgroundMode() const;
    void SetTextHalo(bool halo);
    bool GetTextHalo() const;
    void SetBrush(const KVPIC_Brush &brush);
    void SetBrush(KVR_Color color, double opacityInPercent);
    const KVPIC_Brush &GetBrush() const;
    void SetLineWidthInMillimeters(double width);
    void SetLineWidthInPseudoPixels(double count, PseudoPixelScalingMethodType method);
    void SetLineWidthInUserUnits(double width);
    double GetLineWidthInMillimeters() const;
    void SetLineEndcapStyle(LineEndcapStyleType style);
    LineEndcapStyleType GetLineEndcapStyle() const;
    void SetAntialiasMode(AntialiasModeType mode);
    AntialiasModeType GetAntialiasMode() const;
    void TurnSmoothingOn();
    void TurnSmoothingOn(const KVCG_SmoothingParametersType &parameters);
    void TurnSmoothingOff();
    bool IsSmoothingActive() const;
    const KVCG_SmoothingParametersType &GetSmoothingParameters() const;
    // The polygon, in the current coordinate system, as a later Draw or Fill puts it down: smoothed
    // in canvas units when smoothing is on. What is measured of a drawn shape (its area written
    // beside it on an export) is measured on this.
    KVCG_Polygon GetPolygonAsDrawn(KVCG_Polygon polygon) const;
    void SetSolidDashPattern();
    void SetDashLinePattern(const KVPIC_DashLinePattern &pattern);
    const KVPIC_DashLinePattern &GetDashLinePattern() const;
    bool IsDashed() const;
    void TurnLineLabelingOff();
    // A non-empty text turns labelling on, an empty one off.
    void SetLineLabelText(const KV_String &text);
    const KV_String &GetLineLabelText() const;
    bool IsLineLabelingOn() const;
    void SetLineLabelSpacingInMillimeters(double spacing);
    double GetLineLabelSpacingInMillimeters() const;
    // The edges of a line that carry this info get no labels, and each stretch of other edges is
    // labelled as a line of its own: a contour closed along the edge of its grid is labelled where
    // it is a contour, as the same contour drawn open is, and not along the edge all levels share.
    // A closed ring is walked from the start of a stretch, so a stretch across its first point is
    // labelled whole. Lines without info are labelled everywhere.
    void SetLineLabelSkippedInfo(KVCG_Info info);
    // Every edge is labelled again (the default).
    void ClearLineLabelSkippedInfo();
    void SetInhibitRoughClippingOfLines(bool inhibit);
    void SetInhibitRoughClippingOfPolygons(bool inhibit);
    void SetDrawLayer(const KV_String &layer);
    const KV_String &GetDrawLayer() const;
    void SetTextLayer(const KV_String &layer);
    const KV_String &GetTextLayer() const;
    void SetAttributeRecord(const KVADT_Record &record);
    void ClearAttributeRecord();
    const KVADT_Record &GetAttributeRecord() const;

    void SetToDefaultGraphicsState();
    // The new stack height.
    int32_t PushGraphicsState();
    // Removes the states from the top down to the one at the index (0: the top one only).
    void PopGraphicsState(int32_t stateIndex = 0);
    int32_t GetGraphicsStateStackHeight() const { return StateStackHeight; }

    bool GetCapability(CapabilityCodesType code);
    KVR_Color GetClosestColor(KVR_Color color);
    DestinationType GetDestination() const { return Destination; }
    uint32_t GetRenderOptions() const { return RenderOptions; }
    // Asking for the canvas's extent marks the drawing as placed against the canvas's edges.
    KVPIC_Size GetCanvasExtentInMillimeters();
    KVPIC_BBox GetCanvasBoundingBoxInCanvasCoords();
    // Whether anything drawn asked where the canvas's edges are (labels kept inside, tables in a
    // corner, a frame): such a drawing is not the same picture moved when the view moves.
    bool WasCanvasExtentAsked() const { return CanvasExtentAsked; }

    KVCG_Clipper GetRoughClipper() const { return RoughClipper; }
    bool IsRoughClippingAreaInfinite() const { return RoughClippingAreaIsInfinite; }
    const KVPIC_BBox &GetRoughClippingAreaInCanvasCoords() const { return RoughClippingArea; }
    const KVPIC_Point &GetRoughClippingAreaCenter() const { return RoughClippingAreaCenter; }
    double GetRoughClippingAreaRadius() const { return RoughClippingAreaRadius; }

    KV_UID GetLayoutChecksum();

    void SetPersistentPictureSupport(KVPIC_Canvas_PersistentPictureSupport *support);
    KVPIC_Canvas_PersistentPictureSupport *GetPersistentPictureSupport() const {
        return PersistentPictureSupport;
    }

    void AddHook(KVPIC_CanvasHook *hook);
    void RemoveHook(KVPIC_CanvasHook *hook);
    int32_t GetNumHooks() const { return NumHooks; }

    // Drawing in the current coordinate system of the graphics state.
    void Draw(KVCG_Line line);
    void Fill(KVCG_Polygon polygon, bool outline = false);
    void Draw(const KV_String &text, KVPIC_Point anchor);
    KVCG_Polygon GetTextArea(const KV_String &text, KVPIC_Point anchor, double marginInMillimeters);
    KVPIC_Size GetTextSizeInMillimeters(const KV_String &text);
    void Draw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size);
    void Draw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
              const KVIMG_ImageDrawOptions &options);
    void Draw(const KVIMG_Image &image, KVPIC_Point anchor, const KVIMG_ImageDrawOptions &options);
    void Draw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size);
    void PushClippingRegion(KVCG_Polygon polygon);
    void PopClippingRegion();

    // Drawing in canvas millimetres.
    void CanvasDraw(KVCG_Line line);
    void CanvasFill(KVCG_Polygon polygon, bool outline = false);
    void CanvasDraw(const KV_String &text, KVPIC_Point anchor);
    KVCG_Polygon CanvasGetTextArea(const KV_String &text, KVPIC_Point anchor, double marginInMillimeters);
    KVR_FontMetrics CanvasGetFontMetrics();
    void CanvasDraw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size);
    void CanvasDraw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                    const KVIMG_ImageDrawOptions &options);
    void CanvasDraw(const KVIMG_Image &image, KVPIC_Point anchor, const KVIMG_ImageDrawOptions &options);
    void CanvasDraw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size);
    void CanvasPushClippingRegion(KVCG_Polygon polygon);

    // Drawing in device units, straight to the implementation: no smoothing, clipping, hooks,
    // labels or dashes, and the graphics state is left alone.
    void DeviceDraw(KVCG_Line line);
    void DeviceFill(KVCG_Polygon polygon, bool outline = false);
    void DeviceDraw(const KV_String &text, KVPIC_Point anchor);
    KVCG_Polygon GetTextAreaInDeviceCoords(const KV_String &text, KVPIC_Point anchor, double margin);
    // Whether the text areas answered are the text's own; a canvas that cannot measure text
    // answers the same unit square for every text.
    bool MeasuresText() { return Imp_MeasuresText(); }
    KVPIC_Size GetTextSizeInDeviceCoords(const KV_String &text);
    KVPIC_Dist GetMaxTextWidthInDeviceCoords(const KV_String &text);
    KVR_FontMetrics DeviceGetFontMetrics();
    void DeviceDraw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size);
    void DeviceDraw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                    const KVIMG_ImageDrawOptions &options);
    void DeviceDraw(const KVIMG_Image &image, KVPIC_Point anchor, const KVIMG_ImageDrawOptions &options);
    void DeviceDraw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size);
    // Point symbols, the hotspot on the point; a symbol whose point lies outside the rough
    // clipping area is skipped.
    void Draw(const KVPIC_Symbol &symbol, KVPIC_Point point, const KVPIC_SymbolDrawOptions &options);
    void CanvasDraw(const KVPIC_Symbol &symbol, KVPIC_Point point, const KVPIC_SymbolDrawOptions &options);
    void DeviceDraw(const KVPIC_Symbol &symbol, KVPIC_Point point, const KVPIC_SymbolDrawOptions &options);
    void DevicePushClippingRegion(KVCG_Polygon polygon);
    void DeviceSetLineWidth(double widthInDeviceUnits);

    void Clear();
    void Clear(KVR_Color color);
    void Clear(const KVPIC_Brush &brush);

    // While a bracket is open, lines are held back and drawn at the outermost end with the text
    // areas drawn meanwhile cut out of them.
    void BeginClippingLinesFromTextAreas();
    void EndClippingLinesFromTextAreas();
    int32_t GetLinesFromTextAreasClippingCount() const { return LinesFromTextAreasClippingCount; }

    void BeginTranslucentLayer(double opacityInPercent);
    void EndTranslucentLayer();

    // Operations of the concrete canvas, in this order.
    virtual KVCG_AffineTransformation Cust_GetCanvasToDeviceTransformation();
    virtual KVPIC_Size Cust_GetCanvasToDeviceLengthConversionFactor();
    virtual KVPIC_Size Imp_GetCanvasAreaExtentInCanvasUnits() = 0;
    virtual KVPIC_Point Imp_GetLowerLeftCanvasAreaCornerInDeviceCoords() = 0;
    virtual KVPIC_Point Imp_GetUpperRightCanvasAreaCornerInDeviceCoords() = 0;
    virtual KVPIC_BBox Imp_GetRoughClipAreaInDeviceCoords() = 0;
    virtual DestinationType Imp_GetDestination() = 0;
    virtual bool Imp_GetCapability(CapabilityCodesType code);
    virtual uint32_t Imp_GetRenderOptions();
    virtual void Imp_SetDrawingColor(KVR_Color color);
    virtual void Imp_SetTextColor(KVR_Color color);
    virtual void Imp_SetBackgroundColor(KVR_Color color);
    virtual KVR_Color Imp_GetClosestColor(KVR_Color color);
    virtual void Imp_SetFont(const KVR_AbstractFont &font);
    virtual void Imp_SetHorizontalJustification(HorizontalJustificationType justification);
    virtual void Imp_SetVerticalJustification(VerticalJustificationType justification);
    virtual void Imp_SetLineJustification(LineJustificationType justification);
    virtual void Imp_SetLineSpacing_Percent(int32_t percent);
    virtual void Imp_SetBackgroundMode(BackgroundModeType mode);
    virtual void Imp_SetTextHalo(bool halo);
    virtual void Imp_SetBrush(const KVPIC_Brush &brush);
    virtual void Imp_SetLineWidthInDeviceUnits(double width);
    virtual void Imp_SetLineEndcapStyle(LineEndcapStyleType style);
    virtual void Imp_SetAntialiasMode(AntialiasModeType mode);
    virtual void Imp_SetDrawLayer(const KV_String &layer);
    virtual void Imp_SetTextLayer(const KV_String &layer);
    virtual void Imp_SetAttributeRecord(const KVADT_Record &record);
    virtual void Imp_DrawPoint(KVPIC_Point point);
    virtual void Imp_Draw(KVCG_Line line);
    virtual void Imp_Fill(KVCG_Polygon polygon, bool outline);
    virtual void Imp_Draw(const KV_String &text, KVPIC_Point anchor);
    virtual KVPIC_Size Imp_GetTextSizeInDeviceCoords(const KV_String &text);
    virtual KVPIC_Dist Imp_GetMaxTextWidthInDeviceCoords(const KV_String &text);
    virtual KVCG_Polygon Imp_GetTextAreaInDeviceCoords(const KV_String &text, KVPIC_Point anchor,
                                                       double margin);
    virtual bool Imp_MeasuresText() { return false; }
    virtual KVR_FontMetrics Imp_GetFontMetricsInDeviceCoords();
    virtual void Imp_Draw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                          const KVIMG_ImageDrawOptions &options);
    virtual void Imp_Draw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size);
    virtual void Imp_Draw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size);
    virtual void Imp_PushClippingRegion(KVCG_Polygon polygon);
    virtual void Imp_PopClippingRegion();
    virtual void Imp_BeginTranslucentLayer(double opacityInPercent);
    virtual void Imp_EndTranslucentLayer();

protected:
    // Hands every value of the current state to the implementation.
    void RealizeCurrentState();
    KVPIC_CanvasGraphicsStateStruct &State() { return *CurrentState; }
    const KVPIC_CanvasGraphicsStateStruct &State() const { return *CurrentState; }

private:
    void CanvasDrawLineStageOne(KVCG_Line line);
    void CanvasDrawLineStageTwo(KVCG_Line line);
    void CanvasDrawLineStageThree(KVCG_Line line);
    void DrawLineLabels(const KVCG_Line &line);
    KVPIC_Size UserSizeToCanvas(const KVPIC_Size &size) const;
    KVPIC_Size CanvasSizeToDevice(const KVPIC_Size &size) const;

    KVCG_AffineTransformation CanvasToDeviceTransformation;
    KVCG_AffineTransformation DeviceToCanvasTransformation;
    KVPIC_CanvasGraphicsStateStruct *CurrentState = nullptr;
    int32_t StateStackHeight = 1;
    KVPIC_Size LengthConversionFactor{1, 1};
    int32_t PseudoPixelIntegerFactor = 1;
    double PseudoPixelRealFactor = 1;
    double MillimetersPerPseudoPixel_IntegerFactor = 1;
    double MillimetersPerPseudoPixel_RealFactor = 1;
    double PseudoPixelHybridFactor = 1;
    int32_t OversamplingFactor = 1;
    KVPIC_BBox RoughClippingArea;
    KVPIC_Point RoughClippingAreaCenter;
    double RoughClippingAreaRadius = 0;
    KVCG_Clipper RoughClipper;
    DestinationType Destination = Destination_Screen;
    uint32_t RenderOptions = 0;
    bool RoughClippingAreaIsInfinite = false;
    bool CanvasExtentAsked = false;
    int32_t LinesFromTextAreasClippingCount = 0;
    std::vector<KVCG_Polygon> TextAreaPolygons;
    std::vector<LineFromTextAreaClippingStruct> DeferredLines;
    KV_Stack<bool, 20> LayerTransparentStack;
    KVPIC_Canvas_PersistentPictureSupport *PersistentPictureSupport = nullptr;
    int32_t NumHooks = 0;
    KV_Array<KVPIC_CanvasHook *> Hooks;
};

// An observer of everything drawn on one canvas, in canvas coordinates after the canvas's own
// clipping or visibility test. It registers itself on construction and leaves on destruction.
class KVPIC_CanvasHook {
public:
    explicit KVPIC_CanvasHook(KVPIC_Canvas &canvas);
    KVPIC_CanvasHook(const KVPIC_CanvasHook &) = delete;
    KVPIC_CanvasHook &operator=(const KVPIC_CanvasHook &) = delete;
    virtual ~KVPIC_CanvasHook();

    virtual void CanvasLineDrawn(const KVCG_Line &line);
    virtual void CanvasPolygonFilled(const KVCG_Polygon &polygon, bool outline);
    virtual void CanvasTextDrawn(const KV_String &text, const KVPIC_Point &anchor);
    virtual void CanvasBitmapDrawn(const KVR_Bitmap &bitmap, const KVPIC_Point &anchor,
                                   const KVPIC_Size &size);
    virtual void CanvasImageDrawn(const KVIMG_Image &image, const KVPIC_Point &anchor,
                                  const KVPIC_Size &size);
    virtual void CanvasKVPICBitmapDrawn(const KVPIC_Bitmap &bitmap, const KVPIC_Point &anchor,
                                        const KVPIC_Size &size);
    virtual void CanvasSymbolDrawn(const KVPIC_Symbol &symbol, const KVPIC_Point &point,
                                   const KVPIC_SymbolDrawOptions &options);

    KVPIC_Canvas &GetCanvas() const { return Canvas; }

private:
    KVPIC_Canvas &Canvas;
};
