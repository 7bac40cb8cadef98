// The page of a waypoint: a named point that tracks and routes pass; its name holds at most 40
// characters.

#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_RowsView.h"

class Dravik_View_Waypoint : public Dravik_PointView<Dravik_Chunk_Waypoint> {
public:
    explicit Dravik_View_Waypoint(const Dravik_ViewId &viewId)
        : Dravik_PointView(viewId, *Dravik_GetWaypointChunkType()) {}
};

class Dravik_ViewType_Waypoint : public Dravik_ViewType {
public:
    Dravik_ViewType_Waypoint() : Dravik_ViewType(Dravik_GetWaypointChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Waypoint(viewId);
    }
};

namespace {
const Dravik_ViewType_Waypoint ViewType_Waypoint;
} // namespace
