// The pattern image of a brush: the geometric patterns drawn pixel by pixel, library patterns and
// image files loaded, then staggered, made transparent where white, recoloured and given the
// brush's opacity. Nothing here fails a drawing: what cannot be made is the error-mode pattern.

#include "KVPIC_Brush.h"

#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ImageTransformations.h"
#include "KV_Assert.h"
#include "KV_FileUtils.h"

#include <cmath>
#include <cstring>

namespace {

const char *const SourceFile = "lib/KVPIC/KVPIC_BrushPatternImage";

const char *const ErrorModePatternResource = "KVPIC_ErrorModeBrushPatternImageBitmap";
constexpr int32_t ErrorModePatternSize = 38;
constexpr int32_t EmptyFilePatternSize = 16;
// The circles are drawn this many times larger and reduced, which smooths their edges.
constexpr int32_t CircleOversampling = 3;
constexpr uint32_t KeepAlphaChannel = 1;

// NumRows says how many of the four offsets are in use, and also how many copies of the image are
// stacked in the staggered result.
struct StaggerScheduleType {
    int32_t NumRows;
    int32_t OffsetsInPercent[4];
};

// Row offsets by stagger schedule id.
constexpr StaggerScheduleType StaggerScheduleOffsets[] = {{1, {0}}, {2, {0, 50}}, {4, {0, 75, 25, 50}}};
constexpr int32_t NumStaggerScheduleOffsets =
    sizeof StaggerScheduleOffsets / sizeof StaggerScheduleOffsets[0];

bool IsEven(int32_t v) {
    return v % 2 == 0;
}

// A white 24-bit image in which the pattern's marks are set black.
class PatternRaster {
public:
    PatternRaster(int32_t width, int32_t height) : Image(KVIMG_Size(width, height), 24) {
        Image.SetToWhite();
    }
    // Positions outside the raster are ignored, so the loops that mark a pattern need no clipping
    // of their own. The step of 3 bytes a pixel relies on the raster being made with 24 bits.
    void MarkBlack(int32_t scanLine, int32_t pixel) {
        if (scanLine < 0 || scanLine >= Image.GetHeight() || pixel < 0 || pixel >= Image.GetWidth())
            return;
        uint8_t *p = Image.Get24BPPScanLine_ReadWrite(scanLine) + 3 * pixel;
        p[0] = p[1] = p[2] = 0;
    }
    int32_t Width() const { return Image.GetWidth(); }
    int32_t Height() const { return Image.GetHeight(); }
    KVIMG_Image Image;
};

// The pattern's marks by id; false for an id outside the table.
bool MarkGeometricPattern(PatternRaster &raster, int32_t id, int32_t D, int32_t P) {
    const int32_t W = raster.Width(), H = raster.Height();
    switch (id) {
    case KVPIC_GeometricPatternId_HorizontalLines:
    case KVPIC_GeometricPatternId_VerticalLines:
    case KVPIC_GeometricPatternId_CrosshatchedLines:
        // Each excluded id switches off one of the two stripes, so crosshatching, excluded by
        // neither test, gets both. The marks take the first D rows or columns and the rest of the
        // tile stays white as the gap.
        for (int32_t r = 0; r < H; ++r)
            for (int32_t c = 0; c < W; ++c)
                if ((id != KVPIC_GeometricPatternId_VerticalLines && r < D) ||
                    (id != KVPIC_GeometricPatternId_HorizontalLines && c < D))
                    raster.MarkBlack(r, c);
        return true;
    case KVPIC_GeometricPatternId_ForwardDiagonalLines:
    case KVPIC_GeometricPatternId_BackwardDiagonalLines:
    case KVPIC_GeometricPatternId_DiagonalCrosshatchedLines:
        for (int32_t r = 0; r < H; ++r)
            for (int32_t c = 0; c < W; ++c) {
                // The tile is square with a side of P, so the stripes meet again across its edges
                // when it is repeated. Counting the column from the right as W - 1 - c keeps the
                // operand of % from going negative. With D 4 and P 14, row 0 is black at columns
                // 10 to 13 for the forward lines and at 0 to 3 for the backward ones.
                const bool forward =
                    id != KVPIC_GeometricPatternId_BackwardDiagonalLines && (W - 1 - c + r) % P < D;
                const bool backward = id != KVPIC_GeometricPatternId_ForwardDiagonalLines && (r + c) % P < D;
                if (forward || backward)
                    raster.MarkBlack(r, c);
            }
        return true;
    case KVPIC_GeometricPatternId_Checkerboard: {
        KV_AssertText(IsEven(D), "KV_IsEven (D)", SourceFile);
        // Two opposite quarters of the tile are black. An even D makes the four quarters equal, so
        // repeated tiles give squares of one size.
        const int32_t h = D / 2;
        for (int32_t r = 0; r < D; ++r)
            for (int32_t c = 0; c < D; ++c)
                if ((r < h && c < h) || (h <= r && h <= c))
                    raster.MarkBlack(r, c);
        return true;
    }
    case KVPIC_GeometricPatternId_RepeatingSquares:
        for (int32_t r = 0; r < D; ++r)
            for (int32_t c = 0; c < D; ++c)
                raster.MarkBlack(r, c);
        return true;
    case KVPIC_GeometricPatternId_RepeatingDiamonds: {
        KV_AssertText(!IsEven(D), "KV_IsOdd (D)", SourceFile);
        // An odd D gives the diamond a single middle row and column. With D 5, h is 2: row 0 marks
        // column 2 alone, row 2 marks columns 0 to 4, and row 4 is back to column 2.
        const int32_t h = D / 2;
        for (int32_t r = 0; r < D; ++r) {
            const int32_t n = r <= h ? r : D - 1 - r;
            for (int32_t c = h - n; c <= h + n; ++c)
                raster.MarkBlack(r, c);
        }
        return true;
    }
    case KVPIC_GeometricPatternId_RepeatingCircles: {
        KV_AssertText(!IsEven(D), "KV_IsOdd (D)", SourceFile);
        // The integer division comes before the conversion, so h is the whole index of the middle
        // row and column: 7 for a D of 15.
        const double h = D / 2;
        for (int32_t r = 0; r < D; ++r) {
            // w is half the chord of the circle at this row, rounded to the nearest whole pixel
            // with halves going down. With h 7, row 0 has w 0 and marks column 7 alone, while row
            // 7 has w 7 and marks columns 0 to 14.
            const double w = std::ceil(std::sqrt(std::fmax(0.0, h * h - (r - h) * (r - h))) - 0.5);
            for (int32_t c = static_cast<int32_t>(std::trunc(h - w)); c <= h + w; ++c)
                raster.MarkBlack(r, c);
        }
        return true;
    }
    default:
        return false;
    }
}

// The drawn geometric pattern, unprocessed; false for an id outside the table.
bool DrawGeometricPattern(const KVPIC_BrushReference &r, KVIMG_Image &result) {
    const int32_t id = r.GeometricPatternId;
    int32_t D = r.GeometricPatternSize;
    int32_t SX = r.GeometricPatternSpacing_X;
    // A vertical spacing of 0 stands for the same gap as the horizontal one.
    const int32_t SY = r.GeometricPatternSpacing_Y == 0 ? SX : r.GeometricPatternSpacing_Y;
    int32_t W = SX + D, H = SY + D;
    switch (id) {
    case KVPIC_GeometricPatternId_Checkerboard:
        // An odd size is rounded up, 5 to 6 for instance, because the board has to split into
        // equal halves. Spacing plays no part: the tile is exactly D by D.
        if (!IsEven(D))
            ++D;
        SX = 0;
        W = H = D;
        break;
    case KVPIC_GeometricPatternId_RepeatingDiamonds:
    case KVPIC_GeometricPatternId_RepeatingCircles:
        // Here an even size is rounded up, 4 to 5, so that the mark has a true centre. W and H
        // were computed from the old D and must be computed again.
        if (IsEven(D))
            ++D;
        W = SX + D;
        H = SY + D;
        break;
    case KVPIC_GeometricPatternId_HorizontalLines:
    case KVPIC_GeometricPatternId_VerticalLines:
    case KVPIC_GeometricPatternId_ForwardDiagonalLines:
    case KVPIC_GeometricPatternId_BackwardDiagonalLines:
    case KVPIC_GeometricPatternId_DiagonalCrosshatchedLines:
        // Only the horizontal spacing counts for these. The diagonals need a square tile whose
        // side equals their period, or the lines would break at the tile edges.
        W = H = SX + D;
        break;
    // Crosshatched lines and squares keep W and H as first computed, so their vertical gap may
    // differ from the horizontal one. An unknown id also comes through here and is turned down by
    // MarkGeometricPattern.
    default:
        break;
    }
    // A circle of size 5 with spacing 10 is drawn as one of 15 pixels in a 45 by 45 raster, then
    // reduced to the 15 by 15 tile. As the factor is odd, an odd D stays odd when enlarged.
    const int32_t k = id == KVPIC_GeometricPatternId_RepeatingCircles ? CircleOversampling : 1;
    PatternRaster raster(W * k, H * k);
    if (!MarkGeometricPattern(raster, id, D * k, SX * k + D * k))
        return false;
    result = k == 1 ? raster.Image : KVIMG_Resize(raster.Image, KVIMG_Size(W, H), KVIMG_ResizeMethod_Smooth);
    return true;
}

KVIMG_Image WhiteImage(int32_t size) {
    KVIMG_Image image(KVIMG_Size(size, size), 24);
    image.SetToWhite();
    return image;
}

// Each pixel becomes black with an opacity of its darkness.
KVIMG_Image MakeWhiteTransparent(KVIMG_Image image) {
    image = KVIMG_Insure32Bits(image, 255);
    image.InsureDistinct();
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        uint8_t *p = image.Get32BPPScanLine_ReadWrite(y);
        for (int32_t x = 0; x < image.GetWidth(); ++x, p += 4) {
            // A coloured pixel of an image file counts by its grey level.
            const int32_t grey = (p[0] + p[1] + p[2]) / 3;
            p[0] = p[1] = p[2] = 0;
            p[3] = static_cast<uint8_t>(255 - grey);
        }
    }
    return image;
}

} // namespace

