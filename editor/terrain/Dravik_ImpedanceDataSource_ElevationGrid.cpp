/*
 * Derives water from terrain height. BeginQuerySession insists on a built elevation grid and
 * stores its widened rectangle; ComputeValue then tests each location against that rectangle and
 * compares the interpolated elevation with the threshold. The grid has to stay available for the
 * whole session, since its field is fetched anew for each value.
 */
#include "Dravik_ImpedanceDataSource_ElevationGrid.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_Model.h"

#include "KVCG_Line.h"
#include "KVCG_RegularGridScalarField.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <cmath>

namespace {
// The grid's rectangle is widened so that nodes on its edges are inside the source.
constexpr double GridBBoxMargin = 0.1;
// Elevations this far above the threshold still count as at it.
constexpr double ThresholdTolerance = 0.01;
constexpr double WaterImpedance = 1000000.0;
// Negative, so it can't be mistaken for an impedance.
constexpr double NoImpedance = -1.0;
} // namespace

KV_Rectangle<double> Dravik_ImpedanceDataSourceImp_ElevationGrid::CalculateGridBBoxInPlaneCoords() const {
    KV_Rectangle<double> box = Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords();
    box.Outset(GridBBoxMargin);
    return box;
}

// The rectangle is built in the plane, and its polygon is then transformed to storage coordinates.
KVCG_Polygon Dravik_ImpedanceDataSourceImp_ElevationGrid::GetBoundingPolygonInStoreageCoords() const {
    return Dravik_GetPlaneToStoreageTransformation(*Dravik_GetCurrentCase())
        .Transform(KVCG_Polygon(CalculateGridBBoxInPlaneCoords()));
}

// Refuses before any value is asked for, with a message telling the user which step comes first.
// The rectangle is computed once here because ComputeValue runs for every location.
void Dravik_ImpedanceDataSourceImp_ElevationGrid::BeginQuerySession() const {
    if (!Dravik_ElevationGrid_IsGridAvailable())
        throw KV_Exception("Elevation Grid Not Available",
                           "The \"" + ImpedanceDataSoureTypeIdToName(TypeId) +
                               "\" ground impedance data source calculates impedance values based upon the "
                               "terrain elevation.  "
                               "The elevation grid must be available.  Go to the \"Elevation\" section of "
                               "Dravik and create the "
                               "elevation grid, then try creating the ground impedance grid again.");
    GridBBox = CalculateGridBBoxInPlaneCoords();
}

// Takes plane coordinates. With a threshold of 0 m, an elevation of 0.005 m is within the 0.01 m
// tolerance and gives water, while 0.02 m gives no value.
double Dravik_ImpedanceDataSourceImp_ElevationGrid::ComputeValue(const KV_Point<double> &location) const {
    if (!GridBBox.Contains(location))
        return NoImpedance;
    const double z = Dravik_ElevationGrid_GetGridScalarField().ComputeFieldValue(location);
    // A comparison with NaN is false, which gives no value.
    return ThresholdElevation + ThresholdTolerance >= z ? WaterImpedance : NoImpedance;
}

// The threshold decides which ground becomes water, so changing it has to change the hash.
void Dravik_ImpedanceDataSourceImp_ElevationGrid::Hash(KV_Hasher &h) const {
    Dravik_ImpedanceDataSourceImp::Hash(h);
    h << ThresholdElevation;
}

void Dravik_ImpedanceDataSourceImp_ElevationGrid::SaveState(KV_RegistryFolder *folder,
                                                            Dravik_Case *aCase) const {
    KV_SetDouble(folder, "ThresholdElevation", ThresholdElevation);
    Dravik_ImpedanceDataSourceImp::SaveState(folder, aCase);
}

// An absent key gives 0.0, the same threshold as a new source or one reset to its defaults.
void Dravik_ImpedanceDataSourceImp_ElevationGrid::LoadState(const KV_RegistryFolder *folder,
                                                            Dravik_Case *aCase) {
    Dravik_ImpedanceDataSourceImp::LoadState(folder, aCase);
    ThresholdElevation = KV_GetDouble(folder, "ThresholdElevation", 0.0);
}
