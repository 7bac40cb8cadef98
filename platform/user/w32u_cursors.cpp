// Cursors, the cursor position and clipping, system metrics, the key state, bitmap resources
// and window device contexts. Cursors carry only their size and hot spot: the headless screen
// shows nothing.

#include "w32_user_api.h"
#include "w32u_internal.h"

#include "w32_error.h"
#include "w32_gdi_functions.h"
#include "w32_kernel.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// One record type serves cursors and icons alike, so a handle from any of the makers below is
// accepted by DestroyCursor, SetCursor and W32SI_GetCursorInfo.
struct CursorRecord {
    SIZE size;
    POINT hotSpot;
    // Set for handles given out by name. DestroyCursor reports success for these but keeps the
    // record.
    bool shared;
    // Stays 0 for resource cursors, icons and those made from bitmaps.
    int systemId = 0; // IDC_ number of a system cursor
};

struct CursorState {
    std::mutex lock;
    std::map<HCURSOR, CursorRecord> cursors;
    // Keys come from ResourceKey, with an extra "I" in front for icons, so a cursor and an icon of
    // the same name get separate handles.
    std::map<std::string, HCURSOR> sharedByName;
    // Only ever moves forward, so the handle of a destroyed cursor is not given out again and is
    // reported as invalid.
    uintptr_t nextHandle = 0x7C000010;
    HCURSOR current = nullptr;
    POINT position{0, 0};
    bool clipped = false;
    // Means something only while clipped is true; lifting the clip leaves the old rectangle here.
    RECT clip{};
};

CursorState &Cursors() {
    static CursorState state;
    return state;
}

// The caller holds the lock, which covers both the handle counter and the map.
HCURSOR NewCursor(CursorState &s, CursorRecord record) {
    HCURSOR h = reinterpret_cast<HCURSOR>(s.nextHandle);
    s.nextHandle += 4;
    s.cursors[h] = record;
    return h;
}

// Returns 0 when no display context can be made. ClampToClip calls this with the cursor lock held,
// and that lock is not recursive, so nothing reached from here may take it.
int ScreenCaps(int index) {
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!dc)
        return 0;
    const int value = GetDeviceCaps(dc, index);
    DeleteDC(dc);
    return value;
}

// Right and bottom are exclusive: with a clip of {10, 10, 20, 20} the point (25, 5) becomes (19,
// 10). The caller holds the lock.
POINT ClampToClip(const CursorState &s, POINT p) {
    const LONG w = ScreenCaps(HORZRES), h = ScreenCaps(VERTRES);
    RECT r = s.clipped ? s.clip : RECT{0, 0, w, h};
    // std::clamp needs its lower bound not above its upper one. The max ensures that for an empty
    // rectangle, which pins the point to its left and top edge.
    p.x = std::clamp(p.x, r.left, std::max(r.left, r.right - 1));
    p.y = std::clamp(p.y, r.top, std::max(r.top, r.bottom - 1));
    return p;
}

