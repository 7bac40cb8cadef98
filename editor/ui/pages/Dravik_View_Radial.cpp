// The page of a radial: a line out of its navigational aid along a heading.

#include "Dravik_Chunk_Radial.h"
#include "Dravik_ViewControls.h"

class Dravik_View_Radial : public Dravik_NavAidFigureView<Dravik_Chunk_Radial> {
public:
    using Dravik_NavAidFigureView::Dravik_NavAidFigureView;

protected:
    const Dravik_ChunkType *GetChunkType() const override { return Dravik_GetRadialChunkType(); }
    KV_String GetHeadingLabel() const override { return "&Heading"; }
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