KVIMG_Image KVPIC_GetErrorModeBrushPatternImage() {
    try {
        return KVIMG_Insure24Or32Bits(
            KVIMGIO_LoadFromResource(ErrorModePatternResource, 0, KVIMGIO_ImageFormatBestGuess_None));
    } catch (...) {
        // Without its bitmap the error mode still draws: plain white of the same size.
        return WhiteImage(ErrorModePatternSize);
    }
}

// The image is kept in the body, so brushes that share the body share the image too. A const
// method can fill it because only the pointer to the body is const here. Any change to an
// attribute has to drop the kept image, or the old pattern would go on being returned.
KVIMG_Image KVPIC_Brush::GetPatternImage() const {
    if (!Ref->PatternImage)
        Ref->PatternImage = std::make_unique<KVIMG_Image>(MakePatternImage());
    return *Ref->PatternImage;
}

// Chooses the source by category and passes what was drawn or loaded through ProcessPatternImage.
// The error-mode pattern and the blank tile are returned as they are, without the brush's
// staggering, recolouring or opacity.
KVIMG_Image KVPIC_Brush::MakePatternImage() const {
    switch (Ref->BrushCategoryId) {
    // A solid brush has no pattern, so callers must check the category before asking for one.
    case KVPIC_BrushCategoryId_Solid:
        KV_AssertFailed("false", SourceFile);
        return KVPIC_GetErrorModeBrushPatternImage();
    case KVPIC_BrushCategoryId_Pattern_Geometric: {
        // This one-pixel image is a placeholder that DrawGeometricPattern replaces when it
        // succeeds.
        KVIMG_Image drawn(KVIMG_Size(1, 1), 24);
        if (!DrawGeometricPattern(*Ref, drawn))
            return KVPIC_GetErrorModeBrushPatternImage();
        return ProcessPatternImage(drawn);
    }
    case KVPIC_BrushCategoryId_Pattern_Library: {
        const int32_t index = KVPIC_GetLibraryBrushIndexById(Ref->LibraryBrushId);
        if (index < 0)
            return KVPIC_GetErrorModeBrushPatternImage();
        // Processing is inside the try as well, so an exception there leads to the error-mode
        // pattern just as a failed load does.
        try {
            const KV_String resource(KVPIC_GetLibraryBrushByIndex(index).ResourceName);
            return ProcessPatternImage(KVIMG_Insure24Or32Bits(
                KVIMGIO_LoadFromResource(resource, 0, KVIMGIO_ImageFormatBestGuess_None)));
        } catch (...) {
            return KVPIC_GetErrorModeBrushPatternImage();
        }
    }
    case KVPIC_BrushCategoryId_Pattern_ImageFile: {
        // A file name not yet set gives a blank white tile, whereas a name whose file is missing
        // gives the error-mode pattern.
        if (!Ref->PatternImageFileName.IsNotNull())
            return WhiteImage(EmptyFilePatternSize);
        try {
            if (!KV_FileUtils::FileExists(Ref->PatternImageFileName.GetPathName()))
                return KVPIC_GetErrorModeBrushPatternImage();
            return ProcessPatternImage(KVIMG_Insure24Or32Bits(KVIMGIO_LoadFromFile(
                Ref->PatternImageFileName, KeepAlphaChannel, KVIMGIO_ImageFormatBestGuess_None)));
        } catch (...) {
            return KVPIC_GetErrorModeBrushPatternImage();
        }
    }
    case KVPIC_BrushCategoryId_Pattern_Internal:
        // The image as given; a brush turned into this kind without one has nothing to show.
        if (Ref->InternalImage)
            return *Ref->InternalImage;
        KV_AssertFailed("false", SourceFile);
        return KVPIC_GetErrorModeBrushPatternImage();
    default:
        return KVPIC_GetErrorModeBrushPatternImage();
    }
}

