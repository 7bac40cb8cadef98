#pragma once
// Services that look at a line as a whole. KVCG_LineToPolygon turns a polyline into the area it
// covers when drawn with a half width w: the union of one rectangle per edge, widened by w on each
// side and lengthened by w at both ends (square caps). KVCG_SplitLineOnInfo splits a line with infos
// into one line per distinct info value, each holding the stretches whose edges carry that value.

#include "KVCG_Line.h"
#include "KV_Iterator.h"

KVCG_Polygon KVCG_LineToPolygon(const KVCG_Line &aLine, KVCG_Dist w);

struct KVCG_SplitLineOnInfoResultType {
    KVCG_SplitLineOnInfoResultType() {}
    KVCG_Info Info = nullptr;
    KVCG_Line Line;
};

KV_ReadOnlyIterator<KVCG_SplitLineOnInfoResultType> KVCG_SplitLineOnInfo(const KVCG_Line &Line);
