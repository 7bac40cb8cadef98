#include "Gunnery_SourceFile.h"

#include "Gunnery_Deck.h"
#include "Gunnery_Units.h"

#include <fortrt.h>

#include <ModelCommon_ByteOrderMark.h>
#include <ModelCommon_Lengths.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gunnery {

namespace {

void openText(fortrt::Unit u, const std::string &name) {
    fortrt::open(u, {.file = name, .status = fortrt::FileStatus::Old, .action = fortrt::Action::Read});
}

// The `count` numbers of a free-form list that begins on the open unit's next record (blanks or
// commas between them, the list going on over lines); `line` is the last line read, and is moved
// on. A line holding more numbers than the list still needs, a word that is not a number and the
// end of the file before the list is whole each mean that the count in line `countLine` differs from
// the numbers, and are refused naming the line; so is a number outside `range` (`field` names it).
std::vector<float> readCountedList(fortrt::Unit u, const std::string &file, long long &line, int32_t count,
                                   long long countLine, const std::string &what, const model::Range &range,
                                   const char *field) {
    std::vector<float> values;
    values.reserve(static_cast<size_t>(std::clamp<int32_t>(count, 0, 1000)));
    while (values.size() < static_cast<size_t>(count)) {
        std::string record;
        if (fortrt::read_record(fortrt::iostat, u, record) != fortrt::OK)
            throw RunStop("The source file " + file + " ends after line " + std::to_string(line) + ": line " +
                              std::to_string(countLine) + " counts " + std::to_string(count) + " " + what +
                              ", and " + std::to_string(values.size()) + " follow",
                          1);
        ++line;
        for (size_t at = record.find_first_not_of(" \t,"); at != std::string::npos;
             at = record.find_first_not_of(" \t,", at)) {
            const size_t end = std::min(record.find_first_of(" \t,", at), record.size());
            const std::string word = record.substr(at, end - at);
            char *stop = nullptr;
            const float v = std::strtof(word.c_str(), &stop);
            if (stop != word.c_str() + word.size() || !std::isfinite(v))
                throw RunStop("Line " + std::to_string(line) + " of " + file + " holds \"" + word +
                                  "\" where one of the " + std::to_string(count) + " " + what +
                                  " that line " + std::to_string(countLine) + " counts should stand",
                              1);
            if (values.size() == static_cast<size_t>(count))
                throw RunStop("Line " + std::to_string(line) + " of " + file + " holds more " + what +
                                  " than the " + std::to_string(count) + " that line " +
                                  std::to_string(countLine) + " counts",
                              1);
            requireInRange(v, range, file, line, field);
            values.push_back(v);
            at = end;
        }
    }
    return values;
}

// Each group of the band part ends with its line: a further number after it means lines out of step
// with the groups (a count written twice read as band 1's frequency, two bands on one line read as
// one), which would shift every value after it.
void refuseMoreOnLastLine(const FreeFormList &list, const std::string &file, const std::string &what) {
    if (list.moreOnLastLine)
        throw RunStop(
            "Line " + std::to_string(list.lastLine) + " of " + file + " holds more numbers than " + what +
                (list.records > 1
                     ? " (which begin on line " + std::to_string(list.lastLine - list.records + 1) + ")"
                     : std::string()),
            1);
}

// The next `count` numbers of the band part, refused naming the line when they do not read or the
// file ends before them.
std::vector<FreeFormReal> readBandPartReals(fortrt::Unit u, const std::string &file, std::size_t count,
                                            const std::string &what) {
    FreeFormList list = readFreeFormReals(u, count);
    if (list.status == fortrt::END)
        throw RunStop("The weapon source file " + file + " ends after line " + std::to_string(list.lastLine) +
                          ", before " + what,
                      1);
    if (list.status != fortrt::OK)
        throw RunStop("Line " + std::to_string(list.lastLine) + " of " + file + " does not hold " + what, 1);
    refuseMoreOnLastLine(list, file, what);
    return std::move(list.values);
}

// The part of the weapon source file that both models read: the title, the directivity
// coefficients, the band count and the bands, each group in free form so that any of them may run
// on over lines. The line after the last band is read too: it stands before the projectile data
// (their title), and it must not read as one more band, since a count one short would drop that
// band. Where the part ends is known only from reading it, so the projectile data are read on from
// here rather than from a count of lines.
struct BandPart {
    WeaponSource source;
    long long lastLine = 0;  // the line after the last band, or the last line when the file ends there
    bool fileGoesOn = false; // whether that line exists
};

BandPart readBandPart(fortrt::Unit u, const std::string &name) {
    BandPart part;
    std::string text;
    if (fortrt::read_record(fortrt::iostat, u, text) != fortrt::OK)
        throw RunStop("The weapon source file " + name + " is empty", 1);
    Directivity &d = part.source.directivity;
    // Where the coefficients run on over lines, a number left out of them takes the band count in
    // its place, and the refusal at the count says so.
    std::string ranOn;
    const auto coefficients = [&](float *to, std::size_t count, const char *what) {
        const long long before = fortrt::inquire_record(u);
        const std::vector<FreeFormReal> values = readBandPartReals(u, name, count, what);
        for (const FreeFormReal &c : values) {
            requireInRange(c.value, model::kFinite, name, c.line, "directivity coefficient");
            *to++ = c.value;
        }
        ranOn = values.back().line > before + 1
                    ? std::string(" (") + what + " run on from line " + std::to_string(before + 1) +
                          " to line " + std::to_string(values.back().line) + ": is one of them left out?)"
                    : std::string();
    };
    coefficients(&d.a[0], 5, "the directivity coefficients a0 to a4");
    coefficients(&d.b[1], 4, "the directivity coefficients b1 to b4");
    int32_t NB = 0;
    const long long beforeCount = fortrt::inquire_record(u);
    const fortrt::Status st = fortrt::read_list(fortrt::iostat, u, NB);
    if (st == fortrt::END)
        throw RunStop("The weapon source file " + name + " ends after line " + std::to_string(beforeCount) +
                          ", before the number of bands",
                      1);
    const long long countLine = fortrt::inquire_record(u);
    if (st != fortrt::OK)
        throw RunStop("Line " + std::to_string(countLine) + " of " + name +
                          " does not hold the number of bands" + ranOn,
                      1);
    // The count stands alone on its line: a second number is a band or a count written twice.
    {
        std::string record;
        fortrt::backspace(u);
        fortrt::read_record(u, record);
        int32_t count = 0;
        float further = 0.0f;
        if (fortrt::read_list(fortrt::iostat, record, count, further) == fortrt::OK)
            throw RunStop("Line " + std::to_string(countLine) + " of " + name +
                              " holds more numbers than the number of bands",
                          1);
    }
    // A negative count is a damaged file, not a weapon without bands.
    requireInRange(NB, model::kCount, name, countLine, "number of bands");
    part.source.bands.reserve(static_cast<size_t>(std::clamp<int32_t>(NB, 0, 1000)));
    for (int32_t b = 0; b < NB; ++b) {
        const FreeFormList list = readFreeFormReals(u, 2);
        if (list.status == fortrt::END)
            throw RunStop("The weapon source file " + name + " ends after line " +
                              std::to_string(list.lastLine) + ": line " + std::to_string(countLine) +
                              " counts " + std::to_string(NB) + " bands, and " + std::to_string(b) +
                              " follow",
                          1);
        if (list.status != fortrt::OK)
            throw RunStop("Line " + std::to_string(list.lastLine) + " of " + name + " does not hold band " +
                              std::to_string(b + 1) + " of the " + std::to_string(NB) + " that line " +
                              std::to_string(countLine) + " counts (its frequency and level)",
                          1);
        refuseMoreOnLastLine(list, name, "band " + std::to_string(b + 1) + "'s frequency and level");
        const FreeFormReal &frequency = list.values[0], &level = list.values[1];
        requireInRange(frequency.value, kBandFrequencyHz, name, frequency.line, "band frequency (Hz)");
        requireInRange(level.value, model::kLevelDb, name, level.line, "band level (dB)");
        part.source.bands.push_back({.frequency = frequency.value, .level = level.value});
    }
    part.fileGoesOn = fortrt::read_record(fortrt::iostat, u, text) == fortrt::OK;
    part.lastLine = fortrt::inquire_record(u);
    if (part.fileGoesOn && beginsWithNumber(text))
        throw RunStop("Line " + std::to_string(part.lastLine) + " of " + name +
                          " reads as one more band than the number in line " + std::to_string(countLine) +
                          " says (" + std::to_string(NB) + ")",
                      1);
    return part;
}

} // namespace

