#include "Gunnery_SourceFile.h"

#include "Gunnery_Deck.h"
#include "Gunnery_Units.h"

#include <fortrt.h>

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
// the numbers, and are refused naming the line.
std::vector<float> readCountedList(fortrt::Unit u, const std::string &file, long long &line, int32_t count,
                                   long long countLine, const std::string &what) {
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
            values.push_back(v);
            at = end;
        }
    }
    return values;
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
    const auto coefficients = [&](float *to, std::size_t count, const char *what) {
        for (const FreeFormReal &c : readBandPartReals(u, name, count, what)) {
            requireInRange(c.value, model::kFinite, name, c.line, "directivity coefficient");
            *to++ = c.value;
        }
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
        throw RunStop(
            "Line " + std::to_string(countLine) + " of " + name + " does not hold the number of bands", 1);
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
        const FreeFormReal &frequency = list.values[0], &level = list.values[1];
        requireInRange(frequency.value, {1.0e-3, 1.0e6}, name, frequency.line, "band frequency (Hz)");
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
    // The name field begins after the three coordinates' 40 columns.
    constexpr std::size_t kNameColumn = 41;
    std::vector<PointOfInterest> points;
    const fortrt::Unit u = kReceiverUnit;
    openText(u, name);
    refuseTabInNextRecord(u, name, 1);
    int32_t count = 0;
    fortrt::read(u, "(I6)", count);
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
    fortrt::read(u, "(5X,F6.4)", pd.Ks);
    fortrt::read(u, "(13X,F6.4)", pd.length);
    int32_t M = 0;
    fortrt::read(u, "(9X,I2)", M);
    // The line of the count, as read: the shape factor, the length and the count follow the title.
    long long line = fortrt::inquire_record(u);
    if (M < 2) {
        fortrt::close(u);
        throw RunStop("The Mach number table of " + name + " has " + std::to_string(M) +
                          " points; at least 2 are needed",
                      1);
    }
    const long long countLine = line;
    pd.mach = readCountedList(u, name, line, M, countLine, "Mach numbers");
    pd.distance = readCountedList(u, name, line, M, countLine, "distances");
    fortrt::close(u);
    for (size_t k = 1; k < pd.distance.size(); ++k) {
        if (!(pd.distance[k] > pd.distance[k - 1])) {
            throw RunStop("The distances of the Mach number table of " + name + " do not ascend", 1);
        }
    }
    return pd;
}

} // namespace gunnery
