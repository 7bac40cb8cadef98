/*
 * Presents a rectangular section of a parent canvas as a canvas of its own. The constructor saves
 * the parent's graphics state, resets it and clips the parent to the section; the destructor
 * undoes this. In between, settings and drawing calls are handed on to the parent. Both canvases
 * share one device coordinate system, so most geometry passes through unchanged, while line widths
 * and single points are converted back to canvas units first. The parent must outlive this object.
 */
#include "KVPIC_CanvasSectionCanvas.h"

#include "KVPIC_Symbol.h"

namespace {
// The rough clipping area reaches this far beyond the section, so that wide lines and texts that
// start just outside still reach the clipping at the section's border.
constexpr double RoughClipMarginMillimeters = 10;
} // namespace

KVPIC_CanvasSectionCanvas::KVPIC_CanvasSectionCanvas(KVPIC_Canvas &aParent, const KVPIC_BBox &aSection)
    : Parent(aParent), Section(aSection) {
    SetOversamplingFactor(Parent.GetOversamplingFactor());
    // The state is saved before the reset and the clipping, so that the parent's own settings come
    // back in the end. The section starts from the defaults, not from whatever was last set on the
    // parent.
    Parent.PushGraphicsState();
    Parent.SetToDefaultGraphicsState();
    KVCG_Polygon border(Section);
    border.InsureLastPointEqualsFirst();
    Parent.CanvasPushClippingRegion(border);
    const KVCG_AffineTransformation &toDevice = Parent.GetCanvasToDeviceTransformation();
    // The corners and the rough clipping area are computed once, here. A later change to the
    // parent's transformation would not reach them.
    LowerLeftInDeviceCoords = toDevice.Transform(KVPIC_Point(Section.x, Section.y));
    UpperRightInDeviceCoords =
        toDevice.Transform(KVPIC_Point(Section.x + Section.width, Section.y + Section.height));
    // The margin is added on both sides, hence twice in the size: a 100 by 50 section at (20, 30)
    // gives a 120 by 70 box at (10, 20), which is then transformed to device coordinates.
    RoughClipAreaInDeviceCoords = toDevice.TransformBoundingBox(KVPIC_BBox(
        Section.x - RoughClipMarginMillimeters, Section.y - RoughClipMarginMillimeters,
        Section.width + 2 * RoughClipMarginMillimeters, Section.height + 2 * RoughClipMarginMillimeters));
}

// Undoes the constructor's steps in reverse order. Both pops act on the top of the parent's
// stacks, so clipping regions pushed through this canvas must be popped before, and sections alive
// on the same parent at the same time must be destroyed last one first.
KVPIC_CanvasSectionCanvas::~KVPIC_CanvasSectionCanvas() {
    Parent.PopClippingRegion();
    Parent.PopGraphicsState(0);
}

// The section's size is given in the parent's canvas units, so with the device corners below, one
// unit is as long here as on the parent.
KVPIC_Size KVPIC_CanvasSectionCanvas::Imp_GetCanvasAreaExtentInCanvasUnits() {
    return KVPIC_Size(Section.width, Section.height);
}
KVPIC_Point KVPIC_CanvasSectionCanvas::Imp_GetLowerLeftCanvasAreaCornerInDeviceCoords() {
    return LowerLeftInDeviceCoords;
}
KVPIC_Point KVPIC_CanvasSectionCanvas::Imp_GetUpperRightCanvasAreaCornerInDeviceCoords() {
    return UpperRightInDeviceCoords;
}
KVPIC_BBox KVPIC_CanvasSectionCanvas::Imp_GetRoughClipAreaInDeviceCoords() {
    return RoughClipAreaInDeviceCoords;
}
// Destination and capabilities are the parent's, so code that adapts its drawing to the output
// decides as it would when drawing on the parent directly.
KVPIC_Canvas::DestinationType KVPIC_CanvasSectionCanvas::Imp_GetDestination() {
    return Parent.GetDestination();
}
bool KVPIC_CanvasSectionCanvas::Imp_GetCapability(CapabilityCodesType code) {
    return Parent.GetCapability(code);
}

