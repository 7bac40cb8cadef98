/*
 * Implements the canvas's state, clipping and shape drawing on top of GDI. Drawing calls add the
 * origin to the caller's coordinates before they reach the device context, so the context itself
 * keeps working in client coordinates. Pen, font, brush and draw mode are mirrored in
 * KVF_CanvasImp, and their setters touch the context only when the mirror differs. Clipping is
 * edited on CurrentRegion alone, and UseClippingRegion hands the result to the context.
 */
#include "KVF_Canvas.h"

#include "KVF_CanvasImp.h"
#include "KVF_Metrics.h"
#include "KVIMG_Image.h"
#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"

#include <w32_gdi_functions.h>

namespace {

const char *const SourceFile = "lib/KVF/KVF_Canvas";

int PenStyle(KVF_Canvas::LineStyleType style) {
    switch (style) {
    case KVF_Canvas::LineStyle_Dot:
        return PS_DOT;
    case KVF_Canvas::LineStyle_Dash:
        return PS_DASH;
    case KVF_Canvas::LineStyle_Null:
        return PS_NULL;
    // Solid also serves for a value outside the enumeration.
    default:
        return PS_SOLID;
    }
}

HRGN CreateRegion(const KVF_Rectangle &r) {
    // A GDI region leaves out its right and bottom edges, so x 10 with width 5 covers pixels 10 to
    // 14.
    return KVLOW_WINGDI::CreateRectRgn(r.x, r.y, r.x + r.width, r.y + r.height);
}

} // namespace

// --- the implementation ----------------------------------------------------------------------------

KVF_CanvasImp::KVF_CanvasImp(HDC hDC, HRGN region, bool onFocusPath)
    : DC(hDC), Origin(0, 0), OnFocusPath(onFocusPath), CurrentRegion(region), ClipRegionOffset(0, 0),
      Font(KVF_GetFontMetric(KVF_FontMetric_Label)), Brush(KVF_GetBrushMetric(KVF_BrushMetric_White)) {}

KVF_Point KVF_CanvasImp::Moved(KVF_Point p) const {
    return p + Origin;
}

KVF_Rectangle KVF_CanvasImp::Moved(const KVF_Rectangle &r) const {
    return KVF_Rectangle(r.x + Origin.x, r.y + Origin.y, r.width, r.height);
}

KVF_Rectangle KVF_CanvasImp::InClientCoordinates(const KVF_Rectangle &r,
                                                 KVF_Canvas::CoordSystemType c) const {
    // With the origin at (100, 50), a canvas rectangle at (5, 5) becomes (105, 55), while a client
    // rectangle passes through unchanged. The regions are kept in client coordinates, so canvas
    // rectangles must be converted before they are combined with one.
    return c == KVF_Canvas::CoordSystem_Canvas ? Moved(r) : r;
}

bool KVF_CanvasImp::CombineWithRectangle(const KVF_Rectangle &r, KVF_Canvas::CoordSystemType c, int mode) {
    HRGN other = CreateRegion(InClientCoordinates(r, c));
    // CombineRgn accepts its destination as a source, so the current region is edited in place and
    // its handle stays the same.
    const int result = KVLOW_WINGDI::CombineRgn(CurrentRegion, CurrentRegion, other, mode);
    KVLOW_WINGDI::DeleteObject(other);
    return result != NULLREGION;
}

void KVF_CanvasImp::ReplacePen() {
    HPEN pen = KVLOW_WINGDI::CreatePen(PenStyle(LineStyle), PenWidth, PenColor.GetPackedValue());
    // The new pen is selected before the old one is deleted, because a pen must not be deleted
    // while a device context still has it selected.
    HGDIOBJ previous = KVLOW_WINGDI::SelectObject(DC, pen);
    // Only the first call, made by the canvas's constructor, finds no pen of the canvas's own.
    // What it replaces is the caller's pen, which is kept for the destructor to put back and is
    // never deleted here.
    if (Pen)
        KVLOW_WINGDI::DeleteObject(Pen);
    else
        SavedPen = static_cast<HPEN>(previous);
    Pen = pen;
}

// --- construction ------------------------------------------------------------------------------------

