#pragma once
// The chart library's small shared vocabulary: the four directions in which components lie next to
// each other, the two orientations and dimensions, and the ids that name a body's scales (0 the
// primary, 1 the secondary, further ones handed out by KVGRAPH_GetUniqueAxisId).

#include <cstdint>

enum KVGRAPH_DirectionType : int32_t {
    KVGRAPH_Direction_Left = 0,
    KVGRAPH_Direction_Right = 1,
    KVGRAPH_Direction_Below = 2,
    KVGRAPH_Direction_Above = 3,
};

enum KVGRAPH_OrientationType : int32_t {
    KVGRAPH_Orientation_Vertical = 0,
    KVGRAPH_Orientation_Horizontal = 1,
};

enum KVGRAPH_DimensionType : int32_t {
    KVGRAPH_Dimension_X = 0,
    KVGRAPH_Dimension_Y = 1,
};

constexpr int32_t KVGRAPH_NumDirections = 4;

KVGRAPH_DirectionType KVGRAPH_GetOppositeDirection(KVGRAPH_DirectionType direction);
// Left and Right are Horizontal, Below and Above Vertical.
KVGRAPH_OrientationType KVGRAPH_GetDirectionOrientation(KVGRAPH_DirectionType direction);
// 2 on the first call, then 3, 4 ...; 0 and 1 stay reserved for the primary and secondary scales.
int32_t KVGRAPH_GetUniqueAxisId();
