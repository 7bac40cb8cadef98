// The page of an avoidance area, a circle the route model keeps flights out of below its ceiling:
// the point's rows, its radius in the case's long-distance units and its ceiling with its reference.

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Model.h"
#include "Dravik_RowsView.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

class Dravik_View_AvoidanceArea : public Dravik_PointView<Dravik_Chunk_AvoidanceArea> {
public:
    explicit Dravik_View_AvoidanceArea(const Dravik_ViewId &viewId)
        : Dravik_PointView(viewId, *Dravik_GetAvoidanceAreaChunkType()) {
        Rows.Add("&Radius",
                 Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_LongDistance>(
                     Dravik_GetMinAvoidanceAreaRadius(), Dravik_GetMaxAvoidanceAreaRadius()),
                 &Dravik_Chunk_AvoidanceArea::GetRadius, &Dravik_Chunk_AvoidanceArea::SetRadius);
        Rows.Add("Ce&iling", KVF_CustomRow<Dravik_AltitudeInputGlyph>([] {
                     return new Dravik_AltitudeInputGlyph(Dravik_AltitudeInputGlyph::Option_ShowUnitsLabel);
                 }),
                 &Dravik_Chunk_AvoidanceArea::GetCeiling, &Dravik_Chunk_AvoidanceArea::SetCeiling);
    }
};

class Dravik_ViewType_AvoidanceArea : public Dravik_ViewType {
public:
    Dravik_ViewType_AvoidanceArea() : Dravik_ViewType(Dravik_GetAvoidanceAreaChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_AvoidanceArea(viewId);
    }
};

namespace {
const Dravik_ViewType_AvoidanceArea ViewType_AvoidanceArea;
} // namespace
