// The node pictures of the four list looks: their shapes, sizes and transparency as drawn, the
// choice by node and focus state, the shared instances, and which looks follow a change of the
// window colours.

#include "KVF_ListGlyphNodeBitmapSet.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DS = KVF_ListGlyphElementDrawState;
using L = KVF_ListGlyph;

// It must differ from the ink colours and from the window background, because Drawn takes a pixel
// of this colour for one that the picture left unpainted.
constexpr COLORREF Ground = RGB(0, 128, 0);

// The default focus state suits the tests that look at shapes, where the focus plays no part.
DS State(DS::NodeStateType node, DS::FocusStateType focus = DS::FocusState_OtherElement) {
    DS s;
    s.NodeState = node;
    s.FocusState = focus;
    return s;
}

// The picture drawn with transparency on a green ground: "#" where the ink colour shows, "o" for
// the window background, "." where the ground shows through, "?" for anything else; one text line
// per row.
std::vector<std::string> Drawn(const KVR_TransparentBitmap &b, KVR_Color ink) {
    const KVF_Point size(b.GetSize().x, b.GetSize().y);
    // The canvas has exactly the picture's size and is filled with the ground colour, so the text
    // has one character for each pixel of the bitmap.
    BitmapCanvas c(size.x, size.y, false, Ground);
    b.Draw(c.Pixels.dc, KVR_Bitmap::PointType(0, 0), b.GetSize());
    std::vector<std::string> rows;
    for (int y = 0; y < size.y; ++y) {
        std::string row;
        for (int x = 0; x < size.x; ++x) {
            const KVR_Color p = c.At(x, y);
            // The ground is tested first and by its packed value, since it is a COLORREF. A sign
            // drawn in a colour other than the given ink turns to "?", so a wrong colour fails the
            // comparison just as a wrong shape does.
            row += p.GetPackedValue() == Ground                                 ? '.'
                   : p == ink                                                   ? '#'
                   : p == KVF_GetColorMetric(KVF_ColorMetric_ControlBackground) ? 'o'
                                                                                : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Reads the metric at each call and returns a copy, so a value kept from before a colour change
// still holds the old colour.
KVR_Color TextColor() {
    return KVF_GetColorMetric(KVF_ColorMetric_ControlText);
}

// The signs' insides are the window background, so a sign covers the tree's lines; around them
// the picture is transparent.
TEST(KVF_ListGlyphNodeBitmapSet, PlainAndWin95SignsInTheTextColourOnATransparentGround) {
    EnsureFrameworkInitialized();
    const KVF_ListGlyphNodeBitmapSet *plain = KVF_GetSharedListGlyphNodeBitmapSet(L::ListNodeBitmapSet_Plain);
    const KVF_ListGlyphNodeBitmapSet *win95 = KVF_GetSharedListGlyphNodeBitmapSet(L::ListNodeBitmapSet_Win95);
    // Ends the test here if a look is missing, since both pointers are dereferenced below.
    ASSERT_TRUE(plain && win95);
    // The plain sign is a hollow plus with arms four pixels wide. The open picture keeps the four
    // middle rows of the bar and leaves out the vertical arm.
    const std::vector<std::string> plainClosed = {
        "...####...", "...#oo#...", "...#oo#...", "####oo####", "#oooooooo#",
        "#oooooooo#", "####oo####", "...#oo#...", "...#oo#...", "...####...",
    };
    const std::vector<std::string> plainOpen = {
        "..........", "..........", "..........", "##########", "#oooooooo#",
        "#oooooooo#", "##########", "..........", "..........", "..........",
    };
    // Here the sign is a framed box with a plus five pixels long inside; the open picture drops
    // the vertical stroke and keeps the frame.
    const std::vector<std::string> win95Closed = {
        "#########", "#ooooooo#", "#ooo#ooo#", "#ooo#ooo#", "#o#####o#",
        "#ooo#ooo#", "#ooo#ooo#", "#ooooooo#", "#########",
    };
    const std::vector<std::string> win95Open = {
        "#########", "#ooooooo#", "#ooooooo#", "#ooooooo#", "#o#####o#",
        "#ooooooo#", "#ooooooo#", "#ooooooo#", "#########",
    };
    // An element without children still gets a picture of full size, in which each pixel is
    // transparent.
    const std::vector<std::string> emptyTen(10, ".........."), emptyNine(9, ".........");
    // Both focus states must give the same pixels. The check after the loop compares addresses
    // instead, so it tells apart two bitmaps that look alike.
    for (DS::FocusStateType focus : {DS::FocusState_FocusElement, DS::FocusState_OtherElement}) {
        EXPECT_EQ(Drawn(plain->GetBitmap(State(DS::NodeState_Closed, focus)), TextColor()), plainClosed);
        EXPECT_EQ(Drawn(plain->GetBitmap(State(DS::NodeState_Open, focus)), TextColor()), plainOpen);
        EXPECT_EQ(Drawn(plain->GetBitmap(State(DS::NodeState_NoChildren, focus)), TextColor()), emptyTen);
    }
    // The focus row has its own pictures.
    EXPECT_NE(&plain->GetBitmap(State(DS::NodeState_Closed, DS::FocusState_FocusElement)),
              &plain->GetBitmap(State(DS::NodeState_Closed, DS::FocusState_ListNotFocused)));
    EXPECT_EQ(Drawn(win95->GetBitmap(State(DS::NodeState_Closed)), TextColor()), win95Closed);
    EXPECT_EQ(Drawn(win95->GetBitmap(State(DS::NodeState_Open)), TextColor()), win95Open);
    EXPECT_EQ(Drawn(win95->GetBitmap(State(DS::NodeState_NoChildren)), TextColor()), emptyNine);
}

TEST(KVF_ListGlyphNodeBitmapSet, SubtleSignsStayGrey) {
    EnsureFrameworkInitialized();
    const KVF_ListGlyphNodeBitmapSet *subtle =
        KVF_GetSharedListGlyphNodeBitmapSet(L::ListNodeBitmapSet_Subtle);
    // The ink is a fixed grey and not the text colour metric. Signs drawn in any other colour
    // would read "?" below.
    const KVR_Color grey(128, 128, 128);
    // The sign takes 7 by 7 pixels, with a transparent margin of one pixel around it in the 9 by 9
    // picture.
    const std::vector<std::string> closed = {
        ".........", "...###...", "...#o#...", ".###o###.", ".#ooooo#.",
        ".###o###.", "...#o#...", "...###...", ".........",
    };
    const std::vector<std::string> open = {
        ".........", ".........", ".........", ".#######.", ".#ooooo#.",
        ".#######.", ".........", ".........", ".........",
    };
    EXPECT_EQ(Drawn(subtle->GetBitmap(State(DS::NodeState_Closed)), grey), closed);
    EXPECT_EQ(Drawn(subtle->GetBitmap(State(DS::NodeState_Open)), grey), open);
    EXPECT_EQ(Drawn(subtle->GetBitmap(State(DS::NodeState_NoChildren)), grey),
              std::vector<std::string>(9, "........."));
}

// The triangle pictures are opaque: white ground (the window background), a dark core.
TEST(KVF_ListGlyphNodeBitmapSet, TrianglesPointRightWhenClosedAndDownWhenOpen) {
    EnsureFrameworkInitialized();
    const KVF_ListGlyphNodeBitmapSet *triangle =
        KVF_GetSharedListGlyphNodeBitmapSet(L::ListNodeBitmapSet_Triangle);
    const KVR_Color background = KVF_GetColorMetric(KVF_ColorMetric_ControlBackground);
    // Returns the dark pixels counted by row and by column. Its own checks for opacity and for the
    // corner colour run for each node state it is called with, the childless one included.
    auto darkest = [&](DS::NodeStateType node) {
        const KVR_TransparentBitmap &b = triangle->GetBitmap(State(node));
        BitmapCanvas c(12, 12, false, Ground);
        b.Draw(c.Pixels.dc, KVR_Bitmap::PointType(0, 0), b.GetSize());
        // Per row and per column, how many pixels are darker than halfway.
        std::vector<int> rows(12), columns(12);
        int ground = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const KVR_Color p = c.At(x, y);
                // The comparison counts as 0 or 1, so this sums the pixels that the picture left
                // unpainted.
                ground += p.GetPackedValue() == Ground;
                if (p.GetRed() < 128) {
                    ++rows[y];
                    ++columns[x];
                }
            }
        EXPECT_EQ(ground, 0) << "no pixel is transparent";
        EXPECT_EQ(c.At(0, 0), background);
        return std::make_pair(rows, columns);
    };
    const auto [closedRows, closedColumns] = darkest(DS::NodeState_Closed);
    const auto [openRows, openColumns] = darkest(DS::NodeState_Open);
    // Pointing right: the columns shrink from left to right; pointing down: the rows shrink.
    EXPECT_GT(closedColumns[4], closedColumns[7]);
    // Column 7 must still hold dark pixels; otherwise a shape that simply stops before it would
    // pass as a tapering one.
    EXPECT_GT(closedColumns[7], 0);
    // The open triangle is the closed one mirrored on the diagonal, so column 4 of the one has as
    // many dark pixels as row 4 of the other, and likewise the other way round.
    EXPECT_EQ(closedColumns, openRows);
    EXPECT_EQ(closedRows, openColumns);
    // No dark pixel at all, and by the check in the lambda no transparent one either: the
    // childless picture is an opaque light square.
    EXPECT_EQ(darkest(DS::NodeState_NoChildren).first, std::vector<int>(12, 0));
}

TEST(KVF_ListGlyphNodeBitmapSet, EveryPictureFitsTheIndentationStep) {
    EnsureFrameworkInitialized();
    struct Look {
        L::ListNodeBitmapSetCodeType Code;
        int Size;
    };
    // The number is the expected edge length; the pictures are square.
    for (const Look &look : {Look{L::ListNodeBitmapSet_Plain, 10}, Look{L::ListNodeBitmapSet_Triangle, 12},
                             Look{L::ListNodeBitmapSet_Win95, 9}, Look{L::ListNodeBitmapSet_Subtle, 9}}) {
        const KVF_ListGlyphNodeBitmapSet *set = KVF_GetSharedListGlyphNodeBitmapSet(look.Code);
        ASSERT_TRUE(set);
        EXPECT_EQ(set, KVF_GetSharedListGlyphNodeBitmapSet(look.Code)) << "one instance per look";
        // Six pictures for each look, and all must have the same size, so a row's picture does not
        // change its size when the node opens or the focus moves.
        for (DS::NodeStateType node : {DS::NodeState_Open, DS::NodeState_Closed, DS::NodeState_NoChildren})
            for (DS::FocusStateType focus : {DS::FocusState_FocusElement, DS::FocusState_ListNotFocused}) {
                const KVR_Bitmap::PointType size = set->GetBitmap(State(node, focus)).GetSize();
                EXPECT_EQ(size.x, look.Size);
                EXPECT_EQ(size.y, look.Size);
            }
    }
    // The code for no look and a code outside the known ones both answer null, so a caller has to
    // check the result before using it.
    EXPECT_EQ(KVF_GetSharedListGlyphNodeBitmapSet(L::ListNodeBitmapSet_None), nullptr);
    EXPECT_EQ(KVF_GetSharedListGlyphNodeBitmapSet(static_cast<L::ListNodeBitmapSetCodeType>(7)), nullptr);

    // A list starts with the Win95 look; an unknown code leaves the look as it was.
    L list(L::ListMode_Hierarchical);
    EXPECT_EQ(list.GetNodeBitmapSet(), KVF_GetSharedListGlyphNodeBitmapSet(L::ListNodeBitmapSet_Win95));
    // Triangle is set first because it is not the starting look. If the unknown code 9 reset the
    // list to Win95 instead of being ignored, the next check would show it.
    list.SetNodeBitmapSet(L::ListNodeBitmapSet_Triangle);
    list.SetNodeBitmapSet(static_cast<L::ListNodeBitmapSetCodeType>(9));
    EXPECT_EQ(list.GetNodeBitmapSet(), KVF_GetSharedListGlyphNodeBitmapSet(L::ListNodeBitmapSet_Triangle));
    // Unlike an unknown code, this one is obeyed and takes the look away. The list then answers a
    // default bitmap whose primary picture is null.
    list.SetNodeBitmapSet(L::ListNodeBitmapSet_None);
    EXPECT_EQ(list.GetNodeBitmapSet(), nullptr);
    EXPECT_TRUE(list.GetDefaultListNodeBitmap(State(DS::NodeState_Closed)).GetPrimary().IsNull());
}

TEST(KVF_ListGlyphNodeBitmapSet, PlainAndTriangleFollowAChangedTextColourWin95KeepsItsOwn) {
    EnsureFrameworkInitialized();
    // These are the test's own instances, constructed while the old text colour is in force, so
    // the change below has to reach sets that already exist.
    KVF_PlainListGlyphNodeBitmapSet plain;
    KVF_TriangleListGlyphNodeBitmapSet triangle;
    KVF_Win95ListGlyphNodeBitmapSet win95;
    const KVR_Color before = TextColor();
    const KVR_Color red(200, 0, 0);
    // The metric is returned by reference, so the assignment changes it for the whole process.
    KVF_GetColorMetric(KVF_ColorMetric_ControlText) = red;
    // Nothing else in this test tells the sets about the new colour, so the raised counter must go
    // with the assignment.
    ++KVF_SystemMetricsChangeCounter;

    const DS closed = State(DS::NodeState_Closed);
    // The top row is enough: its four ink pixels match only if they have the new red. The Win95
    // row is compared with the old colour, which it must have kept.
    EXPECT_EQ(Drawn(plain.GetBitmap(closed), red)[0], "...####...");
    EXPECT_EQ(Drawn(win95.GetBitmap(closed), before)[0], "#########");
    // The triangle's darkest pixel is now the new text colour's shade.
    const KVR_TransparentBitmap &t = triangle.GetBitmap(closed);
    BitmapCanvas c(12, 12, false, Ground);
    t.Draw(c.Pixels.dc, KVR_Bitmap::PointType(0, 0), t.GetSize());
    // The limits leave room for shading. A pixel still black fails for its red, and one of white
    // background fails for its green.
    EXPECT_GT(c.At(5, 6).GetRed(), 150);
    EXPECT_LT(c.At(5, 6).GetGreen(), 120);

    // Puts the old colour back and raises the counter again, so that tests run later in this
    // process do not draw in red. The checks above do not end the test when they fail, so this is
    // reached in that case too.
    KVF_GetColorMetric(KVF_ColorMetric_ControlText) = before;
    ++KVF_SystemMetricsChangeCounter;
}

} // namespace
