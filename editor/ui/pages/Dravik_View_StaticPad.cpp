// The page of a static pad, where aircraft engines are run up on the ground: its identity, location,
// how its elevation is given and its groups.

#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_ViewControls.h"

class Dravik_View_StaticPad : public Dravik_View {
public:
    using Dravik_View::Dravik_View;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void SaveControls() override;

private:
    Dravik_IdentityRows Identity;
    Dravik_CoordinateInputGlyph *Location = nullptr;
    Dravik_PadElevationRows Elevation;
};

void Dravik_View_StaticPad::AddAndLoadControls(KVF_ColumnGlyph *column) {
    {
        Dravik_TableCreator creator(column);
        Identity.Add(creator, *Dravik_GetStaticPadChunkType(), true);
        Location = new Dravik_CoordinateInputGlyph();
        creator.Add("Loc&ation", Location);
        Elevation.Add(creator);
        AddAndLoadGroupControls(creator);
    }
    const Dravik_Chunk_StaticPad *pad = GetEditedChunkAs<Dravik_Chunk_StaticPad>();
    if (!pad)
        return;
    Identity.Load(*pad);
    Location->SetValue(pad->GetLocation());
    Elevation.Load(*pad);
}

void Dravik_View_StaticPad::SaveControls() {
    Dravik_Chunk_StaticPad *pad = GetEditedChunkAs<Dravik_Chunk_StaticPad>();
    if (!pad)
        return;
    Identity.Save(*pad);
    pad->SetLocation(Location->GetValue());
    Elevation.Save(*pad);
}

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
