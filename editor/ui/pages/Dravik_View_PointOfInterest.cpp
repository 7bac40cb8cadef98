// The page of a point of interest, a receiver at which the noise models report levels: the point's
// rows, its height above ground and, when Tessam or Orvat is among the case's models as the page is
// built, its noise reductions with windows open and closed. Without those rows the stored
// reductions are kept as they are.

#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Model.h"
#include "Dravik_RowsView.h"

class Dravik_View_PointOfInterest : public Dravik_PointView<Dravik_Chunk_PointOfInterest> {
public:
    using Point = Dravik_Chunk_PointOfInterest;

    explicit Dravik_View_PointOfInterest(const Dravik_ViewId &viewId)
        : Dravik_PointView(viewId, *Dravik_GetPointOfInterestChunkType()) {
        Dravik_AddHeightAboveGroundRow(Rows);
        const auto shown = [](const Point &) { return ShowWindowNoiseReductions(); };
        Rows.Add("Noise Reduction, Windows Open", ReductionRow(), &Point::GetNoiseReduction_WindowsOpen,
                 &Point::SetNoiseReduction_WindowsOpen)
            .Unit(" dB")
            .ShowWhen(shown);
        Rows.Add("Noise Reduction, Windows Closed", ReductionRow(), &Point::GetNoiseReduction_WindowsClosed,
                 &Point::SetNoiseReduction_WindowsClosed)
            .Unit(" dB")
            .ShowWhen(shown);
    }

    // Whether the case's models include one that uses the reductions.
    static bool ShowWindowNoiseReductions() {
        const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
        const Dravik_NoiseModelIdSet users(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat);
        return site && (site->GetNoiseModels() & users).GetBits() != 0;
    }

private:
    static KVF_IntegerRow ReductionRow() {
        return KVF_IntegerRow(0, Dravik_GetMinNoiseReduction(), Dravik_GetMaxNoiseReduction(), 3);
    }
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
