/*
 * Reports the thickness along the direction to the associated body, as width or as height, and
 * zero for the other size.
 */
#include "KVGRAPH_Space.h"

double KVGRAPH_Space::CalculateWidth(KVPIC_Canvas &) {
    return KVGRAPH_GetDirectionOrientation(DirectionToAssociatedBody) == KVGRAPH_Orientation_Vertical
               ? 0.0
               : Thickness;
}

double KVGRAPH_Space::CalculateHeight(KVPIC_Canvas &) {
    return KVGRAPH_GetDirectionOrientation(DirectionToAssociatedBody) == KVGRAPH_Orientation_Horizontal
               ? 0.0
               : Thickness;
}
