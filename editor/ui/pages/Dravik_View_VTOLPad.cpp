// The page of a VTOL pad, a landing pad from which flight tracks may start: its identity, location,
// how its elevation is given and its groups, then a note that the airfield model has no pads.

#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_ViewControls.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

class Dravik_View_VTOLPad : public Dravik_View {
public:
    using Dravik_View::Dravik_View;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void SaveControls() override;

private:
    Dravik_IdentityRows Identity;
    Dravik_CoordinateInputGlyph *Location = nullptr;
    Dravik_PadElevationRows Elevation;
};

void Dravik_View_VTOLPad::AddAndLoadControls(KVF_ColumnGlyph *column) {
    {
        Dravik_TableCreator creator(column);
        Identity.Add(creator, *Dravik_GetVTOLPadChunkType(), true);
        Location = new Dravik_CoordinateInputGlyph();
        creator.Add("Loc&ation", Location);
        Elevation.Add(creator);
        AddAndLoadGroupControls(creator);
    }
    column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space32).y));
    auto *note =
        new KVF_SimpleBreakingTextDisplayGlyph("Note: Tessam does not currently support VTOL pads.  "
                                               "Therefore, any flight tracks used by Tessam aircraft "
                                               "must be anchored by runways.");
    column->AddToBottom(note);
    const Dravik_Chunk_VTOLPad *pad = GetEditedChunkAs<Dravik_Chunk_VTOLPad>();
    if (!pad)
        return;
    Identity.Load(*pad);
    Location->SetValue(pad->GetLocation());
    Elevation.Load(*pad);
}

void Dravik_View_VTOLPad::SaveControls() {
    Dravik_Chunk_VTOLPad *pad = GetEditedChunkAs<Dravik_Chunk_VTOLPad>();
    if (!pad)
        return;
    Identity.Save(*pad);
    pad->SetLocation(Location->GetValue());
    Elevation.Save(*pad);
}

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
