/*
 * Builds new images from existing ones: geometry, recolouring, depth conversion and the splitting
 * and joining of channels. Functions that return an image take their source by value, which shares
 * the body, and may return that same body when nothing has to change. Results are written into a
 * fresh image or one made distinct first, so the caller's pixels stay as they were; only
 * KVIMG_CopySection and the two channel setters modify an image passed in. Most depth conversions
 * lead to KVIMG_ConvertTo24BitRGB, and pixel loops address rows by stride with row 0 at the
 * bottom.
 */
#include "KVIMG_ImageTransformations.h"

#include "KVIMG_ColorQuantization.h"
#include "KVIMG_VictorErrorCheck.h"

#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_UnitFactors.h"

#include "imgkit.h"

#include <utility>

#include <cmath>
#include <cstring>

namespace {

constexpr const char *SourceFile = "lib/KVIMG/KVIMG_ImageTransformations";

// A new image of the size and depth given with the source's palette (for palette depths).
KVIMG_Image NewImageWithPalette(const KVIMG_Image &source, KVIMG_Size size, int32_t bits) {
    KVIMG_Image result(size, bits);
    // Palette indices mean the same only at the same depth, so the source's colours are copied
    // only then; otherwise the result keeps the palette it was created with.
    if (source.IsPaletteImage() && bits == source.GetBitsPerPixel())
        KVIMG_VictorErrorCheck(imgkit_copyimagepalette(KVIMG_GetImgDes(source), KVIMG_GetImgDes(result)));
    return result;
}

int32_t RoundHalfDown(double x) {
    // Exact halves go down: 17.5 gives ceil(17.0) = 17, while 17.6 gives ceil(17.1) = 18.
    return int32_t(std::ceil(x - 0.5));
}

} // namespace

KVIMG_Image KVIMG_Mirror(KVIMG_Image image) {
    KVIMG_Image result = image;
    // MakeDistinct expects a shared body, and image and result both hold this one. The copy gives
    // the kit a separate target of the same size and depth.
    result.MakeDistinct();
    KVIMG_VictorErrorCheck(
        imgkit_mirrorimage(KVIMG_GetImgDes(std::as_const(image)), KVIMG_GetImgDes(result)));
    return result;
}

KVIMG_Image KVIMG_Flip(KVIMG_Image image) {
    KVIMG_Image result = image;
    result.MakeDistinct();
    // as_const selects the read-only KVIMG_GetImgDes. The other overload would make the source
    // distinct as well and copy its pixels for nothing if the caller still shares them.
    KVIMG_VictorErrorCheck(imgkit_flipimage(KVIMG_GetImgDes(std::as_const(image)), KVIMG_GetImgDes(result)));
    return result;
}

KVIMG_Image KVIMG_Resize(KVIMG_Image image, KVIMG_Size NewSize, KVIMG_ResizeMethodType method) {
    KV_Assert((NewSize.x > 0) and (NewSize.y > 0), SourceFile);
    if (NewSize.x <= 0 || NewSize.y <= 0)
        KVIMG_VictorErrorCheck(IMGKIT_BAD_DIMENSIONS);
    // An unchanged size returns the same body, before any depth conversion: an 8-bit image stays
    // 8-bit here even with a smoothing method.
    if (NewSize == image.GetSize())
        return image;
    KVIMG_Image work = image;
    int mode;
    switch (method) {
    case KVIMG_ResizeMethod_Fast:
        mode = 0;
        break;
    case KVIMG_ResizeMethod_Interpolate:
    case KVIMG_ResizeMethod_Smooth:
        // Blending neighbouring pixels needs colours, not palette indices, so 1- and 8-bit images
        // become 24-bit and so does the result. The fast method keeps the depth and the palette.
        work = KVIMG_Insure24Or32Bits(image);
        mode = 1;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        return image;
    }
    KVIMG_Image result = NewImageWithPalette(work, NewSize, work.GetBitsPerPixel());
    KVIMG_VictorErrorCheck(
        imgkit_resizeex(KVIMG_GetImgDes(std::as_const(work)), KVIMG_GetImgDes(result), mode));
    return result;
}

