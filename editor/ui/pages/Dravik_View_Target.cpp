// The page of a target, the aim point of attack runs: the point's rows and its height above ground.

#include "Dravik_Chunk_Target.h"
#include "Dravik_ViewControls.h"

class Dravik_View_Target : public Dravik_PointView<Dravik_Chunk_Target> {
public:
    using Dravik_PointView::Dravik_PointView;

protected:
    const Dravik_ChunkType *GetChunkType() const override { return Dravik_GetTargetChunkType(); }
    void AddOwnRows(Dravik_TableCreator &creator) override {
        Height = Dravik_AddHeightAboveGroundRow(creator);
    }
    void LoadOwnRows(const Dravik_Chunk_Target &target) override {
        Height->LoadStoredValue(target.GetHeight());
    }
    void SaveOwnRows(Dravik_Chunk_Target &target) override { target.SetHeight(Height->GetValue()); }

private:
    KVPUxKVF_ValueWithUnitsInputGlyph *Height = nullptr;
};

class Dravik_ViewType_Target : public Dravik_ViewType {
public:
    Dravik_ViewType_Target() : Dravik_ViewType(Dravik_GetTargetChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Target(viewId);
    }
};

namespace {
const Dravik_ViewType_Target ViewType_Target;
} // namespace
