/*
 * Wraps cursor handles in counted bodies, keeps one pending cursor for the program, and reads or
 * moves the pointer, its clip rectangle and the key states. SetCursor only records a cursor and
 * raises CursorIsSet; UseCursor hands it to Windows later and lowers the flag. The bitmap
 * functions at the end bring a picture to cursor size, pair it with a mask and go through
 * MakeCursor, whose result owns its handle, unlike cursors loaded from Windows or from resources.
 */
#include "KVR_Cursor.h"

#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KVLOW_WIN_Core.h"
#include "KVR_BitmapUtils.h"
#include "KVR_ReferenceCounting.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "KVR_Cursor.cpp";

constexpr int VK_LBUTTON_ = 1, VK_RBUTTON_ = 2, VK_MBUTTON_ = 4, VK_SHIFT_ = 16, VK_CONTROL_ = 17,
              VK_MENU_ = 18, VK_LSHIFT_ = 160, VK_RSHIFT_ = 161, VK_LCONTROL_ = 162, VK_RCONTROL_ = 163;

// The cursor to apply at the next UseCursor: the standard arrow until one is set.
KVR_Cursor &LastSetCursor() {
    // Built on the first call, so the arrow is loaded then and not during static initialisation.
    static KVR_Cursor cursor;
    return cursor;
}
bool CursorIsSet = false;

bool IsKeyDown(int virtualKey) {
    // The high bit of the key state means down and makes the value negative; the low toggle bit
    // does not affect the test.
    return KVLOW_WINUSER::GetKeyState(virtualKey) < 0;
}

// The screen a cursor may be in: the primary screen, or the virtual screen of several monitors.
KVR_Rect ScreenRect() {
    if (KVLOW_WINUSER::GetSystemMetrics(SM_CMONITORS) <= 1)
        return KVR_Rect(0, 0, KVLOW_WINUSER::GetSystemMetrics(SM_CXSCREEN),
                        KVLOW_WINUSER::GetSystemMetrics(SM_CYSCREEN));
    // The origin can be negative, when a monitor stands left of or above the primary one.
    return KVR_Rect(KVLOW_WINUSER::GetSystemMetrics(SM_XVIRTUALSCREEN),
                    KVLOW_WINUSER::GetSystemMetrics(SM_YVIRTUALSCREEN),
                    KVLOW_WINUSER::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    KVLOW_WINUSER::GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

KVR_Point CursorSizeFor(int32_t cursorSize) {
    return cursorSize == 0 ? KVR_Cursor::GetCursorSize() : KVR_Point(cursorSize, cursorSize);
}

// Puts the hot spot at the centre, (16, 16) for a 32 by 32 cursor. CreateIconIndirect copies both
// bitmaps, so the caller's may go once it returns.
KVR_Cursor MakeCursor(const KVR_Bitmap &mask, const KVR_Bitmap &picture, KVR_Point size) {
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = DWORD(size.x / 2);
    info.yHotspot = DWORD(size.y / 2);
    info.hbmMask = mask.GetBitmapHandle();
    info.hbmColor = picture.GetBitmapHandle();
    HCURSOR hCursor = KVLOW_WINUSER::CreateIconIndirect(&info);
    KV_Assert(hCursor, SourceFile);
    return KVR_Cursor::AdoptPrivateCursor(hCursor);
}

} // namespace

KVR_CursorReference::KVR_CursorReference(HCURSOR cursor, bool destroyCursor)
    : Cursor(cursor), DestroyCursor(destroyCursor) {}

KVR_CursorReference::~KVR_CursorReference() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    // The :: is needed because the member flag of the same name hides the Windows function.
    if (DestroyCursor && Cursor)
        ::DestroyCursor(Cursor);
}

// Cursors from LoadCursorA are shared and must not be destroyed, hence false.
KVR_Cursor::KVR_Cursor() : KVR_Cursor(KVLOW_WINUSER::LoadCursorA(nullptr, IDC_ARROW), false) {}

KVR_Cursor::KVR_Cursor(const KV_String &resourceName)
    : KVR_Cursor(KVLOW_WINUSER::LoadCursorA(KVLOW_WIN_GetInstanceHandle(), resourceName.GetCharPtr()),
                 false) {}

KVR_Cursor::KVR_Cursor(HCURSOR cursor) : KVR_Cursor(cursor, false) {}

KVR_Cursor::KVR_Cursor(HCURSOR cursor, bool destroyCursor)
    : Ref(new KVR_CursorReference(cursor, destroyCursor)) {
    Ref->ReferenceCount = 1;
}

