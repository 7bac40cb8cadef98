// The page of a point of interest, a receiver at which the noise models report levels: the point's
// rows, its height above ground and, when Tessam or Orvat is among the case's models as the page is
// built, its noise reductions with windows open and closed. Without those rows the stored
// reductions are kept as they are.

#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ViewControls.h"

#include "KVF_NumericInputGlyph.h"

namespace {
// The reductions in whole decibels.
constexpr int32_t MinReduction = 0;
constexpr int32_t MaxReduction = 99;
} // namespace

class Dravik_View_PointOfInterest : public Dravik_PointView<Dravik_Chunk_PointOfInterest> {
public:
    using Dravik_PointView::Dravik_PointView;

    // Whether the case's models include one that uses the reductions.
    bool ShowWindowNoiseReductions() const {
        const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
        const Dravik_NoiseModelIdSet users(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat);
        return site && (site->GetNoiseModels() & users).GetBits() != 0;
    }

protected:
    const Dravik_ChunkType *GetChunkType() const override { return Dravik_GetPointOfInterestChunkType(); }

    void AddOwnRows(Dravik_TableCreator &creator) override {
        Height = Dravik_AddHeightAboveGroundRow(creator);
        if (!ShowWindowNoiseReductions())
            return;
        WindowsOpen = AddReductionRow(creator, "Noise Reduction, Windows Open");
        WindowsClosed = AddReductionRow(creator, "Noise Reduction, Windows Closed");
    }
    void LoadOwnRows(const Dravik_Chunk_PointOfInterest &point) override {
        Height->LoadStoredValue(point.GetHeight());
        if (!WindowsOpen || !ShowWindowNoiseReductions())
            return;
        WindowsOpen->LoadStoredValue(int32_t(point.GetNoiseReduction_WindowsOpen()));
        WindowsClosed->LoadStoredValue(int32_t(point.GetNoiseReduction_WindowsClosed()));
    }
    void SaveOwnRows(Dravik_Chunk_PointOfInterest &point) override {
        point.SetHeight(Height->GetValue());
        if (!WindowsOpen || !ShowWindowNoiseReductions())
            return;
        point.SetNoiseReduction_WindowsOpen(WindowsOpen->GetValue());
        point.SetNoiseReduction_WindowsClosed(WindowsClosed->GetValue());
    }

private:
    static KVF_IntegerInputGlyph *AddReductionRow(Dravik_TableCreator &creator, const KV_String &label) {
        auto *input = new KVF_IntegerInputGlyph(0, MinReduction, MaxReduction, 3);
        creator.AddLabel(label);
        creator.AddControl_Start();
        creator.AddControl_AddControl(input);
        creator.AddControl_AddLabel(" dB");
        creator.AddControl_End();
        return input;
    }

    KVPUxKVF_ValueWithUnitsInputGlyph *Height = nullptr;
    // Null when the page does not show the reductions.
    KVF_IntegerInputGlyph *WindowsOpen = nullptr;
    KVF_IntegerInputGlyph *WindowsClosed = nullptr;
};

class Dravik_ViewType_PointOfInterest : public Dravik_ViewType {
public:
    Dravik_ViewType_PointOfInterest() : Dravik_ViewType(Dravik_GetPointOfInterestChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_PointOfInterest(viewId);
    }
};

namespace {
const Dravik_ViewType_PointOfInterest ViewType_PointOfInterest;
} // namespace
