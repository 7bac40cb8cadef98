// The device-context canvas: its device factors, how lines, fills, text, clipping regions and
// translucent layers land in the pixels of a memory context over an image, and that the
// context is handed back as it was found.

#include "KVPICDeviceTestSupport.h"
#include "KVPICTestSupport.h"
#include "KVPIC_Bitmap.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"

#include <algorithm>
#include <memory>

namespace {

// A canvas on a memory context over a white 24-bit image, 10 pixels per millimetre unless said.
struct CanvasOnImage {
    // The image's bitmap is selected into the context before the canvas is built on it. The extent
    // handed over is in millimetres: 30 pixels at 10 per millimetre become 3. The backing image is
    // what translucent layers are blended into.
    CanvasOnImage(int w, int h, int bpp = 24, double pixelsPerMillimeter = 10)
        : Image(KVIMG_Size(w, h), bpp) {
        // Only a 24-bit image gets the white ground that the pixel counts start from; other depths
        // stay as constructed.
        if (bpp == 24)
            Image.SetToWhite();
        DC = CreateCompatibleDC(nullptr);
        Old = SelectObject(DC, Image.GetImageBitmapHandle());
        Canvas = std::make_unique<KVPIC_DeviceContextCanvas>(
            DC, KV_Rectangle<int32_t>(0, 0, w, h), KVPIC_Canvas::Destination_Image,
            KV_Point<double>(w / pixelsPerMillimeter, h / pixelsPerMillimeter), true);
        Canvas->Initialize();
        Canvas->SetBackingImage(&Image);
    }
    ~CanvasOnImage() {
        // The canvas goes first, because it puts the context's settings back when it is destroyed.
        // The old bitmap is then selected again, as GDI does not delete a bitmap that is still
        // selected, and Image is destroyed only after this body has run.
        Canvas.reset();
        SelectObject(DC, Old);
        DeleteDC(DC);
    }
    // A copy would delete the same device context a second time.
    CanvasOnImage(const CanvasOnImage &) = delete;
    CanvasOnImage &operator=(const CanvasOnImage &) = delete;

    // Red, green, blue of a pixel (top row 0).
    std::vector<int> At(int x, int y) const {
        COLORREF c = GetPixel(DC, x, y);
        return {GetRValue(c), GetGValue(c), GetBValue(c)};
    }
    // Counts the pixels that differ from colour in rows y0 up to but not including y1. A negative
    // y1 means down to the last row.
    int CountNot(const std::vector<int> &colour, int y0 = 0, int y1 = -1) const {
        int n = 0;
        for (int y = y0; y < (y1 < 0 ? Image.GetHeight() : y1); ++y) {
            for (int x = 0; x < Image.GetWidth(); ++x)
                n += At(x, y) != colour;
        }
        return n;
    }

    KVIMG_Image Image;
    HDC DC = nullptr;
    HGDIOBJ Old = nullptr;
    std::unique_ptr<KVPIC_DeviceContextCanvas> Canvas;
};

const std::vector<int> White{255, 255, 255};
const std::vector<int> Black{0, 0, 0};

KVCG_Line Polyline(const std::vector<KVCG_Point> &points) {
    KVCG_Line line;
    line.BeginSegment();
    for (const KVCG_Point &p : points)
        line.AddPoint(p);
    line.EndSegment();
    return line;
}

// Takes two opposite corners, while KVCG_BBox is given a corner and a size: Box(5, 5, 15, 15) is
// 10 wide and 10 high.
KVCG_Polygon Box(double x0, double y0, double x1, double y1) {
    return KVCG_Polygon(KVCG_BBox(x0, y0, x1 - x0, y1 - y0));
}

} // namespace

using DeviceContextCanvas = GdiplusSessionTest;

