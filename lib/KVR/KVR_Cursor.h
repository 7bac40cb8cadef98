#pragma once
// KVR_Cursor, a mouse cursor as a reference-counted value, with the static operations the GUI
// asks of the mouse and keyboard: the cursor to show next and the moment it is applied, the
// cursor's screen location, confinement to a rectangle, the cursor size and the modifier keys
// and mouse buttons. KVR_CursorUtils builds cursors from bitmaps.

#include "KVR_Bitmap.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_String.h"

#include <w32_gdi.h>

#include <cstdint>

using KVR_Point = KV_Point<int32_t>;
using KVR_Rect = KV_Rectangle<int32_t>;

class KVR_CursorReference {
public:
    KVR_CursorReference(HCURSOR cursor, bool destroyCursor);
    ~KVR_CursorReference();
    KVR_CursorReference(const KVR_CursorReference &) = delete;
    KVR_CursorReference &operator=(const KVR_CursorReference &) = delete;

    int32_t ReferenceCount = 0;
    HCURSOR Cursor;
    // Set for cursors made from bitmaps, which belong to this program alone; system and
    // resource cursors are shared and never destroyed.
    bool DestroyCursor;
};

class KVR_Cursor {
public:
    enum OutOfBoundsResponseType : int32_t {
        OutOfBoundsResponse_Assert = 0,
        OutOfBoundsResponse_Ignore = 1,
        OutOfBoundsResponse_MoveToClosestPoint = 2,
    };
    enum SpecialScreenLocationType : int32_t { SpecialScreenLocation_CenterOfScreen = 0 };

    KVR_Cursor();
    explicit KVR_Cursor(const KV_String &resourceName);
    explicit KVR_Cursor(HCURSOR cursor);
    KVR_Cursor(const KVR_Cursor &other);
    KVR_Cursor &operator=(const KVR_Cursor &other);
    ~KVR_Cursor();

    bool operator==(const KVR_Cursor &other) const { return GetCursorHandle() == other.GetCursorHandle(); }
    HCURSOR GetCursorHandle() const { return Ref->Cursor; }

    static KVR_Cursor LoadStockCursor(const char *identifier);
    static KVR_Point GetCursorSize();
    // Stores the cursor to show; UseCursor applies it, once.
    static void SetCursor(const KVR_Cursor &cursor);
    static void UseCursor();
    static KVR_Cursor GetCursor();
    static KVR_Point GetScreenLocation();
    static void SetScreenLocation(KVR_Point point, OutOfBoundsResponseType response);
    static void SetScreenLocation(SpecialScreenLocationType location);
    static void ClipCursor(const KVR_Rect &R);
    static void DoNotClipCursor();

    static bool IsShiftKeyDown();
    static bool IsLeftShiftKeyDown();
    static bool IsRightShiftKeyDown();
    static bool IsControlKeyDown();
    static bool IsLeftControlKeyDown();
    static bool IsRightControlKeyDown();
    static bool IsAltKeyDown();
    static bool IsLeftMouseButtonDown();
    static bool IsLeftMiddleButtonDown();
    static bool IsLeftRightButtonDown();

    // Adopts a cursor this program made, destroying it with the last handle.
    static KVR_Cursor AdoptPrivateCursor(HCURSOR cursor);

private:
    KVR_Cursor(HCURSOR cursor, bool destroyCursor);
    void Release();

    KVR_CursorReference *Ref = nullptr;
};

class KVR_CursorUtils {
public:
    KVR_CursorUtils() = delete;

    // A cursor size of 0 means the system cursor size, n means n x n.
    static KVR_Cursor CreateCursorFromBitmap_Solid(const KVR_Bitmap &bitmap, int32_t cursorSize);
    static KVR_Cursor CreateCursorFromBitmap_DragCanDrop(const KVR_Bitmap &bitmap, int32_t cursorSize);
    static KVR_Cursor CreateCursorFromBitmap_DragNoDrop(const KVR_Bitmap &bitmap, int32_t cursorSize);

private:
    static KVR_Cursor Imp_CreateCursorFromBitmap_XXX(const KVR_Bitmap &bitmap, const KVR_Bitmap &secondary,
                                                     int32_t cursorSize);
};
