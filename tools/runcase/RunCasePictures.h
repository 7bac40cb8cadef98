#pragma once
// The picture runcase draws beside a scenario's contour shapefile: the contour lines in one colour
// per level on a white ground, with a legend of the levels' colours down the right-hand side, saved
// as PNG under the shapefile's name with the extension "png".

#include "KV_FileName.h"

#include <cstdint>

class Dravik_Case;

// The picture's file: the contour shapefile's name with the extension "png".
KV_FileName RunCase_GetContoursPictureFileName(const KV_FileName &combinedGrid);
// Draws the contours of the combined grid's shapefile; nothing when it has none.
void RunCase_DrawContoursPicture(Dravik_Case &aCase, const KV_FileName &combinedGrid);
