#pragma once
// The input echo at the head of the Rivvel log: banner, case, grid, operating areas, tracks, specific
// points, avoidance areas, missions and the operation sets with daily, monthly and yearly counts.
// Positions are shown as latitude and longitude, by a local conversion around the reference point or,
// with a LOCATION card, by the inverse UTM projection of the card's zone.

#include <string>

#include "RIV_State.h"

namespace rivvel {

void ECHOINPUT(const Run &run);

// Latitude and longitude (degrees; latitude north positive, longitude as the echo shows it) of a
// position (x, y) in feet relative to the reference point.
void LocalLatLon(const Run &run, double x, double y, double &lat, double &lon);
// Inverse UTM (Clarke 1866) of the position, longitude west-positive.
void UtmLatLon(const Run &run, double x, double y, double &lat, double &lonWest);
// "dd mm ss N" (latitude) or "ddd mm ss W" (longitude, west positive).
std::string Dms(double deg, bool latitude);

// The metric word of the events-above lines: "SEL ", "SELU" or "LMAX".
std::string MetricWord(const Options &opt);

} // namespace rivvel
