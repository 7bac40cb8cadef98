/*
 * Checks how KVR_Cursor sets and applies cursors, moves and clips the pointer, reads keys and
 * builds cursors from bitmaps. The W32SI_ calls set the screen and key state and look into cursor
 * handles, and the KVR_Cursor calls are checked against that state. The cursor, position and
 * clipping outlive a test, so the fixture lifts clipping and tests that depend on a position set
 * it first.
 */
#include "KVR_Cursor.h"
#include "KVR_TestBitmaps.h"

#include "KV_Exception.h"

#include <w32_user_api.h>

#include <gtest/gtest.h>

using namespace kvr_test;

namespace {

class KVRCursor : public AssertThrows {
protected:
    void SetUp() override {
        AssertThrows::SetUp();
        W32SI_SetScreenDevice(1920, 1080, 32, 96);
        // A clip rectangle left by an earlier test would confine the positions set in this one.
        KVR_Cursor::DoNotClipCursor();
    }
};

TEST_F(KVRCursor, UseCursorAppliesASetCursorOnce) {
    // Nothing has been set in this process yet: the screen's cursor is left alone.
    ::SetCursor(nullptr);
    // KVR_Cursor::SetCursor records the cursor and UseCursor puts it on the screen, so this part
    // holds only while no earlier test has set one.
    KVR_Cursor::UseCursor();
    EXPECT_EQ(::GetCursor(), nullptr);
    EXPECT_TRUE(KVR_Cursor::GetCursor() == KVR_Cursor()) << "the arrow until a cursor is set";

    const KVR_Cursor cross = KVR_Cursor::LoadStockCursor(MAKEINTRESOURCEA(32515));
    KVR_Cursor::SetCursor(cross);
    EXPECT_EQ(::GetCursor(), nullptr) << "setting does not change the screen";
    KVR_Cursor::UseCursor();
    EXPECT_EQ(::GetCursor(), cross.GetCursorHandle());
    ::SetCursor(nullptr);
    KVR_Cursor::UseCursor();
    EXPECT_EQ(::GetCursor(), nullptr) << "applied once only";
    EXPECT_TRUE(KVR_Cursor::GetCursor() == cross);
}

TEST_F(KVRCursor, MissingResourceCursorThrows) {
    EXPECT_THROW(KVR_Cursor(KV_String("KVR_NoSuchCursor")), KV_Exception);
}

TEST_F(KVRCursor, ScreenLocationResponses) {
    struct Case {
        KVR_Point target;
        KVR_Cursor::OutOfBoundsResponseType response;
        KVR_Point expected;
    };
    const Case cases[] = {
        {{1920, 5}, KVR_Cursor::OutOfBoundsResponse_MoveToClosestPoint, {1919, 5}},
        {{1920, 5}, KVR_Cursor::OutOfBoundsResponse_Ignore, {100, 100}},
        {{-3, -3}, KVR_Cursor::OutOfBoundsResponse_MoveToClosestPoint, {0, 0}},
        {{1919, 1079}, KVR_Cursor::OutOfBoundsResponse_Assert, {1919, 1079}},
    };
    for (const Case &c : cases) {
        // Each case starts from the same inside point, which is where Ignore must leave the
        // pointer.
        KVR_Cursor::SetScreenLocation({100, 100}, KVR_Cursor::OutOfBoundsResponse_Assert);
        KVR_Cursor::SetScreenLocation(c.target, c.response);
        EXPECT_EQ(KVR_Cursor::GetScreenLocation(), c.expected) << c.target.x << "," << c.target.y;
    }
    KVR_Cursor::SetScreenLocation({100, 100}, KVR_Cursor::OutOfBoundsResponse_Assert);
    EXPECT_THROW(KVR_Cursor::SetScreenLocation({-1, 0}, KVR_Cursor::OutOfBoundsResponse_Assert),
                 KV_Exception);
    // The refused target is rejected before anything moves.
    EXPECT_EQ(KVR_Cursor::GetScreenLocation(), KVR_Point(100, 100));

    KVR_Cursor::SetScreenLocation(KVR_Cursor::SpecialScreenLocation_CenterOfScreen);
    // The centre comes from the last pixels: 1919 / 2 and 1079 / 2, rounded down.
    EXPECT_EQ(KVR_Cursor::GetScreenLocation(), KVR_Point(959, 539));
}

TEST_F(KVRCursor, ClipCursorConfinesToTheRectangle) {
    KVR_Cursor::ClipCursor(KVR_Rect(10, 20, 100, 50));
    // 500,500 is on the screen, so Assert does not fire; the clip rectangle pulls the point back.
    // The rectangle is left, top, width, height: 10 + 100 is 110 and 20 + 50 is 70, and the last
    // pixel is one less.
    KVR_Cursor::SetScreenLocation({500, 500}, KVR_Cursor::OutOfBoundsResponse_Assert);
    EXPECT_EQ(KVR_Cursor::GetScreenLocation(), KVR_Point(109, 69)) << "right 110, bottom 70 exclusive";
    KVR_Cursor::DoNotClipCursor();
    KVR_Cursor::SetScreenLocation({500, 500}, KVR_Cursor::OutOfBoundsResponse_Assert);
    EXPECT_EQ(KVR_Cursor::GetScreenLocation(), KVR_Point(500, 500));
    // 1900 + 100 goes past the screen's width of 1920.
    EXPECT_THROW(KVR_Cursor::ClipCursor(KVR_Rect(1900, 0, 100, 10)), KV_Exception);
}

TEST_F(KVRCursor, KeysAndButtons) {
    struct Case {
        bool (*query)();
        int virtualKey;
    };
    const Case cases[] = {
        {KVR_Cursor::IsShiftKeyDown, 16},        {KVR_Cursor::IsLeftShiftKeyDown, 160},
        {KVR_Cursor::IsRightShiftKeyDown, 161},  {KVR_Cursor::IsControlKeyDown, 17},
        {KVR_Cursor::IsLeftControlKeyDown, 162}, {KVR_Cursor::IsRightControlKeyDown, 163},
        {KVR_Cursor::IsAltKeyDown, 18},          {KVR_Cursor::IsLeftMouseButtonDown, 1},
        {KVR_Cursor::IsLeftMiddleButtonDown, 4}, {KVR_Cursor::IsLeftRightButtonDown, 2},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.query()) << c.virtualKey;
        W32SI_SetKeyDown(c.virtualKey, TRUE);
        EXPECT_TRUE(c.query()) << c.virtualKey;
        // Each query must follow its own code alone: with 160 down, the query for 16 stays false.
        // The key is released afterwards so that the next case starts with none held.
        for (const Case &other : cases) {
            if (other.virtualKey != c.virtualKey) {
                EXPECT_FALSE(other.query()) << other.virtualKey << " while " << c.virtualKey;
            }
        }
        W32SI_SetKeyDown(c.virtualKey, FALSE);
    }
}

