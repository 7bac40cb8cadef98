#pragma once
#include <cstdint>
// The document engine's measures: distances are doubles in millimetres, points and rectangles
// are in layout coordinates (millimetres, y pointing up, rectangles from the lower-left corner).

#include "KV_Point.h"
#include "KV_Rectangle.h"

using KVFO_Dist = double;
using KVFO_Point = KV_Point<double>;
using KVFO_Rect = KV_Rectangle<double>;

// The two walks of an HTML export: the first prepares (pictures arrange themselves), the second
// writes.
enum KVFO_ExportStageType : int32_t { KVFO_ExportStage_Prepare = 0, KVFO_ExportStage_Write = 1 };
