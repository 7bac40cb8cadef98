// The page of a radial: a line out of its navigational aid along a heading.

#include "Dravik_Chunk_Radial.h"
#include "Dravik_RowsView.h"

class Dravik_View_Radial : public Dravik_NavAidFigureView<Dravik_Chunk_Radial> {
public:
    explicit Dravik_View_Radial(const Dravik_ViewId &viewId)
        : Dravik_NavAidFigureView(viewId, *Dravik_GetRadialChunkType(), "Hea&ding") {}
};

class Dravik_ViewType_Radial : public Dravik_ViewType {
public:
    Dravik_ViewType_Radial() : Dravik_ViewType(Dravik_GetRadialChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Radial(viewId);
    }
};

namespace {
const Dravik_ViewType_Radial ViewType_Radial;
} // namespace
