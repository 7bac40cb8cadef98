#pragma once
// KVGIS_ContinuousLongitudes keeps the long-lat geometry of one output continuous across the
// antimeridian. A projection answers longitudes in [-180, 180], so a line that crosses 180° jumps
// from 179.9 to -179.9 and any GIS draws that segment round the globe. Instead of cutting lines
// and rings there, the longitudes are carried on past ±180°: each point is moved by whole turns to
// lie within half a turn of the point before it, and the first point of each part within half a
// turn of the output's reference longitude (the centre of what is exported, else its first
// point). Consecutive vertices then stay as close as they are on the ground, a closed ring stays
// one simple ring, and the items of one output share one side of the antimeridian (a site at
// 179.93 E gives longitudes up to about 180.1). Bounding boxes of such geometry give the true
// extent; KVGIS_LongitudeInRange brings a bound back into [-180, 180] for formats that require it,
// where a box across 180° then has its east bound below its west one.

#include "KVCG_Line.h"
#include "KVGIS_CoordinateSystemUtils.h"

#include <optional>

// The longitude in degrees moved by whole turns to lie within half a turn of the reference.
double KVGIS_LongitudeNear(double longitude, double reference);
// The longitude in degrees moved by whole turns into [-180, 180]; 180 stays 180.
double KVGIS_LongitudeInRange(double longitude);

class KVGIS_ContinuousLongitudes {
public:
    // The output's reference longitude is that of the first point carried, unless given here.
    KVGIS_ContinuousLongitudes() = default;
    explicit KVGIS_ContinuousLongitudes(double referenceLongitude) : Reference(referenceLongitude) {}
    void SetReferenceLongitude(double referenceLongitude) { Reference = referenceLongitude; }

    // Long-lat geometry (x the longitude in degrees) carried as the header describes. Infos and
    // a polygon's interior side are kept.
    KVGIS_Point Carry(const KVGIS_Point &point);
    KVCG_Line Carry(const KVCG_Line &line);
    KVCG_Polygon Carry(const KVCG_Polygon &polygon);

private:
    void CarryInto(const KVCG_Line &from, KVCG_Line &to);

    std::optional<double> Reference;
};
