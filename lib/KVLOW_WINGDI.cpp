#include "KVLOW_WINGDI.h"

#include "KVLOW_WIN_Core.h"
#include "KV_StackTrace.h"

#include <w32_gdi_functions.h>
#include <w32_kernel.h>

// Functions whose failure value has all bits set (CLR_INVALID, GDI_ERROR and the like).
template <class R> R KVLOW_WINGDI::CheckedNotAllBits(R result, const char *functionName) {
    if (result == static_cast<R>(-1))
        KVLOW_WIN_ReportFailure(functionName);
    return result;
}

// The print-job functions, which fail with 0 or a negative result.
int KVLOW_WINGDI::CheckedPositive(int result, const char *functionName) {
    if (result <= 0)
        KVLOW_WIN_ReportFailure(functionName);
    return result;
}

HPALETTE KVLOW_WINGDI::CreatePalette(const LOGPALETTE *plpal) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::CreatePalette(plpal), "CreatePalette");
}

BOOL KVLOW_WINGDI::ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT *lprect, LPCSTR lpString,
                               UINT c, const INT *lpDx) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::ExtTextOutA(hdc, x, y, options, lprect, lpString, c, lpDx), "ExtTextOut");
}

BOOL KVLOW_WINGDI::GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetCharWidthA(hdc, iFirst, iLast, lpBuffer), "GetCharWidth");
}

int KVLOW_WINGDI::GetObjectA(HANDLE h, int c, LPVOID pv) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetObjectA(h, c, pv), "GetObject");
}

BOOL KVLOW_WINGDI::GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetTextExtentPoint32A(hdc, lpString, c, psizl), "GetTextExtentPoint32");
}

BOOL KVLOW_WINGDI::GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetTextMetricsA(hdc, lptm), "GetTextMetrics");
}

BOOL KVLOW_WINGDI::PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::PatBlt(hdc, x, y, w, h, rop), "PatBlt");
}

BOOL KVLOW_WINGDI::PolyPolygon(HDC hdc, const POINT *apt, const INT *asz, int csz) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::PolyPolygon(hdc, apt, asz, csz), "PolyPolygon");
}

BOOL KVLOW_WINGDI::Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::Rectangle(hdc, left, top, right, bottom), "Rectangle");
}

HPALETTE KVLOW_WINGDI::SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SelectPalette(hdc, hPal, bForceBkgd), "SelectPalette");
}

BOOL KVLOW_WINGDI::TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::TextOutA(hdc, x, y, lpString, c), "TextOut");
}

BOOL KVLOW_WINGDI::BeginPath(HDC hdc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::BeginPath(hdc), "BeginPath");
}

int KVLOW_WINGDI::CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CombineRgn(hrgnDst, hrgnSrc1, hrgnSrc2, iMode), "CombineRgn");
}

HBITMAP KVLOW_WINGDI::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                                   const void *lpBits) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateBitmap(nWidth, nHeight, nPlanes, nBitCount, lpBits),
                                  "CreateBitmap");
}

HBITMAP KVLOW_WINGDI::CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateCompatibleBitmap(hdc, cx, cy), "CreateCompatibleBitmap");
}

HDC KVLOW_WINGDI::CreateCompatibleDC(HDC hdc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateCompatibleDC(hdc), "CreateCompatibleDC");
}

HDC KVLOW_WINGDI::CreateDCA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA *pdm) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateDCA(pszDriver, pszDevice, pszPort, pdm), "CreateDC");
}

HBITMAP KVLOW_WINGDI::CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER *pbmih, DWORD flInit, const void *pjBits,
                                     const BITMAPINFO *pbmi, UINT iUsage) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateDIBitmap(hdc, pbmih, flInit, pjBits, pbmi, iUsage),
                                  "CreateDIBitmap");
}

HFONT KVLOW_WINGDI::CreateFontIndirectA(const LOGFONTA *lplf) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateFontIndirectA(lplf), "CreateFontIndirect");
}

HDC KVLOW_WINGDI::CreateICA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA *pdm) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateICA(pszDriver, pszDevice, pszPort, pdm), "CreateIC");
}

HBRUSH KVLOW_WINGDI::CreatePatternBrush(HBITMAP hbm) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreatePatternBrush(hbm), "CreatePatternBrush");
}

HPEN KVLOW_WINGDI::CreatePen(int iStyle, int cWidth, COLORREF color) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreatePen(iStyle, cWidth, color), "CreatePen");
}

HRGN KVLOW_WINGDI::CreatePolyPolygonRgn(const POINT *pptl, const INT *pc, int cPoly, int iMode) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreatePolyPolygonRgn(pptl, pc, cPoly, iMode), "CreatePolyPolygonRgn");
}

