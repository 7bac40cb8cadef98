// The page of an arc: a stretch of circle about its navigational aid, from a start heading clockwise
// through a span of 1 to 360 degrees at a radius of 100 to 500,000 ft.

#include "Dravik_Chunk_Arc.h"
#include "Dravik_RowsView.h"

class Dravik_View_Arc : public Dravik_NavAidFigureView<Dravik_Chunk_Arc> {
public:
    explicit Dravik_View_Arc(const Dravik_ViewId &viewId)
        : Dravik_NavAidFigureView(viewId, *Dravik_GetArcChunkType(), "Arc Start Hea&ding") {
        Rows.Add("Arc Span &Angle",
                 Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_Angle>(Dravik_GetMinArcAngle(),
                                                                        Dravik_GetMaxArcAngle()),
                 &Dravik_Chunk_Arc::GetAngle, &Dravik_Chunk_Arc::SetAngle)
            .Unit(" clockwise from arc start heading");
        Rows.Add("&Radius",
                 Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_LongDistance>(Dravik_GetMinArcRadius(),
                                                                               Dravik_GetMaxArcRadius()),
                 &Dravik_Chunk_Arc::GetRadius, &Dravik_Chunk_Arc::SetRadius);
    }
};

class Dravik_ViewType_Arc : public Dravik_ViewType {
public:
    Dravik_ViewType_Arc() : Dravik_ViewType(Dravik_GetArcChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Arc(viewId);
    }
};

namespace {
const Dravik_ViewType_Arc ViewType_Arc;
} // namespace
