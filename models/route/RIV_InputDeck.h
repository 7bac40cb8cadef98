#pragma once
// The input deck reader: checks the command line, forms the output names and opens the log, reads the
// deck card by card (header, CASE values, airspace sections, option cards, LOCATION, AREA SPEC, IMPORT
// SEL) strictly by line position and column, settles the metric, opens the grid file and writes the
// input echo. Every input error is written to the log with the locating line and ends the run.

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "RIV_State.h"
#include "fortrt.h"

#include <ModelCommon_Limits.h>

namespace rivvel {

// Reads everything from the command line (fortrt::getarg) and the deck.
void ReadInputDeck(Run &run);

// Reading state shared with the section readers.
class DeckReader {
public:
    explicit DeckReader(Run &run) : run_(run) {}
    Run &run() { return run_; }
    int lineCounter = 0;

    // Next deck line (counted); false at the end of the deck or when the line cannot be read.
    bool Next(std::string &line);
    // Skips n lines; false when the deck ends first.
    bool Skip(int n);
    // Writes the line locator for the current line counter.
    void Locate();

    // Writes "***  READ ERROR FROM RIVVEL  ***" and the lines, the locator and the deck's name when
    // asked, and stops.
    [[noreturn]] void Fail(std::initializer_list<std::string> lines, bool locate = true,
                           std::string stopText = " Process Stopped.", bool header = true);
    // The same for a refusal whose own lines name the deck: the locator adds its line alone.
    [[noreturn]] void FailNamingTheDeck(std::initializer_list<std::string> lines);
    // The name-lookup failure message.
    [[noreturn]] void NoMatch(const std::string &name);
    // A value of the current line that must lie within `range` (NaN never does): outside it, the
    // section's problem line, then the field, the deck and the limits, with the locator (the deck
    // named once, in the field's line); stops.
    void Require(double value, const model::Range &range, const std::string &problem, const char *field);
    // A number of the labelled line whose whole part or exponent runs past its field (columns col to
    // col + width - 1) would be read cut to the field, as another number (-65739894.74 as -6573989):
    // refused as RequireValue refuses; decimals beyond the field only lose digits the model does not
    // need.
    void RequireWithinField(const std::string &line, int col, int width, const std::string &problem,
                            const char *label);
    // The labelled line's value field (columns col to col + width - 1) must hold something: a blank
    // field reads as 0, a value the deck does not give. Refused with the problem line (when not
    // empty), the label and the locator; stops.
    void RequireValue(const std::string &line, int col, int width, const std::string &problem,
                      const char *label);
    // The same for a text value the run needs (a name, a code, a metric): blanks and tabs alone are
    // no value, a name of blanks one the run cannot report or match.
    void RequireText(const std::string &line, int col, int width, const std::string &problem,
                     const char *label) {
        RequireValue(line, col, width, problem, label);
    }

private:
    // What follows a refusal's lines: nothing, the line locator, or the locator and the deck's name.
    enum class Located { No, Line, LineAndDeck };
    [[noreturn]] void Stop(std::initializer_list<std::string> lines, Located located, std::string stopText,
                           bool header);

