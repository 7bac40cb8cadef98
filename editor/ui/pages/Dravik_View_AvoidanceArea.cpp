// The page of an avoidance area, a circle the route model keeps flights out of below its ceiling:
// the point's rows, its radius in the case's long-distance units and its ceiling with its reference.

#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Model.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_ViewControls.h"

class Dravik_View_AvoidanceArea : public Dravik_PointView<Dravik_Chunk_AvoidanceArea> {
public:
    using Dravik_PointView::Dravik_PointView;

protected:
    const Dravik_ChunkType *GetChunkType() const override { return Dravik_GetAvoidanceAreaChunkType(); }
    void AddOwnRows(Dravik_TableCreator &creator) override {
        Radius = new Dravik_ValueWithUnitsInputGlyph_LongDistance(Dravik_GetMinAvoidanceAreaRadius(),
                                                                  Dravik_GetMaxAvoidanceAreaRadius(), 0);
        creator.Add("&Radius", Radius);
        Ceiling = new Dravik_AltitudeInputGlyph(Dravik_AltitudeInputGlyph::Option_ShowUnitsLabel);
        creator.Add("Ce&iling", Ceiling);
    }
    void LoadOwnRows(const Dravik_Chunk_AvoidanceArea &area) override {
        Radius->LoadStoredValue(area.GetRadius());
        Ceiling->LoadStoredValue(area.GetCeiling());
    }
    void SaveOwnRows(Dravik_Chunk_AvoidanceArea &area) override {
        area.SetRadius(Radius->GetValue());
        area.SetCeiling(Ceiling->GetValue());
    }

private:
    KVPUxKVF_ValueWithUnitsInputGlyph *Radius = nullptr;
    Dravik_AltitudeInputGlyph *Ceiling = nullptr;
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
