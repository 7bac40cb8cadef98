/*
 * Renders a picture into a bitmap in memory and returns it at the pixel size and colour depth
 * asked for. The options carry everything the drawing needs, and one table ties each depth to its
 * bit count and display name. DrawOnImage first allocates a true-colour image enlarged by the
 * oversampling factor, then selects it into a memory device context and lets the picture draw
 * through a canvas. Only after the canvas and the context are gone is the image reduced and then
 * quantized, and that order matters because both steps replace the image.
 */
#include "KVPIC_PictureUtils_DrawOnImage.h"

#include "KVIMG_ColorQuantization.h"
#include "KVIMG_ImageTransformations.h"
#include "KVLOW_WINGDI.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_ProgressReportService.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>

namespace {

const char *const SourceFile = "KVPIC_PictureUtils_DrawOnImage.cpp";

// The inverse of 25.4, so that multiplying pixels per inch by it gives pixels per millimetre.
constexpr double MillimetersPerInchInverse = 0.03937007874015748;

// The largest image drawn into, in bytes of pixels; device-context bitmaps beyond it cannot be
// made.
constexpr int64_t MaxDrawingImageBytes = int64_t(1) << 31;

struct DepthRow {
    KVPIC_PictureUtils_DrawOnImage::ColorDepthType Depth;
    int32_t Bits;
    const char *Name;
};

// The first four rows are also the list of names offered to users, so a new depth must not be put
// among them without changing GetColorDepthNameIterator.
const DepthRow DepthTable[] = {
    {KVPIC_PictureUtils_DrawOnImage::ColorDepth_24Bit, 24, "24-bit Color"},
    {KVPIC_PictureUtils_DrawOnImage::ColorDepth_8BitOptimizedPalette, 8, "8-bit Color, Optimized Palette"},
    {KVPIC_PictureUtils_DrawOnImage::ColorDepth_8BitWebPalette, 8, "8-bit Color, Web Palette"},
    {KVPIC_PictureUtils_DrawOnImage::ColorDepth_8BitGrayscale, 8, "8-bit Grayscale"},
    {KVPIC_PictureUtils_DrawOnImage::ColorDepth_32Bit, 32, "32-bit Color"},
};

// The pointer leads into the static table and stays valid. A value without a row runs into the
// assertion, and callers still handle null in case the assertion returns.
const DepthRow *FindDepth(int32_t depth) {
    for (const DepthRow &row : DepthTable) {
        if (row.Depth == depth)
            return &row;
    }
    KV_AssertFailed("false", SourceFile);
    return nullptr;
}

// The width and height are those after oversampling: 15000 x 10000 with factor 4 is reported as
// 60000 x 40000 pixels (oversampling 4).
[[noreturn]] void ThrowImageTooLarge(int64_t width, int64_t height, int32_t factor) {
    std::string text = "An image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (factor != 1)
        text += " (oversampling " + std::to_string(factor) + ")";
    text += " is too large to draw on.";
    throw KV_Exception("Drawing onto an image", KV_String(text.c_str()));
}

// Makes the image that the picture is drawn into, or says clearly why it cannot be made.
KVIMG_Image MakeDrawingImage(const KVPIC_PictureUtils_DrawOnImage::OptionsType &options) {
    const int32_t f = options.OversamplingFactor;
    if (f < 1) {
        throw KV_Exception(
            "Drawing onto an image",
            KV_String(("The oversampling factor " + std::to_string(f) + " is below 1.").c_str()));
    }
    // One operand is widened first, so the product of two 32-bit values cannot wrap.
    const int64_t width = (int64_t)options.ImageSizeInPixels.x * f;
    const int64_t height = (int64_t)options.ImageSizeInPixels.y * f;
    // The 8-bit depths are drawn in 24 bits too, because their palette is chosen from the finished
    // picture.
    const int32_t bits = options.ColorDepth == KVPIC_PictureUtils_DrawOnImage::ColorDepth_32Bit ? 32 : 24;
    // Rows are padded to whole 32-bit words: 601 pixels at 24 bits are 14424 bits, which round up
    // to 451 words or 1804 bytes.
    const int64_t stride = (width * bits + 31) / 32 * 4;
    if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX ||
        stride * height > MaxDrawingImageBytes)
        ThrowImageTooLarge(width, height, f);
    try {
        return KVIMG_Image(KVIMG_Size((int32_t)width, (int32_t)height), bits);
    } catch (const std::bad_alloc &) {
        // Running out of memory is reported with the same message as an image over the limit, so
        // callers handle one kind of failure.
        ThrowImageTooLarge(width, height, f);
    }
}

} // namespace

