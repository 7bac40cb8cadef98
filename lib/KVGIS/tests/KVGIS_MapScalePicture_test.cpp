// The scale bar and the north arrow: their geometry on a recording canvas (division, number of
// divisions, labels, boxes; radius, letter size, the magnetic line and its half head), the boxes
// too small to draw in, and both drawn to PNG files at 300 dots per inch for a person to look at.

#include "../../KVPIC/tests/KVPICDeviceTestSupport.h"
#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGIS_MapScalePicture.h"
#include "KVGIS_NorthArrowPicture.h"

#include "KVIMGIO_ImageFile.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

namespace fs = std::filesystem;

// Also records the font of every text drawn; texts measure CharacterWidth millimetres a character.
class FontRecordingCanvas : public RecordingCanvas {
public:
    using RecordingCanvas::RecordingCanvas;
    void Imp_Draw(const KV_String &text, KVPIC_Point anchor) override {
        Fonts.push_back(GetFont());
        RecordingCanvas::Imp_Draw(text, anchor);
    }
    using RecordingCanvas::Imp_Draw;
    KVPIC_Size Imp_GetTextSizeInDeviceCoords(const KV_String &text) override {
        return KVPIC_Size(text.GetLength() * CharacterWidth * UnitsPerMillimeter, 2 * UnitsPerMillimeter);
    }
    std::vector<KVR_AbstractFont> Fonts;
    double CharacterWidth = 1;
};

std::unique_ptr<FontRecordingCanvas> Canvas(double width, double height, double characterWidth = 1) {
    auto canvas = std::make_unique<FontRecordingCanvas>(KVPIC_Size(width, height));
    canvas->CharacterWidth = characterWidth;
    canvas->Initialize();
    return canvas;
}

KVGIS_MapScale Meters(double ratio) {
    KVGIS_MapScale s(ratio);
    s.SetDisplayContext_RealWorldUnits(KVGIS_MapScale::DisplayContext_RealWorldUnits_Meters);
    return s;
}