WeaponSource RDSOURCE(const std::string &name) {
    openText(kSourceUnit, name);
    BandPart part = readBandPart(kSourceUnit, name);
    fortrt::close(kSourceUnit);
    return std::move(part.source);
}

std::vector<PointOfInterest> RDPOI(const std::string &name) {
    static const fortrt::Format pointFmt("(10X,F10.0,F10.0,F10.5,A64)");
    // The name field begins after the three coordinates' 40 columns; the count fills columns 1 to 6.
    constexpr std::size_t kNameColumn = 41;
    constexpr int kCountColumns = 6;
    std::vector<PointOfInterest> points;
    const fortrt::Unit u = kReceiverUnit;
    openText(u, name);
    std::string first;
    if (fortrt::read_record(fortrt::iostat, u, first) == fortrt::OK) {
        fortrt::backspace(u);
        // A mark would stand in the count's columns; the count would not read.
        if (const char *encoding = model::ByteOrderMarkEncoding(first))
            throw RunStop("Line 1 of the receiver file " + name + " begins with the byte-order mark of " +
                              encoding + "; the file must be plain text",
                          1);
        // A point's record where the count should stand: its blank first columns would read as a
        // count of 0, and the file as one without points.
        if (trimTrailing(first.substr(0, std::min<std::size_t>(first.size(), kCountColumns))).empty() &&
            first.find_first_not_of(" \r") != std::string::npos)
            throw RunStop("Line 1 of the receiver file " + name +
                              " holds no number of points of interest in columns 1 to 6: the count line "
                              "is missing",
                          1);
    }
    const int32_t count = static_cast<int32_t>(readFixedField(
        u, name, 1, {1, kCountColumns, 0, true, "number of points of interest", model::kFinite}));
    // A negative count is a damaged file, not a case without points of interest.
    requireInRange(count, model::kCount, name, 1, "number of points of interest");
    if (count > kMaxPointsOfInterest) {
        fortrt::close(u);
        throw RunStop("The receiver file " + name + " holds " + std::to_string(count) +
                          " points of interest; at most " + std::to_string(kMaxPointsOfInterest) +
                          " are allowed",
                      1);
    }
    for (int32_t p = 0; p < count; ++p) {
        const long long line = 2 + p;
        std::string record;
        if (fortrt::read_record(fortrt::iostat, u, record) != fortrt::OK)
            throw RunStop("The receiver file " + name + " ends after line " + std::to_string(line - 1) +
                              ": line 1 counts " + std::to_string(count) + " points of interest, and " +
                              std::to_string(p) + " follow",
                          1);
        if (record.find('\t') != std::string::npos)
            throw RunStop("Line " + std::to_string(line) + " of " + name +
                              " holds a tab: its fields stand in fixed columns, which a tab would shift; "
                              "write blanks in its place",
                          1);
        // A record without its name is a file cut short (a blank line read as a point at 0, 0, 0)
        // or a count larger than the records.
        if (trimTrailing(record).size() < kNameColumn)
            throw RunStop("Line " + std::to_string(line) + " of " + name +
                              " holds no name of a point of interest (columns 41 to 104): the record is "
                              "cut short, or line 1 counts more points than the file holds (" +
                              std::to_string(count) + ")",
                          1);
        // The leading blanks end in column 10: an X reaching into them would be read cut to its
        // field, as another place (20037519.92 as 37519.92).
        if (record[9] != ' ')
            throw RunStop("The X (m) in line " + std::to_string(line) + " of " + name +
                              " runs past its columns 11 to 20",
                          1);
        // A coordinate left blank would read as 0, a place the file does not give.
        for (const auto &[column, what] :
             {std::pair<std::size_t, const char *>{11, "X (m)"}, {21, "Y (m)"}, {31, "height (ft)"}})
            if (trimTrailing(record.substr(column - 1, 10)).empty())
                throw RunStop("The " + std::string(what) + " in line " + std::to_string(line) + " of " +
                                  name + " (columns " + std::to_string(column) + "-" +
                                  std::to_string(column + 9) + ") is blank",
                              1);
        fortrt::backspace(u);
        PointOfInterest poi;
        std::string pointName;
        fortrt::read(u, pointFmt, poi.x, poi.y, poi.z, fortrt::chars(pointName, 64));
        requireInRange(poi.x, kPlaneMetres, name, line, "X (m)");
        requireInRange(poi.y, kPlaneMetres, name, line, "Y (m)");
        requireInRange(poi.z, model::kHeightFeet, name, line, "height (ft)");
        poi.z /= model::kFeetPerMetre4Single;
        poi.name = pointName;
        points.push_back(poi);
    }
    // The first line after the counted records must not read as one more point: a count one short
    // would drop it from the grid's points without a word.
    std::string line;
    for (long long at = 2 + count; fortrt::read_record(fortrt::on_end, u, line) == fortrt::OK; ++at) {
        if (trimTrailing(line).empty())
            continue;
        if (beginsWithNumber(line))
            throw RunStop("Line " + std::to_string(at) + " of " + name +
                              " reads as one more point of interest than the number in line 1 says (" +
                              std::to_string(count) + ")",
                          1);
        break;
    }
    fortrt::close(u);
    return points;
}

