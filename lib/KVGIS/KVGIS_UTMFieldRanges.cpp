/*
 * Works out the easting and northing limits of a UTM system from its false origin, and tests a
 * point against them once it has been transformed into that system.
 */
#include "KVGIS_UTMFieldRanges.h"

#include "KV_Exception.h"

namespace {
constexpr double UTMHalfZoneReach = 500000, UTMHemisphereReach = 10000000;
}

KVGIS_UTMFieldRanges KVGIS_GetUTMFieldRanges(const KVGIS_CoordinateSystem &utm) {
    const KVGIS_CoordinateSystemOptions_UTM options = KVGIS_CoordinateSystem_GetLocalOptions_UTM(utm);
    const double e = options.ComputeFalseEasting(), n = options.ComputeFalseNorthing();
    using Options = KVGIS_CoordinateSystemOptions_UTM;
    const Options::FalseNorthingMethodType method = options.GetFalseNorthingMethod();
    // A hemisphere default closes the range at the equator on one side, while any other method
    // leaves both sides open. With e = 500000, n = 0 and the northern default, eastings run 0 to
    // 1000000 and northings 0 to 10000000.
    return {e - UTMHalfZoneReach, e + UTMHalfZoneReach,
            method == Options::FalseNorthing_NorthernHemisphereDefault ? n : n - UTMHemisphereReach,
            method == Options::FalseNorthing_SouthernHemisphereDefault ? n : n + UTMHemisphereReach};
}

bool KVGIS_FixedZoneFieldsHold(const KVGIS_CoordinateSystem &system,
                               const KVGIS_CoordinateSystem &valueSystem, const KVGIS_Point &point) {
    if (system.GetCoordinateSystemCode() != KVGIS_CoordinateSystemCode_UTM ||
        !KVGIS_CoordinateSystem_GetLocalOptions_UTM(system).GetZoneFixed())
        return true;
    try {
        return KVGIS_GetUTMFieldRanges(system).Hold(KVGIS_Transform(point, valueSystem, system));
    } catch (const KV_Exception &) {
        // A point the projection cannot take has no easting and northing in the zone.
        return false;
    }
}