KVIMG_Image KVIMG_Resize(KVIMG_Image image, int32_t NewWidth, KVIMG_ResizeMethodType method) {
    KV_Assert(NewWidth > 0, SourceFile);
    if (NewWidth <= 0)
        KVIMG_VictorErrorCheck(IMGKIT_BAD_DIMENSIONS);
    // Keeps the proportions: 640 by 480 at a new width of 100 gives a height of 75. A very flat
    // image can round to 0, which is raised to 1 because an image needs at least one row.
    int32_t height = RoundHalfDown(double(image.GetHeight()) * NewWidth / image.GetWidth());
    if (height < 1)
        height = 1;
    return KVIMG_Resize(image, KVIMG_Size(NewWidth, height), method);
}

KVIMG_Image KVIMG_ResizeToFitRectangle(KVIMG_Image image, KVIMG_Size RectangleSize,
                                       KVIMG_ResizeMethodType method) {
    KV_Assert((RectangleSize.x > 0) and (RectangleSize.y > 0), SourceFile);
    if (RectangleSize.x <= 0 || RectangleSize.y <= 0)
        KVIMG_VictorErrorCheck(IMGKIT_BAD_DIMENSIONS);
    const double a = double(image.GetWidth()) / image.GetHeight();
    KVIMG_Size size;
    // If the rectangle is wider in proportion than the image, its height is the limit, otherwise
    // its width. A 400 by 200 image has a = 2: a 300 by 100 rectangle gives 200 by 100, and a 100
    // by 100 rectangle gives 100 by 50. Rounding cannot push the computed side past the rectangle.
    if (double(RectangleSize.x) / RectangleSize.y > a) {
        size = KVIMG_Size(RoundHalfDown(a * RectangleSize.y), RectangleSize.y);
        if (size.x < 1)
            size.x = 1;
    } else {
        size = KVIMG_Size(RectangleSize.x, RoundHalfDown(RectangleSize.x / a));
        if (size.y < 1)
            size.y = 1;
    }
    return KVIMG_Resize(image, size, method);
}

KVIMG_Image KVIMG_Rotate(KVIMG_Image image, double AngleInDegreesCounterclockwise) {
    const double angle = KV_Mod360(AngleInDegreesCounterclockwise);
    // An angle this close to 0 returns the source body itself, without a copy.
    if (angle < 0.0001)
        return image;
    const double radians = angle * KV_RadiansPerDegree;
    const double s = std::fabs(std::sin(radians)), c = std::fabs(std::cos(radians));
    const double W = image.GetWidth(), H = image.GetHeight();
    // The size is the box around the turned image. The small subtraction absorbs floating-point
    // noise before rounding up: at 90 degrees the cosine is not quite 0, and a 200 by 100 image
    // would otherwise come out 101 wide instead of 100. At 45 degrees both sides are 212.13,
    // rounded up to 213.
    const int32_t width = int32_t(std::ceil(s * H + c * W - 0.000001));
    const int32_t height = int32_t(std::ceil(s * W + c * H - 0.000001));
    KVIMG_Image result = NewImageWithPalette(
        image, KVIMG_Size(width < 1 ? 1 : width, height < 1 ? 1 : height), image.GetBitsPerPixel());
    KVIMG_VictorErrorCheck(
        imgkit_rotate(angle, KVIMG_GetImgDes(std::as_const(image)), KVIMG_GetImgDes(result)));
    return result;
}

