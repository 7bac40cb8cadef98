#pragma once
// The sizes of the airfield model Tessam's case tables: how many records of each section of the
// operations deck, how many segments of a track or profile, and how many points a track is laid
// out as (`OPS_TrackLayout.h`), it holds. Tessam sizes its tables by them and refuses a deck beyond
// them, and the case editor's check holds a case to them, so that a case the check passes fits the
// model's tables. Each count column of the deck (`OPS_DeckColumns.h`) is wide enough for its
// table's size, which is checked here.

#include <OPS_DeckColumns.h>
#include <OPS_DeckKeywords.h>

#include <cstdint>
#include <iterator>

// The tables, one a section of records or a list of segments.
enum class OPS_Table {
    Points,
    NavAids,
    Runways,
    VTOLPads,
    StaticPads,
    Tracks,
    TrackSegments,
    TrackPoints,
    FlightAircraft,
    FlightProfiles,
    FlightProfileSegments,
    StaticAircraft,
    StaticProfiles,
    StaticProfileSegments,
    MergedPathPoints,
};

// A table: its size, what it holds (as the messages name it) and the deck field its count is read
// from (a section's keyword line, or the segment count of a track's or profile's line), or no
// field (width 0) for a table the model fills by its own layout of what it read (a track's points).
struct OPS_TableSize {
    OPS_Table Table;
    int32_t Size;
    const char *Holds;
    OPS_DeckField Count;

    constexpr bool IsCountRead() const { return Count.Width > 0; }
};

namespace OPS_TableSizes {

namespace Col = OPS_DeckColumns;

// A track's segments: a track of n segments is laid out as at least n + 1 points, of which the
// model holds 100 (turns may take more, `OPS_TrackLayout::Points`).
inline constexpr int32_t TrackPoints = 100;

// The description (comment) lines a record carries: the case header a few, every other record (the
// airfield, a track, a profile) more. The model holds no more; the editor's writer writes the first
// lines of a longer text.
inline constexpr int32_t CaseDescriptionLines = 5;
inline constexpr int32_t DescriptionLines = 15;

inline constexpr OPS_TableSize All[] = {
    {OPS_Table::Points, 100, "points of interest", Col::Keyword::PointCount},
    {OPS_Table::NavAids, 100, "navigational aids", Col::Keyword::NavAidCount},
    {OPS_Table::Runways, 50, "runways", Col::Keyword::RunwayCount},
    {OPS_Table::VTOLPads, 50, "VTOL pads", Col::Keyword::VTOLPadCount},
    {OPS_Table::StaticPads, 150, "static pads", Col::Keyword::StaticPadCount},
    {OPS_Table::Tracks, 400, "flight tracks", Col::Keyword::TrackCount},
    {OPS_Table::TrackSegments, TrackPoints - 1, "segments of a flight track", Col::Track::NumSegments},
    {OPS_Table::TrackPoints, TrackPoints, "points of a flight track", {}},
    {OPS_Table::FlightAircraft, 200, "flight aircraft", Col::Keyword::AircraftCount},
    {OPS_Table::FlightProfiles, 2000, "flight profiles", Col::Keyword::FlightProfileCount},
    {OPS_Table::FlightProfileSegments, 30, "points of a flight profile", Col::FlightProfile::NumSegments},
    {OPS_Table::StaticAircraft, 200, "static aircraft", Col::Keyword::AircraftCount},
    {OPS_Table::StaticProfiles, 500, "static profiles", Col::Keyword::StaticProfileCount},
    {OPS_Table::StaticProfileSegments, 20, "segments of a static profile", Col::StaticProfile::NumSegments},
    // The points of a profile's merged flight path (`OPS_FlightPath.h`), which the model fills from
    // the profile's track and points.
    {OPS_Table::MergedPathPoints, 300, "points of a merged flight path", {}},
};

constexpr const OPS_TableSize &Of(OPS_Table table) {
    for (const OPS_TableSize &size : All)
        if (size.Table == table)
            return size;
    return All[0];
}
constexpr int32_t SizeOf(OPS_Table table) {
    return Of(table).Size;
}

// The digits of a count.
constexpr int32_t Digits(int32_t n) {
    int32_t digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

// Every table listed once, in the order of the enumeration, and every size fits the columns the
// model reads its count from.
constexpr bool ListsEveryTableOnce() {
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(All)); ++i)
        if (static_cast<int32_t>(All[i].Table) != i)
            return false;
    return static_cast<int32_t>(std::size(All)) == static_cast<int32_t>(OPS_Table::MergedPathPoints) + 1;
}
constexpr bool EveryCountFitsItsColumns() {
    for (const OPS_TableSize &size : All)
        if (size.IsCountRead() && Digits(size.Size) > size.Count.FullWidth().Width)
            return false;
    return true;
}
static_assert(ListsEveryTableOnce(), "every table is listed once, in the order of OPS_Table");
static_assert(EveryCountFitsItsColumns(), "a table's size does not fit the columns its count is read from");

} // namespace OPS_TableSizes