// The order matters. Transparency is judged by the original grey levels, so it comes before
// recolouring. Flipping and premultiplying come last because the steps before them work on plain
// colours. A 24-bit image at full alpha leaves as 24 bits, neither flipped nor premultiplied.
KVIMG_Image KVPIC_Brush::ProcessPatternImage(KVIMG_Image image) const {
    image = PerformStaggering(image);
    if (Ref->WhiteIsTransparent)
        image = MakeWhiteTransparent(image);
    if (Ref->ShouldRecolor)
        image = PerformRecoloring(image);
    if (Ref->Alpha != MaxAlpha) {
        // An image with its own alpha has it scaled by the brush's: a pixel at 127 under a brush
        // alpha of 128 ends near 64. A 24-bit image has none to scale and gets the brush's alpha
        // for every pixel.
        if (image.GetBitsPerPixel() == 32) {
            image.InsureDistinct();
            image.MultiplyByGlobalAlpha(static_cast<uint8_t>(Ref->Alpha), KVIMG_Image::AlphaNotPremultiplied);
        } else {
            image = KVIMG_Insure32Bits(image, static_cast<uint8_t>(Ref->Alpha));
        }
    }
    if (image.GetBitsPerPixel() == 32) {
        image = KVIMG_Flip(image);
        image.InsureDistinct();
        image.PremultiplyRGBChannelsByAlphaChannel();
    }
    return image;
}