// Number 32512 without an instance gives "S:#32512". The text "#5" and the number 5 give the same
// key, in line with the Win32 convention for resource names.
std::string ResourceKey(HINSTANCE instance, LPCSTR name) {
    std::string key = instance ? "R:" : "S:";
    if (IS_INTRESOURCE(name))
        key += "#" + std::to_string((unsigned)(uintptr_t)name);
    else
        key += name;
    return key;
}

} // namespace

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    if (!lpCursorName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The same size and hot spot are used whatever the resource holds; below, the resource is only
    // checked for being there.
    CursorRecord record{{32, 32}, {0, 0}, true};
    if (hInstance) {
        HRSRC found = FindResourceA(hInstance, lpCursorName, RT_CURSOR);
        if (!found)
            return nullptr;
    } else if (!IS_INTRESOURCE(lpCursorName) || (uintptr_t)lpCursorName < 32512 ||
               (uintptr_t)lpCursorName > 32651) {
        // Without an instance only the numbers 32512 to 32651, both included, name a cursor; a
        // text name fails here as well.
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    // Loading the same name again must return the first handle, so the lookup and the insertion
    // below stay under one hold of the lock.
    const std::string key = ResourceKey(hInstance, lpCursorName);
    auto it = s.sharedByName.find(key);
    if (it != s.sharedByName.end())
        return it->second;
    if (!hInstance)
        record.systemId = int((uintptr_t)lpCursorName);
    HCURSOR h = NewCursor(s, record);
    s.sharedByName[key] = h;
    return h;
}

namespace w32u {

// The name is not looked up among the resources here, so there is no failure return. The hot spot
// is the centre of the 32 by 32 icon.
HICON SharedIcon(HINSTANCE instance, LPCSTR name) {
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    const std::string key = "I" + ResourceKey(instance, name);
    auto it = s.sharedByName.find(key);
    if (it != s.sharedByName.end())
        return it->second;
    HICON h = NewCursor(s, CursorRecord{{32, 32}, {16, 16}, true});
    s.sharedByName[key] = h;
    return h;
}

} // namespace w32u

// The bitmaps are only measured, not kept, so they remain the caller's. The mask must have 1 bit
// per pixel, and a colour bitmap must match its size exactly.
HICON CreateIconIndirect(PICONINFO piconinfo) {
    BITMAP mask{};
    if (!piconinfo || !piconinfo->hbmMask || GetObjectA(piconinfo->hbmMask, sizeof mask, &mask) == 0 ||
        mask.bmBitsPixel != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LONG height = mask.bmHeight;
    if (piconinfo->hbmColor) {
        BITMAP color{};
        if (GetObjectA(piconinfo->hbmColor, sizeof color, &color) == 0 || color.bmWidth != mask.bmWidth ||
            color.bmHeight != mask.bmHeight) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    } else {
        height /= 2; // a monochrome cursor stacks its AND and XOR masks
    }
    CursorRecord record{{mask.bmWidth, height}, {0, 0}, false};
    // The caller's hot spot counts only for a cursor; an icon gets its centre. A 32 by 64 mask
    // without a colour bitmap makes a 32 by 32 icon with its hot spot at (16, 16).
    if (!piconinfo->fIcon)
        record.hotSpot = POINT{(LONG)piconinfo->xHotspot, (LONG)piconinfo->yHotspot};
    else
        record.hotSpot = POINT{mask.bmWidth / 2, height / 2};
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    return NewCursor(s, record);
}

BOOL DestroyCursor(HCURSOR hCursor) {
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    auto it = s.cursors.find(hCursor);
    if (it == s.cursors.end()) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    // A shared handle is also held in sharedByName; erasing its record would make later loads of
    // that name return a dead handle.
    if (!it->second.shared) {
        s.cursors.erase(it);
        if (s.current == hCursor)
            s.current = nullptr;
    }
    return TRUE;
}

// Null is a valid argument and sends the back end an image of zero size. For an unknown handle the
// current cursor stays and is returned, so only the last error tells the failure.
HCURSOR SetCursor(HCURSOR hCursor) {
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    HCURSOR previous = s.current;
    // This check must come before the map is indexed below, as operator[] would add a record for
    // an unknown handle.
    if (hCursor && !s.cursors.count(hCursor)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return previous;
    }
    s.current = hCursor;
    // The back end is told only of a change. The call runs with the lock held, so it must not come
    // back into this cursor state.
    if (hCursor != previous) {
        w32u::PointerImage image;
        image.systemId = hCursor ? s.cursors[hCursor].systemId : 0;
        image.width = hCursor ? s.cursors[hCursor].size.cx : 0;
        image.height = hCursor ? s.cursors[hCursor].size.cy : 0;
        image.hotSpot = hCursor ? s.cursors[hCursor].hotSpot : POINT{0, 0};
        w32u::TheBackend().SetPointerShape(nullptr, image);
    }
    return previous;
}

HCURSOR GetCursor() {
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    return s.current;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    *lpPoint = s.position;
    return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
    POINT position;
    {
        // The lock is dropped before the back end is called, so a call back into MoveCursorTo from
        // there would not deadlock.
        CursorState &s = Cursors();
        std::lock_guard guard(s.lock);
        s.position = position = ClampToClip(s, POINT{X, Y});
    }
    // The display's pointer goes there too.
    w32u::TheBackend().WarpPointer(position);
    return TRUE;
}

BOOL ClipCursor(const RECT *lpRect) {
    RECT clip{};
    {
        CursorState &s = Cursors();
        std::lock_guard guard(s.lock);
        s.clipped = lpRect != nullptr;
        if (lpRect)
            s.clip = *lpRect;
        // A new clip takes effect at once: a position outside it is moved to its nearest edge.
        s.position = ClampToClip(s, s.position);
        clip = s.clip;
    }
    // The display keeps its own pointer inside, by warping it back.
    w32u::TheBackend().ConfinePointer(lpRect ? &clip : nullptr);
    return TRUE;
}

// An unknown index gives 0 without setting an error, the same value as the virtual screen's
// origin. Captions and the menu bar are scaled to the screen; frames, icons and scroll bars are
// not.
int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return ScreenCaps(HORZRES);
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return ScreenCaps(VERTRES);
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    case SM_CMONITORS:
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return w32u::kBorder;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
        return w32u::kFixedFrame;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
        return w32u::kThickFrame;
    case SM_CYCAPTION:
        return w32u::ScaledToScreen(w32u::kCaption);
    case SM_CYSMCAPTION:
        return w32u::ScaledToScreen(w32u::kSmallCaption);
    case SM_CYMENU:
        return w32u::ScaledToScreen(w32u::kMenuBar);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return w32u::kDoubleClickSize;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return 16;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMINTRACK:
        return 27;
    case SM_CXMAXIMIZED:
        return ScreenCaps(HORZRES) + 2 * w32u::kThickFrame;
    case SM_CYMAXIMIZED:
        return ScreenCaps(VERTRES) + 2 * w32u::kThickFrame;
    case SM_CXMAXTRACK:
        return ScreenCaps(HORZRES) + 12;
    case SM_CYMAXTRACK:
        return ScreenCaps(VERTRES) + 12;
    default:
        return 0;
    }
}

