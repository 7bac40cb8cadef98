// Window painting: a paint draws the glyph tree into an off-screen bitmap of exactly the damaged
// area and copies it to the window in one operation. A paint that arrives while another paint of
// the same window runs (a drawing glyph ran a nested message loop) fills its area grey at once
// and has it repainted when the running paint ends.

#include "KVF_Canvas.h"
#include "KVF_Caret.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KVR_Bitmap.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"

#include <w32_gdi_functions.h>
#include <w32_user_api.h>

#include <memory>

namespace {
const char *const SourceFile = "lib/KVF/KVF_WindowPainting";

void CopyBackingBitmapToScreen(HWND hwnd, const RECT &area, KV_Point<int32_t> size, HDC memoryDC) {
    // The window may have been destroyed while its tree drew.
    if (!IsWindow(hwnd))
        return;
    HDC dc = KVLOW_WINUSER::GetDC(hwnd);
    KVLOW_WINGDI::BitBlt(dc, area.left, area.top, size.x, size.y, memoryDC, area.left, area.top, SRCCOPY);
    KVLOW_WINUSER::ReleaseDC(hwnd, dc);
}

// The memory device context of one double-buffered paint, deleted on every exit path.
struct MemoryDC {
    explicit MemoryDC(HBITMAP bitmap)
        : DC(KVLOW_WINGDI::CreateCompatibleDC(nullptr)), Previous(KVLOW_WINGDI::SelectObject(DC, bitmap)) {}
    ~MemoryDC() {
        SelectObject(DC, Previous);
        DeleteDC(DC);
    }
    HDC DC;
    HGDIOBJ Previous;
};

void OnPaintDoubleBuffer(HWND hwnd, KVF_TopLevelGlyph *glyph, const RECT &area, HRGN clip, bool hasFocus) {
    const KV_Point<int32_t> size(area.right - area.left, area.bottom - area.top);
    KVR_Bitmap bitmap = KVR_Bitmap::CreateScreenCompatiableBitmap(size);
    MemoryDC memory(bitmap.GetBitmapHandle());
    KVLOW_WINGDI::SetViewportOrgEx(memory.DC, -area.left, -area.top, nullptr);
    KVF_Canvas canvas(memory.DC, clip, hasFocus);
    canvas.SetClipRegionOffset(KVF_Point(-area.left, -area.top));
    try {
        glyph->ProcessWindowDraw(canvas);
    } catch (const KV_CancelCurrentOperationException &) {
    } catch (const KV_Exception &) {
        // What was drawn stays visible until the window is painted again.
        CopyBackingBitmapToScreen(hwnd, area, size, memory.DC);
        throw;
    }
    CopyBackingBitmapToScreen(hwnd, area, size, memory.DC);
}

void OnPaintRegular(HWND hwnd, KVF_TopLevelGlyph *glyph, HRGN clip, bool hasFocus) {
    HDC dc = KVLOW_WINUSER::GetDC(hwnd);
    struct Release {
        HWND Window;
        HDC DC;
        ~Release() { ReleaseDC(Window, DC); }
    } release{hwnd, dc};
    KVF_Canvas canvas(dc, clip, hasFocus);
    glyph->ProcessWindowDraw(canvas);
}
} // namespace

void KVF_Window::PaintArea(const RECT &area, HRGN clip) {
    KVF_Glyph::FlushPendingLayout();
    // The canvas owns the clip region.
    if (Cust_DoubleBufferPaintOperations())
        OnPaintDoubleBuffer(WindowHandle, TopLevelGlyph, area, clip, HasFocus());
    else
        OnPaintRegular(WindowHandle, TopLevelGlyph, clip, HasFocus());
}

