#pragma once
// Drawing of bitmaps on bitmaps: placing one bitmap on another by an alignment, with or without a
// transparent colour, speckling a bitmap through a fine checkerboard, and the embossed outline
// that shows a picture as disabled. All contexts are compatible with the screen.

#include "KVR_Bitmap.h"

#include <cstdint>

class KVR_BitmapUtils {
public:
    enum BitmapDrawAlignmentType : int32_t {
        BitmapDrawAlignment_TopLeft = 0,
        BitmapDrawAlignment_TopCenter = 1,
        BitmapDrawAlignment_TopRight = 2,
        BitmapDrawAlignment_CenterLeft = 3,
        BitmapDrawAlignment_Center = 4,
        BitmapDrawAlignment_CenterRight = 5,
        BitmapDrawAlignment_BottomLeft = 6,
        BitmapDrawAlignment_BottomCenter = 7,
        BitmapDrawAlignment_BottomRight = 8,
    };

    KVR_BitmapUtils() = delete;

    // Every other pixel, in the checkerboard from the top-left corner, takes the colour.
    static KVR_Bitmap Speckle(KVR_Bitmap bitmap, KVR_Color color);
    static void DrawOn(KVR_Bitmap &destination, const KVR_Bitmap &source, BitmapDrawAlignmentType alignment);
    static void DrawOn(KVR_Bitmap &destination, const KVR_Bitmap &source, BitmapDrawAlignmentType alignment,
                       KVR_Color transparentColor);
    static KVR_Bitmap CreateDisabled(const KVR_Bitmap &source, KVR_Color backgroundColor,
                                     KVR_Color outerEdgeColor, KVR_Color innerEdgeColor);

private:
    static void Imp_DrawOn(KVR_Bitmap &destination, const KVR_Bitmap &source,
                           BitmapDrawAlignmentType alignment, const KVR_Color *transparentColor);
};