// Works for icons too. Either output may be null, and an unknown handle returns FALSE without
// setting the last error.
BOOL W32SI_GetCursorInfo(HCURSOR hCursor, SIZE *size, POINT *hotSpot) {
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    auto it = s.cursors.find(hCursor);
    if (it == s.cursors.end())
        return FALSE;
    if (size)
        *size = it->second.size;
    if (hotSpot)
        *hotSpot = it->second.hotSpot;
    return TRUE;
}

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    HRSRC found = FindResourceA(hInstance, lpBitmapName, RT_BITMAP);
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(hInstance, found);
    const BYTE *data = loaded ? static_cast<const BYTE *>(LockResource(loaded)) : nullptr;
    const DWORD size = SizeofResource(hInstance, found);
    BITMAPINFOHEADER header{};
    if (!data || size < sizeof header) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    std::memcpy(&header, data, sizeof header);
    // The arithmetic is in 64 bits because it runs on unchecked header fields: negating the lowest
    // 32-bit height or multiplying a huge width by the depth would overflow 32 bits.
    const int64_t width = header.biWidth;
    const int64_t height = header.biHeight < 0 ? -(int64_t)header.biHeight : header.biHeight;
    const int bits = header.biBitCount;
    // A count of zero means the full table for the depth: 16 entries at 4 bits, none at 24 or 32.
    const int64_t colors =
        header.biClrUsed ? (int64_t)header.biClrUsed : (bits <= 8 ? (int64_t)1 << bits : 0);
    // Rows are padded to 4 bytes: 10 pixels at 1 bit take 4 bytes, 33 pixels at 4 bits take 20.
    const int64_t stride = ((width * bits + 31) / 32) * 4;
    const int64_t paletteOffset = header.biSize;
    const int64_t bitsOffset = paletteOffset + colors * 4;
    // The size test comes last, so the product of stride and height is formed only once both are
    // known to be in range. It ensures that the pixel reads below stay inside the resource.
    if (header.biSize < sizeof header || width <= 0 || height <= 0 || width > 65536 || height > 65536 ||
        header.biCompression != BI_RGB || header.biPlanes != 1 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) || colors > 256 ||
        bitsOffset + stride * height > (int64_t)size) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const BITMAPINFO *info = reinterpret_cast<const BITMAPINFO *>(data);
    // Other depths go on with their header and colour table. CreateBitmap takes no colour table,
    // so for 1 bit the table's meaning has to be worked into the bits first.
    if (bits != 1)
        return CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, data + bitsOffset, info, DIB_RGB_COLORS);

    // Monochrome: device bits are top-down rows padded to 2 bytes, 1 for the brighter entry.
    auto brightness = [&](int index) {
        // A table may declare a single entry; the absent second one counts as black.
        if (index >= colors)
            return 0;
        // Entries are stored blue, green, red. The weights add up to 1000, so white scores 255000.
        const BYTE *q = data + paletteOffset + index * 4;
        return q[0] * 114 + q[1] * 587 + q[2] * 299;
    };
    // With white as entry 0 and black as entry 1 the bits are flipped; with equal entries they
    // stay as they are.
    const bool invert = brightness(0) > brightness(1);
    // Ten pixels take 2 bytes here against 4 in the source row, so the copy below drops the
    // source's extra padding.
    const int64_t deviceRow = ((width + 15) / 16) * 2;
    std::vector<BYTE> device((size_t)(deviceRow * height), 0);
    for (int64_t y = 0; y < height; ++y) {
        // In a bottom-up bitmap of height 3, output row 0 comes from source row 2.
        const int64_t sourceRow = header.biHeight < 0 ? y : height - 1 - y;
        const BYTE *in = data + bitsOffset + stride * sourceRow;
        BYTE *out = device.data() + deviceRow * y;
        for (int64_t b = 0; b < deviceRow; ++b)
            out[b] = b < stride ? (invert ? BYTE(~in[b]) : in[b]) : 0;
    }
    return CreateBitmap((int)width, (int)height, 1, 1, device.data());
}

namespace w32u {

// Stores the point as given, without clamping it or telling the back end; a caller that wants the
// clip respected passes the point through ClampToCursorClip first.
void MoveCursorTo(POINT screen) {
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    s.position = screen;
}

// Only computes; the stored position does not change.
POINT ClampToCursorClip(POINT screen) {
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    return ClampToClip(s, screen);
}

POINT CursorPosition() {
    CursorState &s = Cursors();
    std::lock_guard guard(s.lock);
    return s.position;
}

} // namespace w32u