bool KVF_Window::OnPaint() {
    if (ProcessingPaintMessageFlag) {
        PaintReentered();
        return true;
    }
    HWND hwnd = WindowHandle;
    ProcessingPaintMessageFlag = true;
    KVF_Caret::DisableBeforePainting();
    // Also deletes the window when it was destroyed while its tree was drawing.
    struct Finish {
        KVF_Window *W;
        ~Finish() { W->FinishPaint(); }
    } finish{this};

    PAINTSTRUCT ps{};
    KVLOW_WINUSER::BeginPaint(hwnd, &ps);
    KVLOW_WINUSER::EndPaint(hwnd, &ps);
    const RECT area = ps.rcPaint;
    if (area.right <= area.left || area.bottom <= area.top)
        return true;
    HRGN clip = KVLOW_WINGDI::CreateRectRgn(area.left, area.top, area.right, area.bottom);
    try {
        PaintArea(area, clip);
        DrawingFaultReported = false;
    } catch (const KV_CancelCurrentOperationException &) {
    } catch (const KV_Exception &e) {
        if (DeleteAfterPaint)
            return true;
        // A fault that repeats on every paint would otherwise bring up a new report after each.
        if (DrawingFaultReported) {
            KV_Log << "Drawing failed again: " << e.GetName() << ": " << e.GetDescription() << nl;
        } else {
            DrawingFaultReported = true;
            KV_ReportError(e, KV_ReportErrorLevel_Error);
        }
        if (!DeleteAfterPaint)
            KVLOW_WINUSER::InvalidateRect(hwnd, nullptr, FALSE);
    }
    return true;
}

void KVF_Window::FinishPaint() {
    ProcessingPaintMessageFlag = false;
    KVF_Caret::EnableAfterPainting();
    // A window destroyed while it painted is deleted when its paint message unwinds.
    if (DeleteAfterPaint)
        return;
    if (UpdateAfterPaintRegion) {
        InvalidateRgn(WindowHandle, UpdateAfterPaintRegion, FALSE);
        DeleteObject(UpdateAfterPaintRegion);
        UpdateAfterPaintRegion = nullptr;
    }
}

void KVF_Window::PaintReentered() {
    HRGN damaged = KVLOW_WINGDI::CreateRectRgn(0, 0, 1, 1);
    KVLOW_WINUSER::GetUpdateRgn(WindowHandle, damaged, FALSE);
    AddToUpdateAfterPaintMessageRegion(damaged);
    KVLOW_WINGDI::DeleteObject(damaged);
    PAINTSTRUCT ps{};
    HDC dc = KVLOW_WINUSER::BeginPaint(WindowHandle, &ps);
    KVLOW_WINUSER::FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(KVLOW_WINGDI::GetStockObject(GRAY_BRUSH)));
    KVLOW_WINUSER::EndPaint(WindowHandle, &ps);
}

void KVF_Window::ImmediatelyUpdateVisualState(const KV_Rectangle<int32_t> &box) {
    if (box.width == 0 || box.height == 0 || !WindowHandle)
        return;
    const RECT area{box.x, box.y, box.x + box.width, box.y + box.height};
    PaintArea(area, KVLOW_WINGDI::CreateRectRgn(area.left, area.top, area.right, area.bottom));
}

void KVF_Window::InvalidateRect(const KV_Rectangle<int32_t> &rect) {
    if (!WindowHandle)
        return;
    if (ProcessingPaintMessageFlag) {
        AddToUpdateAfterPaintMessageRegion(rect);
        return;
    }
    const RECT r{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    KVLOW_WINUSER::InvalidateRect(WindowHandle, &r, FALSE);
}

void KVF_Window::ValidateRect(const KV_Rectangle<int32_t> &rect) {
    if (!WindowHandle)
        return;
    const RECT r{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    KVLOW_WINUSER::ValidateRect(WindowHandle, &r);
}

void KVF_Window::AddToUpdateAfterPaintMessageRegion(HRGN region) {
    if (!UpdateAfterPaintRegion) {
        UpdateAfterPaintRegion = KVLOW_WINGDI::CreateRectRgn(0, 0, 1, 1);
        KVLOW_WINGDI::CombineRgn(UpdateAfterPaintRegion, region, nullptr, RGN_COPY);
    } else {
        KVLOW_WINGDI::CombineRgn(UpdateAfterPaintRegion, UpdateAfterPaintRegion, region, RGN_OR);
    }
}

void KVF_Window::AddToUpdateAfterPaintMessageRegion(const KV_Rectangle<int32_t> &rect) {
    KV_AssertText(ProcessingPaintMessageFlag, "ProcessingPaintMessageFlag", SourceFile);
    HRGN r = KVLOW_WINGDI::CreateRectRgn(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    AddToUpdateAfterPaintMessageRegion(r);
    KVLOW_WINGDI::DeleteObject(r);
}