KVF_Canvas::KVF_Canvas(HDC hDC, HRGN clippingRegion, bool onFocusPath)
    : Imp(new KVF_CanvasImp(hDC, clippingRegion, onFocusPath)) {
    SetKeyboardNavigationIndicatorsToDefault();
    Imp->ReplacePen();
    KVLOW_WINGDI::SelectObject(hDC, Imp->Font.GetFontHandle());
    // Text is placed by its top left corner. TA_NOUPDATECP keeps text output from using or moving
    // the current position, which FirstPt and NextPt depend on.
    KVLOW_WINGDI::SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

// Never throws: the stock objects go back in so that the canvas's own can be freed.
KVF_Canvas::~KVF_Canvas() {
    if (Imp->CurrentRegion)
        ::DeleteObject(Imp->CurrentRegion);
    ::SelectObject(Imp->DC, ::GetStockObject(SYSTEM_FONT));
    ::SelectObject(Imp->DC, ::GetStockObject(WHITE_BRUSH));
    if (Imp->Pen) {
        ::SelectObject(Imp->DC, Imp->SavedPen);
        ::DeleteObject(Imp->Pen);
    }
    delete Imp;
}

HDC KVF_Canvas::GetDeviceContext() const {
    return Imp->DC;
}
bool KVF_Canvas::IsOnFocusPath() const {
    return Imp->OnFocusPath;
}
void KVF_Canvas::SetOnFocusPath(bool onFocusPath) {
    Imp->OnFocusPath = onFocusPath;
}
uint32_t KVF_Canvas::GetKeyboardNavigationIndicators() const {
    return Imp->KeyboardNavigationIndicators;
}
void KVF_Canvas::SetKeyboardNavigationIndicators(uint32_t indicators) {
    Imp->KeyboardNavigationIndicators = indicators;
}
void KVF_Canvas::SetKeyboardNavigationIndicatorsToDefault() {
    // Setting every bit switches on both the focus indicators and the mnemonic underlines.
    Imp->KeyboardNavigationIndicators = KVF_GetBoolMetric(KVF_BoolMetric_ShowKeyboardCues) ? ~uint32_t(0) : 0;
}

// --- state ---------------------------------------------------------------------------------------------

KVR_Color KVF_Canvas::GetPenColor() const {
    return Imp->PenColor;
}

void KVF_Canvas::SetPenColor(KVR_Color color) {
    if (color == Imp->PenColor)
        return;
    // ReplacePen reads the colour and style from Imp, so the field has to be set first.
    Imp->PenColor = color;
    Imp->ReplacePen();
}

KVF_Canvas::LineStyleType KVF_Canvas::GetLineStyle() const {
    return Imp->LineStyle;
}

void KVF_Canvas::SetLineStyle(LineStyleType style) {
    if (style == Imp->LineStyle)
        return;
    Imp->LineStyle = style;
    Imp->ReplacePen();
}

KVR_Color KVF_Canvas::GetTextColor() const {
    // The device context is the only holder of the text and background colours, so a change made
    // directly on the context shows up here too.
    return KVR_Color(uint32_t(KVLOW_WINGDI::GetTextColor(Imp->DC)));
}
void KVF_Canvas::SetTextColor(KVR_Color color) {
    KVLOW_WINGDI::SetTextColor(Imp->DC, color.GetPackedValue());
}
KVR_Color KVF_Canvas::GetBackgroundColor() const {
    return KVR_Color(uint32_t(KVLOW_WINGDI::GetBkColor(Imp->DC)));
}
void KVF_Canvas::SetBackgroundColor(KVR_Color color) {
    KVLOW_WINGDI::SetBkColor(Imp->DC, color.GetPackedValue());
}

const KVR_ConcreteFont &KVF_Canvas::GetFont() const {
    return Imp->Font;
}

void KVF_Canvas::SetFont(const KVR_ConcreteFont &font) {
    if (font == Imp->Font)
        return;
    // The new handle goes into the context before Imp->Font is overwritten, so the old font is no
    // longer selected when its holder is replaced.
    KVLOW_WINGDI::SelectObject(Imp->DC, font.GetFontHandle());
    Imp->Font = font;
}

const KVR_Brush &KVF_Canvas::GetBrush() const {
    return Imp->Brush;
}

void KVF_Canvas::SetBrush(const KVR_Brush &brush) {
    if (brush == Imp->Brush)
        return;
    KVLOW_WINGDI::SelectObject(Imp->DC, brush.GetBrushHandle());
    Imp->Brush = brush;
}

KVF_Canvas::DrawModeType KVF_Canvas::GetDrawMode() const {
    return Imp->DrawMode;
}

void KVF_Canvas::SetDrawMode(DrawModeType mode) {
    if (mode == Imp->DrawMode)
        return;
    Imp->DrawMode = mode;
    // The mode decides whether the background colour is painted behind text and in the gaps of
    // dotted and dashed lines.
    KVLOW_WINGDI::SetBkMode(Imp->DC, mode == DrawMode_Opaque ? OPAQUE : TRANSPARENT);
}

const KVF_Point &KVF_Canvas::GetOrigin() const {
    return Imp->Origin;
}
void KVF_Canvas::SetOrigin(const KVF_Point &origin) {
    // Affects only coordinates converted from now on. The current region and its saved copies hold
    // client coordinates and don't move with the origin.
    Imp->Origin = origin;
}

// --- clipping ------------------------------------------------------------------------------------------

void KVF_Canvas::PushClippingRegion() {
    // CombineRgn needs an existing region as its destination, so an empty one is made to receive
    // the copy.
    HRGN copy = KVLOW_WINGDI::CreateRectRgn(0, 0, 0, 0);
    KVLOW_WINGDI::CombineRgn(copy, Imp->CurrentRegion, nullptr, RGN_COPY);
    Imp->RegionStack.Push(copy);
}

void KVF_Canvas::PopClippingRegion() {
    // An empty stack asserts and leaves the current region in place.
    HRGN popped = Imp->RegionStack.Pop();
    if (!popped)
        return;
    // The edited region belongs to the canvas and is freed here, and ownership of the popped copy
    // passes from the stack to CurrentRegion.
    KVLOW_WINGDI::DeleteObject(Imp->CurrentRegion);
    Imp->CurrentRegion = popped;
}

void KVF_Canvas::UseClippingRegion() {
    // SelectClipRgn stores a copy, so CurrentRegion can be edited or deleted afterwards without
    // disturbing the clipping in force.
    KVLOW_WINGDI::SelectClipRgn(Imp->DC, Imp->CurrentRegion);
    // Only the context's copy is shifted, never CurrentRegion. As the selection above replaces the
    // whole clip region, offsets don't add up over repeated calls.
    if (Imp->ClipRegionOffset != KVF_Point(0, 0))
        KVLOW_WINGDI::OffsetClipRgn(Imp->DC, Imp->ClipRegionOffset.x, Imp->ClipRegionOffset.y);
}

int32_t KVF_Canvas::GetClippingRegionStackHeight() const {
    return Imp->RegionStack.GetNumElements();
}

void KVF_Canvas::SetClipRegionOffset(KVF_Point offset) {
    Imp->ClipRegionOffset = offset;
}

bool KVF_Canvas::IntersectClippingRegion(const KVF_Rectangle &r, CoordSystemType coords) {
    return Imp->CombineWithRectangle(r, coords, RGN_AND);
}

bool KVF_Canvas::ExcludeClippingRegion(const KVF_Rectangle &r, CoordSystemType coords) {
    return Imp->CombineWithRectangle(r, coords, RGN_DIFF);
}

KVF_Rectangle KVF_Canvas::GetSmallestRectEnclosingClippingRegion(CoordSystemType coords) const {
    RECT box{};
    KVLOW_WINGDI::GetRgnBox(Imp->CurrentRegion, &box);
    KVF_Rectangle r(box.left, box.top, box.right - box.left, box.bottom - box.top);
    // The reverse of Moved: with the origin at (100, 50), a box at (120, 60) is reported at (20,
    // 10), and its size stays the same.
    if (coords == CoordSystem_Canvas) {
        r.x -= Imp->Origin.x;
        r.y -= Imp->Origin.y;
    }
    return r;
}

bool KVF_Canvas::IsVisible(const KVF_Rectangle &r, CoordSystemType coords) const {
    const RECT rect = KVF_CanvasImp::ToRECT(Imp->InClientCoordinates(r, coords));
    return KVLOW_WINGDI::RectVisible(Imp->DC, &rect) != FALSE;
}

// --- drawing ---------------------------------------------------------------------------------------------

void KVF_Canvas::FirstPt(KVF_Coordinate x, KVF_Coordinate y) {
    KVLOW_WINGDI::MoveToEx(Imp->DC, x + Imp->Origin.x, y + Imp->Origin.y, nullptr);
}

void KVF_Canvas::NextPt(KVF_Coordinate x, KVF_Coordinate y) {
    // The current position moves to the end point although that pixel isn't drawn, so a following
    // NextPt starts there and fills it in. Only the last point of a chain stays open.
    KVLOW_WINGDI::LineTo(Imp->DC, x + Imp->Origin.x, y + Imp->Origin.y);
}

void KVF_Canvas::DrawLine(KVF_Coordinate x1, KVF_Coordinate y1, KVF_Coordinate x2, KVF_Coordinate y2) {
    FirstPt(x1, y1);
    NextPt(x2, y2);
}

void KVF_Canvas::Draw(const KVF_Rectangle &r) {
    const KVF_Rectangle m = Imp->Moved(r);
    // These are the last pixels inside the rectangle: x 10 with width 5 puts the left edge on 10
    // and the right edge on 14.
    const LONG right = m.x + m.width - 1, bottom = m.y + m.height - 1;
    // Polyline draws only the segments between its points, so the first point is repeated to close
    // the frame. It doesn't use or move the current position.
    const POINT points[5] = {{m.x, m.y}, {right, m.y}, {right, bottom}, {m.x, bottom}, {m.x, m.y}};
    KVLOW_WINGDI::Polyline(Imp->DC, points, 5);
}

void KVF_Canvas::Fill(const KVF_Rectangle &r, const KVR_Brush &brush) {
    // FillRect leaves out the right and bottom edges, so what is filled is exactly width by height
    // pixels, and an empty or negative size is left alone.
    if (r.width <= 0 || r.height <= 0)
        return;
    const RECT rect = KVF_CanvasImp::ToRECT(Imp->Moved(r));
    KVLOW_WINUSER::FillRect(Imp->DC, &rect, brush.GetBrushHandle());
}

void KVF_Canvas::Fill(const KVF_Rectangle &r, const KVR_Color &color) {
    // The temporary brush lives until the called overload returns, which covers its use by
    // FillRect.
    Fill(r, KVR_Brush(color));
}

void KVF_Canvas::Fill(const KVF_Rectangle &r) {
    Fill(r, GetBackgroundColor());
}

void KVF_Canvas::Invert(const KVF_Rectangle &r) {
    const KVF_Rectangle m = Imp->Moved(r);
    // DSTINVERT flips the pixels already there and uses no brush, so a second call on the same
    // rectangle restores them.
    KVLOW_WINGDI::PatBlt(Imp->DC, m.x, m.y, m.width, m.height, DSTINVERT);
}

void KVF_Canvas::Draw(const KVR_Bitmap &bitmap, KVF_Point location, KVF_Point size) {
    bitmap.Draw(Imp->DC, Imp->Moved(location), size, SRCCOPY);
}

void KVF_Canvas::Draw(const KVR_TransparentBitmap &bitmap, KVF_Point location, KVF_Point size) {
    bitmap.Draw(Imp->DC, Imp->Moved(location), size);
}

void KVF_Canvas::Draw(const KVIMG_Image &image, KVF_Point location, KVF_Point size) {
    image.Draw(Imp->DC, Imp->Moved(location), size);
}

KVR_Bitmap KVF_Canvas::GetAsBitmap(const KVF_Rectangle &r) const {
    const KVF_Rectangle m = Imp->Moved(r);
    // Made compatible with the canvas's context, not the memory one, because a new memory context
    // holds a monochrome bitmap and would yield a monochrome copy.
    KVR_Bitmap bitmap = KVR_Bitmap::CreateCompatiableBitmap(Imp->DC, KVF_Point(m.width, m.height));
    HDC memory = KVLOW_WINGDI::CreateCompatibleDC(Imp->DC);
    // Stays null until the bitmap is selected, which tells the handler whether there is a
    // selection to undo before the memory context goes.
    HGDIOBJ previous = nullptr;
    try {
        previous = KVLOW_WINGDI::SelectObject(memory, bitmap.GetBitmapHandle());
        KVLOW_WINGDI::BitBlt(memory, 0, 0, m.width, m.height, Imp->DC, m.x, m.y, SRCCOPY);
    } catch (...) {
        if (previous)
            ::SelectObject(memory, previous);
        ::DeleteDC(memory);
        throw;
    }
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    return bitmap;
}

void KVF_Canvas::DrawFocusIndicator(const KVF_Rectangle &r) {
    if (!(Imp->KeyboardNavigationIndicators & ShowFocusIndicators))
        return;
    const RECT rect = KVF_CanvasImp::ToRECT(Imp->Moved(r));
    // DrawFocusRect works by XOR, so drawing the same rectangle again removes the indicator.
    const BOOL ResultCode = ::DrawFocusRect(Imp->DC, &rect);
    KV_AssertText(ResultCode, "ResultCode", SourceFile);
}

// --- disabled colours --------------------------------------------------------------------------------------

KVR_Color KVF_Canvas::GetDisabledDrawingColor(KVR_Color foreground, KVR_Color background) {
    // Foreground 0 on background 192 gives (0 + 384) / 3 = 128. The sum is formed as int and the
    // result is at most (255 + 510) / 3 = 255, so it fits the byte.
    auto third = [](int f, int b) { return uint8_t((f + 2 * b) / 3); };
    return KVR_Color(third(foreground.GetRed(), background.GetRed()),
                     third(foreground.GetGreen(), background.GetGreen()),
                     third(foreground.GetBlue(), background.GetBlue()));
}

KVR_Color KVF_Canvas::GetDisabledTextColor() const {
    return GetDisabledDrawingColor(GetTextColor(), GetBackgroundColor());
}
