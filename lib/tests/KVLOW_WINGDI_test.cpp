/*
 * Checks which GDI results the wrappers report as failures and which they hand back, then the
 * utilities that save and restore a clipping region and read device capabilities. Failures are
 * provoked with a handle that is no GDI object, or with arguments and calls that GDI refuses.
 * DescribeFailure turns the resulting exception into a name and a text joined by a bar. Tests that
 * need a working context own a MemoryDC, which cleans up when the test ends.
 */
#include "KVLOW_WINGDI.h"

#include "KVLOW_WINGDI_Utils.h"
#include "KVLOW_WIN_Core.h"
#include "KVTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <w32_gdi_functions.h>
#include <w32_kernel.h>

namespace {

HDC NotADC() {
    return reinterpret_cast<HDC>(uintptr_t(0x7654321));
}

std::string SystemText(DWORD code) {
    return Str(KVLOW_WIN_Code_ErrorCodeToMessage(code));
}

// A memory device context drawing into a 64 x 64 bitmap, for one test.
class MemoryDC {
public:
    // A new memory context starts with a 1 x 1 monochrome bitmap, so a 32-bit one is selected in
    // its place. SelectObject returns the bitmap it replaced, which the destructor needs.
    MemoryDC() : DC(CreateCompatibleDC(nullptr)), Bitmap(CreateBitmap(64, 64, 1, 32, nullptr)) {
        Previous = SelectObject(DC, Bitmap);
    }
    ~MemoryDC() {
        // The original bitmap goes back first: GDI does not delete a bitmap that is still selected
        // into a context.
        SelectObject(DC, Previous);
        DeleteDC(DC);
        DeleteObject(Bitmap);
    }
    operator HDC() const { return DC; }

private:
    HDC DC;
    HBITMAP Bitmap;
    HGDIOBJ Previous;
};

} // namespace

TEST(KVLOW_WINGDI, FailuresAreReportedUnderTheFunctionName) {
    MemoryDC memory;
    const std::string badHandle = SystemText(ERROR_INVALID_HANDLE);
    const std::string badParameter = SystemText(ERROR_INVALID_PARAMETER);
    DOCINFOA doc{sizeof(DOCINFOA), "x", nullptr, nullptr, 0};
    struct Case {
        std::function<void()> call;
        std::string expected;
    } cases[] = {
        {[] { KVLOW_WINGDI::DeleteObject(NotADC()); }, "Function DeleteObject Failed|" + badHandle},
        {[] { KVLOW_WINGDI::CreatePen(99, 1, 0); }, "Function CreatePen Failed|" + badParameter},
        {[] { KVLOW_WINGDI::SelectObject(NotADC(), GetStockObject(BLACK_PEN)); },
         "Function SelectObject Failed|" + badHandle},
        {[] { KVLOW_WINGDI::GetBkColor(NotADC()); }, "Function GetBkColor Failed|" + badHandle},
        {[] { KVLOW_WINGDI::SetTextColor(NotADC(), 0); }, "Function SetTextColor Failed|" + badHandle},
        {[] { KVLOW_WINGDI::TextOutA(NotADC(), 0, 0, "x", 1); }, "Function TextOut Failed|" + badHandle},
        {[] { KVLOW_WINGDI::CreateDCA("winspool", "No Such Printer", nullptr, nullptr); },
         "Function CreateDC Failed|" + badParameter},
        {[&] { KVLOW_WINGDI::StartDocA(memory, &doc); }, "Function StartDoc Failed|" + badParameter},
        {[&] { KVLOW_WINGDI::EndDoc(memory); }, "Function EndDoc Failed|" + badParameter},
        {[] { KVLOW_WINGDI::LineTo(NotADC(), 1, 1); }, "Function LineTo Failed|Function failed"},
        {[] { KVLOW_WINGDI::MoveToEx(NotADC(), 1, 1, nullptr); }, "Function MoveToEx Failed|Function failed"},
    };
    // LineTo and MoveToEx are expected to give the fixed text "Function failed", where the other
    // cases carry the system's text for an error code.
    for (const Case &c : cases)
        EXPECT_EQ(DescribeFailure(c.call), c.expected);
}

