/*
 * Maps directions to their opposites and orientations and issues axis ids; a value outside the
 * four directions asserts and then gets a fallback result.
 */
#include "KVGRAPH_Core.h"

#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_Core";
}

KVGRAPH_DirectionType KVGRAPH_GetOppositeDirection(KVGRAPH_DirectionType direction) {
    switch (direction) {
    case KVGRAPH_Direction_Left:
        return KVGRAPH_Direction_Right;
    case KVGRAPH_Direction_Right:
        return KVGRAPH_Direction_Left;
    case KVGRAPH_Direction_Below:
        return KVGRAPH_Direction_Above;
    case KVGRAPH_Direction_Above:
        return KVGRAPH_Direction_Below;
    }
    KV_AssertFailed("false", SourceFile);
    return KVGRAPH_Direction_Below;
}

KVGRAPH_OrientationType KVGRAPH_GetDirectionOrientation(KVGRAPH_DirectionType direction) {
    switch (direction) {
    case KVGRAPH_Direction_Left:
    case KVGRAPH_Direction_Right:
        return KVGRAPH_Orientation_Horizontal;
    case KVGRAPH_Direction_Below:
    case KVGRAPH_Direction_Above:
        return KVGRAPH_Orientation_Vertical;
    }
    KV_AssertFailed("false", SourceFile);
    return KVGRAPH_Orientation_Vertical;
}

int32_t KVGRAPH_GetUniqueAxisId() {
    static int32_t counter = 1;
    // The counter is shared by the whole process, so ids differ between graphs as well as within
    // one. Incrementing before returning skips 1, the secondary scale's id.
    return ++counter;
}
