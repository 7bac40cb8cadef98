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

} // namespace

WeaponSource RDSOURCE(const std::string &name) {
    WeaponSource src;
    const fortrt::Unit u = kSourceUnit;
    openText(u, name);
    fortrt::skip_record(u);
    Directivity &d = src.directivity;
    fortrt::read_list(u, d.a[0], d.a[1], d.a[2], d.a[3], d.a[4]);
    fortrt::read_list(u, d.b[1], d.b[2], d.b[3], d.b[4]);
    for (const float c : d.a)
        requireInRange(c, model::kFinite, name, 2, "directivity coefficient");
    for (const float c : d.b)
        requireInRange(c, model::kFinite, name, 3, "directivity coefficient");
    int32_t NB = 0;
    fortrt::read_list(u, NB);
    // A negative count is a damaged file, not a weapon without bands.
    requireInRange(NB, model::kCount, name, 4, "number of bands");
    src.bands.reserve(static_cast<size_t>(std::clamp<int32_t>(NB, 0, 1000)));
    // Each band's two numbers, in free form: a record with fewer goes on on the next line.
    long long line = 4;
    for (int32_t b = 0; b < NB; ++b) {
        Band band;
        std::string text, record;
        for (;;) {
            if (fortrt::read_record(fortrt::iostat, u, record) != fortrt::OK)
                throw RunStop("The weapon source file " + name + " ends after line " + std::to_string(line) +
                                  ": line 4 counts " + std::to_string(NB) + " bands, and " +
                                  std::to_string(b) + " follow",
                              1);
            ++line;
            text += record + " ";
            const fortrt::Status st = fortrt::read_list(fortrt::iostat, text, band.frequency, band.level);
            if (st == fortrt::OK)
                break;
            if (st != fortrt::END)
                throw RunStop("Line " + std::to_string(line) + " of " + name + " does not hold band " +
                                  std::to_string(b + 1) + " of the " + std::to_string(NB) +
                                  " that line 4 counts (its frequency and level)",
                              1);
        }
        requireInRange(band.frequency, {1.0e-3, 1.0e6}, name, line, "band frequency (Hz)");
        requireInRange(band.level, model::kLevelDb, name, line, "band level (dB)");
        src.bands.push_back(band);
    }
    // The line after the last band must not read as one more: a count one short would drop it.
    std::string next;
    if (fortrt::read_record(fortrt::iostat, u, next) == fortrt::OK && beginsWithNumber(next))
        throw RunStop("Line " + std::to_string(line + 1) + " of " + name +
                          " reads as one more band than the number in line 4 says (" + std::to_string(NB) +
                          ")",
                      1);
    fortrt::close(u);
    return src;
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
    for (int k = 0; k < 3; ++k) {
        fortrt::skip_record(u);
    }
    int32_t n = 0;
    fortrt::read_list(u, n);
    // A negative band count would have the projectile data read from the bands.
    requireInRange(n, model::kCount, name, 4, "number of bands");
    for (int64_t k = 0; k < static_cast<int64_t>(n) + 1; ++k) {
        fortrt::skip_record(u);
    }
    fortrt::read(u, "(5X,F6.4)", pd.Ks);
    fortrt::read(u, "(13X,F6.4)", pd.length);
    int32_t M = 0;
    fortrt::read(u, "(9X,I2)", M);
    // The line of the count, when each band stands on a line of its own.
    long long line = 4 + n + 4;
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
