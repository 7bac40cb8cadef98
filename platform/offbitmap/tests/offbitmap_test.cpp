/*
 * Draws small figures and compares the whole bitmap as text rows, so a wrong pixel shows by its
 * position. Canvas makes the setup calls in the order the kit needs, and the drawing tests use
 * grids whose pixel centres can be worked out by hand. The last two tests use a bare Kit to check
 * refused calls, the recorded status and the handle left behind.
 */
#include "offbitmap.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using offbitmap::Kit;

// A started kit with one selected bitmap of w x h pixels whose world units run over the given extent.
struct Canvas {
    Kit kit;
    int handle = 0;
    int w, h;
    Canvas(int width, int height, double left, double bottom, double right, double top)
        : w(width), h(height) {
        // The checks here are EXPECT because the fatal ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_EQ(kit.Start(), offbitmap::ErrNone);
        EXPECT_EQ(kit.BitmapCreate(handle, w, h, 0), offbitmap::ErrNone);
        EXPECT_EQ(kit.Select(offbitmap::TargetBitmap, handle), offbitmap::ErrNone);
        EXPECT_EQ(kit.Area(0.0, 0.0, 1.0, 1.0), offbitmap::ErrNone);
        EXPECT_EQ(kit.Units(left, bottom, right, top), offbitmap::ErrNone);
        EXPECT_EQ(kit.ColourModel(offbitmap::ColourModel24), offbitmap::ErrNone);
        EXPECT_EQ(kit.FillStyle(offbitmap::FillSolid), offbitmap::ErrNone);
    }
    // The bitmap as text rows, top row first: '#' for colour 255, '.' for 0, '?' otherwise.
    std::vector<std::string> Rows() {
        // Starts at -1, so a pixel that GetPixels failed to write would show as '?'.
        std::vector<int32_t> px(static_cast<size_t>(w) * h, -1);
        EXPECT_EQ(kit.GetPixels(handle, px.data(), px.size()), offbitmap::ErrNone);
        std::vector<std::string> rows;
        for (int r = 0; r < h; ++r) {
            std::string s;
            for (int c = 0; c < w; ++c) {
                int32_t v = px[static_cast<size_t>(r) * w + c];
                s += v == 255 ? '#' : v == 0 ? '.' : '?';
            }
            rows.push_back(s);
        }
        return rows;
    }
};

TEST(OffBitmap, LowerLeftSquareCoversPixelsWhoseCentresAreInside) {
    // 10 x 10 pixels over 0..18000: centres at 900, 2700, ..., 17100; the square 0..9000 holds five.
    Canvas cv(10, 10, 0, 0, 18000, 18000);
    cv.kit.Colour(255);
    double x[] = {0, 9000, 9000, 0};
    double y[] = {0, 0, 9000, 9000};
    ASSERT_EQ(cv.kit.PolygonFill(x, y, 4), offbitmap::ErrNone);
    // Rows run from the top, so the empty upper half comes first. The fifth centre, 8100, is
    // inside 9000 and the sixth, 9900, is not.
    std::vector<std::string> want(5, "..........");
    for (int i = 0; i < 5; ++i)
        want.push_back("#####.....");
    EXPECT_EQ(cv.Rows(), want);
}

TEST(OffBitmap, CentreOnLowerOrLeftEdgeIsInsideOnUpperOrRightEdgeOutside) {
    // 4 x 4 pixels over 0..4: centres at 0.5, 1.5, 2.5, 3.5. The square 1.5..2.5 has centres on all edges.
    Canvas cv(4, 4, 0, 0, 4, 4);
    cv.kit.Colour(255);
    double x[] = {1.5, 2.5, 2.5, 1.5};
    double y[] = {1.5, 1.5, 2.5, 2.5};
    ASSERT_EQ(cv.kit.PolygonFill(x, y, 4), offbitmap::ErrNone);
    // Of the four centres on the outline, only (1.5, 1.5) avoids both the right and the upper
    // edge. Its y puts it in the third row from the top.
    EXPECT_EQ(cv.Rows(), (std::vector<std::string>{"....", "....", ".#..", "...."}));
}

TEST(OffBitmap, TriangleAndDiscHole) {
    Canvas cv(8, 8, 0, 0, 8, 8);
    cv.kit.Colour(255);
    double x[] = {0, 8, 0};
    double y[] = {0, 0, 8};
    ASSERT_EQ(cv.kit.PolygonFill(x, y, 3), offbitmap::ErrNone);
    cv.kit.Colour(0);
    ASSERT_EQ(cv.kit.Circle(1, 1, 1.2), offbitmap::ErrNone);
    // In the top row the slanted edge passes x = 0.5, exactly the first centre, which is out as a
    // right edge. In the bottom row the disc has dy = -0.5 and a half width of about 1.09, so it
    // clears the centres 0.5 and 1.5.
    EXPECT_EQ(cv.Rows(), (std::vector<std::string>{"........", "#.......", "##......", "###.....", "####....",
                                                   "#####...", "..####..", "..#####."}));
}

TEST(OffBitmap, OverlappingFiguresMarkTheirUnionOnce) {
    Canvas cv(6, 2, 0, 0, 6, 2);
    cv.kit.Colour(255);
    double xa[] = {0, 4, 4, 0}, xb[] = {2, 6, 6, 2};
    double y[] = {0, 0, 2, 2};
    cv.kit.PolygonFill(xa, y, 4);
    // Columns 2 and 3 are painted twice. The even-odd rule works within one call, so the second
    // figure does not cut a hole in the first.
    cv.kit.PolygonFill(xb, y, 4);
    EXPECT_EQ(cv.Rows(), (std::vector<std::string>{"######", "######"}));
}

