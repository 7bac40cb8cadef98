#pragma once
// The sizes of the route model Rivvel's tables, and the other limits it holds its input deck to: the
// widest side of a route, the longest air time in an operating area, how coarse the grid may be for
// the operating areas it is to catch, and how the effective altitude along a route takes a mission's
// bands and a point's floor. Rivvel sizes its tables by them and refuses a deck beyond
// them; the case editor's check holds a case to the same numbers, so that a case the check passes
// runs through the model. Each limit is in the deck's unit (feet, minutes).

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>

// The tables, one a section of the deck or a list within one of its records.
enum class RIV_Table {
    OperatingAreas,
    BoundaryPoints,
    Routes,
    RoutePoints,
    AvoidanceAreas,
    SpecificPoints,
    Missions,
    AltitudePairs,
    OperationSets,
};

// A table: its size and what it holds, as the messages name it.
struct RIV_TableSize {
    RIV_Table Table;
    int32_t Size;
    const char *Holds;
};

namespace RIV_TableSizes {

inline constexpr RIV_TableSize All[] = {
    {RIV_Table::OperatingAreas, 500, "operating areas"},
    // The boundary as the deck gives it, without a closing copy of its first point: the model adds
    // that copy itself.
    {RIV_Table::BoundaryPoints, 50, "boundary points of an operating area"},
    {RIV_Table::Routes, 500, "routes"},
    {RIV_Table::RoutePoints, 500, "points of a route"},
    {RIV_Table::AvoidanceAreas, 500, "avoidance areas"},
    {RIV_Table::SpecificPoints, 500, "specific points"},
    {RIV_Table::Missions, 500, "missions"},
    {RIV_Table::AltitudePairs, 50, "altitude pairs of a mission"},
    // The MOA operation sets: each point's result record has a slot for each.
    {RIV_Table::OperationSets, 500, "operation sets"},
};

constexpr const RIV_TableSize &Of(RIV_Table table) {
    for (const RIV_TableSize &size : All)
        if (size.Table == table)
            return size;
    return All[0];
}
constexpr int32_t SizeOf(RIV_Table table) {
    return Of(table).Size;
}

constexpr bool ListsEveryTableOnce() {
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(All)); ++i)
        if (static_cast<int32_t>(All[i].Table) != i)
            return false;
    return static_cast<int32_t>(std::size(All)) == static_cast<int32_t>(RIV_Table::OperationSets) + 1;
}
static_assert(ListsEveryTableOnce(), "every table is listed once, in the order of RIV_Table");

} // namespace RIV_TableSizes

namespace RIV_DeckLimits {

// The widest side of a route (ft), left or right of its centre line: the lateral dispersion is
// summed in 500-ft bins across the whole width at every receiver, so a wider route would run for
// hours.
inline constexpr int32_t MaxRouteSideWidthFeet = 100000;

// The longest time a mission spends in an operating area (minutes).
inline constexpr double MaxAirTimeMinutes = 1.0e9;

// The average flying days of a month, over which the model spreads each month's operations: read
// with their fraction, more than none and no more than a month holds.
inline constexpr double MinFlyingDaysPerMonth = 0.000001, MaxFlyingDaysPerMonth = 31;

// The grid catches an operating area when the area covers at least this share of one grid cell
// (dx by dy); an area smaller than that may fall between the grid's points.
inline constexpr double SmallestAreaInGridCells = 0.5;
constexpr bool GridCatchesArea(double area, double dx, double dy) {
    return !(area < SmallestAreaInGridCells * dx * dy);
}

// An edge of a mission's altitude band as the model computes with it: the deck's height above the
// ground in whole feet, taken to the nearest step and at least one step up. Along a route, a
// mission's bands, so taken, must run upwards in the deck's order, each beginning where the one
// before it ends.
inline constexpr int AltitudeStepFeet = 50;
inline int BandEdgeFeet(int wholeFeet) {
    const double stepped = AltitudeStepFeet * std::round(wholeFeet / double(AltitudeStepFeet));
    return std::max(static_cast<int>(std::clamp(stepped, double(INT_MIN), double(INT_MAX))),
                    AltitudeStepFeet);
}

// A band whose edges, so taken, are one altitude holds no step of its own: the effective altitude
// counts its whole share at that altitude and then passes over the first step of the band above it,
// so that the mission's shares summed bin by bin fall short of their sum as a whole and the model
// stops. Along a route such a band may stand only as a mission's highest.
constexpr bool BandHasNoThickness(int floorFeet, int ceilingFeet) {
    return floorFeet == ceilingFeet;
}

// The highest altitude (ft above ground) whose share of a mission's operations the effective
// altitude at a route point counts.
inline constexpr int EffectiveAltitudeCeilingFeet = 18000;

// A route point's floor as the effective altitude takes it: the deck's height above the ground in
// whole feet, taken to the nearest step (a floor at the ground stays there).
inline int FloorFeet(int wholeFeet) {
    return static_cast<int>(std::clamp(AltitudeStepFeet * std::round(wholeFeet / double(AltitudeStepFeet)),
                                       double(INT_MIN), double(INT_MAX)));
}

// The share (percent) of a mission's band, its edges taken by BandEdgeFeet, that the effective
// altitude counts between a route point's floor and the ceiling: a band within them whole, a band
// across either by the part of it within them. Where a mission's bands hold no share there, the
// effective altitude is the floor itself.
struct Band {
    double Low, High, Share;
};
inline double ShareWithin(const Band &band, double floor, double ceiling) {
    if (band.Low >= floor && band.High < ceiling)
        return band.Share;
    if (floor < band.High && band.Low < ceiling)
        return floor < band.Low
                   ? band.Share * (ceiling - band.Low) / (band.High - band.Low)
                   : band.Share * (std::min(band.High, ceiling) - floor) / (band.High - band.Low);
    return 0.0;
}

} // namespace RIV_DeckLimits
