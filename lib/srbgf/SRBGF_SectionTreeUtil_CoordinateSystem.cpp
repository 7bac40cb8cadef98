/*
 * Builds a coordinate system object from a tree's coordinate sections. A CART is looked for first
 * and a UTMC next, so a tree with both is placed by its CART alone. The datum is wrapped once as
 * the global options and goes into each system built here, the longitude and latitude system under
 * a CART included.
 */
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"

#include "SRBGF_SectionTreeUtil.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KV_Assert.h"

KVGIS_Datum SRBGF_SectionTreeUtil_GetDatum(const SRBGF_SectionTree &) {
    return KVGIS_Datum(KVGIS_Datum_Default);
}

KVGIS_CoordinateSystem SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(const SRBGF_SectionTree &tree) {
    const KVGIS_CoordinateSystemOptions_Global global(SRBGF_SectionTreeUtil_GetDatum(tree));
    if (const SRBGF_Section_CART *cart = SRBGF_SectionTreeUtil_FindSection_CART(tree)) {
        KVPU_PhysicalUnits unit;
        if (cart->Unit == SRBGF_Section_CART::Unit_Feet)
            unit = KVGIS_CoordinateSystemOptions_XY::GetFeetUnits();
        else if (cart->Unit == SRBGF_Section_CART::Unit_Meters)
            unit = KVGIS_CoordinateSystemOptions_XY::GetMeterUnits();
        else
            KV_AssertFailed("false", "SRBGF_SectionTreeUtil_CoordinateSystem");
        const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(global);
        // The local point (RefX, RefY) lies on the reference longitude and latitude, and Rotation
        // turns the axes there. The same unit serves both axes.
        return KVGIS_CreateCoordinateSystem_XY(
            KVGIS_CoordinateSystemOptions_XY(KVGIS_Point(cart->RefLongitude, cart->RefLatitude), longLat, "",
                                             KVGIS_Point(cart->RefX, cart->RefY), unit, unit, cart->Rotation,
                                             "x", "y"),
            global);
    }
    if (const SRBGF_Section_UTMC *utm = SRBGF_SectionTreeUtil_FindSection_UTMC(tree))
        return KVGIS_CreateCoordinateSystem_UTM(
            KVGIS_CoordinateSystemOptions_UTM(utm->Zone, utm->FalseEasting, utm->FalseNorthing), global);
    return KVGIS_CreateCoordinateSystem_LongLat(global);
}