TEST(OffBitmap, DiscInNonSquareUnitsStaysACircleInWorldCoordinates) {
    // Pixels 2 world units wide and 1 high: the disc of radius 2 spans 2 columns but 4 rows.
    Canvas cv(4, 8, 0, 0, 8, 8);
    cv.kit.Colour(255);
    cv.kit.Circle(4, 4, 2);
    // Column centres are 1, 3, 5 and 7. At dy = 1.5 the half width is about 1.32, so the span
    // 2.68..5.32 still holds 3 and 5.
    EXPECT_EQ(cv.Rows(),
              (std::vector<std::string>{"....", "....", ".##.", ".##.", ".##.", ".##.", "....", "...."}));
}

TEST(OffBitmap, DrawingAreaLimitsTheFigure) {
    Canvas cv(4, 4, 0, 0, 4, 4);
    ASSERT_EQ(cv.kit.Area(0.5, 0.5, 1.0, 1.0), offbitmap::ErrNone);
    // Set after Area, these units put the origin at the middle of the bitmap, with one unit per
    // pixel in the upper right quarter. The square overshoots on all sides, so only the area's
    // limits can stop it.
    ASSERT_EQ(cv.kit.Units(0, 0, 2, 2), offbitmap::ErrNone);
    cv.kit.Colour(255);
    double x[] = {-10, 10, 10, -10}, y[] = {-10, -10, 10, 10};
    cv.kit.PolygonFill(x, y, 4);
    EXPECT_EQ(cv.Rows(), (std::vector<std::string>{"..##", "..##", "....", "...."}));
}

TEST(OffBitmap, FailuresAreReportedAndRecorded) {
    Kit kit;
    // Not zero, so that the reset by the failed creation can be seen.
    int handle = 7;
    EXPECT_EQ(kit.BitmapCreate(handle, 4, 4, 0), offbitmap::ErrNotStarted);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(kit.ErrorStatus(1), offbitmap::ErrNotStarted);
    // The read above cleared the status, so the second one finds nothing.
    EXPECT_EQ(kit.ErrorStatus(1), offbitmap::ErrNone);
    ASSERT_EQ(kit.Start(), offbitmap::ErrNone);
    EXPECT_EQ(kit.BitmapCreate(handle, 0, 4, 0), offbitmap::ErrBadSize);
    double x[] = {0, 1, 1}, y[] = {0, 0, 1};
    EXPECT_EQ(kit.PolygonFill(x, y, 3), offbitmap::ErrNoTarget);
    ASSERT_EQ(kit.BitmapCreate(handle, 4, 4, 0), offbitmap::ErrNone);
    EXPECT_EQ(kit.Select(1, handle), offbitmap::ErrBadTarget);
    // Only one bitmap has been created, so the next number belongs to none.
    EXPECT_EQ(kit.Select(offbitmap::TargetBitmap, handle + 1), offbitmap::ErrBadHandle);
    ASSERT_EQ(kit.Select(offbitmap::TargetBitmap, handle), offbitmap::ErrNone);
    EXPECT_EQ(kit.Units(0, 0, 0, 1), offbitmap::ErrBadUnits);
    EXPECT_EQ(kit.Area(0.0, 0.0, 1.5, 1.0), offbitmap::ErrBadArea);
    EXPECT_EQ(kit.ColourModel(8), offbitmap::ErrBadColourModel);
    EXPECT_EQ(kit.FillStyle(0), offbitmap::ErrBadFillStyle);
    EXPECT_EQ(kit.Circle(0, 0, -1), offbitmap::ErrBadFigure);
    double bad[] = {0, 1, std::numeric_limits<double>::quiet_NaN()};
    EXPECT_EQ(kit.PolygonFill(bad, y, 3), offbitmap::ErrBadFigure);
    // Three values against the 16 pixels of the 4 x 4 bitmap.
    int32_t small[3];
    EXPECT_EQ(kit.GetPixels(handle, small, 3), offbitmap::ErrBadBuffer);
    EXPECT_EQ(kit.ErrorStatus(0), offbitmap::ErrBadBuffer);
    EXPECT_EQ(kit.BitmapDestroy(handle), offbitmap::ErrNone);
    EXPECT_EQ(kit.BitmapDestroy(handle), offbitmap::ErrBadHandle);
    // The figure is valid; it fails because destroying the bitmap also dropped the selection.
    EXPECT_EQ(kit.PolygonFill(x, y, 3), offbitmap::ErrNoTarget);
    EXPECT_STRNE(offbitmap::ErrorText(offbitmap::ErrNoMemory), offbitmap::ErrorText(offbitmap::ErrBadSize));
}

TEST(OffBitmap, HugeBitmapReportsNoMemory) {
    Kit kit;
    kit.Start();
    int handle = 0;
    // 2^31-1 squared pixels cannot be allocated; the kit must say so rather than abort.
    int rc = kit.BitmapCreate(handle, 2147483647, 2147483647, 0);
    // The pixel limit refuses this size before any allocation is tried.
    EXPECT_EQ(rc, offbitmap::ErrNoMemory);
    EXPECT_EQ(handle, 0);
}

} // namespace
