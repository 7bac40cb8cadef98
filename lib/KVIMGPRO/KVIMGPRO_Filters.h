#pragma once
// Image filters: each takes an image by value with its parameters and returns a new, filtered
// image, leaving the caller's image unchanged. Most hand the pixel work to the imaging kit at the
// depths it takes; brightness and contrast use a conversion table of our own, luminance and
// saturation go through the colour type, and the Gaussian blur (separable, single precision) and
// the unsharp mask built on it are our own code.

#include "KVIMG_Image.h"

#include "KV_Array.h"
#include "KV_Array2D.h"

#include <cstdint>

KVIMG_Image KVIMGPRO_Blur(KVIMG_Image image, int32_t Threshold);
KVIMG_Image KVIMGPRO_Brighten(KVIMG_Image image, int32_t Amount);
KVIMG_Image KVIMGPRO_BrightenMidrange(KVIMG_Image image);
KVIMG_Image KVIMGPRO_Dilate(KVIMG_Image image, int32_t Amount);
KVIMG_Image KVIMGPRO_Erode(KVIMG_Image image, int32_t Amount);
KVIMG_Image KVIMGPRO_GammaBrighten(KVIMG_Image image, double Amount);
KVIMG_Image KVIMGPRO_HistogramBrighten(KVIMG_Image image);
KVIMG_Image KVIMGPRO_HistogramEqualize(KVIMG_Image image);
KVIMG_Image KVIMGPRO_Kodalith(KVIMG_Image image, int32_t Threshold);
// A square kernel of 3 to 63 rows, scaled so that its largest coefficient becomes +-127 and
// divided by the sum of the scaled coefficients (a sum of 0 is refused by the kit).
KVIMG_Image KVIMGPRO_MatrixConvolution(KVIMG_Image image, const KV_Array2D<double> &Kernel);
KVIMG_Image KVIMGPRO_Negative(KVIMG_Image image);
KVIMG_Image KVIMGPRO_Outline(KVIMG_Image image);
KVIMG_Image KVIMGPRO_RemoveNoise(KVIMG_Image image, int32_t RangeInPixels);
KVIMG_Image KVIMGPRO_Pixellize(KVIMG_Image image, int32_t RangeInPixels);
KVIMG_Image KVIMGPRO_Sharpen(KVIMG_Image image);
KVIMG_Image KVIMGPRO_SharpenGentle(KVIMG_Image image);

// Amounts in per cent (-100 to 100): the table applied to every colour byte.
KV_Array<uint8_t> KVIMG_ChangeBrightnessAndContrast_GetConversionTable(double BrightnessAmount,
                                                                       double ContrastAmount);
KVIMG_Image KVIMGPRO_ChangeBrightnessAndContrast(KVIMG_Image image, double BrightnessAmount,
                                                 double ContrastAmount);
// Amounts in per cent of the HLS scale.
KVIMG_Image KVIMGPRO_ChangeLuminanceAndSaturation(KVIMG_Image image, double LuminanceAmount,
                                                  double SaturationAmount);

// The normalised kernel of the Gaussian blur of that radius (3 radii each side).
KV_Array<float> KVIMGPRO_CreateConvolveMatrix(double Radius);
// Blurs N pixels of B bytes (each byte alone) with the kernel; out may not be in.
void KVIMGPRO_BlurLine(const KV_Array<float> &kernel, const uint8_t *in, uint8_t *out, int32_t N, int32_t B);
KVIMG_Image KVIMGPRO_GaussianBlur(KVIMG_Image InputImage, double Radius);
// Amount in per cent (0 to 500); bytes that differ from the blur by less than Clipping stay.
KVIMG_Image KVIMGPRO_UnsharpMask(KVIMG_Image image, double Radius, double Amount, int32_t Clipping);