TEST_F(DeviceContextCanvas, DeviceFactorsComeFromTheAssumedExtentOrTheResolution) {
    // Without an assumed extent the context's 96 dots per inch apply, 25.4 / 96 mm to a pixel.
    // With 200 x 100 mm over 1000 x 500 pixels a pixel is 0.2 mm. The font resolution is then
    // overridden with 25.4 / 0.2 = 127 per inch, but only if the fonts flag is set.
    struct Case {
        KV_Point<double> assumed;
        bool fonts;
        double mmPerUnit;
        int32_t fontResolution;
    } cases[] = {
        {{0, 0}, true, 25.4 / 96, 0},
        {{200, 100}, false, 0.2, 0},
        {{200, 100}, true, 0.2, 127},
    };
    for (const Case &c : cases) {
        DibContext dc(1000, 500, 24);
        KVPIC_DeviceContextCanvas canvas(dc.DC, KV_Rectangle<int32_t>(0, 0, 1000, 500),
                                         KVPIC_Canvas::Destination_Image, c.assumed, c.fonts);
        canvas.Initialize();
        EXPECT_NEAR(canvas.GetCanvasExtentInMillimeters().x, 1000 * c.mmPerUnit, 1e-9);
        EXPECT_NEAR(canvas.GetCanvasExtentInMillimeters().y, 500 * c.mmPerUnit, 1e-9);
        EXPECT_NEAR(canvas.GetCanvasToDeviceLengthConversionFactor().x, 1 / c.mmPerUnit, 1e-9);
        EXPECT_EQ(canvas.GetFontResolutionOverride(), c.fontResolution);
        // The device y axis points down: the canvas origin is the device's lower-left corner.
        KVPIC_Point origin = canvas.GetCanvasToDeviceTransformation().Transform(KVPIC_Point(0, 0));
        EXPECT_NEAR(origin.y, 500, 0.1);
        // The rough clipping area starts about 10 to the left of the canvas origin at either
        // scale.
        EXPECT_NEAR(canvas.GetRoughClippingAreaInCanvasCoords().x, -10, 0.05);
    }
}

TEST_F(DeviceContextCanvas, LongPlainLinesGoOutInChunksThatJoin) {
    // 250 points, one pixel apart: every pixel but the last one is drawn, the chunk joins too.
    CanvasOnImage c(260, 10);
    std::vector<KVCG_Point> points;
    for (int i = 0; i < 250; ++i)
        points.emplace_back(i, 5);
    c.Canvas->DeviceDraw(Polyline(points));
    // GDI leaves out the last pixel of a polyline, so each chunk has to begin at the point where
    // the one before it ended. Otherwise a white pixel would show at the join.
    for (int x = 0; x < 249; ++x)
        ASSERT_EQ(c.At(x, 5), Black) << x;
    EXPECT_EQ(c.At(249, 5), White);
    EXPECT_EQ(c.CountNot(White), 249);
}

TEST_F(DeviceContextCanvas, AntialiasedLinesGoThroughGdiplus) {
    for (auto mode : {KVPIC_Canvas::AntialiasMode_None, KVPIC_Canvas::AntialiasMode_Antialiased}) {
        CanvasOnImage c(40, 40);
        c.Canvas->SetAntialiasMode(mode);
        c.Canvas->DeviceSetLineWidth(3);
        c.Canvas->DeviceDraw(Polyline({{3, 4}, {35, 30}}));
        int partial = 0, full = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                std::vector<int> p = c.At(x, y);
                // A black line on white gives other colours only where an edge is blended, so
                // partial counts the antialiased pixels.
                partial += p != White && p != Black;
                full += p == Black;
            }
        }
        // The line runs 32 across and 26 down, about 41 pixels long, and at width 3 covers roughly
        // 120. The bound of 60 leaves room for blended edges.
        EXPECT_GT(full, 60) << mode;
        EXPECT_EQ(partial > 0, mode == KVPIC_Canvas::AntialiasMode_Antialiased) << mode;
    }
}

TEST_F(DeviceContextCanvas, DeviceCoordinatesAreClampedBeforeTruncating) {
    struct Case {
        double v;
        int32_t want;
    } cases[] = {{-3.7, -3}, {3.7, 3}, {1e12, 1000000000}, {-1e300, -1000000000}, {std::nan(""), 0}};
    // Truncation is towards zero, so -3.7 gives -3. Larger values stop at plus or minus
    // 1000000000, which fits in 32 bits, and NaN becomes 0. The clamp comes first because C++
    // leaves the conversion of an out-of-range double to an integer undefined.
    for (const Case &c : cases)
        EXPECT_EQ(KVPIC_DeviceContextCanvas::ToDeviceInteger(c.v), c.want) << c.v;
    // A line reaching far outside the 32-bit range still draws its visible part.
    for (auto mode : {KVPIC_Canvas::AntialiasMode_None, KVPIC_Canvas::AntialiasMode_Antialiased}) {
        CanvasOnImage c(20, 10);
        c.Canvas->SetAntialiasMode(mode);
        c.Canvas->DeviceDraw(Polyline({{-1e12, 5}, {1e12, 5}}));
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(c.At(x, 5), Black) << x << " " << mode;
    }
}

