#pragma once
// How the airfield model Tessam lays a flight track out as points before it flies a profile along
// it: the track's start, the end of its first segment (a track starts straight), then one point a
// segment; under a metric of maximum levels each turn is laid out as chords instead, two more for
// every whole 30 degrees it turns. The model's table of track points holds
// `OPS_TableSizes::TrackPoints` of them; the model lays its turns out by `Chords` and refuses a
// track of more `Points` before it lays it out, and the case editor's check counts the same points
// from the angles its deck writes, so that it refuses such a track before any model runs.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// How the turns of a track are laid out.
enum class OPS_TurnLayout {
    Arcs,   // one arc a turn
    Chords, // chords of at most 30 degrees, under a metric of maximum levels
};

// A turn laid out as chords: its angle in radians (signed, right positive) and its chords.
struct OPS_TurnChords {
    float Angle;
    int32_t Count;
};

namespace OPS_TrackLayout {

// pi / 180 cut to nine digits, and 30 degrees in radians, both in single precision: the chords of
// a turn have always been counted with them, and a turn of a whole multiple of 30 degrees falls on
// the side they give (30 degrees takes 4 chords, 29.9 degrees 2).
inline constexpr float RadiansPerDegree = 0.017453292f;
inline constexpr float ChordAngle = 0.5235988f;
// The same nine digits in double precision: the angle of a turn laid out as one arc.
inline constexpr double ArcRadiansPerDegree = 0.017453292;

// True for a metric of maximum levels, from its code in the run file as the model reads it (upper
// case, left-adjusted): the times above a level (TA...), the maximum A-weighted level (ALM) and the
// numbers of events above a maximum level (NA...ALM, NA...PNLT).
inline bool IsMaxLevelMetric(std::string_view code) {
    const auto at = [code](size_t column, std::string_view word) {
        return code.size() >= column - 1 + word.size() && code.substr(column - 1, word.size()) == word;
    };
    return at(1, "TA") || at(1, "ALM") || at(6, "ALM") || at(6, "PNLT");
}

inline OPS_TurnLayout TurnLayoutOf(std::string_view metricCode) {
    return IsMaxLevelMetric(metricCode) ? OPS_TurnLayout::Chords : OPS_TurnLayout::Arcs;
}

// The chords of a turn of the given angle in degrees (signed, as the deck reads it).
inline OPS_TurnChords Chords(float degrees) {
    const float angle = degrees * RadiansPerDegree;
    return {angle, 2 * static_cast<int32_t>(std::floor(std::fabs(angle) / ChordAngle)) + 2};
}

// The points a segment after the first adds: one, or a turn's chords.
inline int32_t SegmentPoints(float degrees, OPS_TurnLayout layout) {
    return degrees != 0 && layout == OPS_TurnLayout::Chords ? Chords(degrees).Count : 1;
}

// The points a track is laid out as, from its segments' turn angles in degrees as the deck reads
// them (0 for a straight segment; the first segment's angle is not read).
inline int32_t Points(std::span<const float> angles, OPS_TurnLayout layout) {
    int32_t points = 2;
    for (size_t i = 1; i < angles.size(); ++i)
        points += SegmentPoints(angles[i], layout);
    return points;
}

} // namespace OPS_TrackLayout