void KVIMG_CopySection(const KVIMG_Image &SrcImg, KVIMG_Image &DestImg, KVIMG_Point DestSectionOrigin,
                       KVIMG_Point SrcSectionOrigin, KVIMG_Size SectionSize) {
    const int32_t BitsPerPixel = SrcImg.GetBitsPerPixel();
    KVIMG_Size SrcSectionSize = SectionSize;
    // An x of -1 stands for everything from the source origin to the far edges, in both
    // directions; the y given is then ignored.
    if (SectionSize.x == -1)
        SrcSectionSize =
            KVIMG_Size(SrcImg.GetWidth() - SrcSectionOrigin.x, SrcImg.GetHeight() - SrcSectionOrigin.y);
    const KVIMG_Size DestSectionSize = SrcSectionSize;
    bool ok = true;
    auto check = [&ok](bool condition, const char *text) {
        // A failed condition is reported and the remaining ones are still tested, so one call
        // reports all its failures before the single error is raised below.
        if (!condition) {
            KV_ProcessBadAssert(text, SourceFile, __LINE__);
            ok = false;
        }
    };
    check((BitsPerPixel == 24) or (BitsPerPixel == 32), "(BitsPerPixel == 24) or (BitsPerPixel == 32)");
    check(DestImg.GetBitsPerPixel() == BitsPerPixel, "DestImg.GetBitsPerPixel() == BitsPerPixel");
    check(SrcSectionOrigin.x + SrcSectionSize.x <= SrcImg.GetWidth(),
          "SrcSectionOrigin.X + SrcSectionSize.X <= SrcImg.GetWidth()");
    check(SrcSectionOrigin.y + SrcSectionSize.y <= SrcImg.GetHeight(),
          "SrcSectionOrigin.Y + SrcSectionSize.Y <= SrcImg.GetHeight()");
    check(DestSectionOrigin.x + DestSectionSize.x <= DestImg.GetWidth(),
          "DestSectionOrigin.X + DestSectionSize.X <= DestImg.GetWidth()");
    check(DestSectionOrigin.y + DestSectionSize.y <= DestImg.GetHeight(),
          "DestSectionOrigin.Y + DestSectionSize.Y <= DestImg.GetHeight()");
    check(SrcSectionOrigin.x >= 0 && SrcSectionOrigin.y >= 0 && DestSectionOrigin.x >= 0 &&
              DestSectionOrigin.y >= 0 && SrcSectionSize.x >= 0 && SrcSectionSize.y >= 0,
          "origins not negative");
    if (!ok)
        KVIMG_VictorErrorCheck(IMGKIT_BAD_RANGE);
    const KVIMG_Image source = SrcImg; // the destination may share the source's body
    // The extra handle above keeps the old pixels alive and forces a separate body here, even when
    // SrcImg and DestImg are the same object. Reads therefore never see rows this loop has already
    // written.
    DestImg.InsureDistinct();
    const int32_t B = BitsPerPixel / 8;
    for (int32_t i = 0; i < SrcSectionSize.y; ++i) {
        // Both origins are the lower-left corner of their section, because rows count from the
        // bottom.
        const uint8_t *s = source.GetRawImageData() +
                           int64_t(SrcSectionOrigin.y + i) * source.GetRawImageDataStride() +
                           int64_t(SrcSectionOrigin.x) * B;
        uint8_t *d = DestImg.GetRawImageData() +
                     int64_t(DestSectionOrigin.y + i) * DestImg.GetRawImageDataStride() +
                     int64_t(DestSectionOrigin.x) * B;
        std::memmove(d, s, size_t(SrcSectionSize.x) * B);
    }
}

