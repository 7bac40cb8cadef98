#pragma once
// A plot drawn as a picture file, the way it prints: its legend form (title, texts, scale bar,
// north arrow, as the plot's layout carries them) expanded around the map of its whole home view,
// laid out on a landscape page and drawn, smoothed, onto an image of a given width. Batch runs and
// other programs use it for a picture of a plot without a window.

#include "KVIMG_Image.h"
#include "KV_FileName.h"

#include <cstdint>

class LumaraPlot;

// The page the plot is laid out on, in millimetres; the image has its proportions.
inline constexpr double Lumara_PlotImagePageWidthInMillimeters = 279.4;
inline constexpr double Lumara_PlotImagePageHeightInMillimeters = 215.9;
// The narrowest and widest image drawn.
inline constexpr int32_t Lumara_PlotImageMinWidth = 100;
inline constexpr int32_t Lumara_PlotImageMaxWidth = 10000;

// The first page of the plot's printable form as an image of the width in pixels (within the
// limits above); the plot file's name is what the form's "PlotFilename" symbol shows. A page that
// cannot be drawn throws.
KVIMG_Image Lumara_DrawPlotImage(const LumaraPlot &plot, const KV_FileName &plotFileName,
                                 int32_t widthInPixels);

// The same saved as a PNG file, written whole or not at all.
void Lumara_SavePlotImageAsPNG(const LumaraPlot &plot, const KV_FileName &plotFileName, int32_t widthInPixels,
                               const KV_FileName &pngFileName);
