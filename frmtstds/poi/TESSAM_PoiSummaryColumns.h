#pragma once
// The value fields of the summary table of the airfield model's point-of-interest report: each
// point's flight, static and total value. A level in decibels (or minutes) is written with one
// decimal in a field of 6; a number-above metric's count of events with three decimals in a field
// of 8, so the count fields end further right. The model writes its report in these fields, and the
// suite's reader and writer of the report take them from here, so that a value is read from the
// columns it was written in, whole.

#include <string>
#include <string_view>

struct TESSAM_PoiValueField {
    int First, Last; // 1-based columns, both included
    int Decimals;
    constexpr int Width() const { return Last - First + 1; }
};

// The point's identification and place in the first columns of its summary row, each a field of
// 1-based columns (both included): the writers put each value in its field and the reader reads
// it from there.
struct TESSAM_PoiColumns {
    int First, Last;
    constexpr int Width() const { return Last - First + 1; }
};
struct TESSAM_PoiLocationColumns {
    TESSAM_PoiColumns ID, Description, Latitude, Longitude, X, Y, Z;
};
// Latitude and longitude in decimal degrees with twelve decimals; X, Y and Z in whole feet.
inline constexpr TESSAM_PoiLocationColumns TESSAM_PoiLocation{{2, 11},   {13, 54},   {56, 74},  {77, 95},
                                                              {97, 106}, {108, 117}, {119, 128}};

struct TESSAM_PoiSummaryValueFields {
    TESSAM_PoiValueField Flight, Static, Total;
};

// The words over the value fields in the last heading line of the summary table, each ending in
// its field's last column, so that the heading stands over the values whichever layout the metric
// takes.
inline constexpr const char *TESSAM_PoiSummaryFlightHeading = "FLIGHT";
inline constexpr const char *TESSAM_PoiSummaryStaticHeading = "STATIC";
inline constexpr const char *TESSAM_PoiSummaryTotalHeading = "TOTAL";

// Puts the three words into `line` (columns 1-based), padding it with blanks as needed.
inline void TESSAM_PutPoiSummaryValueHeadings(std::string &line, const TESSAM_PoiSummaryValueFields &fields) {
    const auto put = [&line](const TESSAM_PoiValueField &field, std::string_view word) {
        const size_t first = static_cast<size_t>(field.Last) - word.size();
        if (line.size() < first + word.size())
            line.resize(first + word.size(), ' ');
        line.replace(first, word.size(), word);
    };
    put(fields.Flight, TESSAM_PoiSummaryFlightHeading);
    put(fields.Static, TESSAM_PoiSummaryStaticHeading);
    put(fields.Total, TESSAM_PoiSummaryTotalHeading);
}

inline constexpr TESSAM_PoiSummaryValueFields TESSAM_PoiSummaryLevelFields{
    {132, 137, 1}, {139, 144, 1}, {146, 151, 1}};
inline constexpr TESSAM_PoiSummaryValueFields TESSAM_PoiSummaryCountFields{
    {130, 137, 3}, {139, 146, 3}, {148, 155, 3}};

// A number-above metric's name begins with "NA" (NA65, NAS85 ...): its values are counts.
constexpr bool TESSAM_PoiIsCountMetric(std::string_view metric) {
    return metric.substr(0, 2) == "NA";
}

constexpr const TESSAM_PoiSummaryValueFields &TESSAM_PoiSummaryFieldsOf(std::string_view metric) {
    return TESSAM_PoiIsCountMetric(metric) ? TESSAM_PoiSummaryCountFields : TESSAM_PoiSummaryLevelFields;
}
