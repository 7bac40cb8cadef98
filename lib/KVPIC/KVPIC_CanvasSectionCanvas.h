#pragma once
// A rectangle of an existing canvas (the parent) seen as a canvas of its own: its own millimetre
// origin at the rectangle's lower-left corner, its own extent and graphics-state stack. Everything
// drawn is clipped to the rectangle and drawn by the parent in the parent's device coordinates; a
// document page uses it to draw an embedded picture into the picture's frame. While it lives, the
// parent's graphics state and clipping belong to it; its destruction hands the parent back as it was.

#include "KVPIC_Canvas.h"

class KVPIC_CanvasSectionCanvas : public KVPIC_Canvas {
public:
    // The section in the parent's canvas millimetres; the parent must outlive the section canvas.
    // Initialize the section canvas before drawing, as every canvas.
    KVPIC_CanvasSectionCanvas(KVPIC_Canvas &aParent, const KVPIC_BBox &aSection);
    KVPIC_CanvasSectionCanvas(const KVPIC_CanvasSectionCanvas &) = delete;
    KVPIC_CanvasSectionCanvas &operator=(const KVPIC_CanvasSectionCanvas &) = delete;
    ~KVPIC_CanvasSectionCanvas() override;

    KVPIC_Size Imp_GetCanvasAreaExtentInCanvasUnits() override;
    KVPIC_Point Imp_GetLowerLeftCanvasAreaCornerInDeviceCoords() override;
    KVPIC_Point Imp_GetUpperRightCanvasAreaCornerInDeviceCoords() override;
    KVPIC_BBox Imp_GetRoughClipAreaInDeviceCoords() override;
    DestinationType Imp_GetDestination() override;
    bool Imp_GetCapability(CapabilityCodesType code) override;
    void Imp_SetDrawingColor(KVR_Color color) override;
    void Imp_SetTextColor(KVR_Color color) override;
    void Imp_SetBackgroundColor(KVR_Color color) override;
    void Imp_SetFont(const KVR_AbstractFont &font) override;
    void Imp_SetHorizontalJustification(HorizontalJustificationType justification) override;
    void Imp_SetVerticalJustification(VerticalJustificationType justification) override;
    void Imp_SetLineJustification(LineJustificationType justification) override;
    void Imp_SetLineSpacing_Percent(int32_t percent) override;
    void Imp_SetBackgroundMode(BackgroundModeType mode) override;
    void Imp_SetTextHalo(bool halo) override;
    void Imp_SetBrush(const KVPIC_Brush &brush) override;
    void Imp_SetLineWidthInDeviceUnits(double width) override;
    void Imp_SetLineEndcapStyle(LineEndcapStyleType style) override;
    void Imp_SetAntialiasMode(AntialiasModeType mode) override;
    void Imp_SetDrawLayer(const KV_String &layer) override;
    void Imp_SetTextLayer(const KV_String &layer) override;
    void Imp_SetAttributeRecord(const KVADT_Record &record) override;
    void Imp_DrawPoint(KVPIC_Point point) override;
    void Imp_Draw(KVCG_Line line) override;
    void Imp_Fill(KVCG_Polygon polygon, bool outline) override;
    void Imp_Draw(const KV_String &text, KVPIC_Point anchor) override;
    KVPIC_Size Imp_GetTextSizeInDeviceCoords(const KV_String &text) override;
    KVPIC_Dist Imp_GetMaxTextWidthInDeviceCoords(const KV_String &text) override;
    bool Imp_MeasuresText() override { return Parent.MeasuresText(); }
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
    KVPIC_Canvas &Parent;
    KVPIC_BBox Section;
    KVPIC_BBox RoughClipAreaInDeviceCoords;
    KVPIC_Point LowerLeftInDeviceCoords;
    KVPIC_Point UpperRightInDeviceCoords;
};