TEST_F(DeviceContextCanvas, FillsUseTheBrushAndReversedInteriorsCoverTheRest) {
    CanvasOnImage c(30, 30);
    // The second argument is an opacity in percent: 100 hides what lies below, 50 lets half of it
    // through.
    c.Canvas->SetBrush(KVR_Color(255, 0, 0), 100);
    KVCG_Polygon hole = Box(10, 10, 20, 20);
    hole.ReverseInterior();
    c.Canvas->DeviceFill(hole);
    EXPECT_EQ(c.At(0, 0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(c.At(29, 29), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(c.At(15, 15), White);
    // The 10 x 10 hole keeps its white, and the other 800 of the 900 pixels are red.
    EXPECT_EQ(c.CountNot({255, 0, 0}), 100);

    // Half-opaque blue over white, outlined with the pen.
    CanvasOnImage d(30, 30);
    d.Canvas->SetBrush(KVR_Color(0, 0, 255), 50);
    // Passing true draws the outline as well, in the pen's black and over the edge of the blue.
    d.Canvas->DeviceFill(Box(5, 5, 25, 25), true);
    std::vector<int> inside = d.At(15, 15);
    // Half of 255 is 127.5, so rounding either way is accepted. Blue is 255 in both the brush and
    // the ground and stays there.
    EXPECT_NEAR(inside[0], 128, 1);
    EXPECT_EQ(inside[2], 255);
    EXPECT_EQ(d.At(5, 15), Black); // the outline
    EXPECT_EQ(d.At(3, 15), White);
}

TEST_F(DeviceContextCanvas, PremultipliedPatternImagesKeepTheirColour) {
    // Green at half opacity, premultiplied as pattern images are, over white.
    KVIMG_Image pattern(KVIMG_Size(2, 2), 32);
    for (int y = 0; y < 2; ++y) {
        uint8_t *row = pattern.Get32BPPScanLine_ReadWrite(y);
        for (int x = 0; x < 2; ++x) {
            // The bytes run blue, green, red, alpha. At alpha 127 a full green of 255 is stored
            // already multiplied, as 127.
            row[4 * x] = 0;
            row[4 * x + 1] = 127;
            row[4 * x + 2] = 0;
            row[4 * x + 3] = 127;
        }
    }
    CanvasOnImage c(20, 20);
    c.Canvas->SetBrush(KVPIC_Brush(pattern));
    c.Canvas->DeviceFill(Box(0, 0, 20, 20));
    // White shows through with 255 x 128 / 255 = 128 in each channel, so red and blue reach 128
    // and green 127 + 128 = 255. If the alpha were applied to the colour a second time, green
    // would come out near 191.
    EXPECT_EQ(c.At(7, 9), (std::vector<int>{128, 255, 128}));
}

TEST_F(DeviceContextCanvas, ClippingRegionsNarrowAndPopRestores) {
    CanvasOnImage c(30, 30);
    c.Canvas->SetBrush(KVR_Black, 100);
    c.Canvas->DevicePushClippingRegion(Box(5, 5, 15, 15));
    c.Canvas->DevicePushClippingRegion(Box(10, 0, 30, 30));
    c.Canvas->DeviceFill(Box(0, 0, 30, 30));
    // The second region is intersected with the first and does not replace it: columns 10 to 14 of
    // rows 5 to 14 remain.
    EXPECT_EQ(c.CountNot(White), 5 * 10);
    EXPECT_EQ(c.At(10, 5), Black);
    EXPECT_EQ(c.At(9, 5), White);
    // Each push needs its own pop. With both regions gone, the fill reaches all 900 pixels.
    c.Canvas->PopClippingRegion();
    c.Canvas->PopClippingRegion();
    c.Canvas->DeviceFill(Box(0, 0, 30, 30));
    EXPECT_EQ(c.CountNot(Black), 0);

    ScopedAssertAction asserts;
    // No region is left at this point, so one more pop is a failed assertion, raised here as an
    // exception.
    EXPECT_THROW(c.Canvas->PopClippingRegion(), KV_Exception);
}

TEST_F(DeviceContextCanvas, TranslucentLayersBlendIntoTheBackingImage) {
    CanvasOnImage c(20, 20);
    c.Canvas->SetBrush(KVR_Color(0, 0, 255), 100);
    c.Canvas->DeviceFill(Box(0, 0, 10, 20));
    c.Canvas->BeginTranslucentLayer(50);
    // The red is drawn at full opacity on the layer; the 50 percent applies to the layer as a
    // whole when it is blended into the image.
    c.Canvas->SetBrush(KVR_Color(255, 0, 0), 100);
    c.Canvas->DeviceFill(Box(5, 5, 15, 15));
    c.Canvas->EndTranslucentLayer();
    EXPECT_EQ(c.At(12, 10), (std::vector<int>{255, 128, 128})); // over white
    // The two colours share the pixel, 127 parts of red and 128 of blue, which together make 255.
    EXPECT_EQ(c.At(7, 10), (std::vector<int>{127, 0, 128}));    // over blue
    EXPECT_EQ(c.At(17, 10), White);                             // never drawn on the layer
    EXPECT_EQ(c.At(2, 10), (std::vector<int>{0, 0, 255}));
}

TEST_F(DeviceContextCanvas, ALayerInsideALayerIsDrawnOpaque) {
    CanvasOnImage c(20, 20);
    c.Canvas->BeginTranslucentLayer(50);
    c.Canvas->SetBrush(KVR_Color(255, 0, 0), 100);
    c.Canvas->DeviceFill(Box(0, 0, 10, 20));
    // The inner 50 percent is not applied on top of the outer one; that would leave blue at a
    // quarter, about (191, 191, 255) over white. The inner layer still needs its own
    // EndTranslucentLayer.
    c.Canvas->BeginTranslucentLayer(50);
    c.Canvas->SetBrush(KVR_Color(0, 0, 255), 100);
    c.Canvas->DeviceFill(Box(10, 0, 20, 20));
    c.Canvas->EndTranslucentLayer();
    c.Canvas->EndTranslucentLayer();
    // Both halves reach the image at the outer layer's opacity, and nothing is lost.
    EXPECT_EQ(c.At(5, 10), (std::vector<int>{255, 128, 128}));
    EXPECT_EQ(c.At(15, 10), (std::vector<int>{128, 128, 255}));
}

TEST_F(DeviceContextCanvas, BitmapsAreJustifiedAroundTheAnchor) {
    KVPIC_Bitmap b(4, 2);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y)
            b.SetPixel(x, y, KVR_Black, 100);
    }
    CanvasOnImage c(20, 20);
    c.Canvas->SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Center);
    c.Canvas->SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Bottom);
    // Centred on x = 10, the 4 columns are 8 to 11. Bottom-justified on y = 10, the 2 rows are 8
    // and 9, so the anchor's own row stays white. The size equals the bitmap's, one device pixel
    // to each of its pixels.
    c.Canvas->DeviceDraw(b, KVPIC_Point(10, 10), KVPIC_Size(4, 2));
    EXPECT_EQ(c.CountNot(White), 8);
    EXPECT_EQ(c.At(8, 8), Black);
    EXPECT_EQ(c.At(11, 9), Black);
    EXPECT_EQ(c.At(12, 9), White);
    EXPECT_EQ(c.At(8, 10), White);
}