KVIMG_Image KVIMG_Shift(KVIMG_Image image, KVIMG_Size ShiftAmount) {
    // A zero shift is returned at once for any depth. Other shifts go through KVIMG_CopySection,
    // which accepts only 24 and 32 bits.
    if (ShiftAmount == KVIMG_Size(0, 0))
        return image;
    const KVIMG_Size ImgSize = image.GetSize();
    // Shifts must be from 0 up to one less than the size. A move to the left by 3 in an image 10
    // wide is therefore given as 7 to the right.
    bool ok = (0 <= ShiftAmount.x) and (ShiftAmount.x < ImgSize.x);
    KV_AssertText(ok, "(0 <= ShiftAmount.X) and (ShiftAmount.X < ImgSize.X)", SourceFile);
    const bool okY = (0 <= ShiftAmount.y) and (ShiftAmount.y < ImgSize.y);
    KV_AssertText(okY, "(0 <= ShiftAmount.Y) and (ShiftAmount.Y < ImgSize.Y)", SourceFile);
    if (!ok || !okY)
        KVIMG_VictorErrorCheck(IMGKIT_BAD_RANGE);
    KVIMG_Image result = image;
    result.MakeDistinct();
    const int32_t W = ImgSize.x, H = ImgSize.y, dx = ShiftAmount.x, dy = ShiftAmount.y;
    // Four blocks: the source split at (W - dx, H - dy) lands wrapped around.
    struct Block {
        int32_t sx, sy, w, h, tx, ty;
    } blocks[] = {{0, 0, W - dx, H - dy, dx, dy},
                  {W - dx, 0, dx, H - dy, 0, dy},
                  {0, H - dy, W - dx, dy, dx, 0},
                  {W - dx, H - dy, dx, dy, 0, 0}};
    // With W = 10 and dx = 3, columns 0 to 6 go to 3 to 9, and columns 7 to 9 wrap round to 0 to
    // 2. A positive dy moves rows upwards in the same way. A shift of 0 in one direction leaves
    // blocks without area, which are skipped.
    for (const Block &b : blocks)
        if (b.w > 0 && b.h > 0)
            KVIMG_CopySection(image, result, KVIMG_Point(b.tx, b.ty), KVIMG_Point(b.sx, b.sy),
                              KVIMG_Size(b.w, b.h));
    return result;
}

KVIMG_Image KVIMG_Recolor(KVIMG_Image image, KVR_Color C1, KVR_Color C2, KVR_Color C3, KVR_Color C4) {
    KVIMG_Image result = image.GetBitsPerPixel() == 32 ? image : KVIMG_ConvertTo24BitRGB(image);
    // The conversion hands back the same body for a 24-bit image, so without this the loop would
    // recolour the caller's pixels too.
    result.InsureDistinct();
    const int32_t B = result.GetBitsPerPixel() / 8;
    // The direction from C1 to C2 in red, green, blue order, and below it the square of its
    // length.
    const double D[3] = {double(C2.GetRed()) - C1.GetRed(), double(C2.GetGreen()) - C1.GetGreen(),
                         double(C2.GetBlue()) - C1.GetBlue()};
    const double L = D[0] * D[0] + D[1] * D[1] + D[2] * D[2];
    for (int32_t y = 0; y < result.GetHeight(); ++y) {
        uint8_t *row = result.GetRawImageData() + int64_t(y) * result.GetRawImageDataStride();
        for (int32_t x = 0; x < result.GetWidth(); ++x) {
            uint8_t *p = row + int64_t(x) * B;
            double t = 0;
            // t is the pixel's position along the line from C1 to C2, limited to 0 to 1. From
            // black to white, a gray of 128 gives 97920 / 195075, about 0.502. If C1 equals C2
            // there is no line, so t stays 0 and the division by zero is avoided.
            if (L != 0) {
                t = ((p[2] - C1.GetRed()) * D[0] + (p[1] - C1.GetGreen()) * D[1] +
                     (p[0] - C1.GetBlue()) * D[2]) /
                    L;
                t = t < 0 ? 0 : (t > 1 ? 1 : t);
            }
            const KVR_Color c = KVR_InterpolateColor(C3, C4, t);
            // Only the three colour bytes are replaced, so a 32-bit image keeps its alpha.
            p[0] = c.GetBlue();
            p[1] = c.GetGreen();
            p[2] = c.GetRed();
        }
    }
    return result;
}

namespace {

KVR_Color PixelAt(const uint8_t *data, int32_t stride, int32_t x, int32_t y) {
    // Three bytes a pixel: this and PutPixel work on 24-bit rows only and do no range check.
    const uint8_t *p = data + int64_t(y) * stride + int64_t(x) * 3;
    return KVR_Color(p[2], p[1], p[0]);
}
void PutPixel(uint8_t *data, int32_t stride, int32_t x, int32_t y, KVR_Color c) {
    uint8_t *p = data + int64_t(y) * stride + int64_t(x) * 3;
    p[0] = c.GetBlue();
    p[1] = c.GetGreen();
    p[2] = c.GetRed();
}

} // namespace