    Run &run_;
};

// The deck's count lines, each a label and the column its whole number starts in. A count is at
// least 0 (model::kCount): a count below it is refused naming the line, not read as none.
enum class CountLine {
    Moas,           // of the MOAS section, and of a MOA operation set
    BoundaryPoints, // of an operating area
    Mtrs,           // of the MTRS section, and of an MTR operation set
    TrackPoints,
    SpecificPoints,
    AvoidanceAreas,
    Missions, // of the MISSIONS section, and of an operation set
    HeightPairs,
    MoaSets,
    MtrSets,
};
struct CountDeclaration {
    CountLine line;
    const char *label;
    int column;
};
inline constexpr CountDeclaration CountLines[] = {
    {CountLine::Moas, "Number of MOAs", 18},
    {CountLine::BoundaryPoints, "Number of Boundary Points", 29},
    {CountLine::Mtrs, "Number of MTRs", 18},
    {CountLine::TrackPoints, "Number of Points", 20},
    {CountLine::SpecificPoints, "Number of Specific Calculation Points", 41},
    {CountLine::AvoidanceAreas, "Number of Avoidance Areas", 29},
    {CountLine::Missions, "Number of Missions", 22},
    {CountLine::HeightPairs, "Number of Height Pairs", 26},
    {CountLine::MoaSets, "Number of MOA Operation Sets", 32},
    {CountLine::MtrSets, "Number of MTR Operation Sets", 32},
};
static_assert([] {
    for (int k = 0; k < static_cast<int>(std::size(CountLines)); ++k)
        if (static_cast<int>(CountLines[k].line) != k)
            return false;
    return true;
}());
// The labelled numbers of the deck and the ranges the reader holds them to: a line beginning with
// the label (ignoring leading blanks and letter case) holds the number, checked on its own line so
// that the locator names it. The deck sweep of the tests reads the same table.
struct LabelledRange {
    const char *label;
    model::Range range;
};
inline constexpr LabelledRange LabelledRanges[] = {
    {"Reference Point Longitude", {-180.0, 180.0}},
    {"Reference Point Latitude", {-90.0, 90.0}},
    {"Reference Point X", model::kPlaneFeet},
    {"Reference Point Y", model::kPlaneFeet},
    {"Grid Left X", model::kPlaneFeet},
    {"Grid Right X", model::kPlaneFeet},
    {"Grid Lower Y", model::kPlaneFeet},
    {"Grid Upper Y", model::kPlaneFeet},
    {"Temperature", model::kTemperatureFahrenheit},
    {"Relative Humidity", model::kHumidityPercent},
    {"Atmospheric Pressure", model::kPressureInHg},
    // The days divide every month's operations.
    {"Average Flying Days per Month",
     {RIV_DeckLimits::MinFlyingDaysPerMonth, RIV_DeckLimits::MaxFlyingDaysPerMonth}},
    {"Floor", model::kHeightFeet},
    {"Ceiling", model::kHeightFeet},
    {"Engine Power Setting", model::kPower},
    // The airspeed divides the speed correction of every level.
    {"Airspeed", model::kRouteAirspeedKnots},
    {"Standoff Distance", {0.0, model::kPlaneFeet.hi}},
};
// The range of the labelled number (a label the table lacks does not compile).
consteval model::Range RangeOf(std::string_view label) {
    for (const LabelledRange &r : LabelledRanges)
        if (label == r.label)
            return r.range;
    throw "a label without a declared range";
}

// The records of the deck's tables (lines of free-format fields after a count line and its
// headings) and of the two fixed sections without labels, and the ranges the reader holds their
// numbers to. `number` counts a record's numbers from 1, as the deck sweep of the tests counts the
// words of a line that read as numbers (a quoted name and a word of letters are not numbers); the
// sweep reads the same table.
enum class TableRecord {
    BoundaryPoint,  // an MOA's boundary point: X, Y
    TrackPoint,     // an MTR's point: X, Y, left and right width, variation, floor, variation
    SpecificPoint,  // a specific calculation point: name, X, Y
    AvoidanceArea,  // an avoidance area: name, X, Y, radius, ceiling
    HeightPair,     // a mission's height band: minimum, maximum, utilization
    SetAirspace,    // an operation set's airspace: name, utilization
    SetMission,     // an operation set's mission: name, day, evening, night operations, air time
    LocationCorner, // a LOCATION corner: latitude and longitude in degrees, minutes and seconds
    AreaSize,       // an AREA SPECIFICATION's area
    AreaHeights,    // its floor and ceiling
};
struct RecordRange {
    TableRecord record;
    int number;
    const char *field;
    model::Range range;
};
inline constexpr RecordRange RecordRanges[] = {
    {TableRecord::BoundaryPoint, 1, "boundary point X (ft)", model::kPlaneFeet},
    {TableRecord::BoundaryPoint, 2, "boundary point Y (ft)", model::kPlaneFeet},
    {TableRecord::TrackPoint, 1, "track point X (ft)", model::kPlaneFeet},
    {TableRecord::TrackPoint, 2, "track point Y (ft)", model::kPlaneFeet},
    {TableRecord::TrackPoint, 5, "track point floor (ft)", model::kHeightFeet},
    {TableRecord::SpecificPoint, 1, "X (ft)", model::kPlaneFeet},
    {TableRecord::SpecificPoint, 2, "Y (ft)", model::kPlaneFeet},
    {TableRecord::AvoidanceArea, 1, "X (ft)", model::kPlaneFeet},
    {TableRecord::AvoidanceArea, 2, "Y (ft)", model::kPlaneFeet},
    {TableRecord::AvoidanceArea, 3, "radius (ft)", {0.0, model::kPlaneFeet.hi}},
    {TableRecord::AvoidanceArea, 4, "ceiling (ft)", model::kHeightFeet},
    {TableRecord::HeightPair, 1, "minimum height (ft)", model::kHeightFeet},
    {TableRecord::HeightPair, 2, "maximum height (ft)", model::kHeightFeet},
    {TableRecord::HeightPair, 3, "utilization (%)", {0.0, 100.0}},
    {TableRecord::SetAirspace, 1, "utilization (%)", {0.0, 100.0}},
    {TableRecord::SetMission, 1, "day operations", model::kOperations},
    {TableRecord::SetMission, 2, "evening operations", model::kOperations},
    {TableRecord::SetMission, 3, "night operations", model::kOperations},
    {TableRecord::SetMission, 4, "air time (min)", {0.0, RIV_DeckLimits::MaxAirTimeMinutes}},
    // The corner's latitude and longitude are held to their ranges once read from their degrees
    // (the first and the fourth number), minutes and seconds.
    {TableRecord::LocationCorner, 1, "corner latitude (deg)", {-90.0, 90.0}},
    {TableRecord::LocationCorner, 4, "corner longitude (deg)", {-180.0, 180.0}},
    {TableRecord::AreaSize, 1, "area (sq ft)", {0.0, 1.0e18}},
    {TableRecord::AreaHeights, 1, "floor (ft)", model::kHeightFeet},
    {TableRecord::AreaHeights, 2, "ceiling (ft)", model::kHeightFeet},
};
// The declared range of a record's number (one the table lacks does not compile).
consteval const RecordRange &RangeOf(TableRecord record, int number) {
    for (const RecordRange &r : RecordRanges)
        if (r.record == record && r.number == number)
            return r;
    throw "a record's number without a declared range";
}
// Holds the value to its declared range, as DeckReader::Require does.
inline void Require(DeckReader &dr, double value, const RecordRange &declared, const std::string &problem) {
    dr.Require(value, declared.range, problem, declared.field);
}

// Reads the count line after skipping `before` lines: a line without its label, or a count that
// does not read, goes to `fail`; a count below 0 is refused with the section's `problem` line.
template <class Fail>
int LabelledCount(DeckReader &dr, int before, CountLine which, const std::string &problem, Fail fail);

// A kind of record a count announces, and whether a line reads as one.
struct CountedRecord {
    CountLine count;
    bool (*isRecord)(const std::string &line);
};
// Skips the n lines that follow the records counts announced. A skipped line that reads as one more
// record of one of the kinds means its count is short of its records: refused with the section's
// `problem` line, naming the count and the line, rather than the record lost without a word.
void SkipAfterRecords(DeckReader &dr, int n, const std::string &problem,
                      std::initializer_list<CountedRecord> kinds);
// Refuses the current line as a record beyond the count `which` (above).
[[noreturn]] void RecordBeyondCount(DeckReader &dr, const std::string &problem, CountLine which);

// A line that begins an item of a section (its "Name" line).
bool IsItemStart(const std::string &line);

// The section title cards of the deck, in the order they are tried. Every one is required: a deck
// without one of them is refused when its airspace part ends, rather than run without the section.
std::vector<std::string> SectionTitles();

// Field readers of the deck's conventions; false when the field cannot be read.
bool ReadWhole(std::string_view line, int col, int &value, int width = 12);
bool ReadReal(std::string_view line, int col, double &value, int width = 15, int decimals = 0);
bool ReadNumberField(std::string_view line, int col, double &value, int width = 10);
// A free-format line (values separated by blanks or commas, texts quoted when they hold blanks) read
// into the items; false when it holds too few values or one cannot be read.
template <class... T> bool ReadFree(const std::string &line, T &...items) {
    return fortrt::read_list(fortrt::iostat, std::string_view(line), items...) == fortrt::OK;
}
// A whole number of a free-format line, written as an integer or as a real (rounded).
int WholeOf(double v);
// The deck is read by line position, so a labelled line is checked for its label (ignoring
// leading blanks and letter case): a line out of step is an input error, not a value of 0.
bool HasLabel(std::string_view line, std::string_view label);

// Position (1-based) of the first name equal to name, 0 when none.
template <class Table, class Get> int LookupName(const Table &table, const std::string &name, Get get) {
    for (std::size_t k = 0; k < table.size(); ++k)
        if (get(table[k]) == name)
            return static_cast<int>(k) + 1;
    return 0;
}

// Reads a labelled line's whole number from column `col` (a count, a floor ...) after skipping
// `before` lines; a line without its label is out of step, and the failure handler stops the run.
template <class Fail> int LabelledWhole(DeckReader &dr, int before, int col, const char *label, Fail fail) {
    std::string line;
    if (!dr.Skip(before) || !dr.Next(line) || !HasLabel(line, label))
        fail();
    dr.RequireWithinField(line, col, 12, std::string(), label);
    dr.RequireValue(line, col, 12, std::string(), label);
    int n = 0;
    if (!ReadWhole(line, col, n))
        fail();
    return n;
}

template <class Fail>
int LabelledCount(DeckReader &dr, int before, CountLine which, const std::string &problem, Fail fail) {
    const CountDeclaration &d = CountLines[static_cast<int>(which)];
    const int n = LabelledWhole(dr, before, d.column, d.label, fail);
    dr.Require(n, model::kCount, problem, d.label);
    return n;
}

// Section readers (the airspace sections).
void ReadMOAS(DeckReader &dr);
void ReadMTRS(DeckReader &dr);
void ReadSpecificPoints(DeckReader &dr);
void ReadAvoidanceAreas(DeckReader &dr);
void ReadMissions(DeckReader &dr);
void ReadMoaOperationSets(DeckReader &dr);
void ReadMtrOperationSets(DeckReader &dr);

// Joins the MOA operation sets to their areas and missions.
void LinkOperationSets(Run &run);

// The output base name: text up to and including the last "." of the file-name part (after the last
// folder separator); empty when that part has no ".".
std::string BaseName(std::string_view inputName);

} // namespace rivvel
