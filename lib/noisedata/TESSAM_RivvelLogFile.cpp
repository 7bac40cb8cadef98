/*
 * Turns the text of a log into a dataset by searching for marker lines and reading fixed columns
 * relative to them. The whole stream is split into lines first. A table of point names and
 * positions, the point count and the metric are then taken from the lines, and ReadPoint is called
 * once per counted point with a shared line index that only moves forward. The name table must be
 * complete before the first point is read, because the result blocks give a name but their
 * positions come from the table. Running out of lines inside a point throws, so no partial dataset
 * is returned.
 */
#include "TESSAM_RivvelLogFile.h"

#include "TESSAM_FixedColumnText.h"
#include "TESSAM_PointOfInterestFile.h"

#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_Map.h"
#include "KV_Point.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <cstring>
#include <vector>

namespace {

// The first line of every log the route model writes.
constexpr char Banner[] = "                      ***** MOA RANGE SONDREL *****";
// The markers are matched literally, blanks and punctuation included. PointHeaderMarker must stand
// at the start of a line; the other markers used with the line vector may stand anywhere in it.
constexpr char CountMarker[] = "Number of Specific points =";
constexpr char MetricMarker[] = "The noise metric is ";
constexpr char ResultsMarker[] = "SPECIFIC POINT RESULTS";
constexpr char PointHeaderMarker[] = "    Specific Point:";
constexpr char LevelMarker[] = "Level ......";
// This title goes with a missing or unusable point count and an unknown metric; the other errors
// raised here carry PoiErrorTitle.
constexpr char LogErrorTitle[] = "Error reading LOG file";
constexpr const char *PoiErrorTitle = TESSAM_PointOfInterestReadErrorTitle;
constexpr int32_t MaxPointIDLength = 10;
constexpr int32_t MaxMissionAndAirspaceLength = 11;
// The columns of an event's airspace and mission.
constexpr int32_t AirspaceFirst = 5, AirspaceLast = 44, MissionFirst = 51, MissionLast = 90;

// Pairs the metric's wording in the log with its type. ReadMetric compares whole names, so "Ldn"
// does not match "Ldnmr" and the order of the entries is free.
struct LogMetric {
    const char *Name;
    TESSAM_NoiseMetricType Type;
};
constexpr LogMetric LogMetrics[] = {
    {"A-weighted SEL", TESSAM_NoiseMetric_SELALL},
    {"rate adjusted SEL", TESSAM_NoiseMetric_SELR},
    {"Leq", TESSAM_NoiseMetric_LEQ24},
    {"Lmax", TESSAM_NoiseMetric_LMAX},
    {"CNEL", TESSAM_NoiseMetric_CNEL},
    {"Ldn", TESSAM_NoiseMetric_DNL},
    {"Ldnmr", TESSAM_NoiseMetric_LDNMR},
    {"un-weighted SEL", TESSAM_NoiseMetric_SELU},
};

[[noreturn]] void UnexpectedEnd() {
    throw KV_Exception(PoiErrorTitle, "Unexpected end of file.");
}

double AccessDouble(const KV_String &line, int32_t first, int32_t last) {
    return TESSAM_AccessDouble(line, first, last, PoiErrorTitle);
}

// A level whose flag column holds "<" lies below the model's reporting floor and counts as 0; the
// level field must be a number all the same.
double AccessLevel(const KV_String &line) {
    // The number is read before the flag is looked at, so a malformed level throws even on a line
    // flagged "<".
    const double level = AccessDouble(line, 105, 109);
    return TESSAM_AccessString(line, 104, 104) == "<" ? 0.0 : level;
}

// The text after the first occurrence of the marker, blanks removed at both ends.
KV_String After(const KV_String &line, int32_t at, const char *marker) {
    // `at` is the position where the marker starts in the line, as Index gives it. For "Number of
    // Specific points = 12 " the result is "12".
    return KV_Strip(line.Remainder(at + static_cast<int32_t>(std::strlen(marker))), Strip_Both, ' ');
}

// The first line at or after `from` holding the marker, or lines.size().
size_t Find(const std::vector<KV_String> &lines, size_t from, const char *marker) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].Contains(marker))
            return i;
    // Callers compare the result with lines.size() before they use it as an index.
    return lines.size();
}

using NameTable = KV_Map<KV_String, KV_Point<double>>;