KVIMG_Image KVIMG_CreateDisabled(KVIMG_Image OrigImage, KVR_Color Background, KVR_Color Shape,
                                 KVR_Color Highlight) {
    KV_Assert(OrigImage.GetBitsPerPixel() != 32, SourceFile);
    KVIMG_Image result = KVIMG_Insure24Bits(OrigImage);
    result.InsureDistinct();
    uint8_t *data = result.GetRawImageData();
    const int32_t stride = result.GetRawImageDataStride();
    const int32_t W = result.GetWidth(), H = result.GetHeight();
    // First pass: whatever is not the background colour becomes the flat shape, so the second pass
    // has only Background and Shape to tell apart.
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            if (PixelAt(data, stride, x, y) != Background)
                PutPixel(data, stride, x, y, Shape);
    // Second pass: a background pixel one to the right of and one below a shape pixel gets the
    // highlight. Rows are taken from the top down, so Highlight should differ from Shape; if they
    // were equal, each highlight would count as shape in the next row and run on diagonally.
    if (W >= 2 && H >= 2)
        for (int32_t r = H - 1; r >= 1; --r)
            for (int32_t x = 0; x <= W - 2; ++x)
                if (PixelAt(data, stride, x + 1, r - 1) == Background && PixelAt(data, stride, x, r) == Shape)
                    PutPixel(data, stride, x + 1, r - 1, Highlight);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Depths.

KVIMG_Image KVIMG_ConvertTo24BitRGB(KVIMG_Image image) {
    switch (image.GetBitsPerPixel()) {
    case 24:
        return image;
    case 32:
        return KVIMG_ExtractRGBChannels(image);
    case 8: {
        KVIMG_Image result(image.GetSize(), 24);
        KVIMG_VictorErrorCheck(
            imgkit_convertpaltorgb(KVIMG_GetImgDes(std::as_const(image)), KVIMG_GetImgDes(result)));
        return result;
    }
    case 1: {
        // A 1-bit image takes two steps through 8 bits. The source palette is copied into the
        // temporary so that its own colours are looked up, not the gray ramp a new 8-bit image
        // starts with.
        KVIMG_Image temp(image.GetSize(), 8);
        KVIMG_VictorErrorCheck(
            imgkit_convert1bitto8bit(KVIMG_GetImgDes(std::as_const(image)), KVIMG_GetImgDes(temp)));
        KVIMG_VictorErrorCheck(
            imgkit_copyimagepalette(KVIMG_GetImgDes(std::as_const(image)), KVIMG_GetImgDes(temp)));
        KVIMG_Image result(image.GetSize(), 24);
        KVIMG_VictorErrorCheck(imgkit_convertpaltorgb(KVIMG_GetImgDes(temp), KVIMG_GetImgDes(result)));
        return result;
    }
    default:
        KV_AssertFailed("false", SourceFile);
        KVIMG_VictorErrorCheck(IMGKIT_BAD_BPP);
        return image;
    }
}

KVIMG_Image KVIMG_Insure24Bits(KVIMG_Image image) {
    return KVIMG_ConvertTo24BitRGB(image);
}

KVIMG_Image KVIMG_Insure24Or32Bits(KVIMG_Image image) {
    const int32_t bits = image.GetBitsPerPixel();
    return (bits == 24 || bits == 32) ? image : KVIMG_ConvertTo24BitRGB(image);
}

KVIMG_Image KVIMG_Insure8Or24Bits(KVIMG_Image image) {
    const int32_t bits = image.GetBitsPerPixel();
    // Only 1-bit images are raised to 8 bits; 8 and 24 bits pass through unchanged, and 32 bits
    // lose their alpha in the conversion.
    if (bits < 8)
        return KVIMG_ConvertTo8Bit(image, KVIMG_PaletteDetermination_Optimized);
    if (bits <= 24)
        return image;
    return KVIMG_ConvertTo24BitRGB(image);
}

KVIMG_Image KVIMG_Insure1Or8Bits(KVIMG_Image image) {
    const int32_t bits = image.GetBitsPerPixel();
    // Reduces 24- and 32-bit images to 8 bits, which can merge colours, as a palette holds at most
    // 256.
    return (bits == 1 || bits == 8) ? image
                                    : KVIMG_ConvertTo8Bit(image, KVIMG_PaletteDetermination_Optimized);
}

KVIMG_Image KVIMG_Insure1Or8Or24Bits(KVIMG_Image image) {
    return image.GetBitsPerPixel() <= 24 ? image : KVIMG_ConvertTo24BitRGB(image);
}

KVIMG_Image KVIMG_Insure8Or24Or32Bits(KVIMG_Image image) {
    return image.GetBitsPerPixel() == 32 ? image : KVIMG_Insure8Or24Bits(image);
}

KVIMG_Image KVIMG_Insure32Bits(KVIMG_Image image, uint8_t alpha) {
    // The alpha given applies only to images without their own; a 32-bit image is returned with
    // its alpha untouched.
    if (image.GetBitsPerPixel() == 32)
        return image;
    const KVIMG_Image rgb = KVIMG_ConvertTo24BitRGB(image);
    KVIMG_Image result(image.GetSize(), 32);
    // The fill sets alpha in each pixel; KVIMG_SetRGBChannels then overwrites the colour bytes
    // only, so the alpha stays.
    result.SetToColorAndAlpha(KVR_Black, alpha);
    KVIMG_SetRGBChannels(result, rgb);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Channels.

namespace {

// Copies the three colour bytes of each pixel between 24- and 32-bit buffers of one size.
void CopyRGB(const KVIMG_Image &from, KVIMG_Image &to) {
    // The target must be at least as large as the source and already distinct, since it is written
    // through raw pointers. Three bytes are copied per pixel, so the alpha of a 32-bit target
    // survives.
    const int32_t fb = from.GetBitsPerPixel() / 8, tb = to.GetBitsPerPixel() / 8;
    for (int32_t y = 0; y < from.GetHeight(); ++y) {
        const uint8_t *s = from.GetRawImageData() + int64_t(y) * from.GetRawImageDataStride();
        uint8_t *d = to.GetRawImageData() + int64_t(y) * to.GetRawImageDataStride();
        for (int32_t x = 0; x < from.GetWidth(); ++x)
            std::memcpy(d + int64_t(x) * tb, s + int64_t(x) * fb, 3);
    }
}

void CopyAlphaFromIndices(const KVIMG_Image &alpha, KVIMG_Image &to) {
    // The stored index itself becomes the alpha value; the palette of the 8-bit image plays no
    // part.
    for (int32_t y = 0; y < alpha.GetHeight(); ++y) {
        const uint8_t *s = alpha.Get8BPPScanLine_ReadOnly(y);
        uint8_t *d = to.GetRawImageData() + int64_t(y) * to.GetRawImageDataStride();
        for (int32_t x = 0; x < alpha.GetWidth(); ++x)
            d[4 * x + 3] = s[x];
    }
}

#define RequireOrRaise(condition, text, code)                                                                \
    KVIMG_CheckPrecondition(condition, text, SourceFile, __LINE__, code)

} // namespace

KVIMG_Image KVIMG_ExtractRGBChannels(KVIMG_Image OrigImg) {
    if (OrigImg.GetBitsPerPixel() == 24)
        return OrigImg;
    RequireOrRaise(OrigImg.GetBitsPerPixel() == 32, "OrigImg.GetBitsPerPixel() == 32", IMGKIT_BAD_BPP);
    KVIMG_Image result(OrigImg.GetSize(), 24);
    CopyRGB(OrigImg, result);
    return result;
}

KVIMG_Image KVIMG_ExtractAlphaChannel(KVIMG_Image OrigImg) {
    RequireOrRaise(OrigImg.GetBitsPerPixel() == 32, "OrigImg.GetBitsPerPixel() == 32", IMGKIT_BAD_BPP);
    KVIMG_Image result(OrigImg.GetSize(), 8);
    for (int32_t y = 0; y < OrigImg.GetHeight(); ++y) {
        const uint8_t *s = OrigImg.Get32BPPScanLine_ReadOnly(y);
        // A new image has a single handle, so this write access copies nothing.
        uint8_t *d = result.Get8BPPScanLine_ReadWrite(y);
        for (int32_t x = 0; x < OrigImg.GetWidth(); ++x)
            d[x] = s[4 * x + 3];
    }
    return result;
}

void KVIMG_SetRGBChannels(KVIMG_Image &DestImg, KVIMG_Image RGBChannelsImg) {
    // Converted before the checks, so colours of any supported depth are accepted; the alpha of a
    // 32-bit source is dropped.
    RGBChannelsImg = KVIMG_Insure24Bits(RGBChannelsImg);
    const KVIMG_Size ImageSize = DestImg.GetSize();
    RequireOrRaise(DestImg.GetBitsPerPixel() == 32, "DestImg.GetBitsPerPixel() == 32", IMGKIT_BAD_BPP);
    RequireOrRaise(ImageSize == RGBChannelsImg.GetSize(), "ImageSize == RGBChannelsImg.GetSize()",
                   IMGKIT_SIZE_MISMATCH);
    // Comes after the checks, so a rejected call leaves DestImg on its shared body.
    DestImg.InsureDistinct();
    CopyRGB(RGBChannelsImg, DestImg);
}

void KVIMG_SetAlphaChannel(KVIMG_Image &DestImg, const KVIMG_Image &AlphaChannelImg) {
    const KVIMG_Size ImageSize = DestImg.GetSize();
    RequireOrRaise(DestImg.GetBitsPerPixel() == 32, "DestImg .GetBitsPerPixel() == 32", IMGKIT_BAD_BPP);
    RequireOrRaise(AlphaChannelImg.GetBitsPerPixel() == 8, "AlphaChannelImg .GetBitsPerPixel() == 8",
                   IMGKIT_BAD_BPP);
    RequireOrRaise(ImageSize == AlphaChannelImg.GetSize(), "ImageSize == AlphaChannelImg.GetSize()",
                   IMGKIT_SIZE_MISMATCH);
    const KVIMG_Image alpha = AlphaChannelImg; // DestImg may share its body
    DestImg.InsureDistinct();
    CopyAlphaFromIndices(alpha, DestImg);
}

KVIMG_Image KVIMG_MergeRGBAndAlphaChannels(KVIMG_Image RGBChannelsImg, const KVIMG_Image &AlphaChannelImg) {
    RGBChannelsImg = KVIMG_Insure24Bits(RGBChannelsImg);
    const KVIMG_Size ImageSize = RGBChannelsImg.GetSize();
    RequireOrRaise(AlphaChannelImg.GetBitsPerPixel() == 8, "AlphaChannelImg.GetBitsPerPixel() == 8",
                   IMGKIT_BAD_BPP);
    RequireOrRaise(ImageSize == AlphaChannelImg.GetSize(), "ImageSize == AlphaChannelImg.GetSize()",
                   IMGKIT_SIZE_MISMATCH);
    // Each pixel of the new image is filled in two passes: CopyRGB writes bytes 0 to 2 and
    // CopyAlphaFromIndices writes byte 3.
    KVIMG_Image result(ImageSize, 32);
    CopyRGB(RGBChannelsImg, result);
    CopyAlphaFromIndices(AlphaChannelImg, result);
    return result;
}

bool KVIMG_VisuallyIdentical(KVIMG_Image a, KVIMG_Image b) {
    if (a.GetSize() != b.GetSize())
        return false;
    // Both are compared as 24-bit colours, so the original depth, the order of a palette and any
    // alpha do not count.
    a = KVIMG_Insure24Bits(a);
    b = KVIMG_Insure24Bits(b);
    if (a.GetRawImageDataSize() != b.GetRawImageDataSize())
        return false;
    return std::memcmp(a.GetRawImageData(), b.GetRawImageData(), size_t(a.GetRawImageDataSize())) == 0;
}
