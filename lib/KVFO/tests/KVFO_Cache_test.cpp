// The image cache: each resource read once, each variant decoded once, recolouring of the proxy
// colours, and the error image for missing, damaged and oversized images; and the pixel sizes
// that image flow objects ask the cache for.

#include <gtest/gtest.h>

#include "KVFOLayoutTestSupport.h"
#include "KVFOTestSupport.h"
#include "KVFO_Cache.h"
#include "KVFO_ErrorImage.h"
#include "KVFO_RenderObject.h"
#include "KVIMGIO_ImageFile.h"
#include "KV_FileName.h"

#include <filesystem>
#include <fstream>
#include <string>

using namespace kvfo_layout_test;

namespace {

// A picture in the background proxy colour with one foreground proxy pixel at (1, 1) and grey
// speckles from column 4 on, so that its file is larger than a header.
KVIMG_Image ProxyPicture(int32_t width, int32_t height) {
    KVIMG_Image image(KVIMG_Size(width, height), 24);
    image.SetToColor(KVFO_GetStandardBackgroundProxyColor());
    uint32_t state = 12345;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t *speckles = image.Get24BPPScanLine_ReadWrite(y);
        for (int32_t x = 4; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            speckles[3 * x] = speckles[3 * x + 1] = speckles[3 * x + 2] = uint8_t(state >> 24);
        }
    }
    uint8_t *row = image.Get24BPPScanLine_ReadWrite(1);
    const KVR_Color fg = KVFO_GetStandardForegroundProxyColor();
    row[3] = fg.GetBlue();
    row[4] = fg.GetGreen();
    row[5] = fg.GetRed();
    return image;
}

KV_AbsoluteURI WritePNG(const kvfo_test::TemporaryFolder &folder, const std::string &name,
                        const KVIMG_Image &image) {
    const KV_FileName file(folder.Named(name).c_str());
    KVIMGIO_SaveToFile_PNG(image, file);
    return KV_AbsoluteURI(file);
}

KVIMG_ColorTransformation ToDocumentColours() {
    KVIMG_ColorTransformation t;
    t.AddPair(KVFO_GetStandardBackgroundProxyColor(), KVR_Color(255, 255, 255));
    t.AddPair(KVFO_GetStandardForegroundProxyColor(), KVR_Color(200, 0, 0));
    return t;
}

} // namespace

TEST(ImageCache, EachResourceIsReadOnceAndDecodedOnce) {
    kvfo_test::TemporaryFolder folder;
    const KV_AbsoluteURI uri = WritePNG(folder, "logo.png", ProxyPicture(40, 30));
    KVFO_Cache cache;
    const KVFO_Cache::ImageInfoType info = cache.GetImageInfo(uri);
    EXPECT_FALSE(info.ErrorLoadingImage);
    EXPECT_EQ(info.Size, KV_Point<int32_t>(40, 30));
    // The bytes read the first time are all the cache needs from now on.
    std::filesystem::remove(folder.Path("logo.png"));
    EXPECT_EQ(cache.GetImageInfo(uri).Size, KV_Point<int32_t>(40, 30));
    const KVIMG_Image natural = cache.GetImage(uri, {0, 0}, KVIMG_ColorTransformation());
    EXPECT_EQ(natural.GetSize(), KVIMG_Size(40, 30));
    EXPECT_TRUE(natural == cache.GetImage(uri, {0, 0}, KVIMG_ColorTransformation()));
    EXPECT_EQ(cache.GetNumEntries(), 1);
}

TEST(ImageCache, VariantsAreMadeOnceFromTheNaturalImage) {
    kvfo_test::TemporaryFolder folder;
    const KV_AbsoluteURI uri = WritePNG(folder, "logo.png", ProxyPicture(40, 30));
    KVFO_Cache cache;
    const KVIMG_Image recoloured = cache.GetImage(uri, {0, 0}, ToDocumentColours());
    EXPECT_EQ(cache.GetNumEntries(), 2); // the natural image and the variant
    EXPECT_EQ(recoloured.GetPixelColor(0, 0), KVR_Color(255, 255, 255));
    EXPECT_EQ(recoloured.GetPixelColor(1, 1), KVR_Color(200, 0, 0));
    const KVIMG_Image resized = cache.GetImage(uri, {8, 6}, ToDocumentColours());
    EXPECT_EQ(resized.GetSize(), KVIMG_Size(8, 6));
    EXPECT_TRUE(resized == cache.GetImage(uri, {8, 6}, ToDocumentColours()));
    EXPECT_EQ(cache.GetNumEntries(), 3);
    // The natural image keeps its proxy colours.
    EXPECT_EQ(cache.GetImage(uri, {0, 0}, KVIMG_ColorTransformation()).GetPixelColor(0, 0),
              KVFO_GetStandardBackgroundProxyColor());
}