ProjectileData RDPROJFILE(const std::string &name) {
    ProjectileData pd;
    const fortrt::Unit u = kSourceUnit;
    openText(u, name);
    // The projectile data follow the band part and its closing title line.
    const BandPart part = readBandPart(u, name);
    if (!part.fileGoesOn)
        throw RunStop("The source file " + name + " ends after line " + std::to_string(part.lastLine) +
                          ", before the projectile data that should follow the bands",
                      1);
    long long line = part.lastLine;
    pd.Ks = static_cast<float>(readFixedField(u, name, ++line, kProjectileFields[0]));
    pd.length = static_cast<float>(readFixedField(u, name, ++line, kProjectileFields[1]));
    const int32_t M = static_cast<int32_t>(readFixedField(u, name, ++line, kProjectileFields[2]));
    const long long countLine = line;
    pd.mach = readCountedList(u, name, line, M, countLine, "Mach numbers", kMachNumber, "Mach number");
    pd.distance = readCountedList(u, name, line, M, countLine, "distances", kTrajectoryMetres,
                                  "distance along the trajectory (m)");
    fortrt::close(u);
    for (size_t k = 1; k < pd.distance.size(); ++k) {
        if (!(pd.distance[k] > pd.distance[k - 1])) {
            throw RunStop("The distances of the Mach number table of " + name + " do not ascend", 1);
        }
    }
    return pd;
}

} // namespace gunnery