HRGN KVLOW_WINGDI::CreateRectRgn(int x1, int y1, int x2, int y2) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateRectRgn(x1, y1, x2, y2), "CreateRectRgn");
}

HBRUSH KVLOW_WINGDI::CreateSolidBrush(COLORREF color) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::CreateSolidBrush(color), "CreateSolidBrush");
}

BOOL KVLOW_WINGDI::DeleteDC(HDC hdc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::DeleteDC(hdc), "DeleteDC");
}

BOOL KVLOW_WINGDI::DeleteObject(HGDIOBJ ho) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::DeleteObject(ho), "DeleteObject");
}

BOOL KVLOW_WINGDI::EndPath(HDC hdc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::EndPath(hdc), "EndPath");
}

HPEN KVLOW_WINGDI::ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH *plbrush, DWORD cStyle,
                                const DWORD *pstyle) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::ExtCreatePen(iPenStyle, cWidth, plbrush, cStyle, pstyle), "ExtCreatePen");
}

int KVLOW_WINGDI::ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::ExtSelectClipRgn(hdc, hrgn, mode), "ExtSelectClipRgn");
}

int KVLOW_WINGDI::GetBkMode(HDC hdc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::GetBkMode(hdc), "GetBkMode");
}

int KVLOW_WINGDI::GetRgnBox(HRGN hrgn, LPRECT lprc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::GetRgnBox(hrgn, lprc), "GetRgnBox");
}

int KVLOW_WINGDI::GetROP2(HDC hdc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::GetROP2(hdc), "GetROP2");
}

HGDIOBJ KVLOW_WINGDI::GetStockObject(int i) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::GetStockObject(i), "GetStockObject");
}

int KVLOW_WINGDI::GetStretchBltMode(HDC hdc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::GetStretchBltMode(hdc), "GetStretchBltMode");
}

BOOL KVLOW_WINGDI::GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::GetViewportOrgEx(hdc, lppoint), "GetViewportOrgEx");
}

int KVLOW_WINGDI::IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::IntersectClipRect(hdc, left, top, right, bottom), "IntersectClipRect");
}

int KVLOW_WINGDI::OffsetClipRgn(HDC hdc, int x, int y) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::OffsetClipRgn(hdc, x, y), "OffsetClipRgn");
}

BOOL KVLOW_WINGDI::Polyline(HDC hdc, const POINT *apt, int cpt) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::Polyline(hdc, apt, cpt), "Polyline");
}

BOOL KVLOW_WINGDI::PolyPolyline(HDC hdc, const POINT *apt, const DWORD *asz, DWORD csz) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::PolyPolyline(hdc, apt, asz, csz), "PolyPolyline");
}

int KVLOW_WINGDI::SelectClipRgn(HDC hdc, HRGN hrgn) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::SelectClipRgn(hdc, hrgn), "SelectClipRgn");
}

int KVLOW_WINGDI::SetBkMode(HDC hdc, int mode) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::SetBkMode(hdc, mode), "SetBkMode");
}

int KVLOW_WINGDI::SetROP2(HDC hdc, int rop2) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::SetROP2(hdc, rop2), "SetROP2");
}

int KVLOW_WINGDI::SetStretchBltMode(HDC hdc, int mode) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::SetStretchBltMode(hdc, mode), "SetStretchBltMode");
}

BOOL KVLOW_WINGDI::SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::SetViewportOrgEx(hdc, x, y, lppt), "SetViewportOrgEx");
}

BOOL KVLOW_WINGDI::StrokePath(HDC hdc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return KVLOW_WIN_CheckNonZero(::StrokePath(hdc), "StrokePath");
}

int KVLOW_WINGDI::AbortDoc(HDC hdc) {
    KV_TRACE_FUNCTION();
    return CheckedNotAllBits(::AbortDoc(hdc), "AbortDoc");
}

COLORREF KVLOW_WINGDI::GetNearestColor(HDC hdc, COLORREF color) {
    KV_TRACE_FUNCTION();
    return CheckedNotAllBits(::GetNearestColor(hdc, color), "GetNearestColor");
}

UINT KVLOW_WINGDI::GetTextAlign(HDC hdc) {
    KV_TRACE_FUNCTION();
    return CheckedNotAllBits(::GetTextAlign(hdc), "GetTextAlign");
}

UINT KVLOW_WINGDI::RealizePalette(HDC hdc) {
    KV_TRACE_FUNCTION();
    return CheckedNotAllBits(::RealizePalette(hdc), "RealizePalette");
}