TEST_F(DeviceContextCanvas, TextLinesStackDownFromTheAnchor) {
    CanvasOnImage c(200, 120);
    c.Canvas->SetTextColor(KVR_Black);
    KVPIC_Size one = c.Canvas->GetTextSizeInDeviceCoords("XH");
    KVPIC_Size two = c.Canvas->GetTextSizeInDeviceCoords("XH\nXH");
    // The reported height is 4 less than the lines take up, once for the whole text and not for
    // each line. If a line is 20 high, one line reports 16 and two lines report 36.
    int lineHeight = (int)one.y + 4;
    EXPECT_EQ((int)two.y + 4, 2 * lineHeight);
    c.Canvas->SetLineSpacing_Percent(150);
    // The spacing stretches the step from one line to the next but not the last line itself: with
    // a line height of 20, 150 percent gives 30 + 20 = 50.
    EXPECT_EQ((int)c.Canvas->GetTextSizeInDeviceCoords("XH\nXH").y + 4, lineHeight * 150 / 100 + lineHeight);
    // The rows checked below count on two plain line heights, so the spacing has to go back to 100
    // first.
    c.Canvas->SetLineSpacing_Percent(100);
    // Bottom-justified two-line text ends at the anchor's y.
    c.Canvas->SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Bottom);
    c.Canvas->DeviceDraw(KV_String("XH\nXH"), KVPIC_Point(20, 100));
    EXPECT_GT(c.CountNot(White, 100 - 2 * lineHeight, 100), 0);
    EXPECT_EQ(c.CountNot(White, 100, 120), 0);
    EXPECT_EQ(c.CountNot(White, 0, 100 - 2 * lineHeight), 0);
}

