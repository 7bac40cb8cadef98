/*
 * Obtains GDI brush handles and shares them between copies through one counted body. A constructor
 * creates a brush or fetches a stock one, then calls Adopt, telling it whether the body must
 * delete the handle later. Copying and assigning move the count and leave GDI alone. The handle is
 * deleted when the body is destroyed, which the assertion there expects at a count of zero.
 */
#include "KVR_Brush.h"

#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KVLOW_WIN_Core.h"
#include "KVR_Bitmap.h"
#include "KVR_ReferenceCounting.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "KVR_Brush.cpp";

// Indexed by StockBrushCodeType, so the order must follow that enum: code 3 picks LTGRAY_BRUSH.
constexpr int StockObjectOfCode[KVR_Brush::StockBrushCode_Num] = {BLACK_BRUSH,  DKGRAY_BRUSH, GRAY_BRUSH,
                                                                  LTGRAY_BRUSH, NULL_BRUSH,   WHITE_BRUSH};

} // namespace

KVR_BrushReference::KVR_BrushReference(HBRUSH brush, bool deleteBrush)
    : Brush(brush), DeleteBrush(deleteBrush) {}

KVR_BrushReference::~KVR_BrushReference() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    if (DeleteBrush && Brush)
        KVLOW_WINGDI::DeleteObject(Brush);
}

// Overwrites Ref without releasing it, so it suits only an object that has no body yet. The body
// starts at count zero; the one set here stands for this object.
void KVR_Brush::Adopt(HBRUSH brush, bool deleteBrush) {
    Ref = new KVR_BrushReference(brush, deleteBrush);
    Ref->ReferenceCount = 1;
}

void KVR_Brush::Release() {
    KVR_ReleaseBody(Ref);
}

KVR_Brush::KVR_Brush() {
    Adopt(static_cast<HBRUSH>(KVLOW_WINGDI::GetStockObject(WHITE_BRUSH)), false);
}

KVR_Brush::KVR_Brush(const KV_String &resourceName) {
    HBITMAP bitmap = KVLOW_WINUSER::LoadBitmapA(KVLOW_WIN_GetInstanceHandle(), resourceName.GetCharPtr());
    HBRUSH brush = nullptr;
    try {
        brush = KVLOW_WINGDI::CreatePatternBrush(bitmap);
    } catch (...) {
        // GDI gives a pattern brush its own copy of the pattern, so the bitmap can go at once, on
        // failure as on success.
        KVLOW_WINGDI::DeleteObject(bitmap);
        throw;
    }
    KVLOW_WINGDI::DeleteObject(bitmap);
    Adopt(brush, true);
}

KVR_Brush::KVR_Brush(KVR_Color color) {
    Adopt(KVLOW_WINGDI::CreateSolidBrush(color.GetPackedValue()), true);
}

KVR_Brush::KVR_Brush(const KVR_Bitmap &aBitmap) {
    KV_Assert(aBitmap.GetSize() == KVR_Bitmap::PointType(8, 8), SourceFile);
    Adopt(KVLOW_WINGDI::CreatePatternBrush(aBitmap.GetBitmapHandle()), true);
}

KVR_Brush::KVR_Brush(int stockObject) {
    HBRUSH hBrush = static_cast<HBRUSH>(KVLOW_WINGDI::GetStockObject(stockObject));
    KV_Assert(hBrush, SourceFile);
    Adopt(hBrush, false);
}

KVR_Brush::KVR_Brush(StockBrushCodeType StockBrushCode) {
    KV_Assert(StockBrushCode < KVR_Brush::StockBrushCode_Num, SourceFile);
    HBRUSH hBrush = nullptr;
    if (StockBrushCode >= 0 && StockBrushCode < StockBrushCode_Num)
        hBrush = static_cast<HBRUSH>(KVLOW_WINGDI::GetStockObject(StockObjectOfCode[StockBrushCode]));
    KV_Assert(hBrush, SourceFile);
    Adopt(hBrush, false);
}

KVR_Brush::KVR_Brush(const KVR_Brush &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVR_Brush &KVR_Brush::operator=(const KVR_Brush &other) {
    KVR_AssignBody(Ref, other.Ref);
    return *this;
}

KVR_Brush::~KVR_Brush() {
    if (Ref)
        Release();
}