UINT KVLOW_WINGDI::SetTextAlign(HDC hdc, UINT align) {
    KV_TRACE_FUNCTION();
    return CheckedNotAllBits(::SetTextAlign(hdc, align), "SetTextAlign");
}

COLORREF KVLOW_WINGDI::SetTextColor(HDC hdc, COLORREF color) {
    KV_TRACE_FUNCTION();
    return CheckedNotAllBits(::SetTextColor(hdc, color), "SetTextColor");
}

COLORREF KVLOW_WINGDI::GetBkColor(HDC hdc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return CheckedNotAllBits(::GetBkColor(hdc), "GetBkColor");
}

int KVLOW_WINGDI::GetClipRgn(HDC hdc, HRGN hrgn) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return CheckedNotAllBits(::GetClipRgn(hdc, hrgn), "GetClipRgn");
}

COLORREF KVLOW_WINGDI::GetTextColor(HDC hdc) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return CheckedNotAllBits(::GetTextColor(hdc), "GetTextColor");
}

COLORREF KVLOW_WINGDI::SetBkColor(HDC hdc, COLORREF color) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    return CheckedNotAllBits(::SetBkColor(hdc, color), "SetBkColor");
}

int KVLOW_WINGDI::EndDoc(HDC hdc) {
    KV_TRACE_FUNCTION();
    return CheckedPositive(::EndDoc(hdc), "EndDoc");
}

int KVLOW_WINGDI::EndPage(HDC hdc) {
    KV_TRACE_FUNCTION();
    return CheckedPositive(::EndPage(hdc), "EndPage");
}

int KVLOW_WINGDI::StartDocA(HDC hdc, const DOCINFOA *lpdi) {
    KV_TRACE_FUNCTION();
    return CheckedPositive(::StartDocA(hdc, lpdi), "StartDoc");
}

int KVLOW_WINGDI::StartPage(HDC hdc) {
    KV_TRACE_FUNCTION();
    return CheckedPositive(::StartPage(hdc), "StartPage");
}

int KVLOW_WINGDI::GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
                            UINT usage) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    const int result = ::GetDIBits(hdc, hbm, start, cLines, lpvBits, lpbmi, usage);
    if (result == 0 && lpbmi != nullptr && lpbmi->bmiHeader.biHeight != 0)
        KVLOW_WIN_ReportFailure("GetDIBits");
    return result;
}

BOOL KVLOW_WINGDI::LineTo(HDC hdc, int x, int y) {
    KV_TRACE_FUNCTION();
    const BOOL result = ::LineTo(hdc, x, y);
    if (!result)
        KVLOW_WIN_ReportAPIFunctionFailure("LineTo", "Function failed", 0);
    return result;
}

BOOL KVLOW_WINGDI::MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    KV_TRACE_FUNCTION();
    const BOOL result = ::MoveToEx(hdc, x, y, lppt);
    if (!result)
        KVLOW_WIN_ReportAPIFunctionFailure("MoveToEx", "Function failed", 0);
    return result;
}

HGDIOBJ KVLOW_WINGDI::SelectObject(HDC hdc, HGDIOBJ h) {
    KV_TRACE_FUNCTION();
    ::SetLastError(0);
    const HGDIOBJ result = ::SelectObject(hdc, h);
    if (result == nullptr || result == HGDI_ERROR)
        KVLOW_WIN_ReportFailure("SelectObject");
    return result;
}

BOOL KVLOW_WINGDI::AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                              int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn) {
    KV_TRACE_FUNCTION();
    return ::AlphaBlend(hdcDest, xoriginDest, yoriginDest, wDest, hDest, hdcSrc, xoriginSrc, yoriginSrc, wSrc,
                        hSrc, ftn);
}

BOOL KVLOW_WINGDI::BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    KV_TRACE_FUNCTION();
    return ::BitBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, rop);
}

int KVLOW_WINGDI::GetDeviceCaps(HDC hdc, int index) {
    KV_TRACE_FUNCTION();
    return ::GetDeviceCaps(hdc, index);
}

BOOL KVLOW_WINGDI::RectVisible(HDC hdc, const RECT *lprect) {
    KV_TRACE_FUNCTION();
    return ::RectVisible(hdc, lprect);
}

BOOL KVLOW_WINGDI::StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                              int ySrc, int wSrc, int hSrc, DWORD rop) {
    KV_TRACE_FUNCTION();
    return ::StretchBlt(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

int KVLOW_WINGDI::StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                                int ySrc, int SrcWidth, int SrcHeight, const void *lpBits,
                                const BITMAPINFO *lpbmi, UINT iUsage, DWORD rop) {
    KV_TRACE_FUNCTION();
    return ::StretchDIBits(hdc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight, lpBits,
                           lpbmi, iUsage, rop);
}