TEST(ImageCache, UnusableImagesAreTheErrorImageAtEverySize) {
    kvfo_test::TemporaryFolder folder;
    const KV_AbsoluteURI good = WritePNG(folder, "good.png", ProxyPicture(40, 30));
    // A damaged file: its header is whole, its pixels are not.
    const KV_String whole = KVIMGIO_SaveToBuffer_PNG(ProxyPicture(40, 30));
    ASSERT_GT(whole.GetLength(), 400);
    std::ofstream(folder.Path("damaged.png"), std::ios::binary).write(whole.GetCharPtr(), 200);
    {
        KVFO_Cache cache;
        ASSERT_FALSE(cache.GetImageInfo(KV_AbsoluteURI(KV_FileName(folder.Named("damaged.png").c_str())))
                         .ErrorLoadingImage);
    }
    struct Case {
        std::string name;
        KV_AbsoluteURI uri;
        KV_Point<int32_t> size;
    };
    const Case cases[] = {
        {"missing", KV_AbsoluteURI(KV_FileName(folder.Named("missing.png").c_str())), {0, 0}},
        {"missing, resized", KV_AbsoluteURI(KV_FileName(folder.Named("missing.png").c_str())), {50, 40}},
        {"damaged", KV_AbsoluteURI(KV_FileName(folder.Named("damaged.png").c_str())), {0, 0}},
        {"too large to make", good, {100000, 100000}},
    };
    for (const Case &c : cases) {
        KVFO_Cache cache;
        for (const KVIMG_ColorTransformation &t : {KVIMG_ColorTransformation(), ToDocumentColours()})
            EXPECT_TRUE(cache.GetImage(c.uri, c.size, t) == KVFO_GetErrorImage()) << c.name;
        if (c.size.x == 0) {
            // Once found unusable, the natural entry says so too.
            EXPECT_TRUE(cache.GetImageInfo(c.uri).ErrorLoadingImage) << c.name;
            EXPECT_EQ(cache.GetImageInfo(c.uri).Size, KVFO_GetErrorImage().GetSize()) << c.name;
        }
    }
}

TEST(ImageCache, DisplayedPixelSizesResampleOnlyWhatIsMuchTooLarge) {
    kvfo_test::TemporaryFolder folder;
    LayoutRun run;
    const double unitsPerMillimeter = run.Surface.Canvas().GetCanvasToDeviceLengthConversionFactor().x;
    KVFO_BoxSizeType box;
    box.MinSize = KVFO_Point(1, 1);
    box.MaxSize = KVFO_Point(9.9e9, 9.9e9);
    struct Case {
        int32_t width, height;
        KVFO_Point display; // millimetres
        KVIMG_Size pixels;
    };
    const KVFO_Point display(160 / unitsPerMillimeter, 120 / unitsPerMillimeter);
    const Case cases[] = {
        {400, 300, display, {160, 120}}, // 2.5 times too large
        {161, 121, display, {0, 0}},     // within 1 percent: drawn from its own pixels
        {40, 30, display, {0, 0}},
        {400, 300, {9.9e9, 9.9e9}, {-1, -1}}, // beyond any image
    };
    for (const Case &c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        KVFO_FlowObject_Img image(run.Context, run.MakeOptions(),
                                  WritePNG(folder, name, ProxyPicture(c.width, c.height)), box, true,
                                  KVIMG_ColorTransformation());
        EXPECT_EQ(image.GetDisplayedImageSizeInPixels(c.display), c.pixels) << name;
    }
    // An image displayed larger than any image can be is shown as the error frame.
    KVFO_FlowObject_Img huge(run.Context, run.MakeOptions(),
                             WritePNG(folder, "huge.png", ProxyPicture(40, 30)), box, true,
                             KVIMG_ColorTransformation());
    KVFO_ContentArea area(nullptr, KVFO_Rect(0, 0, 100, 100), 0);
    huge.AddRenderObject(&area, KVFO_Rect(0, 0, 9.9e9, 9.9e9));
    EXPECT_NE(dynamic_cast<const KVFO_RenderObject_Error *>(
                  area.GetFirstRenderObject(KVFO_ContentArea::RenderStage_Content)),
              nullptr);
}
