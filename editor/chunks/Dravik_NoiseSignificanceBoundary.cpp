/*
 * Computes the area within a fixed radius of the current case's grid box and of its points of
 * interest, in plane coordinates. The box is grown with rounded corners, points outside it add
 * circles, and the parts are united. The last polygon is cached with a digest of its inputs and
 * rebuilt when the digest differs.
 */
#include "Dravik_NoiseSignificanceBoundary.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_PointOfInterest.h"

#include "KVCG_PolygonBinOp.h"
#include "KVCG_TurtleCursor.h"
#include "KVGIS_CoordinateSystem.h"
#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_Rectangle.h"
#include "KV_UnitFactors.h"

#include <vector>

namespace {
// At 0.3048 m to the foot this makes Radius 9144 m.
constexpr int32_t RadiusInFeet = 30000;
// The plane coordinates are metres.
constexpr double Radius = RadiusInFeet * KV_MetersPerFoot;

// Clockwise around the box, starting above its upper left corner heading east.
KVCG_Polygon GrownBox(const KV_Rectangle<double> &box) {
    // Heading 90 points up the y axis, so the walk with the pen up ends Radius above the corner,
    // and the right turn then faces along the top side.
    KVCG_PolygonTurtleCursor turtle(KVCG_Point(box.x, box.y + box.height), 90);
    turtle.GoForward(Radius);
    turtle.TurnRight(90, 0);
    turtle.TogglePenDown();
    for (double side : {box.width, box.height, box.width, box.height}) {
        turtle.GoForward(side);
        // Each quarter turn is an arc of Radius about a corner of the box; the fourth one ends
        // where the outline began.
        turtle.TurnRight(90, Radius);
    }
    turtle.Lift();
    return turtle.GetPolygon();
}

KVCG_Polygon CircleAround(const KV_Point<double> &p) {
    KVCG_PolygonTurtleCursor turtle(KVCG_Point(p.x, p.y), 0);
    // Stops Radius away from p and turns so that p lies to the right, which makes p the centre of
    // the full right turn.
    turtle.GoForward(Radius);
    turtle.TurnRight(90, 0);
    turtle.TogglePenDown();
    turtle.TurnRight(360, Radius);
    turtle.Lift();
    return turtle.GetPolygon();
}

KVCG_Polygon Build(Dravik_Case &aCase, const KV_Rectangle<double> &box) {
    std::vector<KVCG_Polygon> parts{GrownBox(box)};
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    for (auto it = Dravik_GetPointsOfInterest(aCase); it.IsValid(); it.Increment()) {
        const KV_Point<double> p = toPlane.Transform(it.Value()->GetLocation());
        // A point inside the box needs no circle: everything within Radius of it already lies in
        // the grown box.
        if (!box.Contains(p))
            parts.push_back(CircleAround(p));
    }
    if (parts.size() == 1)
        return parts.front();
    KV_Array<KVCG_Polygon> all(static_cast<int32_t>(parts.size()));
    for (int32_t i = 0; i < all.GetLength(); ++i)
        all[i] = parts[i];
    return KVCG_Union(all.GetIterator(), KVCG_PolygonBinOp::BinOpOption_ThrowOnExcessiveAttempts);
}
} // namespace

int32_t GetNoiseSignificanceBoundaryRadius_Feet() {
    return RadiusInFeet;
}

KVCG_Polygon Dravik_GetNoiseSignificanceBoundary() {
    static KVCG_Polygon CachedNoiseSignificanceBoundary;
    static KV_UID CachedNoiseSignificanceBoundaryDataSourceHash;

    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    if (!grid)
        return KVCG_Polygon();
    const KV_Rectangle<double> box = grid->GetGridBBoxInPlaneCoords();
    KV_Hasher hasher;
    // The coordinate system belongs in the digest because it decides where the stored locations
    // fall in the plane, even when the points themselves are unchanged.
    hasher << RadiusInFeet << Dravik_GetPlaneCoordinateSystem(aCase) << box
           << aCase.GetFullChecksumForTypeInstances(Dravik_GetPointOfInterestChunkTypeId());
    const KV_UID digest = hasher.GetHash();
    if (digest != CachedNoiseSignificanceBoundaryDataSourceHash) {
        // The digest is kept only with the polygon it was built for: a union that fails leaves
        // the next call to try again.
        CachedNoiseSignificanceBoundary = Build(aCase, box);
        CachedNoiseSignificanceBoundaryDataSourceHash = digest;
    }
    return CachedNoiseSignificanceBoundary;
}
