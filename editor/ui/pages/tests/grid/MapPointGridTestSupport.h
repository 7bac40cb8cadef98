#pragma once
// What the tests of the map-tied grids (operating-area boundary points, training-route segment
// points) share: points written exactly, the case's plane coordinates checked against PROJ's cs2cs
// given the plane system's well-known text, and points clicked with the map's add tool.

#include "GridProgramSupport.h"

#include "KVGIS_ExternalTools.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KVGIS_CoordinateSystem.h"
#include "KV_Point.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace grid_test {

inline std::string Exact(const KV_Point<double> &p) {
    char text[80];
    std::snprintf(text, sizeof text, "(%.10f,%.10f)", p.x, p.y);
    return text;
}

// The longitude and latitude cs2cs gives for the points of a PROJ system (its arguments), or
// nothing when cs2cs is not installed.
inline std::optional<std::vector<KV_Point<double>>>
Cs2csToLongLat(const std::vector<std::string> &system, const std::vector<KV_Point<double>> &points) {
    if (!KVGIS_TestToolAvailable("cs2cs"))
        return std::nullopt;
    std::string input;
    for (const KV_Point<double> &p : points) {
        char line[80];
        std::snprintf(line, sizeof line, "%.6f %.6f\n", p.x, p.y);
        input += line;
    }
    std::vector<std::string> args = {"-f", "%.12f"};
    args.insert(args.end(), system.begin(), system.end());
    args.insert(args.end(), {"+to", "+proj=longlat", "+datum=WGS84"});
    std::istringstream out(KVGIS_TestRunTool("cs2cs", args, input));
    std::vector<KV_Point<double>> result;
    for (size_t i = 0; i < points.size(); ++i) {
        double x = 0, y = 0;
        std::string z;
        if (!(out >> x >> y >> z))
            return std::nullopt;
        result.emplace_back(x, y);
    }
    return result;
}

// How far, in metres in the case's plane, the point lies from a + f (b - a).
inline double PlaneDistanceFromRule(const KV_Point<double> &a, const KV_Point<double> &b, double f,
                                    const KV_Point<double> &added) {
    const KVGIS_CoordinateSystemTransformation toPlane =
        Dravik_GetStoreageToPlaneTransformation(*Dravik_GetCurrentCase());
    const KV_Point<double> pa = toPlane.Transform(a), pb = toPlane.Transform(b),
                           pn = toPlane.Transform(added);
    return std::hypot(pa.x + f * (pb.x - pa.x) - pn.x, pa.y + f * (pb.y - pa.y) - pn.y);
}

// "plane" when the point follows the rule within a millimetre, else the distance.
inline std::string PlaneCheck(const KV_Point<double> &a, const KV_Point<double> &b, double f,
                              const KV_Point<double> &added) {
    const double off = PlaneDistanceFromRule(a, b, f, added);
    return off <= 0.001 ? "plane" : "off by " + std::to_string(off) + " m";
}

// A click with the map's add tool at the point, as the map pane sends it.
inline void ClickWithAddTool(const KV_Point<double> &point) {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_PointAddedOnMap(point);
}

} // namespace grid_test