void KVPIC_PictureUtils_DrawOnImage::OptionsType::SetToDefault() {
    ColorDepth = ColorDepth_24Bit;
    ImageSizeInPixels = KV_Point<int32_t>(600, 450);
    ImageSizeInMillimeters = KV_Point<double>(211.66666666666669, 158.75);
    UseDefaultLogicalPixelsPerInch = false;
    OversamplingFactor = 1;
    // While these flags are false, the three colours below are ignored and the canvas keeps its
    // own.
    InitialDrawingColorSet = InitialTextColorSet = InitialBackgroundColorSet = false;
    InitialDrawingColor = KVR_Black;
    InitialTextColor = KVR_Black;
    InitialBackgroundColor = KVR_White;
    ClearCanvas = false;
}

// For example, 300 pixels at 300 per inch give 25.4 mm. A resolution of 0 or below changes the
// pixels alone and leaves the old millimetres in place.
void KVPIC_PictureUtils_DrawOnImage::OptionsType::SetImageSizeInPixels(const KV_Point<int32_t> &pixels,
                                                                       double pixelsPerInch) {
    ImageSizeInPixels = pixels;
    if (pixelsPerInch > 0) {
        double perMillimeter = pixelsPerInch * MillimetersPerInchInverse;
        ImageSizeInMillimeters = KV_Point<double>(pixels.x / perMillimeter, pixels.y / perMillimeter);
    }
}

void KVPIC_PictureUtils_DrawOnImage::OptionsType::SetImageSizeInMillimeters(
    const KV_Point<double> &millimeters, double pixelsPerInch) {
    ImageSizeInMillimeters = millimeters;
    if (pixelsPerInch > 0) {
        auto pixels = [&](double mm) {
            // Rounds to the nearest pixel with exact halves going down: 2.5 becomes 2 and 2.6
            // becomes 3.
            double v = std::ceil(mm * pixelsPerInch * MillimetersPerInchInverse - 0.5);
            // The clamp comes before the cast because converting a double outside the int32_t
            // range is undefined.
            return (int32_t)std::clamp(v, 2.0, (double)INT32_MAX);
        };
        ImageSizeInPixels = KV_Point<int32_t>(pixels(millimeters.x), pixels(millimeters.y));
    }
}

// Takes both sizes as given, so the resolution may differ between the axes. The lower limits keep
// later divisions by either size away from zero.
void KVPIC_PictureUtils_DrawOnImage::OptionsType::SetImageSize(const KV_Point<int32_t> &pixels,
                                                               const KV_Point<double> &millimeters) {
    KV_AssertText(pixels.x >= 2, "aImageSizeInPixels.X >= 2", SourceFile);
    KV_AssertText(pixels.y >= 2, "aImageSizeInPixels.Y >= 2", SourceFile);
    KV_AssertText(millimeters.x >= 0.0001, "aImageSizeInMillimeters.X >= 0.0001", SourceFile);
    KV_AssertText(millimeters.y >= 0.0001, "aImageSizeInMillimeters.Y >= 0.0001", SourceFile);
    ImageSizeInPixels = pixels;
    ImageSizeInMillimeters = millimeters;
}

void KVPIC_PictureUtils_DrawOnImage::OptionsType::SetInitialDrawingColor(KVR_Color color) {
    InitialDrawingColor = color;
    InitialDrawingColorSet = true;
}

void KVPIC_PictureUtils_DrawOnImage::OptionsType::SetInitialTextColor(KVR_Color color) {
    InitialTextColor = color;
    InitialTextColorSet = true;
}

void KVPIC_PictureUtils_DrawOnImage::OptionsType::SetInitialBackgroundColor(KVR_Color color) {
    InitialBackgroundColor = color;
    InitialBackgroundColorSet = true;
}

// Counts pixels at the final depth, without oversampling, row padding or palette: 600 x 450 at 24
// bits gives 810000. The product is formed in double so that large sizes do not overflow 32 bits.
int64_t KVPIC_PictureUtils_DrawOnImage::OptionsType::GetFinalImageSize() const {
    double bits = GetBitColorDepth(ColorDepth);
    return (int64_t)std::ceil((double)ImageSizeInPixels.y * ((double)ImageSizeInPixels.x * bits) * 0.125 -
                              0.5);
}

int32_t KVPIC_PictureUtils_DrawOnImage::GetBitColorDepth(ColorDepthType depth) {
    const DepthRow *row = FindDepth(depth);
    return row ? row->Bits : 0;
}

KV_ReadOnlyIterator<KV_String> KVPIC_PictureUtils_DrawOnImage::GetColorDepthNameIterator() {
    // Static, so the names outlive this call and the iterator can go on reading them.
    static KV_String names[] = {DepthTable[0].Name, DepthTable[1].Name, DepthTable[2].Name,
                                DepthTable[3].Name};
    return KV_ReadOnlyIterator<KV_String>(new KV_ArrayIteratorReference<KV_String>(names, 4));
}

