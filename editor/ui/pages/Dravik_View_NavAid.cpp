// The page of a navigational aid: the located anchor of radials and arcs. Its kind (VOR, TACAN ...) is
// its membership of the "NavAid Type" group, edited through the group rows.

#include "Dravik_Chunk_NavAid.h"
#include "Dravik_RowsView.h"

class Dravik_View_NavAid : public Dravik_PointView<Dravik_Chunk_NavAid> {
public:
    explicit Dravik_View_NavAid(const Dravik_ViewId &viewId)
        : Dravik_PointView(viewId, *Dravik_GetNavAidChunkType()) {}
};

class Dravik_ViewType_NavAid : public Dravik_ViewType {
public:
    Dravik_ViewType_NavAid() : Dravik_ViewType(Dravik_GetNavAidChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_NavAid(viewId);
    }
};

namespace {
const Dravik_ViewType_NavAid ViewType_NavAid;
} // namespace
