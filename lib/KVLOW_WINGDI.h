#pragma once
// Throwing wrappers over the GDI functions: device and information contexts, drawing objects,
// attributes, palettes, bitmaps, lines, shapes, paths, regions and clipping, text, print jobs and
// the alpha blend. Each wrapper has the name and signature of the function it wraps, calls it
// once and returns its result; a failure is handed to KVLOW_WIN_ReportAPIFunctionFailure, which
// by the report method throws, ends the program or only logs (then the wrapper returns the
// failing result). The blits, GetDeviceCaps and RectVisible only pass the call through.

#include <w32_gdi.h>

class KVLOW_WINGDI {
public:
    KVLOW_WINGDI() = delete;

    // Wrappers that report a zero or null result.
    static HPALETTE CreatePalette(const LOGPALETTE *plpal);
    static BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT *lprect, LPCSTR lpString, UINT c,
                            const INT *lpDx);
    static BOOL GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
    static int GetObjectA(HANDLE h, int c, LPVOID pv);
    static BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
    static BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
    static BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
    static BOOL PolyPolygon(HDC hdc, const POINT *apt, const INT *asz, int csz);
    static BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
    static HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
    static BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);

    // Wrappers that report a zero or null result after clearing the last-error code, so that a
    // failure that sets no code gets the generic description.
    static BOOL BeginPath(HDC hdc);
    static int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
    static HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void *lpBits);
    static HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
    static HDC CreateCompatibleDC(HDC hdc);
    static HDC CreateDCA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA *pdm);
    static HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER *pbmih, DWORD flInit, const void *pjBits,
                                  const BITMAPINFO *pbmi, UINT iUsage);
    static HFONT CreateFontIndirectA(const LOGFONTA *lplf);
    static HDC CreateICA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA *pdm);
    static HBRUSH CreatePatternBrush(HBITMAP hbm);
    static HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
    static HRGN CreatePolyPolygonRgn(const POINT *pptl, const INT *pc, int cPoly, int iMode);
    static HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
    static HBRUSH CreateSolidBrush(COLORREF color);
    static BOOL DeleteDC(HDC hdc);
    static BOOL DeleteObject(HGDIOBJ ho);
    static BOOL EndPath(HDC hdc);
    static HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH *plbrush, DWORD cStyle,
                             const DWORD *pstyle);
    static int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
    static int GetBkMode(HDC hdc);
    static int GetRgnBox(HRGN hrgn, LPRECT lprc);
    static int GetROP2(HDC hdc);
    static HGDIOBJ GetStockObject(int i);
    static int GetStretchBltMode(HDC hdc);
    static BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
    static int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
    static int OffsetClipRgn(HDC hdc, int x, int y);
    static BOOL Polyline(HDC hdc, const POINT *apt, int cpt);
    static BOOL PolyPolyline(HDC hdc, const POINT *apt, const DWORD *asz, DWORD csz);
    static int SelectClipRgn(HDC hdc, HRGN hrgn);
    static int SetBkMode(HDC hdc, int mode);
    static int SetROP2(HDC hdc, int rop2);
    static int SetStretchBltMode(HDC hdc, int mode);
    static BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
    static BOOL StrokePath(HDC hdc);

    // Wrappers with a failure test of their own.
    // Fail on -1 (all bits set).
    static int AbortDoc(HDC hdc);
    static COLORREF GetNearestColor(HDC hdc, COLORREF color);
    static UINT GetTextAlign(HDC hdc);
    static UINT RealizePalette(HDC hdc);
    static UINT SetTextAlign(HDC hdc, UINT align);
    static COLORREF SetTextColor(HDC hdc, COLORREF color);
    // Fail on -1 after clearing the last-error code.
    static COLORREF GetBkColor(HDC hdc);
    static int GetClipRgn(HDC hdc, HRGN hrgn);
    static COLORREF GetTextColor(HDC hdc);
    static COLORREF SetBkColor(HDC hdc, COLORREF color);
    // Fail on a result of 0 or less.
    static int EndDoc(HDC hdc);
    static int EndPage(HDC hdc);
    static int StartDocA(HDC hdc, const DOCINFOA *lpdi);
    static int StartPage(HDC hdc);
    // Fails on 0 when the header asks for lines (a height other than 0); clears the code first.
    static int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
                         UINT usage);
    // Fail on 0 with the description "Function failed".
    static BOOL LineTo(HDC hdc, int x, int y);
    static BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
    // Fails on null or HGDI_ERROR after clearing the last-error code.
    static HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);

    // Pass the call through.
    static BOOL AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                           int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn);
    static BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
    static int GetDeviceCaps(HDC hdc, int index);
    static BOOL RectVisible(HDC hdc, const RECT *lprect);
    static BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                           int ySrc, int wSrc, int hSrc, DWORD rop);
    static int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                             int SrcWidth, int SrcHeight, const void *lpBits, const BITMAPINFO *lpbmi,
                             UINT iUsage, DWORD rop);

private:
    template <class R> static R CheckedNotAllBits(R result, const char *functionName);
    static int CheckedPositive(int result, const char *functionName);
};
