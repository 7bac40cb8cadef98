/*
 * Forwards the bitmap's work to the flat GDI+ functions and counts the handles that share one
 * body. Check records the failures, and a later success does not wipe out an earlier one. A new
 * body has no references: the handle that creates it adds the first, and the handle that drops the
 * last one deletes it.
 */
#include "KVPIC_Bitmap.h"

#include "KV_Assert.h"
#include "w32_gdiplus.h"

#include <algorithm>
#include <cmath>

static const char *const SourceFile = "KVPIC_Bitmap.cpp";

KVPIC_Bitmap_Ref::KVPIC_Bitmap_Ref(int32_t width, int32_t height) {
    Check(GdipCreateBitmapFromScan0(width, height, 0, Gdiplus::PixelFormat32bppARGB, nullptr, &Bitmap));
}

KVPIC_Bitmap_Ref::~KVPIC_Bitmap_Ref() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    if (Bitmap)
        GdipDisposeImage(Bitmap);
}

bool KVPIC_Bitmap_Ref::RemoveReference() {
    KV_Assert(ReferenceCount > 0, SourceFile);
    if (ReferenceCount > 0)
        --ReferenceCount;
    return ReferenceCount == 0;
}

bool KVPIC_Bitmap_Ref::Check(int32_t status) {
    if (status != Gdiplus::Ok)
        LastStatus = status;
    return status == Gdiplus::Ok;
}

// A failed query gives 0 and leaves its reason in the last status.
int32_t KVPIC_Bitmap_Ref::GetWidth() {
    UINT width = 0;
    return Check(GdipGetImageWidth(Bitmap, &width)) ? (int32_t)width : 0;
}

int32_t KVPIC_Bitmap_Ref::GetHeight() {
    UINT height = 0;
    return Check(GdipGetImageHeight(Bitmap, &height)) ? (int32_t)height : 0;
}

void KVPIC_Bitmap_Ref::SetPixel(int32_t column, int32_t row, KVR_Color color, double opacityInPercent) {
    // Opacities outside 0 to 100 would wrap around in the alpha byte.
    double alpha = std::clamp(std::trunc(opacityInPercent * 2.5549), 0.0, 255.0);
    Gdiplus::ARGB argb = (Gdiplus::ARGB)alpha << 24 | (Gdiplus::ARGB)color.GetRed() << 16 |
                         (Gdiplus::ARGB)color.GetGreen() << 8 | color.GetBlue();
    Check(GdipBitmapSetPixel(Bitmap, column, row, argb));
}

void KVPIC_Bitmap_Ref::Draw(HDC dc, KV_Point<int32_t> topLeft, KV_Point<int32_t> size) {
    GpGraphics *graphics = nullptr;
    if (!Check(GdipCreateFromHDC(dc, &graphics)))
        return;
    // Makes the rectangle below count in device pixels; the display unit that GDI+ starts with is
    // not a pixel on a printer.
    Check(GdipSetPageUnit(graphics, Gdiplus::UnitPixel));
    Check(GdipDrawImageRectI(graphics, Bitmap, topLeft.x, topLeft.y, size.x, size.y));
    Check(GdipDeleteGraphics(graphics));
}

KVPIC_Bitmap::KVPIC_Bitmap(int32_t width, int32_t height) : Ref(new KVPIC_Bitmap_Ref(width, height)) {
    Ref->AddReference();
}

KVPIC_Bitmap::KVPIC_Bitmap(const KVPIC_Bitmap &other) : Ref(other.Ref) {
    Ref->AddReference();
}

KVPIC_Bitmap &KVPIC_Bitmap::operator=(const KVPIC_Bitmap &other) {
    // Added before Release, so that assigning a bitmap to itself cannot delete the body in
    // between.
    other.Ref->AddReference();
    Release();
    Ref = other.Ref;
    return *this;
}

KVPIC_Bitmap::~KVPIC_Bitmap() {
    Release();
}

void KVPIC_Bitmap::Release() {
    if (Ref->RemoveReference())
        delete Ref;
}
