// Page images: the pixel size at every oversampling factor, the adaptive factor, layouts kept
// for a new pixel size and redone for a new page size, and the 2 x 2 images after a page fails.

#include <gtest/gtest.h>

#include "KVFODocumentTestSupport.h"
#include "KVFO_ImageDocumentRenderer.h"
#include "KV_Exception.h"

#include "w32_gdiplus.h"

using kvfo_test::DocumentOf;

namespace {

// Letter at 30 pixels per inch.
const KV_Point<int32_t> PagePixels(255, 330);
const KV_Point<double> LetterMillimeters(215.9, 279.4);

// Fills and pictures are drawn through GDI+, which a program starts once.
class ImageDocumentRenderer : public ::testing::Test {
protected:
    ImageDocumentRenderer() {
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&Token, &in, nullptr);
    }
    ~ImageDocumentRenderer() override { Gdiplus::GdiplusShutdown(Token); }
    ULONG_PTR Token = 0;
};

int CountNear(const KVIMG_Image &image, KVR_Color color, int tolerance) {
    int n = 0;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const KVR_Color c = image.GetPixelColor(x, y);
            n += std::abs(c.GetRed() - color.GetRed()) <= tolerance &&
                 std::abs(c.GetGreen() - color.GetGreen()) <= tolerance &&
                 std::abs(c.GetBlue() - color.GetBlue()) <= tolerance;
        }
    return n;
}

TEST_F(ImageDocumentRenderer, PageImagesHaveThePixelSizeAtEveryOversampling) {
    kvfo_test::FixtureDocument fixture;
    for (int32_t factor = 1; factor <= 3; ++factor) {
        KVFO_ImageDocumentRenderer images(fixture.Document, PagePixels, LetterMillimeters, factor);
        ASSERT_EQ(images.GetNumPages(), 3) << factor;
        const KVIMG_Image page2 = images.GetPageImage(1);
        EXPECT_EQ(page2.GetWidth(), PagePixels.x) << factor;
        EXPECT_EQ(page2.GetHeight(), PagePixels.y) << factor;
        // Pages lie on white paper.
        EXPECT_EQ(page2.GetPixelColor(PagePixels.x / 2, PagePixels.y / 2), KVR_White) << factor;
        // The table's yellow cell, 1200, shows in the page: a cell of some 20 x 5 mm.
        EXPECT_GT(CountNear(page2, KVR_Color(255, 255, 0), 40), 20) << factor;
        // The picture of page 3, 30 x 20 mm: about 35 x 24 pixels of its colour.
        const int picture = CountNear(images.GetPageImage(2), kvfo_test::FixturePictureColor, 30);
        EXPECT_GT(picture, 35 * 24 * 8 / 10) << factor;
        EXPECT_LT(picture, 36 * 25 * 12 / 10) << factor;
    }
}

TEST_F(ImageDocumentRenderer, TheAdaptiveFactorAimsAtTheTargetTime) {
    struct Case {
        int32_t Factor;
        double Target, Elapsed;
        int32_t Next;
    };
    const Case cases[] = {
        {4, 0.2, 0.8, 2},                    // 4 x sqrt(0.25)
        {5, 0.2, 0.8, 2},                    // 2.5 rounds down
        {3, 0.01, 1, 1},                     // 0.3 is held at 1
        {3, 0.9, 0.1, 5},                    // 9 is held at 5
        {2, 0.2, 0, 5},                      // no measurable time
        {1, 0.2, 0.2, 1}, {2, 0.45, 0.2, 3}, // exactly 3
    };
    for (const Case &c : cases)
        EXPECT_EQ(KVFO_ImageDocumentRenderer::AdaptOversampleFactor(c.Factor, c.Target, c.Elapsed), c.Next)
            << c.Factor << " " << c.Target << " " << c.Elapsed;
}

TEST_F(ImageDocumentRenderer, APixelSizeKeepsTheLayoutAndAPageSizeRedoesIt) {
    kvfo_test::FixtureDocument fixture;
    KVFO_ImageDocumentRenderer images(fixture.Document, PagePixels, LetterMillimeters, 1);
    images.SetCacheImages(true);
    ASSERT_EQ(images.GetNumPages(), 3);
    EXPECT_EQ(images.GetPageImage(0).GetWidth(), PagePixels.x);
    images.SetImageSizeInPixels(KV_Point<int32_t>(100, 130));
    EXPECT_EQ(images.GetNumPages(), 3);
    // The cached image went with the old size.
    EXPECT_EQ(images.GetPageImage(0).GetWidth(), 100);
    // Pages a third as tall hold less: the layout is made anew.
    images.SetImageSizeInMillimeters(KV_Point<double>(215.9, 93));
    EXPECT_GT(images.GetNumPages(), 3);
}

TEST_F(ImageDocumentRenderer, APageThatFailsTwiceMakesEveryLaterImageTwoByTwo) {
    // A picture that cannot be drawn.
    struct BrokenPicture : KVPIC_Picture {
        void RenderPicture(KVPIC_Canvas &) const override {
            throw KV_Exception("Picture", "cannot be drawn");
        }
    };
    KVFO_Document document =
        DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>first"
                   "</kvfo_para><kvfo_para block_break_before='page'><kvfo_picture name='P'/>"
                   "</kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>");
    KVFO_ExternalContext context;
    context.AddPicture("P", new BrokenPicture);
    document.SetExternalContext(context);

    KVFO_ImageDocumentRenderer images(document, PagePixels, LetterMillimeters, 2);
    ASSERT_EQ(images.GetNumPages(), 2);
    EXPECT_EQ(images.GetPageImage(0).GetWidth(), PagePixels.x);
    EXPECT_THROW(images.GetPageImage(1), KV_Exception);
    EXPECT_TRUE(images.HasFailed());
    for (int32_t page : {0, 1}) {
        const KVIMG_Image image = images.GetPageImage(page);
        EXPECT_EQ(image.GetWidth(), 2) << page;
        EXPECT_EQ(image.GetHeight(), 2) << page;
    }
}

} // namespace
