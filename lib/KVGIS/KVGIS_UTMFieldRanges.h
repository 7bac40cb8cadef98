#pragma once
// The eastings and northings a place of a UTM zone has, in metres, as the coordinate inputs hold
// them: an easting within 500 km either side of the zone's false easting (its meridian), a northing
// from the equator to the pole of its hemisphere (10,000 km, the pole itself at 9,997.965 km),
// either way of a false northing the user gave. Beyond them a number names no place of the zone
// (a digit slipped, or a place of another zone) and comes back from the projection as another,
// impossible one.

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"

struct KVGIS_UTMFieldRanges {
    double EastingLowest, EastingHighest, NorthingLowest, NorthingHighest;

    // Whether the point (easting, northing) lies within the ranges, limits included; a number that
    // is not finite lies within none.
    bool Hold(const KVGIS_Point &p) const {
        return p.x >= EastingLowest && p.x <= EastingHighest && p.y >= NorthingLowest &&
               p.y <= NorthingHighest;
    }
};

// The ranges of the UTM system's zone.
KVGIS_UTMFieldRanges KVGIS_GetUTMFieldRanges(const KVGIS_CoordinateSystem &utm);

// Whether the system's inputs hold the point, given in valueSystem, within their ranges: for a UTM
// system of one fixed zone the point's easting and northing in that zone; every other system
// holds every point it can take (a varying zone takes each point's own).
bool KVGIS_FixedZoneFieldsHold(const KVGIS_CoordinateSystem &system,
                               const KVGIS_CoordinateSystem &valueSystem, const KVGIS_Point &point);