KVIMG_Image KVPIC_Brush::PerformStaggering(KVIMG_Image image) const {
    const int32_t id = Ref->StaggerScheduleId;
    // Schedule 0 is a single row without offset, so there is nothing to do; an id outside the
    // table is treated the same way.
    if (id <= 0 || id >= NumStaggerScheduleOffsets)
        return image;
    const StaggerScheduleType &schedule = StaggerScheduleOffsets[id];
    image = KVIMG_Insure24Or32Bits(image);
    const int32_t W = image.GetWidth(), H = image.GetHeight(), bytes = image.GetBytesPerPixel();
    KVIMG_Image result(KVIMG_Size(W, schedule.NumRows * H), image.GetBitsPerPixel());
    KVIMG_Image band = image;
    int32_t previousShift = 0;
    for (int32_t k = 0; k < schedule.NumRows; ++k) {
        // The percentage becomes whole pixels, rounded to nearest with halves going down. For a
        // width of 10 the offsets 0, 75, 25 and 50 become 0, 7, 2 and 5.
        const int32_t shift =
            static_cast<int32_t>(std::ceil(schedule.OffsetsInPercent[k] * W / 100.0 - 0.5)) % W;
        // The band is already shifted by the previous row's offset, so only the difference is
        // applied, brought into 0 to W - 1. For offsets 0, 7, 2 and 5 at width 10 the steps are 0,
        // 7, 5 and 3.
        const int32_t step = ((shift - previousShift) % W + W) % W;
        KV_AssertText(0 <= step && step < W, "(0 <= ShiftAmount) and (ShiftAmount < Width)", SourceFile);
        band = KVIMG_Shift(band, KVIMG_Size(step, 0));
        previousShift = shift;
        for (int32_t r = 0; r < H; ++r) {
            const uint8_t *from =
                bytes == 4 ? band.Get32BPPScanLine_ReadOnly(r) : band.Get24BPPScanLine_ReadOnly(r);
            uint8_t *to = bytes == 4 ? result.Get32BPPScanLine_ReadWrite(k * H + r)
                                     : result.Get24BPPScanLine_ReadWrite(k * H + r);
            // Just the pixel bytes of the row are copied, so any padding at the end of a scan line
            // is left out.
            std::memcpy(to, from, size_t(W) * bytes);
        }
    }
    return result;
}

KVIMG_Image KVPIC_Brush::PerformRecoloring(KVIMG_Image image) const {
    // The recolouring maps the colours from old 1 to old 2 onto those from new 1 to new 2.
    return KVIMG_Recolor(image, Ref->RecolorOldColor1, Ref->RecolorOldColor2, Ref->RecolorNewColor1,
                         Ref->RecolorNewColor2);
}