TEST_F(DeviceContextCanvas, TextAreasAreGrownByTheMargin) {
    CanvasOnImage c(200, 120);
    KVPIC_Size size = c.Canvas->GetTextSizeInDeviceCoords("Label");
    // The 4 missing from the reported height is added back, because the area is built around the
    // full line height before the margin is put on.
    double w = size.x, h = size.y + 4;
    KVCG_Polygon area = c.Canvas->GetTextAreaInDeviceCoords("Label", KVPIC_Point(50, 60), 5);
    KVCG_BBox box = area.GetBoundingBox();
    // Top-left justified: 5 units out sideways, 3 up and down (the vertical margin is 2 less).
    EXPECT_DOUBLE_EQ(box.x, 45);
    EXPECT_DOUBLE_EQ(box.width, w + 10);
    EXPECT_DOUBLE_EQ(box.y, 57);
    EXPECT_DOUBLE_EQ(box.height, h + 6);
}

TEST_F(DeviceContextCanvas, TheContextIsHandedBackAsItWasFound) {
    DibContext dc(50, 50, 24);
    // The text colour, viewport origin and clipping region get values that a fresh context does
    // not have, so that a reset to defaults would not pass for a restore.
    SetTextColor(dc.DC, RGB(1, 2, 3));
    SetBkMode(dc.DC, OPAQUE);
    SetViewportOrgEx(dc.DC, 4, 5, nullptr);
    HRGN clip = CreateRectRgn(0, 0, 40, 40);
    SelectClipRgn(dc.DC, clip);
    // SelectObject returns the object it replaces. A stock pen goes in only to find out which pen
    // is current, and the next line puts that one back.
    HGDIOBJ pen = SelectObject(dc.DC, GetStockObject(BLACK_PEN));
    SelectObject(dc.DC, pen);
    {
        KVPIC_DeviceContextCanvas canvas(dc.DC, KV_Rectangle<int32_t>(0, 0, 20, 20),
                                         KVPIC_Canvas::Destination_Image, KV_Point<double>(0, 0), false);
        canvas.Initialize();
        canvas.SetTextColor(KVR_Color(200, 0, 0));
        canvas.SetBackgroundMode(KVPIC_Canvas::BackgroundMode_Transparent);
        canvas.SetDrawingColor(KVR_Color(0, 200, 0));
        canvas.SetLineWidthInMillimeters(2);
        canvas.DeviceDraw(Polyline({{1, 1}, {10, 10}}));
        // This region is not popped, so the canvas has to remove it itself when it is destroyed at
        // the closing brace.
        canvas.DevicePushClippingRegion(Box(0, 0, 5, 5));
    }
    EXPECT_EQ(GetTextColor(dc.DC), RGB(1, 2, 3));
    EXPECT_EQ(GetBkMode(dc.DC), OPAQUE);
    POINT org;
    GetViewportOrgEx(dc.DC, &org);
    EXPECT_EQ(org.x, 4);
    EXPECT_EQ(org.y, 5);
    // The call returns the pen that was selected until now, which is the same pen only if the
    // canvas put it back.
    EXPECT_EQ(SelectObject(dc.DC, pen), pen);
    // GetClipRgn copies into an existing region, so an empty one is made first. A result of 1
    // means that the context has a clipping region.
    HRGN now = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(dc.DC, now), 1);
    RECT box;
    GetRgnBox(now, &box);
    EXPECT_EQ(box.right, 40);
    DeleteObject(now);
    DeleteObject(clip);
}

