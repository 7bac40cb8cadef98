// The page of an arc: a stretch of circle about its navigational aid, from a start heading clockwise
// through a span of 1 to 360 degrees at a radius of 100 to 500,000 ft.

#include "Dravik_Chunk_Arc.h"
#include "Dravik_ViewControls.h"

class Dravik_View_Arc : public Dravik_NavAidFigureView<Dravik_Chunk_Arc> {
public:
    using Dravik_NavAidFigureView::Dravik_NavAidFigureView;

protected:
    const Dravik_ChunkType *GetChunkType() const override { return Dravik_GetArcChunkType(); }
    KV_String GetHeadingLabel() const override { return "Arc Start &Heading"; }

    void AddOwnRows(Dravik_TableCreator &creator) override {
        Span = new Dravik_ValueWithUnitsInputGlyph_Angle(Dravik_GetMinArcAngle(), Dravik_GetMaxArcAngle(), 0);
        creator.AddLabel("Arc Span &Angle");
        creator.AddControl_Start();
        creator.AddControl_AddControl(Span);
        creator.AddControl_AddLabel(" clockwise from arc start heading");
        creator.AddControl_End();
        Radius = new Dravik_ValueWithUnitsInputGlyph_LongDistance(Dravik_GetMinArcRadius(),
                                                                  Dravik_GetMaxArcRadius(), 0);
        creator.Add("&Radius", Radius);
    }
    void LoadOwnRows(const Dravik_Chunk_Arc &arc) override {
        Span->LoadStoredValue(arc.GetAngle());
        Radius->LoadStoredValue(arc.GetRadius());
    }
    void SaveOwnRows(Dravik_Chunk_Arc &arc) override {
        arc.SetAngle(Span->GetValue());
        arc.SetRadius(Radius->GetValue());
    }

private:
    KVPUxKVF_ValueWithUnitsInputGlyph *Span = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *Radius = nullptr;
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