KVR_Cursor::KVR_Cursor(const KVR_Cursor &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVR_Cursor &KVR_Cursor::operator=(const KVR_Cursor &other) {
    KVR_AssignBody(Ref, other.Ref);
    return *this;
}

KVR_Cursor::~KVR_Cursor() {
    if (Ref)
        Release();
}

void KVR_Cursor::Release() {
    KVR_ReleaseBody(Ref);
}

// Takes over the handle: it is destroyed with the last reference, so the caller must not destroy
// it as well.
KVR_Cursor KVR_Cursor::AdoptPrivateCursor(HCURSOR cursor) {
    return KVR_Cursor(cursor, true);
}

KVR_Cursor KVR_Cursor::LoadStockCursor(const char *identifier) {
    return KVR_Cursor(KVLOW_WINUSER::LoadCursorA(nullptr, identifier));
}

KVR_Point KVR_Cursor::GetCursorSize() {
    return {KVLOW_WINUSER::GetSystemMetrics(SM_CXCURSOR), KVLOW_WINUSER::GetSystemMetrics(SM_CYCURSOR)};
}

void KVR_Cursor::SetCursor(const KVR_Cursor &cursor) {
    // The stored copy holds a reference, which keeps the handle alive even if the caller's cursor
    // goes away.
    LastSetCursor() = cursor;
    CursorIsSet = true;
}

void KVR_Cursor::UseCursor() {
    if (!CursorIsSet)
        return;
    // Further calls do nothing until SetCursor runs again, though GetCursor still returns the same
    // cursor.
    CursorIsSet = false;
    KVLOW_WINUSER::SetCursor(LastSetCursor().GetCursorHandle());
}

KVR_Cursor KVR_Cursor::GetCursor() {
    return LastSetCursor();
}

KVR_Point KVR_Cursor::GetScreenLocation() {
    POINT p{};
    KVLOW_WINUSER::GetCursorPos(&p);
    return {p.x, p.y};
}

void KVR_Cursor::SetScreenLocation(KVR_Point point, OutOfBoundsResponseType response) {
    const KVR_Rect screen = ScreenRect();
    // The last pixels inside the screen: an origin of -1920 and a width of 3840 give a lastX of
    // 1919.
    const int32_t lastX = screen.x + screen.width - 1, lastY = screen.y + screen.height - 1;
    if (response == OutOfBoundsResponse_MoveToClosestPoint) {
        point.x = std::max(screen.x, std::min(point.x, lastX));
        point.y = std::max(screen.y, std::min(point.y, lastY));
        KVLOW_WINUSER::SetCursorPos(point.x, point.y);
        return;
    }
    // A point outside leaves the pointer where it is; only OutOfBoundsResponse_Assert reports it.
    const bool inside = point.x >= screen.x && point.x <= lastX && point.y >= screen.y && point.y <= lastY;
    if (inside)
        KVLOW_WINUSER::SetCursorPos(point.x, point.y);
    else if (response == OutOfBoundsResponse_Assert)
        KV_AssertFailed("false", SourceFile);
}

void KVR_Cursor::SetScreenLocation(SpecialScreenLocationType location) {
    KVR_Point point(0, 0);
    if (location == SpecialScreenLocation_CenterOfScreen)
        point = KVR_Point((KVLOW_WINUSER::GetSystemMetrics(SM_CXSCREEN) - 1) / 2,
                          (KVLOW_WINUSER::GetSystemMetrics(SM_CYSCREEN) - 1) / 2);
    else
        KV_AssertFailed("false", SourceFile);
    SetScreenLocation(point, OutOfBoundsResponse_Assert);
}

// The rectangle must lie wholly inside the primary screen, or inside the virtual one when there
// are several monitors. Its far edges may equal the screen's, because the right and bottom of a
// RECT lie just outside it.
void KVR_Cursor::ClipCursor(const KVR_Rect &R) {
    if (KVLOW_WINUSER::GetSystemMetrics(SM_CMONITORS) <= 1) {
        KV_AssertText(R.x >= 0 && R.y >= 0, "R.Origin.X >= 0 and R.Origin.Y >= 0", SourceFile);
        KV_AssertText(R.x + R.width <= KVLOW_WINUSER::GetSystemMetrics(SM_CXSCREEN),
                      "R.Origin.X + R.Extent.X <= KVLOW_WINUSER::GetSystemMetrics (SM_CXSCREEN)", SourceFile);
        KV_AssertText(R.y + R.height <= KVLOW_WINUSER::GetSystemMetrics(SM_CYSCREEN),
                      "R.Origin.Y + R.Extent.Y <= KVLOW_WINUSER::GetSystemMetrics (SM_CYSCREEN)", SourceFile);
    } else {
        const KVR_Rect v = ScreenRect();
        KV_AssertText(R.x >= v.x && R.y >= v.y,
                      "R.Origin.X >= VirtualMonitorOriginX and R.Origin.Y >= VirtualMonitorOriginY",
                      SourceFile);
        KV_AssertText(R.x + R.width <= v.x + v.width,
                      "R.Origin.X + R.Extent.X <= VirtualMonitorOriginX + VirtualMonitorExtentX", SourceFile);
        KV_AssertText(R.y + R.height <= v.y + v.height,
                      "R.Origin.Y + R.Extent.Y <= VirtualMonitorOriginY + VirtualMonitorExtentY", SourceFile);
    }
    // Turns origin and extent into edges: origin (100, 50) with extent (200, 100) becomes 100, 50,
    // 300, 150.
    const RECT rect{R.x, R.y, R.x + R.width, R.y + R.height};
    KVLOW_WINUSER::ClipCursor(&rect);
}

void KVR_Cursor::DoNotClipCursor() {
    KVLOW_WINUSER::ClipCursor(nullptr);
}

bool KVR_Cursor::IsShiftKeyDown() {
    return IsKeyDown(VK_SHIFT_);
}
bool KVR_Cursor::IsLeftShiftKeyDown() {
    return IsKeyDown(VK_LSHIFT_);
}
bool KVR_Cursor::IsRightShiftKeyDown() {
    return IsKeyDown(VK_RSHIFT_);
}
bool KVR_Cursor::IsControlKeyDown() {
    return IsKeyDown(VK_CONTROL_);
}
bool KVR_Cursor::IsLeftControlKeyDown() {
    return IsKeyDown(VK_LCONTROL_);
}
bool KVR_Cursor::IsRightControlKeyDown() {
    return IsKeyDown(VK_RCONTROL_);
}
bool KVR_Cursor::IsAltKeyDown() {
    return IsKeyDown(VK_MENU_);
}
bool KVR_Cursor::IsLeftMouseButtonDown() {
    return IsKeyDown(VK_LBUTTON_);
}
// Tests the middle button alone; the left one plays no part.
bool KVR_Cursor::IsLeftMiddleButtonDown() {
    return IsKeyDown(VK_MBUTTON_);
}
bool KVR_Cursor::IsLeftRightButtonDown() {
    return IsKeyDown(VK_RBUTTON_);
}

// ---- Cursors from bitmaps ----

KVR_Cursor KVR_CursorUtils::CreateCursorFromBitmap_Solid(const KVR_Bitmap &bitmap, int32_t cursorSize) {
    const KVR_Point CursorSize = CursorSizeFor(cursorSize);
    const KVR_Bitmap PrimaryB = bitmap.CreateResized(CursorSize, KVR_Bitmap::ResizeMethod_1, nullptr);
    // The mask is created at CursorSize, so the picture must have come out at exactly that size.
    KV_Assert(CursorSize == PrimaryB.GetSize(), SourceFile);
    KVR_Bitmap mask = KVR_Bitmap::CreateMonochromeBitmap(CursorSize);
    // An all-black mask makes each pixel opaque, so the picture shows as a full rectangle.
    mask.PatBlt(BLACKNESS, KVR_Brush(), KVR_Point(0, 0), KVR_Point(-1, -1), nullptr);
    return MakeCursor(mask, PrimaryB, CursorSize);
}

KVR_Cursor KVR_CursorUtils::CreateCursorFromBitmap_DragCanDrop(const KVR_Bitmap &bitmap, int32_t cursorSize) {
    // Loaded on the first call and reused afterwards.
    static const KVR_Bitmap secondary(KV_String("KVR_DragCanDropBitmap"));
    return Imp_CreateCursorFromBitmap_XXX(bitmap, secondary, cursorSize);
}

KVR_Cursor KVR_CursorUtils::CreateCursorFromBitmap_DragNoDrop(const KVR_Bitmap &bitmap, int32_t cursorSize) {
    static const KVR_Bitmap secondary(KV_String("KVR_DragNoDropBitmap"));
    return Imp_CreateCursorFromBitmap_XXX(bitmap, secondary, cursorSize);
}

KVR_Cursor KVR_CursorUtils::Imp_CreateCursorFromBitmap_XXX(const KVR_Bitmap &bitmap,
                                                           const KVR_Bitmap &secondary, int32_t cursorSize) {
    const KVR_Color key = KVR_Magenta;
    // Two extra pixels each way leave a one-pixel black frame around the centred picture: 30 by 20
    // becomes 32 by 22.
    const KVR_Point framedSize(bitmap.GetWidth() + 2, bitmap.GetHeight() + 2);
    KVR_Bitmap framed = KVR_Bitmap::CreateScreenCompatiableBitmap(framedSize, KVR_Black);
    KVR_BitmapUtils::DrawOn(framed, bitmap, KVR_BitmapUtils::BitmapDrawAlignment_Center);

    // The canvas starts in the key colour, so what the drawings leave uncovered, and magenta in
    // the picture itself, ends up transparent.
    KVR_Bitmap canvas = KVR_Bitmap::CreateScreenCompatiableBitmap(framedSize, key);
    KVR_BitmapUtils::DrawOn(canvas, framed, KVR_BitmapUtils::BitmapDrawAlignment_TopLeft, key);
    KVR_BitmapUtils::DrawOn(canvas, secondary, KVR_BitmapUtils::BitmapDrawAlignment_Center, key);

    const KVR_Point CursorSize = CursorSizeFor(cursorSize);
    KVR_Bitmap CB = canvas.CreateResized(CursorSize, KVR_Bitmap::ResizeMethod_1, nullptr);
    KV_Assert(CursorSize == CB.GetSize(), SourceFile);
    // The mask must be taken while the key colour is still there; afterwards those pixels could
    // not be told from the black frame.
    const KVR_Bitmap mask = CB.CreateMonochrome(key, nullptr);
    // Where the mask is set, Windows combines the colour with the screen by XOR, so black leaves
    // the screen unchanged there.
    CB.ReplaceColor(key, KVR_Black, nullptr);
    return MakeCursor(mask, CB, CursorSize);
}