// This and the following setters change the parent itself. Until the destructor restores the
// state, anything drawn directly on the parent is drawn with these settings and clipped to the
// section.
void KVPIC_CanvasSectionCanvas::Imp_SetDrawingColor(KVR_Color color) {
    Parent.SetDrawingColor(color);
}
void KVPIC_CanvasSectionCanvas::Imp_SetTextColor(KVR_Color color) {
    Parent.SetTextColor(color);
}
void KVPIC_CanvasSectionCanvas::Imp_SetBackgroundColor(KVR_Color color) {
    Parent.SetBackgroundColor(color);
}
void KVPIC_CanvasSectionCanvas::Imp_SetFont(const KVR_AbstractFont &font) {
    Parent.SetFont(font);
}
void KVPIC_CanvasSectionCanvas::Imp_SetHorizontalJustification(HorizontalJustificationType justification) {
    Parent.SetHorizontalJustification(justification);
}
void KVPIC_CanvasSectionCanvas::Imp_SetVerticalJustification(VerticalJustificationType justification) {
    Parent.SetVerticalJustification(justification);
}
void KVPIC_CanvasSectionCanvas::Imp_SetLineJustification(LineJustificationType justification) {
    Parent.SetLineJustification(justification);
}
// Line spacing and the text halo are text settings like the others: a picture drawn into a section
// keeps them.
void KVPIC_CanvasSectionCanvas::Imp_SetLineSpacing_Percent(int32_t percent) {
    Parent.SetLineSpacing_Percent(percent);
}
void KVPIC_CanvasSectionCanvas::Imp_SetBackgroundMode(BackgroundModeType mode) {
    Parent.SetBackgroundMode(mode);
}
void KVPIC_CanvasSectionCanvas::Imp_SetTextHalo(bool halo) {
    Parent.SetTextHalo(halo);
}
void KVPIC_CanvasSectionCanvas::Imp_SetBrush(const KVPIC_Brush &brush) {
    Parent.SetBrush(brush);
}
// The parent is given the width in millimetres, so the device width is first divided by this
// canvas's scale: at 4 device units per millimetre, a width of 2 becomes 0.5 mm.
void KVPIC_CanvasSectionCanvas::Imp_SetLineWidthInDeviceUnits(double width) {
    Parent.SetLineWidthInMillimeters(width / GetCanvasToDeviceLengthConversionFactor().x);
}
void KVPIC_CanvasSectionCanvas::Imp_SetLineEndcapStyle(LineEndcapStyleType style) {
    Parent.SetLineEndcapStyle(style);
}
void KVPIC_CanvasSectionCanvas::Imp_SetAntialiasMode(AntialiasModeType mode) {
    Parent.SetAntialiasMode(mode);
}
void KVPIC_CanvasSectionCanvas::Imp_SetDrawLayer(const KV_String &layer) {
    Parent.SetDrawLayer(layer);
}
void KVPIC_CanvasSectionCanvas::Imp_SetTextLayer(const KV_String &layer) {
    Parent.SetTextLayer(layer);
}
void KVPIC_CanvasSectionCanvas::Imp_SetAttributeRecord(const KVADT_Record &record) {
    Parent.SetAttributeRecord(record);
}

// CanvasDraw expects the parent's canvas coordinates, unlike the Device calls below, so the device
// point is transformed back first.
void KVPIC_CanvasSectionCanvas::Imp_DrawPoint(KVPIC_Point point) {
    // Only the vector export asks for points: the parent records the point as its own.
    Parent.CanvasDraw(KVPIC_Symbol(), Parent.GetDeviceToCanvasTransformation().Transform(point),
                      KVPIC_SymbolDrawOptions_Default);
}
void KVPIC_CanvasSectionCanvas::Imp_Draw(KVCG_Line line) {
    Parent.DeviceDraw(line);
}
void KVPIC_CanvasSectionCanvas::Imp_Fill(KVCG_Polygon polygon, bool outline) {
    Parent.DeviceFill(polygon, outline);
}
void KVPIC_CanvasSectionCanvas::Imp_Draw(const KV_String &text, KVPIC_Point anchor) {
    Parent.DeviceDraw(text, anchor);
}
// Text is measured by the parent, which also draws it, so sizes and areas follow the font and text
// settings handed on to it before.
KVPIC_Size KVPIC_CanvasSectionCanvas::Imp_GetTextSizeInDeviceCoords(const KV_String &text) {
    return Parent.GetTextSizeInDeviceCoords(text);
}
KVPIC_Dist KVPIC_CanvasSectionCanvas::Imp_GetMaxTextWidthInDeviceCoords(const KV_String &text) {
    return Parent.GetMaxTextWidthInDeviceCoords(text);
}
KVCG_Polygon KVPIC_CanvasSectionCanvas::Imp_GetTextAreaInDeviceCoords(const KV_String &text,
                                                                      KVPIC_Point anchor, double margin) {
    return Parent.GetTextAreaInDeviceCoords(text, anchor, margin);
}
KVR_FontMetrics KVPIC_CanvasSectionCanvas::Imp_GetFontMetricsInDeviceCoords() {
    return Parent.DeviceGetFontMetrics();
}
void KVPIC_CanvasSectionCanvas::Imp_Draw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                                         const KVIMG_ImageDrawOptions &options) {
    Parent.DeviceDraw(image, anchor, size, options);
}
void KVPIC_CanvasSectionCanvas::Imp_Draw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) {
    Parent.DeviceDraw(bitmap, anchor, size);
}
void KVPIC_CanvasSectionCanvas::Imp_Draw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) {
    Parent.DeviceDraw(bitmap, anchor, size);
}
// The region goes on top of the section's border on the parent's stack. An extra pop would take
// the border away and let drawing spill out of the section.
void KVPIC_CanvasSectionCanvas::Imp_PushClippingRegion(KVCG_Polygon polygon) {
    Parent.DevicePushClippingRegion(polygon);
}
void KVPIC_CanvasSectionCanvas::Imp_PopClippingRegion() {
    Parent.PopClippingRegion();
}
// The layer is opened on the parent, and the destructor does not close it, so a matching end call
// is needed while this canvas still exists.
void KVPIC_CanvasSectionCanvas::Imp_BeginTranslucentLayer(double opacityInPercent) {
    Parent.BeginTranslucentLayer(opacityInPercent);
}
void KVPIC_CanvasSectionCanvas::Imp_EndTranslucentLayer() {
    Parent.EndTranslucentLayer();
}