// Declared with plain TEST and not on the GDI+ session fixture, so that the fills meet a GDI+ that
// has not been started.
TEST(DeviceContextCanvasWithoutGdiplus, TheFirstFailingStatusIsLoggedOnce) {
    CanvasOnImage c(10, 10);
    c.Canvas->SetBrush(KVR_Black, 100);
    int before = 0;
    auto count = [](const KV_String &log) {
        int n = 0;
        std::string s = Str(log);
        for (size_t at = s.find("GDI+ status"); at != std::string::npos; at = s.find("GDI+ status", at + 1))
            ++n;
        return n;
    };
    // The log may already hold such entries, so only its growth is compared: two failing fills add
    // a single one.
    before = count(KV_GetDebugStreamContents());
    c.Canvas->DeviceFill(Box(0, 0, 10, 10));
    c.Canvas->DeviceFill(Box(0, 0, 5, 5));
    EXPECT_EQ(c.Canvas->GetFirstFailingGdiplusStatus(), Gdiplus::GdiplusNotInitialized);
    EXPECT_EQ(count(KV_GetDebugStreamContents()) - before, 1);
    // Plain lines do not need GDI+ and are still drawn.
    c.Canvas->DeviceDraw(Polyline({{0, 3}, {9, 3}}));
    EXPECT_EQ(c.At(4, 3), Black);
}

TEST_F(DeviceContextCanvas, PatternsRunOnAcrossAreasFromTheUserOrigin) {
    // A 4 x 1 pattern with one black column; two areas filled separately continue it, moving the
    // user origin moves it, and on a device with 3 pixels to a screen pixel it is 3 times larger.
    KVIMG_Image pattern(KVIMG_Size(4, 1), 24);
    pattern.SetToWhite();
    // Three bytes are one 24-bit pixel, so only the first of the four columns turns black.
    std::fill_n(pattern.Get24BPPScanLine_ReadWrite(0), 3, 0);
    // 96 / 25.4 pixels per millimetre is the scale at which the pattern keeps its 4 columns. At 10
    // per millimetre, or 254 per inch, the ratio to 96 is about 2.65 and is rounded to 3, which
    // makes a period of 12 with 3 black columns.
    struct Case {
        double pixelsPerMillimeter;
        int originShift, period, run;
    } cases[] = {{96 / 25.4, 0, 4, 1}, {96 / 25.4, 2, 4, 1}, {10, 0, 12, 3}, {10, 5, 12, 3}};
    for (const Case &k : cases) {
        CanvasOnImage c(40, 4, 24, k.pixelsPerMillimeter);
        c.Canvas->SetUserToCanvasTransformation(
            KVCG_AffineTransformation(k.originShift / k.pixelsPerMillimeter, 1, 0, 0, 0, 1));
        c.Canvas->SetBrush(KVPIC_Brush(pattern));
        c.Canvas->DeviceFill(Box(0, 0, 17, 4));
        // 17 is not a multiple of 4 or 12, so a pattern that restarted at the edge of this second
        // area would be out of step from there on.
        c.Canvas->DeviceFill(Box(17, 0, 40, 4));
        for (int x = 0; x < 40; ++x) {
            // In C++ the remainder of a negative number is not positive, so the period is added
            // and the remainder taken again. At x 0 with shift 5 and period 12, -5 becomes 7,
            // which is a white column.
            int phase = ((x - k.originShift) % k.period + k.period) % k.period;
            EXPECT_EQ(c.At(x, 2) == Black, phase < k.run) << "x " << x << " shift " << k.originShift;
        }
    }
}

TEST_F(DeviceContextCanvas, HaloTextIsStrokedInTheDrawingColourFirst) {
    for (bool halo : {false, true}) {
        CanvasOnImage c(120, 60);
        c.Canvas->SetTextColor(KVR_Black);
        // Red is used for the halo alone, and a width of 3 lets the stroke show around the black
        // letters.
        c.Canvas->SetDrawingColor(KVR_Color(255, 0, 0));
        c.Canvas->DeviceSetLineWidth(3);
        c.Canvas->SetTextHalo(halo);
        c.Canvas->DeviceDraw(KV_String("HALO"), KVPIC_Point(10, 10));
        int red = 0, black = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 120; ++x) {
                red += c.At(x, y) == std::vector<int>{255, 0, 0};
                black += c.At(x, y) == Black;
            }
        }
        // With the halo off, nothing may appear in the drawing colour, even though the colour and
        // the width are set in both runs.
        EXPECT_EQ(red > 0, halo);
        EXPECT_GT(black, 0) << "the text itself is drawn over its halo";
    }
}
