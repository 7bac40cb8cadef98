// The page of a target, the aim point of attack runs: the point's rows and its height above ground.

#include "Dravik_Chunk_Target.h"
#include "Dravik_RowsView.h"

class Dravik_View_Target : public Dravik_PointView<Dravik_Chunk_Target> {
public:
    explicit Dravik_View_Target(const Dravik_ViewId &viewId)
        : Dravik_PointView(viewId, *Dravik_GetTargetChunkType()) {
        Dravik_AddHeightAboveGroundRow(Rows);
    }
};

class Dravik_ViewType_Target : public Dravik_ViewType {
public:
    Dravik_ViewType_Target() : Dravik_ViewType(Dravik_GetTargetChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Target(viewId);
    }
};

namespace {
const Dravik_ViewType_Target ViewType_Target;
} // namespace
