/*
 * Moves longitudes by whole turns so that a line or ring runs on across the antimeridian. The line
 * and polygon forms share one copying loop, which sends the first point of a part through the
 * point form and lets later points follow their predecessor. The point form fixes the reference on
 * first use and the object keeps it, so without a given reference the result depends on which item
 * is carried first.
 */
#include "KVGIS_ContinuousLongitudes.h"

#include <cmath>

namespace {
constexpr double FullTurn = 360;
constexpr double HalfTurn = 180;

// Only a longitude a projection can answer is moved: a value outside [-180, 180] was given as it
// is, and the points after it go by the reference again.
bool IsMovable(double longitude) {
    return longitude >= -HalfTurn && longitude <= HalfTurn;
}
} // namespace

double KVGIS_LongitudeNear(double longitude, double reference) {
    if (!std::isfinite(longitude) || !std::isfinite(reference))
        return longitude;
    // For longitude -179.9 and reference 179.9 the quotient is about -0.999, which rounds to -1
    // and gives 180.1.
    return longitude - FullTurn * std::round((longitude - reference) / FullTurn);
}

double KVGIS_LongitudeInRange(double longitude) {
    // Without this early return 180 would become -180, because std::round takes 0.5 to 1.
    if (longitude >= -HalfTurn && longitude <= HalfTurn)
        return longitude;
    return KVGIS_LongitudeNear(longitude, 0);
}

KVGIS_Point KVGIS_ContinuousLongitudes::Carry(const KVGIS_Point &point) {
    if (!IsMovable(point.x))
        return point;
    if (!Reference)
        Reference = point.x;
    return KVGIS_Point(KVGIS_LongitudeNear(point.x, *Reference), point.y);
}

KVCG_Line KVGIS_ContinuousLongitudes::Carry(const KVCG_Line &line) {
    KVCG_Line carried(line.GetSize() + 1);
    CarryInto(line, carried);
    return carried;
}

KVCG_Polygon KVGIS_ContinuousLongitudes::Carry(const KVCG_Polygon &polygon) {
    KVCG_Polygon carried(polygon.GetSize() + 1);
    CarryInto(polygon, carried);
    carried.SetInteriorReversed(polygon.GetInteriorReversed());
    return carried;
}

void KVGIS_ContinuousLongitudes::CarryInto(const KVCG_Line &from, KVCG_Line &to) {
    if (from.HasInfo())
        to.AddUninitializedInfo();
    for (KVCG_LineIterator it = from.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        to.BeginSegment();
        bool first = true;
        double previous = 0;
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            KVGIS_Point p = it.GetPoint();
            if (!IsMovable(p.x)) {
                first = true;
            } else if (first) {
                p = Carry(p);
                first = false;
            } else {
                p.x = KVGIS_LongitudeNear(p.x, previous);
            }
            // The moved value is kept, so shifts add up: 170, -170, -50, 70 come out as 170, 190,
            // 310, 430.
            previous = p.x;
            if (from.HasInfo())
                to.AddPoint(p, it.GetInfo());
            else
                to.AddPoint(p);
        }
        to.EndSegment();
    }
}
