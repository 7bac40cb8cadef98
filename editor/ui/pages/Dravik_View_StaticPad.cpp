// The page of a static pad, where aircraft engines are run up on the ground: its identity, location,
// how its elevation is given and its groups.

#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_RowsView.h"

class Dravik_View_StaticPad : public Dravik_PadView<Dravik_Chunk_StaticPad> {
public:
    explicit Dravik_View_StaticPad(const Dravik_ViewId &viewId)
        : Dravik_PadView(viewId, *Dravik_GetStaticPadChunkType()) {}
};

class Dravik_ViewType_StaticPad : public Dravik_ViewType {
public:
    Dravik_ViewType_StaticPad() : Dravik_ViewType(Dravik_GetStaticPadChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_StaticPad(viewId);
    }
};

namespace {
const Dravik_ViewType_StaticPad ViewType_StaticPad;
} // namespace
