// The edit configuration's defaults, and the sample display: the framed sheet with its shadow,
// the form drawn at 0.6604 mm per pixel into the picture area, a picture area too small to be
// worth rendering left blank, and the sample compiled by the configuration's compiler.

#include <gtest/gtest.h>

#include "../../KVF/tests/KVFTestSupport.h"
#include "KVFORMxKVF_FormEditConfiguration.h"
#include "KVFORMxKVF_FormSampleDisplayGlyph.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"
#include "SondrelProgramText.h"

#include "w32_gdiplus.h"

#include <memory>

namespace {

using Sample = KVFORMxKVF_FormSampleDisplayGlyph;

// Places the glyph as a parent's layout would.
class PlacedSample : public Sample {
public:
    // The base class gets the configuration by reference, so a configuration built inside a test
    // must be declared before the sample that uses it.
    explicit PlacedSample(KVFORMxKVF_FormEditConfiguration &configuration) : Sample(configuration) {}
    // Sets the rectangle directly, with no layout pass. Its origin is 0, 0, so a position in the
    // glyph is also the pixel position in the canvas the tests read.
    void Place(int32_t width, int32_t height) { BoundingBox = KVF_Rectangle(0, 0, width, height); }
};

// Keeps GDI+ running for the whole of each test. The samples and canvases are locals of the test
// body, so they are destroyed before the destructor here shuts GDI+ down.
class KVFORMxKVF_FormSample : public ::testing::Test {
protected:
    KVFORMxKVF_FormSample() {
        EnsureFrameworkInitialized();
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&Token, &in, nullptr);
    }
    ~KVFORMxKVF_FormSample() override { Gdiplus::GdiplusShutdown(Token); }
    ULONG_PTR Token = 0;
};

// Knows the legend's {LEVEL}.
class LevelCompiler : public KVFO_DocumentStreamContentCompiler {
protected:
    bool ImpProcessPlainTextSymbol(KV_String &symbol, const KV_String &) override {
        // The symbol arrives without its braces and is both input and output: "LEVEL" becomes
        // "65", and any other name is refused with its text unchanged.
        if (!(symbol == "LEVEL"))
            return false;
        symbol = "65";
        return true;
    }
};

constexpr KVR_Color Green(0, 128, 0);

// A legend-like form: "{LEVEL} dB" beside a green swatch exactly 24 mm wide and 12 mm high.
KVFORM_Form SwatchForm() {
    using D = KVFORM_FormElementDimension;
    auto *root = new KVFORM_FormElement;
    root->TileDirection = KVFORM_FormElement::TileHorizontally;
    auto *swatch = new KVFORM_FormElement;
    swatch->ElementType = KVFORM_FormElement::ContentElement;
    // Absolute sizes keep the swatch independent of the label and of the space available, so its
    // pixel size can be worked out from the scale alone.
    swatch->Width.Method = swatch->Height.Method = D::Absolute;
    swatch->Width.AbsoluteSize = 24;
    swatch->Height.AbsoluteSize = 12;
    swatch->BackgroundColor = Green;
    // Added before the label so that it comes first in the horizontal row. Only margins then lie
    // to its left, and the test of its x position relies on that.
    root->AddAsLastChild(swatch);
    auto *label = new KVFORM_FormElement;
    label->ElementType = KVFORM_FormElement::ContentElement;
    label->Content = "{LEVEL} dB";
    root->AddAsLastChild(label);
    return KVFORM_Form(root);
}

// Compares channel by channel. With Green and a tolerance of 30, a green value from 98 to 158
// passes if red and blue are at most 30. An edge pixel blended one quarter with white has red near
// 64 and fails.
bool Near(KVR_Color a, KVR_Color b, int tolerance) {
    return std::abs(a.GetRed() - b.GetRed()) <= tolerance &&
           std::abs(a.GetGreen() - b.GetGreen()) <= tolerance &&
           std::abs(a.GetBlue() - b.GetBlue()) <= tolerance;
}

// Gives the smallest rectangle around all matching pixels, not their count, so a single stray
// match far away would widen it. The far pixels are included: columns 10 to 45 give a width of 36.
KVF_Rectangle ExtentOf(const BitmapCanvas &pixels, KVR_Color color, int tolerance) {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (int y = 0; y < pixels.Pixels.h; ++y)
        for (int x = 0; x < pixels.Pixels.w; ++x)
            if (Near(pixels.At(x, y), color, tolerance)) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    // right stays at -1 when nothing matched. The empty rectangle returned then has width 0, which
    // callers use as the sign that the colour is absent.
    return right < 0 ? KVF_Rectangle() : KVF_Rectangle(left, top, right - left + 1, bottom - top + 1);
}

