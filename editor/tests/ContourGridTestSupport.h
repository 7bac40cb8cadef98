#pragma once
// A cone-shaped grid whose contours are circles of known radius, and the long-lat and UTM zone 18
// systems contours are exported in: shared by the contour export's tests and its benchmark.

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KV_Array2D.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

#include <cmath>
#include <cstdint>

namespace contour_grid_test {

// Levels fall from Peak at the centre by Slope a metre: the level L is the circle of radius
// (Peak - L) / Slope about (CentreE, CentreN) in UTM zone 18.
constexpr double Peak = 100, Slope = 0.05, CentreE = 500000, CentreN = 4400000;

inline double RadiusOf(double level) {
    return (Peak - level) / Slope;
}

// Nodes x nodes at the spacing in metres, with a metric section "DNL" in "dB" when asked, about the
// point of the UTM coordinates given in the zone given (by default the centre in zone 18 north).
inline SRBGF_SectionTree Cone(int32_t nodes, double spacing, bool withMetric = true, int32_t zone = 18,
                              double falseNorthing = 0.0, double easting = CentreE,
                              double northing = CentreN) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(zone, 500000.0, falseNorthing));
    if (withMetric)
        tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    const double half = (nodes - 1) * spacing / 2;
    KV_Array2D<double> values(nodes, nodes);
    for (int32_t i = 0; i < nodes; ++i)
        for (int32_t j = 0; j < nodes; ++j)
            values(i, j) = Peak - Slope * std::hypot(i * spacing - half, j * spacing - half);
    tree.AddBeforeENDFSection(
        new SRBGF_Section_GRID("Cone", nodes, nodes, spacing, spacing, SRBGF_Section_GRID::Unit_Meters,
                               KV_Point<double>(easting - half, northing - half), 0, values));
    return tree;
}

inline KVGIS_CoordinateSystemInputToken LongLat() {
    KVGIS_CoordinateSystemInputToken token;
    token.SetOptions_Global(KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    return token;
}

inline KVGIS_CoordinateSystemInputToken Utm18() {
    KVGIS_CoordinateSystemInputToken token = LongLat();
    token.SetCoordinateSystemCode(2);
    KVGIS_CoordinateSystemOptions_UTM utm;
    utm.SetZone(18);
    utm.SetZoneFixed(true);
    utm.SetFalseNorthingMethod(KVGIS_CoordinateSystemOptions_UTM::FalseNorthing_NorthernHemisphereDefault);
    token.SetOptions_UTM(utm);
    return token;
}

} // namespace contour_grid_test