TEST(KVLOW_WINGDI, ResultsThatAreNotFailures) {
    MemoryDC memory;
    // Removing clipping answers the region's kind, not 0.
    EXPECT_NE(KVLOW_WINGDI::SelectClipRgn(memory, nullptr), 0);
    // GetDIBits asked for no lines (a zero height) may answer 0.
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 4, 4);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // The bitmap handle is bad, so GetDIBits answers 0, but with a height and a line count of 0
    // that is no sign of failure.
    EXPECT_NO_THROW(KVLOW_WINGDI::GetDIBits(memory, reinterpret_cast<HBITMAP>(NotADC()), 0, 0, nullptr, &info,
                                            DIB_RGB_COLORS));
    // With height and line count both 4, the same bad handle has to make the wrapper throw.
    info.bmiHeader.biHeight = 4;
    EXPECT_THROW(KVLOW_WINGDI::GetDIBits(memory, reinterpret_cast<HBITMAP>(NotADC()), 0, 4, nullptr, &info,
                                         DIB_RGB_COLORS),
                 KV_Exception);
    DeleteObject(bitmap);
    // The pass-through wrappers leave the test to the caller.
    EXPECT_EQ(KVLOW_WINGDI::BitBlt(NotADC(), 0, 0, 1, 1, memory, 0, 0, SRCCOPY), FALSE);
    EXPECT_EQ(KVLOW_WINGDI::GetDeviceCaps(NotADC(), HORZRES), 0);
}

TEST(KVLOW_WINGDI_Utils, ClippingRegionSavedAndRestored) {
    MemoryDC memory;
    // GetClipRgn copies into a region that must already exist. It returns 1 when it has copied one
    // and 0 when the context has no clipping.
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    {
        // A context without clipping stays without clipping.
        KVLOW_WINGDI_Utils_DeviceContextClippingRegionState state;
        state.SaveClippingRegion(memory);
        IntersectClipRect(memory, 5, 5, 10, 10);
        state.RestoreClippingRegion(memory);
        EXPECT_EQ(GetClipRgn(memory, probe), 0);
    }
    {
        KVLOW_WINGDI_Utils_DeviceContextClippingRegionState state;
        IntersectClipRect(memory, 1, 2, 30, 40);
        state.SaveClippingRegion(memory);
        // Narrows the saved rectangle, so a restore that did nothing would leave the left edge at
        // 5 instead of 1.
        IntersectClipRect(memory, 5, 5, 10, 10);
        state.RestoreClippingRegion(memory);
        ASSERT_EQ(GetClipRgn(memory, probe), 1);
        RECT box;
        GetRgnBox(probe, &box);
        EXPECT_EQ(box.left, 1);
        EXPECT_EQ(box.top, 2);
        EXPECT_EQ(box.right, 30);
        EXPECT_EQ(box.bottom, 40);
        // Restoring again without a new save removes clipping.
        state.RestoreClippingRegion(memory);
        EXPECT_EQ(GetClipRgn(memory, probe), 0);
        // The destructor frees a region still held.
        IntersectClipRect(memory, 1, 1, 2, 2);
        state.SaveClippingRegion(memory);
    }
    DeleteObject(probe);
}

TEST(KVLOW_WINGDI_Utils, RestoringWithoutSavingAsserts) {
    MemoryDC memory;
    // This state has never saved anything. A second restore after one save is accepted in the test
    // above, so what fails here is a restore with no save before it at all.
    KVLOW_WINGDI_Utils_DeviceContextClippingRegionState state;
    const std::string failure = DescribeFailure([&] { state.RestoreClippingRegion(memory); });
    EXPECT_NE(failure.find("StateSaved"), std::string::npos) << failure;
}

TEST(KVLOW_WINGDI_Utils, DeviceCapsOfADeviceWithAPhysicalSize) {
    MemoryDC memory;
    EXPECT_EQ(KVLOW_WINGDI_Utils_GetDeviceCaps_Safe(memory, HORZSIZE), GetDeviceCaps(memory, HORZSIZE));
    EXPECT_EQ(KVLOW_WINGDI_Utils_GetDeviceCaps_Safe(memory, LOGPIXELSX), GetDeviceCaps(memory, LOGPIXELSX));
}
