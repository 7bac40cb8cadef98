// The page of a VTOL pad, a landing pad from which flight tracks may start: its identity, location,
// how its elevation is given and its groups, then a note that the airfield model has no pads.

#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_RowsView.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

class Dravik_View_VTOLPad : public Dravik_PadView<Dravik_Chunk_VTOLPad> {
public:
    explicit Dravik_View_VTOLPad(const Dravik_ViewId &viewId)
        : Dravik_PadView(viewId, *Dravik_GetVTOLPadChunkType()) {}

    void AddAndLoadControls(KVF_ColumnGlyph *column) override {
        Dravik_PadView::AddAndLoadControls(column);
        column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space32).y));
        column->AddToBottom(
            new KVF_SimpleBreakingTextDisplayGlyph("Note: Tessam does not currently support VTOL pads.  "
                                                   "Therefore, any flight tracks used by Tessam aircraft "
                                                   "must be anchored by runways."));
    }
};

class Dravik_ViewType_VTOLPad : public Dravik_ViewType {
public:
    Dravik_ViewType_VTOLPad() : Dravik_ViewType(Dravik_GetVTOLPadChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_VTOLPad(viewId);
    }
};

namespace {
const Dravik_ViewType_VTOLPad ViewType_VTOLPad;
} // namespace