TEST_F(KVRCursor, CursorsFromBitmaps) {
    const KVR_Bitmap picture = KVR_Bitmap::CreateScreenCompatiableBitmap({10, 10}, KVR_Red);
    struct Case {
        KVR_Cursor (*make)(const KVR_Bitmap &, int32_t);
        int32_t size;
        LONG expected;
    };
    const Case cases[] = {
        {KVR_CursorUtils::CreateCursorFromBitmap_Solid, 0, 32},
        {KVR_CursorUtils::CreateCursorFromBitmap_Solid, 16, 16},
        {KVR_CursorUtils::CreateCursorFromBitmap_DragCanDrop, 0, 32},
        {KVR_CursorUtils::CreateCursorFromBitmap_DragNoDrop, 0, 32},
        {KVR_CursorUtils::CreateCursorFromBitmap_DragNoDrop, 12, 12},
    };
    for (const Case &c : cases) {
        // The handle is kept outside the block to test that the cursor is destroyed once both
        // cursor and copy are gone.
        HCURSOR handle = nullptr;
        {
            const KVR_Cursor cursor = c.make(picture, c.size);
            handle = cursor.GetCursorHandle();
            SIZE size{};
            POINT hot{};
            ASSERT_TRUE(W32SI_GetCursorInfo(handle, &size, &hot));
            // Size 0 selects 32 pixels, whatever the picture's own 10 by 10; the hot spot is the
            // centre, such as 6,6 for size 12.
            EXPECT_EQ(size.cx, c.expected);
            EXPECT_EQ(size.cy, c.expected);
            EXPECT_EQ(hot.x, c.expected / 2);
            EXPECT_EQ(hot.y, c.expected / 2);
            const KVR_Cursor copy = cursor;
            EXPECT_TRUE(copy == cursor);
        }
        EXPECT_FALSE(W32SI_GetCursorInfo(handle, nullptr, nullptr)) << "destroyed with its last handle";
    }
}

TEST_F(KVRCursor, DragPicturesAreMagentaKeyed) {
    for (const char *name : {"KVR_DragCanDropBitmap", "KVR_DragNoDropBitmap"}) {
        // Braces are needed, since parentheses would make this a function declaration.
        const KVR_Bitmap b{KV_String(name)};
        EXPECT_EQ(b.GetSize(), KVR_Point(24, 24)) << name;
        const Picture rows = ReadBitmap(b);
        EXPECT_EQ(rows[0][0], 'm') << name;
        EXPECT_EQ(rows[12][12], 'w') << name << ": the sign is white at its middle";
    }
}

} // namespace