void SavePng(const BitmapCanvas &pixels, const char *name) {
    KVIMG_Image image(KVIMG_Size(pixels.Pixels.w, pixels.Pixels.h), 24);
    for (int y = 0; y < pixels.Pixels.h; ++y) {
        uint8_t *row = image.Get24BPPScanLine_ReadWrite(pixels.Pixels.h - 1 - y);
        for (int x = 0; x < pixels.Pixels.w; ++x) {
            const KVR_Color c = pixels.At(x, y);
            // The 24-bit pixels are stored in the order blue, green, red.
            row[3 * x] = c.GetBlue(), row[3 * x + 1] = c.GetGreen(), row[3 * x + 2] = c.GetRed();
        }
    }
    KVIMGIO_SaveToFile_PNG(
        image,
        KV_FileName(KV_String(sondrel_test::ProgramText(std::string(SONDREL_BINARY_DIR) + "/").c_str()) +
                    name));
}

} // namespace

TEST(KVFORMxKVF_FormEditConfiguration, DefaultsServeGeneralFormsAndTheLegendHasItsOwn) {
    KVFORMxKVF_FormEditConfiguration &general = KVFORMxKVF_FormEditConfiguration::GetDefaultInstance();
    EXPECT_EQ(&general, &KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
    EXPECT_EQ(general.FileExtension, KV_String(".kvform"));
    EXPECT_EQ(general.FileTypeName, KV_String("Form"));
    EXPECT_EQ(general.DefaultFileName.GetPathName(), KV_String("form1.kvform"));
    EXPECT_EQ(general.ItemName, KV_String("Form"));
    EXPECT_EQ(general.ItemNameLowercase, KV_String("form"));
    EXPECT_EQ(general.EditTitleName, KV_String("Form"));
    // Every default configuration shares the one plain compiler.
    KVFORMxKVF_FormEditConfiguration another;
    // Comparing addresses, not contents, shows that both configurations refer to the same object.
    EXPECT_EQ(&another.SampleContentCompiler, &general.SampleContentCompiler);

    LevelCompiler compiler;
    KVFORMxKVF_FormEditConfiguration legend(compiler, ".lgd", "Legend", KV_FileName("legend1.lgd"), "Legend",
                                            "legend", "Map Legend");
    // The configuration keeps a reference to the caller's compiler, not a copy, so the compiler
    // has to outlive it.
    EXPECT_EQ(&legend.SampleContentCompiler, &compiler);
    EXPECT_EQ(legend.ItemNameLowercase, KV_String("legend"));
    EXPECT_EQ(legend.EditTitleName, KV_String("Map Legend"));
    EXPECT_EQ(legend.DefaultFileName.GetPathName(), KV_String("legend1.lgd"));
}

TEST_F(KVFORMxKVF_FormSample, SheetFrameAndShadow) {
    PlacedSample sample(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
    sample.SetForm(SwatchForm());
    sample.Place(200, 120);
    // The background is a colour the sheet does not use, so a pixel that still has it after
    // drawing was never painted.
    BitmapCanvas pixels(200, 120, false, RGB(1, 2, 3));
    sample.DrawSelf(pixels.Canvas);
    const KVF_Point S = KVF_GetSizeMetric(KVF_SizeMetric_Space3),
                    F = KVF_GetSizeMetric(KVF_SizeMetric_Space1),
                    G = KVF_GetSizeMetric(KVF_SizeMetric_Space12);
    // Both edges are exclusive: right - 1 is the frame's last column and right is the shadow's
    // first. If S.x were 3, the frame would end at column 196 and the shadow would fill 197 to
    // 199.
    const int right = 200 - S.x, bottom = 120 - S.y; // the sheet's far edges
    const KVR_Color shadow = KVF_GetColorMetric(KVF_ColorMetric_3DShadow),
                    face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    struct Probe {
        const char *what;
        int x, y;
        KVR_Color expected;
    };
    // The shadow is the sheet's shape moved right and down by S. That leaves two corners, top
    // right and bottom left, where the dialog's face shows; the last two probes sit one pixel
    // outside the shadow there.
    const Probe probes[] = {
        {"frame, top left", 0, 0, KVR_Black},
        {"frame, right", right - 1, 60, KVR_Black},
        {"frame, bottom", 100, bottom - 1, KVR_Black},
        {"paper", F.x, F.y, KVR_White},
        {"paper before the picture", F.x + G.x - 1, 60, KVR_White},
        {"shadow, right", right, 60, shadow},
        {"shadow, below", 100, bottom, shadow},
        {"shadow, far corner", 199, 119, shadow},
        {"face above the shadow", right, S.y - 1, face},
        {"face left of the shadow", S.x - 1, bottom, face},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(pixels.At(p.x, p.y), p.expected) << p.what;
    // Nothing of the glyph is left unpainted.
    EXPECT_EQ(ExtentOf(pixels, KVR_Color(1, 2, 3), 0).width, 0);
    // The checks above do not stop the test when they fail, so the picture is written in that case
    // too.
    SavePng(pixels, "KVFORMxKVF_sample.png");
}

TEST_F(KVFORMxKVF_FormSample, FormIsDrawnAtAFixedScaleWithTheConfigurationsSymbols) {
    // Two widths tell a fixed scale from a fitted one: a form fitted to the glyph would show a
    // larger swatch at 320 than at 200.
    for (const int width : {200, 320}) {
        LevelCompiler compiler;
        KVFORMxKVF_FormEditConfiguration legend(compiler, ".lgd", "Legend", KV_FileName("legend1.lgd"),
                                                "Legend", "legend", "Legend");
        PlacedSample sample(legend);
        sample.SetForm(SwatchForm());
        sample.Place(width, 120);
        BitmapCanvas pixels(width, 120);
        sample.DrawSelf(pixels.Canvas);
        // 24 mm by 12 mm at 0.6604 mm per pixel, whatever the glyph's size.
        const KVF_Rectangle swatch = ExtentOf(pixels, Green, 30);
        // 24 mm / 0.6604 is about 36.3 pixels and 12 mm about 18.2; the 1.5 allows for rounding at
        // both edges.
        EXPECT_NEAR(swatch.width, 24 * Sample::PixelsPerMillimeter, 1.5) << width;
        EXPECT_NEAR(swatch.height, 12 * Sample::PixelsPerMillimeter, 1.5) << width;
        const int picture =
            KVF_GetSizeMetric(KVF_SizeMetric_Space1).x + KVF_GetSizeMetric(KVF_SizeMetric_Space12).x;
        // The outer cell's 0.5 mm and the root's 5 mm left margin lie before the swatch.
        EXPECT_NEAR(swatch.x, picture + 5.5 * Sample::PixelsPerMillimeter, 1.5) << width;
    }
    // The compiler expands the symbol in the sample's document.
    LevelCompiler compiler;
    KVFORMxKVF_FormEditConfiguration legend(compiler, ".lgd", "Legend", KV_FileName("legend1.lgd"), "Legend",
                                            "legend", "Legend");
    PlacedSample sample(legend);
    sample.SetForm(SwatchForm());
    // Each call builds a new tree, so this holds only because forms compare by content.
    EXPECT_EQ(sample.GetForm(), SwatchForm());
    EXPECT_GE(sample.GetRenderer().GetNumPages(), 1);
}

TEST_F(KVFORMxKVF_FormSample, BeforeTheFirstFormThePictureIsAnEmptyPage) {
    PlacedSample sample(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
    // The form reads as "X" before any is set, yet the drawn picture stays blank.
    EXPECT_EQ(sample.GetForm(), KVFORM_Form("X"));
    sample.Place(120, 80);
    BitmapCanvas pixels(120, 80, false, RGB(1, 2, 3));
    sample.DrawSelf(pixels.Canvas);
    const int inset =
        KVF_GetSizeMetric(KVF_SizeMetric_Space1).x + KVF_GetSizeMetric(KVF_SizeMetric_Space12).x;
    // The far bounds leave out the inset and 3 more pixels, because the shadow takes room on the
    // right and bottom only. The assertion stops at the first wrong pixel instead of reporting
    // thousands.
    for (int y = inset; y < 80 - inset - 3; ++y)
        for (int x = inset; x < 120 - inset - 3; ++x)
            ASSERT_EQ(pixels.At(x, y), KVR_White) << x << "," << y;
}

TEST_F(KVFORMxKVF_FormSample, PictureAreaBelowSixteenPixelsIsLeftBlank) {
    const int inset =
        KVF_GetSizeMetric(KVF_SizeMetric_Space1).y + KVF_GetSizeMetric(KVF_SizeMetric_Space12).y;
    const int shadow = KVF_GetSizeMetric(KVF_SizeMetric_Space3).y;
    // The two heights lie on either side of the limit: 15 must show no green and 16 must show
    // some.
    for (const int pictureHeight : {15, 16}) {
        PlacedSample sample(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
        sample.SetForm(SwatchForm());
        // Works back from the wanted picture height by adding the frame and gap, above and below,
        // and the shadow once. The width of 160 is ample, so only the height decides.
        const int height = pictureHeight + 2 * inset + shadow;
        sample.Place(160, height);
        BitmapCanvas pixels(160, height);
        sample.DrawSelf(pixels.Canvas);
        EXPECT_EQ(ExtentOf(pixels, Green, 30).width > 0, pictureHeight == 16) << pictureHeight;
    }
}

TEST_F(KVFORMxKVF_FormSample, SizeRequestTakesAllRoomOffered) {
    PlacedSample sample(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
    sample.UpdateMyDesiredSize();
    const KVF_Point minimum = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    EXPECT_EQ(sample.GetDesiredSize().Minimum, minimum);
    // 0x20000000 is 2^29, far beyond any screen, yet two such sizes still add up within 32 bits.
    // Natural equals maximum, so the glyph already asks for everything at its natural size.
    EXPECT_EQ(sample.GetDesiredSize().Natural, KVF_Point(0x20000000, 0x20000000));
    EXPECT_EQ(sample.GetDesiredSize().Maximum, KVF_Point(0x20000000, 0x20000000));
}
