#pragma once
// The coordinate types of the picture library. Points, sizes and boxes on a canvas are in
// millimetres (canvas coordinates, y up); the same types carry user and device coordinates, the
// canvas says which a value is in.

#include "KV_Point.h"
#include "KV_Rectangle.h"

using KVPIC_Point = KV_Point<double>;
using KVPIC_Size = KV_Point<double>;
using KVPIC_BBox = KV_Rectangle<double>;
using KVPIC_Dist = double;