// Fills `names` and returns the count stated in the log, which can be larger than the table when a
// name is repeated.
int32_t ReadNameTable(const std::vector<KV_String> &lines, NameTable &names) {
    const size_t countLine = Find(lines, 0, CountMarker);
    if (countLine >= lines.size())
        throw KV_Exception(LogErrorTitle, "The number of specific points could not be found.");
    const KV_String &line = lines[countLine];
    const int32_t n = KV_StringSubs::StringToInt32(After(line, line.Index(CountMarker), CountMarker));
    // A converted value of -1 is taken to mean that no usable count follows the marker. A count of
    // 0 is accepted and reads no rows.
    if (n == -1)
        throw KV_Exception(LogErrorTitle, "The number of specific points could not be found.");
    // The heading after the count line, then one line per point.
    size_t i = countLine + 1;
    // The index is raised before each row is read, which skips the heading: with the count at
    // index 20, i starts at 21 and the first row is 22.
    for (int32_t k = 0; k < n; ++k) {
        if (++i >= lines.size())
            UnexpectedEnd();
        // The key is the full name from columns 33 to 72, not the shortened ID. Longitude, from
        // columns 18 to 27, becomes x and latitude, from columns 6 to 15, becomes y, although
        // latitude stands first in the row.
        const KV_String &row = lines[i];
        // Later lines win for a name given twice.
        names[TESSAM_AccessString(row, 33, 72)] =
            KV_Point<double>(AccessDouble(row, 18, 27), AccessDouble(row, 6, 15));
    }
    return n;
}

// A log without a metric line counts as DNL, but a metric line with an unknown name throws.
TESSAM_NoiseMetricType ReadMetric(const std::vector<KV_String> &lines) {
    const size_t at = Find(lines, 0, MetricMarker);
    if (at >= lines.size())
        return TESSAM_NoiseMetric_DNL;
    KV_String name = After(lines[at], lines[at].Index(MetricMarker), MetricMarker);
    // The name ends a sentence in the log, so one final full stop is dropped: "Ldnmr." becomes
    // "Ldnmr" and can match the table.
    if (name.GetLength() > 0 && name.GetLastChar() == '.')
        name = name.Left(name.GetLength() - 1);
    for (const LogMetric &m : LogMetrics)
        if (name == m.Name)
            return m.Type;
    throw KV_Exception(LogErrorTitle, "Unrecognized noise metric \"" + name + "\".");
}

// Maps an event line onto a flight event: the airspace goes into TrackID and the mission into
// ProfileID. Fields not set here keep the values the event type starts with.
TESSAM_PointOfInterest_FlightEvent ReadEvent(const KV_String &line, bool percentHighlyAnnoyed) {
    TESSAM_PointOfInterest_FlightEvent e;
    e.TrackID =
        KV_Truncate(TESSAM_AccessString(line, AirspaceFirst, AirspaceLast), MaxMissionAndAirspaceLength);
    e.ProfileID =
        KV_Truncate(TESSAM_AccessString(line, MissionFirst, MissionLast), MaxMissionAndAirspaceLength);
    e.AircraftName = TESSAM_AccessString(line, 93, 102);
    e.PrimaryMetricValue = AccessLevel(line);
    // A blank percentage is allowed and leaves the field at its initial value; anything else in
    // these columns must be a number.
    if (percentHighlyAnnoyed && !TESSAM_AccessString(line, 116, 120).IsEmpty())
        e.ExtraColumn1Value = AccessDouble(line, 116, 120);
    return e;
}

