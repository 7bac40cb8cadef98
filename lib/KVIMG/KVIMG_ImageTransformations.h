#pragma once
// Free functions that make new images from images: mirror, flip, resize, rotate, cyclic shift,
// section copy, recolouring, the disabled look of toolbar pictures, and the conversions between
// bit depths and between colour and alpha channels. Each takes its image by value and leaves the
// caller's image unchanged; a result that needs no work is the argument itself (same body).

#include "KVIMG_Image.h"

enum KVIMG_ResizeMethodType : int32_t {
    KVIMG_ResizeMethod_Fast = 0,
    KVIMG_ResizeMethod_Interpolate = 1,
    KVIMG_ResizeMethod_Smooth = 2,
};

KVIMG_Image KVIMG_Mirror(KVIMG_Image image);
KVIMG_Image KVIMG_Flip(KVIMG_Image image);
// Fast replicates pixels at the image's own depth; the others interpolate at 24 or 32 bits.
KVIMG_Image KVIMG_Resize(KVIMG_Image image, KVIMG_Size NewSize, KVIMG_ResizeMethodType method);
// To a width, keeping the aspect (height at least 1).
KVIMG_Image KVIMG_Resize(KVIMG_Image image, int32_t NewWidth, KVIMG_ResizeMethodType method);
KVIMG_Image KVIMG_ResizeToFitRectangle(KVIMG_Image image, KVIMG_Size RectangleSize,
                                       KVIMG_ResizeMethodType method);
// Counterclockwise about the centre into an image that holds the whole rotated picture.
KVIMG_Image KVIMG_Rotate(KVIMG_Image image, double AngleInDegreesCounterclockwise);
// Cyclic shift of a 24- or 32-bit image; a positive Y moves the picture up.
KVIMG_Image KVIMG_Shift(KVIMG_Image image, KVIMG_Size ShiftAmount);
// Copies a SectionSize block (X of -1: the rest of the source) between 24- or 32-bit images of
// the same depth.
void KVIMG_CopySection(const KVIMG_Image &SrcImg, KVIMG_Image &DestImg, KVIMG_Point DestSectionOrigin,
                       KVIMG_Point SrcSectionOrigin, KVIMG_Size SectionSize);

// Maps each pixel's position along the axis from C1 to C2 onto the axis from C3 to C4.
KVIMG_Image KVIMG_Recolor(KVIMG_Image image, KVR_Color C1, KVR_Color C2, KVR_Color C3, KVR_Color C4);
// The shape (every pixel not of the background) in the shape colour with a highlight edge one
// pixel to the right and below.
KVIMG_Image KVIMG_CreateDisabled(KVIMG_Image image, KVR_Color Background, KVR_Color Shape,
                                 KVR_Color Highlight);

KVIMG_Image KVIMG_ConvertTo24BitRGB(KVIMG_Image image);
KVIMG_Image KVIMG_Insure24Bits(KVIMG_Image image);
KVIMG_Image KVIMG_Insure24Or32Bits(KVIMG_Image image);
KVIMG_Image KVIMG_Insure8Or24Bits(KVIMG_Image image);
KVIMG_Image KVIMG_Insure1Or8Bits(KVIMG_Image image);
KVIMG_Image KVIMG_Insure1Or8Or24Bits(KVIMG_Image image);
KVIMG_Image KVIMG_Insure8Or24Or32Bits(KVIMG_Image image);
KVIMG_Image KVIMG_Insure32Bits(KVIMG_Image image, uint8_t alpha);

KVIMG_Image KVIMG_ExtractRGBChannels(KVIMG_Image OrigImg);
// An 8-bit gray image of the alpha bytes.
KVIMG_Image KVIMG_ExtractAlphaChannel(KVIMG_Image OrigImg);
void KVIMG_SetRGBChannels(KVIMG_Image &DestImg, KVIMG_Image RGBChannelsImg);
// The alpha image's index bytes become DestImg's alpha.
void KVIMG_SetAlphaChannel(KVIMG_Image &DestImg, const KVIMG_Image &AlphaChannelImg);
KVIMG_Image KVIMG_MergeRGBAndAlphaChannels(KVIMG_Image RGBChannelsImg, const KVIMG_Image &AlphaChannelImg);

// Same size and the same 24-bit pixels.
bool KVIMG_VisuallyIdentical(KVIMG_Image a, KVIMG_Image b);
