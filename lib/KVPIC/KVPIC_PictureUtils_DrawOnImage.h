#pragma once
// KVPIC_PictureUtils_DrawOnImage renders any picture off screen into a raster image of a chosen
// size, resolution, oversampling and colour depth: the picture is drawn on a device-context
// canvas over a memory context holding the image, reduced when it was drawn oversampled, and
// converted to the depth asked for. Geometric symbols and the picture export use it.

#include "KVIMG_Image.h"
#include "KVPIC_Picture.h"
#include "KVR_Color.h"
#include "KV_Iterator.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>

class KVPIC_PictureUtils_DrawOnImage {
public:
    enum ColorDepthType : int32_t {
        ColorDepth_24Bit = 0,
        ColorDepth_8BitOptimizedPalette = 1,
        ColorDepth_8BitWebPalette = 2,
        ColorDepth_8BitGrayscale = 3,
        ColorDepth_32Bit = 4,
    };

    struct OptionsType {
        OptionsType() { SetToDefault(); }
        // 600 x 450 pixels, 211.67 x 158.75 mm (72 pixels per inch), 24 bits, no oversampling.
        void SetToDefault();

        // With a resolution above 0, the millimetre size follows from the pixels.
        void SetImageSizeInPixels(const KV_Point<int32_t> &pixels, double pixelsPerInch);
        // With a resolution above 0, the pixel size follows (at least 2 on each axis).
        void SetImageSizeInMillimeters(const KV_Point<double> &millimeters, double pixelsPerInch);
        void SetImageSize(const KV_Point<int32_t> &pixels, const KV_Point<double> &millimeters);
        void SetColorDepth(ColorDepthType depth) { ColorDepth = depth; }
        void SetUseDefaultLogicalPixelsPerInch(bool flag) { UseDefaultLogicalPixelsPerInch = flag; }
        void SetOversamplingFactor(int32_t factor) { OversamplingFactor = factor; }
        void SetInitialDrawingColor(KVR_Color color);
        void SetInitialTextColor(KVR_Color color);
        void SetInitialBackgroundColor(KVR_Color color);
        void SetClearCanvas(bool flag) { ClearCanvas = flag; }

        // Estimated bytes of the final image.
        int64_t GetFinalImageSize() const;

        ColorDepthType ColorDepth;
        KV_Point<int32_t> ImageSizeInPixels;
        KV_Point<double> ImageSizeInMillimeters;
        bool UseDefaultLogicalPixelsPerInch;
        int32_t OversamplingFactor;
        bool InitialDrawingColorSet;
        bool InitialTextColorSet;
        bool InitialBackgroundColorSet;
        KVR_Color InitialDrawingColor;
        KVR_Color InitialTextColor;
        KVR_Color InitialBackgroundColor;
        bool ClearCanvas;
    };

    static int32_t GetBitColorDepth(ColorDepthType depth);
    // The names of depths 0 to 3, in that order (32 bits is not offered).
    static KV_ReadOnlyIterator<KV_String> GetColorDepthNameIterator();
    static KV_String ColorDepthToColorDepthName(ColorDepthType depth);
    static ColorDepthType ColorDepthNameToColorDepth(const KV_String &name);

    // Throws KV_Exception, before anything is drawn, when the image of the options' size and
    // oversampling cannot be made; failures while drawing propagate after the clean-up.
    static KVIMG_Image DrawOnImage(const KVPIC_Picture &picture, const OptionsType &options);

    KVPIC_PictureUtils_DrawOnImage() = delete;
};