// Reads one point from its header onward; `i` is left on the point's level line.
TESSAM_PointOfInterest ReadPoint(const std::vector<KV_String> &lines, size_t &i, const NameTable &names,
                                 bool percentHighlyAnnoyed) {
    // The search starts at the line where the previous point ended, so points are taken strictly
    // in log order.
    while (i < lines.size() && !lines[i].BeginsWith(PointHeaderMarker))
        ++i;
    if (i >= lines.size())
        UnexpectedEnd();
    // The header marker is 19 characters long, so the name starts in column 20.
    const KV_String name = TESSAM_AccessString(lines[i], 20, 500);
    TESSAM_PointOfInterest p;
    p.SetID(KV_Truncate(name, MaxPointIDLength));
    // The lookup needs the uncut name. Two points whose names share their first 10 characters get
    // the same ID but still keep their own positions.
    const KV_Point<double> *position = names.GetPointerToValue(name);
    if (!position)
        throw KV_Exception(PoiErrorTitle, "Unexpected specific point name \"" + name + "\".");
    p.SetLongitude(position->x);
    p.SetLatitude(position->y);

    // The heading of the event table is recognised by three words on one line, whatever their
    // order or spacing.
    while (i < lines.size() &&
           !(lines[i].Contains("Airspace") && lines[i].Contains("Mission") && lines[i].Contains("Aircraft")))
        ++i;
    if (i >= lines.size())
        UnexpectedEnd();
    std::vector<TESSAM_PointOfInterest_FlightEvent> events;
    // Starts on the line after the heading and stops at the first blank line or the end of the
    // log. A blank line directly after the heading gives a point without events.
    for (++i; i < lines.size() && !TESSAM_StripTrailingBlanks(lines[i]).IsEmpty(); ++i)
        events.push_back(ReadEvent(lines[i], percentHighlyAnnoyed));
    // The events are gathered in a vector because their number is known only at the blank line;
    // the array is then created at its final size.
    KV_Array<TESSAM_PointOfInterest_FlightEvent> array(static_cast<int32_t>(events.size()));
    for (size_t k = 0; k < events.size(); ++k)
        array[static_cast<int32_t>(k)] = events[k];
    p.SetFlightEvents(array);

    while (i < lines.size() && !lines[i].Contains(LevelMarker))
        ++i;
    if (i >= lines.size())
        UnexpectedEnd();
    // The flight value is the level the log reports for the point, not a sum over the events.
    p.SetFlightValue(AccessLevel(lines[i]));
    p.SetStaticValue(0);
    return p;
}

} // namespace

// Has to follow the same steps as ReadEvent so that its result can be compared with an event's
// TrackID or ProfileID. The order counts: the cut to 40 characters comes before the blanks are
// stripped, and the cut to 11 after. For example, "  eagle low mission" becomes "EAGLE LOW M".
KV_String TESSAM_RivvelLogEventNameOf(const KV_String &inputName) {
    KV_String written = KV_Truncate(inputName, AirspaceLast - AirspaceFirst + 1);
    for (int32_t i = 0; i < written.GetLength(); ++i)
        if (written[i] >= 'a' && written[i] <= 'z')
            written[i] = static_cast<char>(written[i] - 'a' + 'A');
    return KV_Truncate(TESSAM_AccessString(written, 1, written.GetLength()), MaxMissionAndAirspaceLength);
}

bool TESSAM_ContainsPointOfInterestDatasetInRivvelLogFileFormat(KV_SeekableStreamSource &source) {
    return TESSAM_StreamBeginsWith(source, Banner);
}

bool TESSAM_ContainsPointOfInterestDatasetInRivvelLogFileFormat(const KV_FileName &fileName) {
    return TESSAM_FileBeginsWith(fileName, TESSAM_ContainsPointOfInterestDatasetInRivvelLogFileFormat);
}

TESSAM_PointOfInterestDataset
TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(KV_SeekableStreamSource &source) {
    const std::vector<KV_String> lines = TESSAM_SplitLines(KV_LoadStreamIntoString(source));
    NameTable names;
    const int32_t n = ReadNameTable(lines, names);
    const TESSAM_NoiseMetricType metric = ReadMetric(lines);
    // Only Ldnmr logs are read for a percentage. The same flag later names the extra column, so
    // column and values appear together.
    const bool percentHighlyAnnoyed = metric == TESSAM_NoiseMetric_LDNMR;
    const size_t results = Find(lines, 0, ResultsMarker);
    if (results >= lines.size())
        throw KV_Exception(PoiErrorTitle, "Specific Point Results not found.");

    KV_List<TESSAM_PointOfInterest> points;
    size_t i = results + 1;
    // The stated count drives the loop: fewer result blocks than that end in an exception, and
    // further blocks are not read.
    for (int32_t k = 0; k < n; ++k)
        points.AddToTail(ReadPoint(lines, i, names, percentHighlyAnnoyed));

    TESSAM_PointOfInterestDataset dataset;
    dataset.SetMetric(TESSAM_GetNoiseMetricRunFileCode(metric, 0, 0));
    dataset.SetMetricUnits(TESSAM_GetNoiseMetricUnits(metric));
    dataset.SetPoints(points);
    if (percentHighlyAnnoyed) {
        dataset.SetFlightEventsExtraColumn1ValueName("HA");
        dataset.SetFlightEventsExtraColumn1ValueUnits("%");
    }
    return dataset;
}

TESSAM_PointOfInterestDataset
TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(const KV_FileName &fileName) {
    return TESSAM_ReadFile(fileName, "point-of-interest data from the Rivvel Log file",
                           [](KV_SeekableStreamSource &source) {
                               return TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(source);
                           });
}
