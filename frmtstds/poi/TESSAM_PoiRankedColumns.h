#pragma once
// The columns of the ranked event rows of the point-of-interest report: one row per flight or static
// event of a point, ranked. The airfield model writes its report in these fields, and the suite's
// writer of the combined report writes the same; the reader takes each value from its read window,
// which also holds the columns earlier versions of the suite's writer used (a field one column to
// the left, or a wider extra value). A text is left-justified in its field; a number ends in its
// field's last column.

#include "TESSAM_PoiSummaryColumns.h"

// A field (1-based columns, both included) and the window it is read from (0 when not read).
struct TESSAM_PoiRankedField {
    TESSAM_PoiColumns Write;
    TESSAM_PoiColumns Read;
};

struct TESSAM_PoiFlightRowColumns {
    TESSAM_PoiRankedField Rank, AircraftName, EngineName, ProfileID, TrackType, TrackID, Power, PowerUnits,
        Speed, Altitude, SlantDistance, Daytime, Evening, Nighttime, Extra, Level, Cumulative;
};
struct TESSAM_PoiStaticRowColumns {
    TESSAM_PoiRankedField Rank, AircraftName, EngineName, NoiseSuppression, ProfileID, PadID, Heading, Power,
        PowerUnits, Engines, SlantDistance, Angle, Daytime, Evening, Nighttime, Duration, Extra, Level,
        Cumulative;
};

// The level and the running sum of a level metric in decibels (one decimal); a number-above
// metric's count of events takes three decimals in wider fields, and a time-above metric's
// minutes one decimal with its running sum further right.
enum class TESSAM_PoiRankedLayout { Level, Count, Minutes };

struct TESSAM_PoiRankedValueFields {
    TESSAM_PoiRankedField Level, Cumulative;
    int Decimals;
};

inline constexpr TESSAM_PoiFlightRowColumns TESSAM_PoiFlightColumns{
    {{12, 16}, {0, 0}},       // rank
    {{18, 38}, {18, 38}},     // aircraft name
    {{39, 59}, {39, 59}},     // engine name
    {{60, 70}, {60, 70}},     // profile ID
    {{71, 75}, {71, 75}},     // track type
    {{76, 86}, {76, 86}},     // track ID
    {{87, 95}, {87, 95}},     // power, right-justified
    {{97, 107}, {97, 107}},   // power units
    {{108, 113}, {108, 113}}, // speed
    {{114, 122}, {114, 122}}, // altitude
    {{123, 129}, {123, 129}}, // slant distance
    {{130, 138}, {130, 138}}, // daytime events
    {{139, 147}, {139, 147}}, // evening events
    {{148, 157}, {148, 157}}, // nighttime events
    {{158, 167}, {158, 169}}, // extra value
    {{168, 177}, {170, 177}}, // level (the layout's, below)
    {{178, 184}, {0, 0}},     // running sum (the layout's, below)
};

inline constexpr TESSAM_PoiStaticRowColumns TESSAM_PoiStaticColumns{
    {{12, 16}, {0, 0}},       // rank
    {{18, 38}, {18, 38}},     // aircraft name
    {{39, 59}, {39, 59}},     // engine name
    {{60, 80}, {60, 80}},     // noise suppression
    {{81, 91}, {81, 91}},     // profile ID
    {{92, 102}, {92, 102}},   // pad ID
    {{103, 108}, {103, 108}}, // heading
    {{110, 118}, {110, 118}}, // power, right-justified
    {{120, 130}, {120, 130}}, // power units
    {{131, 133}, {131, 133}}, // number of engines
    {{134, 140}, {134, 140}}, // slant distance
    {{141, 146}, {141, 146}}, // angle
    {{147, 155}, {147, 155}}, // daytime events
    {{156, 164}, {156, 164}}, // evening events
    {{165, 174}, {165, 174}}, // nighttime events
    {{175, 180}, {175, 180}}, // duration
    {{181, 190}, {181, 190}}, // extra value
    {{191, 200}, {191, 200}}, // level (the layout's, below)
    {{201, 209}, {0, 0}},     // running sum (the layout's, below)
};

constexpr TESSAM_PoiRankedLayout TESSAM_PoiRankedLayoutOf(std::string_view metric) {
    return TESSAM_PoiIsCountMetric(metric) ? TESSAM_PoiRankedLayout::Count
           : metric.substr(0, 2) == "TA"   ? TESSAM_PoiRankedLayout::Minutes
                                           : TESSAM_PoiRankedLayout::Level;
}

// The level and running-sum fields of a flight row in a layout.
constexpr TESSAM_PoiRankedValueFields TESSAM_PoiFlightValueFields(TESSAM_PoiRankedLayout layout) {
    switch (layout) {
    case TESSAM_PoiRankedLayout::Count:
        return {{{168, 177}, {170, 177}}, {{178, 188}, {0, 0}}, 3};
    case TESSAM_PoiRankedLayout::Minutes:
        return {{{168, 177}, {170, 177}}, {{178, 188}, {0, 0}}, 1};
    case TESSAM_PoiRankedLayout::Level:
        break;
    }
    return {TESSAM_PoiFlightColumns.Level, TESSAM_PoiFlightColumns.Cumulative, 1};
}

// The level and running-sum fields of a static row in a layout.
constexpr TESSAM_PoiRankedValueFields TESSAM_PoiStaticValueFields(TESSAM_PoiRankedLayout layout) {
    switch (layout) {
    case TESSAM_PoiRankedLayout::Count:
        return {TESSAM_PoiStaticColumns.Level, TESSAM_PoiStaticColumns.Cumulative, 3};
    case TESSAM_PoiRankedLayout::Minutes:
    case TESSAM_PoiRankedLayout::Level:
        break;
    }
    return {TESSAM_PoiStaticColumns.Level, TESSAM_PoiStaticColumns.Cumulative, 1};
}