KVPIC_BBox CanvasBox(const RecordingCanvas &canvas, const KVCG_Line &deviceLine) {
    KVPIC_BBox device = deviceLine.GetBoundingBox();
    const KVPIC_Point a = canvas.ToCanvas(KVPIC_Point(device.x, device.y));
    const KVPIC_Point b = canvas.ToCanvas(KVPIC_Point(device.GetX2(), device.GetY2()));
    return KVPIC_BBox(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

void WritePNG(const KVPIC_Picture &picture, KV_Point<double> millimeters, const char *name) {
    KVPIC_PictureUtils_DrawOnImage::OptionsType o;
    o.SetImageSizeInMillimeters(millimeters, 300);
    o.SetInitialBackgroundColor(KVR_White);
    o.SetInitialDrawingColor(KVR_Black);
    o.SetClearCanvas(true);
    const KVIMG_Image image = KVPIC_PictureUtils_DrawOnImage::DrawOnImage(picture, o);
    EXPECT_EQ(image.GetWidth(), static_cast<int32_t>(std::lround(millimeters.x / 25.4 * 300)));
    const fs::path shown = fs::path(SONDREL_BINARY_DIR) / "test-pictures" / (std::string(name) + ".png");
    fs::create_directories(shown.parent_path());
    const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
    std::ofstream(shown, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
    std::printf("%s written to %s\n", name, shown.c_str());
}

// --- the scale bar ---

TEST(KVGIS_MapScalePicture, DivisionsAreOneTwoOrFourTimesAPowerOfTenNeverFive) {
    const struct {
        double Largest, Step;
    } cases[] = {{350, 200}, {150, 100}, {900, 400}, {2500.0 / 6, 400},
                 {400, 200}, {4, 4},     {3.99, 2},  {0.07, 0.04}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(KVGIS_MapScalePicture::ComputeRoundDivision(c.Largest), c.Step) << c.Largest;
}

TEST(KVGIS_MapScalePicture, Ratio25000InA110mmBoxHasSixDivisionsOf16mmLabelled0To2000) {
    struct Case {
        double Ratio;
        int32_t Divisions;
        double Division; // mm
        double Left;     // mm
        std::vector<std::string> Labels;
    };
    // With 1:24,000 the step is 200 m computed as twice a power of ten a little above 100, so 2,400 m
    // hold 11 whole steps, not 12.
    const double d24000 = 200.0 * 1000 / 24000;
    const Case cases[] = {
        {25000, 6, 16, 7, {"0", "400", "800", "1,200", "1,600", "2,000"}},
        {24000,
         11,
         d24000,
         5 + (100 - 11 * d24000) / 2,
         {"0", "200", "400", "600", "800", "1,000", "1,200", "1,400", "1,600", "1,800", "2,000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Ratio);
        auto canvas = Canvas(110, 30);
        KVGIS_MapScalePicture picture(Meters(c.Ratio));
        picture.RenderPicture(*canvas);

        KV_StringStream title;
        title << "Scale in Meters     " << Meters(c.Ratio);
        ASSERT_EQ(canvas->Texts.size(), c.Labels.size() + 1);
        EXPECT_EQ(canvas->Texts[0].Text, std::string(title.GetCharPtr(), title.GetLength()));
        const double bar = c.Divisions * c.Division;
        EXPECT_NEAR(canvas->ToCanvas(canvas->Texts[0].Anchor).x, c.Left + bar / 2, 1e-9);
        for (size_t i = 0; i < c.Labels.size(); ++i) {
            EXPECT_EQ(canvas->Texts[i + 1].Text, c.Labels[i]);
            EXPECT_NEAR(canvas->ToCanvas(canvas->Texts[i + 1].Anchor).x, c.Left + (i + 1) * c.Division, 1e-9);
        }
        // The labels' font is half the title's.
        EXPECT_FLOAT_EQ(canvas->Fonts[1].GetHeightInPoints(), canvas->Fonts[0].GetHeightInPoints() / 2);

        // Two rows of boxes: the first division in fifths, then one box a division; half of each
        // row filled, and the whole bar outlined twice.
        std::vector<KVPIC_BBox> filled;
        for (const auto &f : canvas->Fills)
            if (CanvasBox(*canvas, f.Polygon).height < 1.5)
                filled.push_back(CanvasBox(*canvas, f.Polygon));
        ASSERT_EQ(filled.size(), static_cast<size_t>(3 + (c.Divisions - 1) / 2 + 2 + c.Divisions / 2));
        const double y1 = filled[0].y;
        EXPECT_NEAR(filled[0].x, c.Left, 1e-9);
        EXPECT_NEAR(filled[0].width, c.Division / 5, 1e-9);
        EXPECT_NEAR(filled[0].height, 1, 1e-9);
        EXPECT_NEAR(filled[3].x, c.Left + 2 * c.Division, 1e-9); // the second large box of row 1
        EXPECT_NEAR(filled[3].width, c.Division, 1e-9);
        EXPECT_NEAR(filled.back().y, y1 + 1, 1e-9);
        const KVPIC_BBox outline = CanvasBox(*canvas, canvas->Lines.back().Device);
        EXPECT_NEAR(outline.x, c.Left, 1e-9);
        EXPECT_NEAR(outline.width, bar, 1e-9);
        EXPECT_NEAR(outline.height, 2, 1e-9);
        EXPECT_NEAR(canvas->Width / canvas->UnitsPerMillimeter, 0.1, 1e-9);
    }
}

TEST(KVGIS_MapScalePicture, CrowdedLabelsAreDrawnEveryKthFromLabelZero) {
    // 1:1,000,000 in 110 mm: 100 km, divisions of 10,000 m; the labels ("10,000" is 6 mm on the
    // canvas at 2 mm a character) need more than one division of 10 mm with a 2 mm gap.
    auto canvas = Canvas(110, 30, 2);
    KVGIS_MapScalePicture picture(Meters(1000000));
    picture.SetShowTextDescription(false);
    picture.RenderPicture(*canvas);
    ASSERT_GE(canvas->Texts.size(), 2u);
    EXPECT_EQ(canvas->Texts[0].Text, "Scale in Meters");
    std::vector<std::string> labels;
    for (size_t i = 1; i < canvas->Texts.size(); ++i)
        labels.push_back(canvas->Texts[i].Text);
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "20,000", "40,000", "60,000", "80,000"}));
}

TEST(KVGIS_MapScalePicture, ALongTitleShrinksItsFontOnePointAtATimeDownToFourPoints) {
    auto canvas = Canvas(60, 30, 2);
    canvas->SetFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 12, 400,
                                     KVR_AbstractFont::ItalicStyle_Normal, 0));
    KVGIS_MapScalePicture picture(Meters(25000));
    picture.RenderPicture(*canvas);
    ASSERT_FALSE(canvas->Fonts.empty());
    EXPECT_FLOAT_EQ(canvas->Fonts[0].GetHeightInPoints(), 4);
    EXPECT_FLOAT_EQ(canvas->Fonts.back().GetHeightInPoints(), 2);
}

TEST(KVGIS_MapScalePicture, TooSmallABoxOrUnitsWithoutALengthShowOnlyTheBackground) {
    ScopedAssertAction ignore(KV_BadAssertAction_Ignore);
    KVGIS_MapScale unnamed(25000);
    unnamed.SetDisplayContext_RealWorldUnits(KVGIS_MapScale::DisplayContext_RealWorldUnitsType(9));
    const struct {
        const char *What;
        double Width, Height;
        KVGIS_MapScale Scale;
        bool Draws;
    } cases[] = {
        {"29.8 mm wide", 29.8, 30, Meters(25000), false},
        {"30 mm wide", 30, 30, Meters(25000), true},
        {"9.8 mm high", 110, 9.8, Meters(25000), false},
        {"10 mm high", 110, 10, Meters(25000), true},
        {"units without a name", 110, 30, unnamed, false},
        {"an infinite ratio", 110, 30, Meters(std::numeric_limits<double>::infinity()), false},
        {"a ratio that is no number", 110, 30, Meters(std::numeric_limits<double>::quiet_NaN()), false},
    };
    for (const auto &c : cases) {
        auto canvas = Canvas(c.Width, c.Height);
        KVGIS_MapScalePicture(c.Scale).RenderPicture(*canvas);
        EXPECT_EQ(!canvas->Texts.empty(), c.Draws) << c.What;
        EXPECT_EQ(!canvas->Lines.empty(), c.Draws) << c.What;
    }
}

TEST(KVGIS_MapScalePicture, LargeStepsUseTheExponentForm) {
    auto canvas = Canvas(110, 30);
    KVGIS_MapScale scale(4e12);
    scale.SetDisplayContext_RealWorldUnits(KVGIS_MapScale::DisplayContext_RealWorldUnits_Kilometers);
    KVGIS_MapScalePicture picture(scale);
    picture.SetShowTextDescription(false);
    picture.RenderPicture(*canvas);
    ASSERT_GE(canvas->Texts.size(), 2u);
    EXPECT_EQ(canvas->Texts[0].Text, "Scale in Kilometers");
    EXPECT_NE(canvas->Texts.back().Text.find(" x 10^"), std::string::npos) << canvas->Texts.back().Text;
}

// --- the north arrow ---

struct ArrowDrawing {
    std::unique_ptr<FontRecordingCanvas> Canvas;
    double Radius;
    KVPIC_Point Center;
};

ArrowDrawing DrawArrow(double heading, double declination, KVGIS_NorthArrowPicture::StyleType style,
                       double width = 100, double height = 60) {
    ArrowDrawing d{Canvas(width, height), std::min(width, height) / 2, KVPIC_Point(width / 2, height / 2)};
    KVGIS_NorthArrowPicture picture(heading, declination);
    picture.SetStyle(style);
    picture.RenderPicture(*d.Canvas);
    return d;
}

// The point of a canvas line farthest from the centre, in canvas millimetres.
KVPIC_Point FarthestPoint(const RecordingCanvas &canvas, const KVCG_Line &device, KVPIC_Point center) {
    KVPIC_Point best = center;
    for (const PointList &segment : SegmentsOf(device))
        for (const KVCG_Point &p : segment) {
            const KVPIC_Point c = canvas.ToCanvas(p);
            if (KV_Distance(c, center) > KV_Distance(best, center))
                best = c;
        }
    return best;
}

TEST(KVGIS_NorthArrowPicture, In100By60mmTheRadiusIs30mmAndTheLetter54Points) {
    const ArrowDrawing d =
        DrawArrow(0, KVGIS_NorthArrowPicture::UnknownMagneticDeclination, KVGIS_NorthArrowPicture::Thin);
    EXPECT_EQ(KVGIS_NorthArrowPicture::ComputeLetterHeightInPoints(30), 54);
    ASSERT_EQ(d.Canvas->Texts.size(), 1u);
    EXPECT_EQ(d.Canvas->Texts[0].Text, "N");
    EXPECT_FLOAT_EQ(d.Canvas->Fonts[0].GetHeightInPoints(), 54);
    EXPECT_EQ(d.Canvas->Fonts[0].GetWeight(), 700);
    const KVPIC_Point n = d.Canvas->ToCanvas(d.Canvas->Texts[0].Anchor);
    EXPECT_NEAR(n.x, 50, 1e-9);
    EXPECT_NEAR(n.y, 30, 1e-9);

    // The filled head reaches the tip R above the centre; the circle has radius 0.4 R.
    ASSERT_EQ(d.Canvas->Fills.size(), 2u); // the background, then the head
    const KVPIC_Point tip = FarthestPoint(*d.Canvas, d.Canvas->Fills[1].Polygon, d.Center);
    EXPECT_NEAR(tip.x, 50, 1e-6);
    EXPECT_NEAR(tip.y, 60, 1e-6);
    // Shaft, circle and tail; no magnetic line without a declination.
    ASSERT_EQ(d.Canvas->Lines.size(), 3u);
    const KVPIC_BBox circle = CanvasBox(*d.Canvas, d.Canvas->Lines[1].Device);
    EXPECT_NEAR(circle.width, 24, 0.05);
    EXPECT_NEAR(circle.height, 24, 0.05);
    EXPECT_NEAR(d.Canvas->Lines[1].Width / d.Canvas->UnitsPerMillimeter, 0.04 * 30, 1e-9);
    EXPECT_NEAR(d.Canvas->Lines[0].Width / d.Canvas->UnitsPerMillimeter, 0.01 * 30, 1e-9);
    const KVPIC_BBox tail = CanvasBox(*d.Canvas, d.Canvas->Lines[2].Device);
    EXPECT_NEAR(tail.y, 30 - 0.9 * 30, 1e-6);
    EXPECT_NEAR(tail.GetY2(), 30 - 0.4 * 30, 1e-6);
    EXPECT_TRUE(d.Canvas->Clips.empty());
}

TEST(KVGIS_NorthArrowPicture, TheMagneticLineAndItsHalfHeadLieOnTheDeclinationsSide) {
    const struct {
        double Heading, Declination;
        double HalfHeadSide; // +1 clockwise (east of the magnetic line), -1 counter-clockwise
    } cases[] = {{0, 12, 1}, {0, -12, -1}, {0, 0, 1}, {10, 12, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Heading << ", " << c.Declination);
        const ArrowDrawing d = DrawArrow(c.Heading, c.Declination, KVGIS_NorthArrowPicture::Thin);
        // Shaft, circle, tail, magnetic line, half head.
        ASSERT_EQ(d.Canvas->Lines.size(), 5u);
        ASSERT_EQ(d.Canvas->Clips.size(), 1u);
        EXPECT_EQ(d.Canvas->ClipPops, 1);
        const double magnetic = (c.Heading + c.Declination) * M_PI / 180; // clockwise from up
        const KVPIC_Point direction(std::sin(magnetic), std::cos(magnetic));
        // The line runs from the tail's end 1.9 R along the magnetic direction.
        const KVPIC_Point end =
            FarthestPoint(*d.Canvas, d.Canvas->Lines[3].Device,
                          KVPIC_Point(d.Center.x - 0.9 * 30 * std::sin(c.Heading * M_PI / 180),
                                      d.Center.y - 0.9 * 30 * std::cos(c.Heading * M_PI / 180)));
        const double heading = c.Heading * M_PI / 180;
        const KVPIC_Point start(d.Center.x - 27 * std::sin(heading), d.Center.y - 27 * std::cos(heading));
        EXPECT_NEAR(end.x, start.x + 1.9 * 30 * direction.x, 1e-6);
        EXPECT_NEAR(end.y, start.y + 1.9 * 30 * direction.y, 1e-6);
        // The half head's barb lies on the declination's side of the line.
        const KVPIC_Point barb = FarthestPoint(*d.Canvas, d.Canvas->Lines[4].Device, end);
        const double side = (barb.x - end.x) * direction.y - (barb.y - end.y) * direction.x;
        EXPECT_GT(side * c.HalfHeadSide, 1) << side;
    }
}

TEST(KVGIS_NorthArrowPicture, TheBoldStyleWidensTheLinesAndTooSmallABoxShowsOnlyTheBackground) {
    const ArrowDrawing bold = DrawArrow(0, 5, KVGIS_NorthArrowPicture::Bold);
    EXPECT_NEAR(bold.Canvas->Lines[0].Width / bold.Canvas->UnitsPerMillimeter, 0.06 * 30, 1e-9);
    EXPECT_NEAR(bold.Canvas->Lines[1].Width / bold.Canvas->UnitsPerMillimeter, 0.08 * 30, 1e-9);
    // The swept barbs reach farther back and out than the thin ones.
    const ArrowDrawing thin = DrawArrow(0, 5, KVGIS_NorthArrowPicture::Thin);
    const KVPIC_BBox boldHead = CanvasBox(*bold.Canvas, bold.Canvas->Fills[1].Polygon);
    const KVPIC_BBox thinHead = CanvasBox(*thin.Canvas, thin.Canvas->Fills[1].Polygon);
    EXPECT_GT(boldHead.width, thinHead.width + 1);

    const ArrowDrawing tiny = DrawArrow(0, 5, KVGIS_NorthArrowPicture::Thin, 2.9, 60);
    EXPECT_TRUE(tiny.Canvas->Lines.empty());
    EXPECT_TRUE(tiny.Canvas->Texts.empty());
}

using KVGIS_MapDecorationsOnImage = GdiplusSessionTest;

TEST_F(KVGIS_MapDecorationsOnImage, ScaleBarsAndNorthArrowsAreDrawnToPNGsAt300DotsPerInch) {
    WritePNG(KVGIS_MapScalePicture(Meters(25000)), KV_Point<double>(110, 30), "scale-bar-25000");
    WritePNG(KVGIS_MapScalePicture(Meters(24000)), KV_Point<double>(110, 30), "scale-bar-24000");
    KVGIS_NorthArrowPicture east(0, 12), west(10, -12);
    WritePNG(east, KV_Point<double>(100, 60), "north-arrow-east-12");
    west.SetStyle(KVGIS_NorthArrowPicture::Bold);
    WritePNG(west, KV_Point<double>(100, 60), "north-arrow-bold-west-12");
}

// The bar as a print preview shows it: 110 x 10 mm at 3.6 pixels a millimetre (a Letter page on
// a 1080-line screen), drawn oversampled or not. The three dark bands are the title, the numbers
// and the two rows of boxes; the numbers must be tall enough to read, the title no smaller than
// they, and the boxes (2 mm) whole within the picture.
TEST_F(KVGIS_MapDecorationsOnImage, TheNumbersStayLegibleAtThePreviewsSize) {
    for (int32_t oversampling : {1, 3}) {
        SCOPED_TRACE(oversampling);
        KVPIC_PictureUtils_DrawOnImage::OptionsType o;
        o.SetImageSizeInMillimeters(KV_Point<double>(110, 10), 3.6 * 25.4);
        o.SetOversamplingFactor(oversampling);
        o.SetInitialBackgroundColor(KVR_White);
        o.SetInitialDrawingColor(KVR_Black);
        o.SetClearCanvas(true);
        const KVIMG_Image image =
            KVPIC_PictureUtils_DrawOnImage::DrawOnImage(KVGIS_MapScalePicture(Meters(25000)), o);
        struct Band {
            int32_t top, bottom;
        };
        std::vector<Band> bands;
        for (int32_t y = 0; y < image.GetHeight(); ++y) {
            bool ink = false;
            for (int32_t x = 0; x < image.GetWidth() && !ink; ++x)
                ink = image.GetPixelColor(x, y).GetRed() < 160;
            if (ink && (bands.empty() || bands.back().bottom != y - 1))
                bands.push_back({y, y});
            else if (ink)
                bands.back().bottom = y;
        }
        ASSERT_EQ(bands.size(), 3u) << "the title, the numbers and the boxes";
        auto height = [](const Band &b) { return b.bottom - b.top + 1; };
        EXPECT_GE(height(bands[1]), 6) << "digits at least 6 pixels high";
        EXPECT_GE(height(bands[0]), height(bands[1])) << "the title no smaller than the numbers";
        EXPECT_GE(height(bands[2]), 7) << "both rows of boxes within the picture";
    }
}

} // namespace