KV_String KVPIC_PictureUtils_DrawOnImage::ColorDepthToColorDepthName(ColorDepthType depth) {
    const DepthRow *row = FindDepth(depth);
    return row ? KV_String(row->Name) : KV_String();
}

// Accepts the 32-bit name as well, although the iterator does not list it. An unknown name yields
// grayscale if the assertion returns.
KVPIC_PictureUtils_DrawOnImage::ColorDepthType
KVPIC_PictureUtils_DrawOnImage::ColorDepthNameToColorDepth(const KV_String &name) {
    for (const DepthRow &row : DepthTable) {
        if (name == KV_String(row.Name))
            return row.Depth;
    }
    KV_AssertFailed("false", SourceFile);
    return ColorDepth_8BitGrayscale;
}

KVIMG_Image KVPIC_PictureUtils_DrawOnImage::DrawOnImage(const KVPIC_Picture &picture,
                                                        const OptionsType &options) {
    KV_ProgressReportService_Task task("Rendering Image");
    // Made before the device context, so a refused size leaves no context to release.
    KVIMG_Image image = MakeDrawingImage(options);
    task.Update();

    HDC dc = KVLOW_WINGDI::CreateCompatibleDC(nullptr);
    HGDIOBJ previousBitmap = nullptr;
    try {
        // The bitmap that was selected before is kept because GDI wants it back in the context
        // before the context is deleted.
        previousBitmap = KVLOW_WINGDI::SelectObject(dc, image.GetImageBitmapHandle());
        task.Update();
        {
            // The inner block destroys the canvas while the context still exists. The pixel
            // rectangle is the oversampled one but the millimetres are the final ones, so
            // oversampling raises the resolution and not the physical size.
            KVPIC_DeviceContextCanvas canvas(dc,
                                             KV_Rectangle<int32_t>(0, 0, image.GetWidth(), image.GetHeight()),
                                             KVPIC_Canvas::Destination_Image, options.ImageSizeInMillimeters,
                                             !options.UseDefaultLogicalPixelsPerInch);
            canvas.SetBackingImage(&image);
            canvas.SetOversamplingFactor(options.OversamplingFactor);
            canvas.Initialize();
            task.Update();
            if (options.InitialDrawingColorSet)
                canvas.SetDrawingColor(options.InitialDrawingColor);
            if (options.InitialTextColorSet)
                canvas.SetTextColor(options.InitialTextColor);
            if (options.InitialBackgroundColorSet)
                canvas.SetBackgroundColor(options.InitialBackgroundColor);
            // Clearing follows the colour settings, so a requested background colour is already in
            // place when it runs.
            if (options.ClearCanvas)
                canvas.Clear();
            task.Update();
            picture.DrawPicture(canvas);
            task.Update();
        }
    } catch (...) {
        // The context is cleaned up before the failure goes on; a failure of the clean-up itself
        // must not hide the first one.
        try {
            // Null here means that selecting the image failed, so there is nothing to put back.
            if (previousBitmap)
                KVLOW_WINGDI::SelectObject(dc, previousBitmap);
            KVLOW_WINGDI::DeleteDC(dc);
        } catch (...) {
        }
        throw;
    }
    KVLOW_WINGDI::SelectObject(dc, previousBitmap);
    KVLOW_WINGDI::DeleteDC(dc);
    task.Update();

    // Reduction precedes the palette conversion because smoothing blends neighbouring pixels into
    // colours that a fixed palette may not hold.
    if (options.OversamplingFactor != 1) {
        image = KVIMG_Resize(image, KVIMG_Size(options.ImageSizeInPixels.x, options.ImageSizeInPixels.y),
                             KVIMG_ResizeMethod_Smooth);
        task.Update();
    }
    switch (options.ColorDepth) {
    case ColorDepth_24Bit:
        // Nothing needs converting, as the drawing image was made with 24 bits; the check guards
        // against a resize that changed the depth.
        KV_AssertText(image.GetBitsPerPixel() == 24, "Img.GetBitsPerPixel() == 24", SourceFile);
        break;
    case ColorDepth_8BitOptimizedPalette:
        image = KVIMG_ConvertTo8Bit(image, KVIMG_PaletteDetermination_Optimized);
        break;
    case ColorDepth_8BitWebPalette:
        image = KVIMG_ConvertTo8Bit(image, KVIMG_PaletteDetermination_WebPalette);
        break;
    case ColorDepth_8BitGrayscale:
        image = KVIMG_ConvertTo8Bit(image, KVIMG_PaletteDetermination_Grayscale);
        break;
    case ColorDepth_32Bit:
        KV_AssertText(image.GetBitsPerPixel() == 32, "Img.GetBitsPerPixel() == 32", SourceFile);
        break;
    }
    task.Update();
    return image;
}
