/*
 * Turns the contour lines of the DLG files named in a control file into an XYZ file under a
 * one-record header. ELVRAK_MAIN reads the zone, limits and names, then for each file calls
 * RDNODES, which opens the unit and leaves it at the first line record, and RDLINES once per line
 * in file order. RDLINES writes the contour vertices inside the limits and returns their number,
 * which is summed for the header. That header is first written with a count of 0 and overwritten
 * at the end, before the temporary file replaces the output.
 */
#include "terrain_elvrak.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "terrain_dlg.h"
#include "terrain_files.h"
#include "terrain_utm.h"

namespace terrain {

namespace {

constexpr std::size_t kNameLength = 12;
constexpr std::size_t kMaxNames = 200;
constexpr int kMaxPairs = 3000;
constexpr int kMaxAttributes = 20;
constexpr fortrt::Unit kControlUnit = 10;
constexpr fortrt::Unit kDlgUnit = 11;
constexpr fortrt::Unit kXyzUnit = 12;

// Reads and drops count integers written twelve to a record.
void SkipList(fortrt::Unit unit, int count) {
    // A Fortran read with an empty list would still use up a record, so nothing is read for 0. A
    // count of 25 takes three records.
    if (count <= 0)
        return;
    static const fortrt::Format fmt("(12I6)");
    std::vector<int32_t> values(static_cast<std::size_t>(count));
    fortrt::read(unit, fmt, values);
}

// Only the type and id reach the caller; the rest is read to move the unit to the next record of
// interest. First, second and fourth counts of 3, 0 and 7 skip one record, none, and two (14
// integers).
void ReadNodeOrArea(fortrt::Unit unit, std::string &type, int32_t &id) {
    static const fortrt::Format fmt("(A1,I5,2F12.2,6I6)");
    double x = 0.0, y = 0.0;
    std::array<int32_t, 6> counts{};
    fortrt::read(unit, fmt, type, id, x, y, counts);
    // The lists that follow: count 1 and count 2 integers, then count 4 attribute pairs.
    if (counts[0] < 0 || counts[1] < 0 || counts[3] < 0)
        Fail("Negative list length in the DLG record of " + type + " " + std::to_string(id));
    SkipList(unit, counts[0]);
    SkipList(unit, counts[1]);
    SkipList(unit, 2 * counts[3]);
}

// The record is 30 characters long (15 + 5 + 10) whatever the values, because Fortran fields keep
// their width. This lets the count be rewritten in place.
std::string HeaderRecord(double theta, int zone, long long count) {
    return fortrt::format("(F15.9,I5,I10)", theta, static_cast<int32_t>(zone), static_cast<int64_t>(count));
}

} // namespace

void RDNODES(fortrt::Unit unit, const std::string &file, ELVRAK_FileInfo &info) {
    OpenExisting(unit, file);
    DLG_OptionalHeader header;
    DLG_ReadOptionalHeader(unit, header);
    const DLG_Corner *sw = nullptr;
    const DLG_Corner *se = nullptr;
    for (const DLG_Corner &c : header.corners) {
        if (c.label == "SW")
            sw = &c;
        else if (c.label == "SE")
            se = &c;
    }
    // The south edge gives the map's tilt, positive when SE lies lower than SW. SW at (500000,
    // 4000100) and SE at (510000, 4000000) give dy = 100 and dx = 10000, a sine of about 0.01. A
    // missing corner gives 0 here and is refused below.
    const double dy = sw && se ? static_cast<double>(sw->y) - se->y : 0.0;
    const double dx = sw && se ? static_cast<double>(se->x) - sw->x : 0.0;
    const double edge = std::sqrt(dy * dy + dx * dx);
    if (!sw || !se || edge == 0.0)
        Fail("DLG file " + file + " has no south edge: corner records SW and SE missing or equal");
    if (header.resolution == 0.0)
        Fail("DLG file " + file + " gives a resolution of 0");
    info.zone = header.zone;
    info.resolution = header.resolution;
    info.rotation = header.resolution * dy / edge;

    static const fortrt::Format fmtCategory("(A20,I4,2I6,1X,2I1,1X,2I6,1X,3I1,2I6,3X,I1)");
    int32_t code = 0, i1 = 0, nodes = 0, i3 = 0, areas = 0, i5 = 0, lines = 0, f1 = 0, f2 = 0, f3 = 0, f4 = 0,
            f5 = 0, f6 = 0;
    fortrt::read(unit, fmtCategory, info.category, code, i1, nodes, f1, f2, i3, areas, f3, f4, f5, i5, lines,
                 f6);
    info.lines = lines;

    for (int32_t k = 1; k <= nodes; ++k) {
        std::string type;
        int32_t id = 0;
        ReadNodeOrArea(unit, type, id);
        if (type != "N" || id != k) {
            fortrt::write_list(fortrt::star, "Got ", type, " instead of N");
            fortrt::write_list(fortrt::star, "I, ID =", k, id);
            fortrt::stop({}, 1);
        }
    }
    for (int32_t k = 1; k <= areas; ++k) {
        std::string type;
        int32_t id = 0;
        ReadNodeOrArea(unit, type, id);
        // Unlike a node, an area with the wrong letter is only reported, and its id is not
        // compared.
        if (type != "A")
            fortrt::write_list(fortrt::star, "Got ", type, " instead of A");
    }
}

// Reads line m whole before filtering it, so that the unit stands at the next line for the
// following call. A line filtered out returns 0. Calls must run m = 1, 2, 3 and so on, since the
// id in the file has to equal m.
int RDLINES(fortrt::Unit unit, int m, const ELVRAK_FileInfo &info, const ELVRAK_Limits &limits) {
    static const fortrt::Format fmtLine("(A1,I5,4I6,12X,3I6)");
    static const fortrt::Format fmtPairs("(6F12.2)");
    static const fortrt::Format fmtAttributes("(12I6)");
    static const fortrt::Format fmtPoint("(3F10.0)");

    std::string type;
    int32_t id = 0, startNode = 0, endNode = 0, leftArea = 0, rightArea = 0, pairs = 0, attributes = 0,
            third = 0;
    fortrt::read(unit, fmtLine, type, id, startNode, endNode, leftArea, rightArea, pairs, attributes, third);
    if (id != m || type != "L") {
        fortrt::write_list(fortrt::star, "Got ", type + " ", " instead of L");
        fortrt::write_list(fortrt::star, "Line mismatch: n,intid =", static_cast<int32_t>(m), id);
        fortrt::stop({}, 1);
    }
    if (pairs < 0 || attributes < 0)
        Fail("Negative coordinate or attribute count in line " + std::to_string(id));
    // Lines longer than the customary 3000 pairs are reported; all their vertices are still used.
    if (pairs > kMaxPairs)
        fortrt::write_list(fortrt::star, "n,nprs =", static_cast<int32_t>(m), pairs);
    std::vector<double> xy(2 * static_cast<std::size_t>(pairs));
    if (pairs > 0)
        fortrt::read(unit, fmtPairs, xy);
    if (attributes > kMaxAttributes) {
        fortrt::write_list(fortrt::star, "natt=", attributes, "  at line # ", id);
        fortrt::stop("Fatal error: exceeds program dimensions", 1);
    }
    std::vector<int32_t> codes(2 * static_cast<std::size_t>(attributes));
    if (attributes > 0)
        fortrt::read(unit, fmtAttributes, codes);

    // The line filter: lines bordering the outside of the map, and the categories' unwanted kinds.
    auto major = [&](int k) { return k < attributes ? codes[2 * k] : INT32_MIN; };
    // INT32_MIN stands for an attribute the line lacks and equals no code tested here. It would
    // satisfy a != test, so the filters on the minor code check major(0) first.
    auto minor = [&](int k) { return k < attributes ? codes[2 * k + 1] : INT32_MIN; };
    const std::string prefix = info.category.substr(0, 5);
    const char kind = info.category.size() >= 20 ? info.category[19] : ' ';
    const bool hypso = prefix == "HYPSO";
    // From here on, pass being true means the line is left out.
    bool pass = leftArea == 1 || rightArea == 1;
    if (prefix == "ROADS") {
        if (kind == 'p')
            pass = pass || (major(0) == 170 && minor(0) == 210);
        else if (kind == 'l')
            pass = pass || (major(0) == 170 && minor(0) != 210);
        else if (kind == 'i')
            pass = pass || (major(0) == 170 && (major(1) != 172 || attributes == 2));
        else if (kind == 'I')
            pass = pass || (major(0) == 170 && (major(1) != 172 || attributes > 2));
    } else if (prefix == "PIPE ") {
        pass = pass || (major(0) == 190 && minor(0) != 403);
    }
    double z = 0.0;
    if (hypso) {
        bool contour = false, elevation = false;
        for (int k = 0; k < attributes; ++k) {
            if (major(k) == 20 && minor(k) == 200)
                contour = true;
            if (major(k) == 24) {
                elevation = true;
                z = minor(k);
            }
        }
        // A contour needs both a (20, 200) pair and a pair with major code 24, in either order.
        // Pairs (20, 200) and (24, 1200) give z = 1200; of several 24 pairs the last one counts.
        pass = pass || !contour || !elevation;
    }
    if (pass)
        return 0;

    int inside = 0;
    for (int32_t k = 0; k < pairs; ++k) {
        double x = xy[2 * k], y = xy[2 * k + 1];
        // The limits are in the target zone, so the vertex is converted before it is compared.
        // UTMCONV takes y before x and changes both.
        if (info.zone != limits.targetZone) {
            char latChar = ' ', lonChar = ' ';
            int latDeg = 0, latMin = 0, lonDeg = 0, lonMin = 0;
            double latSec = 0.0, lonSec = 0.0;
            int zone = info.zone;
            UTMCONV(latChar, latDeg, latMin, latSec, lonChar, lonDeg, lonMin, lonSec, y, x, zone, 0,
                    limits.targetZone);
        }
        if (x > limits.xmin && x < limits.xmax && y > limits.ymin && y < limits.ymax) {
            ++inside;
            if (hypso)
                fortrt::write(limits.xyzUnit, fmtPoint, x, y, z);
        }
    }
    return inside;
}

int ELVRAK_MAIN(int argc, char **argv) {
    fortrt::init(argc, argv);
    if (fortrt::iargc() < 2) {
        for (const char *line :
             {"Correct usage is:", "", "elvrak contfile elevfile", "",
              "where contfile = list of DLG files and limits", "", "      elevfile = output XYZ file"})
            Say(line);
        fortrt::stop({}, 1);
    }
    const std::string controlName = fortrt::getarg(1), xyzName = fortrt::getarg(2);
    CheckNameLength("Control file name", controlName, kNameLength);
    CheckNameLength("XYZ file name", xyzName, kNameLength);

    // The control file: zone, limits, then the names of the files; only hypsography is kept.
    OpenExisting(kControlUnit, controlName);
    ELVRAK_Limits limits;
    int32_t zone = 0;
    float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
    fortrt::read(kControlUnit, "(3X,I7)", zone);
    fortrt::read(kControlUnit, "(2F10.0)", xmin, xmax);
    fortrt::read(kControlUnit, "(2F10.0)", ymin, ymax);
    std::vector<std::string> names;
    std::string name;
    while (fortrt::read(fortrt::on_end, kControlUnit, "(A12)", name) == fortrt::OK) {
        // Characters 4 and 5 of the name decide, as HP or hp but not in mixed case. A shorter name
        // is passed over.
        if (name.size() < 5 || !(name.substr(3, 2) == "hp" || name.substr(3, 2) == "HP"))
            continue;
        if (names.size() == kMaxNames)
            Fail("The control file " + controlName + " lists more than 200 hypsography files");
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        names.push_back(name);
    }
    fortrt::close(kControlUnit);
    limits.targetZone = zone;
    limits.xmin = xmin, limits.xmax = xmax, limits.ymin = ymin, limits.ymax = ymax;
    limits.xyzUnit = kXyzUnit;

    // The points go to a temporary file whose header is completed at the end; it replaces the
    // XYZ file only when every DLG file has been read.
    ReplacedFile xyz(xyzName);
    xyz.Open(kXyzUnit);
    double theta = 0.0;
    int thetaZone = 0;
    long long total = 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        ELVRAK_FileInfo info;
        RDNODES(kDlgUnit, names[k], info);
        // Rounding can carry the quotient just past 1, where asin would give NaN. RDNODES has
        // already refused a resolution of 0.
        const double angle = std::asin(std::clamp(info.rotation / info.resolution, -1.0, 1.0));
        if (k == 0) {
            theta = angle;
            thetaZone = info.zone;
            if (limits.targetZone == 0)
                limits.targetZone = info.zone;
            fortrt::write_record(kXyzUnit, HeaderRecord(theta, limits.targetZone, 0));
        }
        // Theta comes from the first file until one in the target zone appears, and that one is
        // final. With target zone 11 and files in zones 10, 11 and 11, the second file decides.
        if (thetaZone != limits.targetZone && info.zone == limits.targetZone) {
            theta = angle;
            thetaZone = limits.targetZone;
        }
        for (int m = 1; m <= info.lines; ++m)
            total += RDLINES(kDlgUnit, m, info, limits);
        fortrt::close(kDlgUnit);
    }
    if (names.empty())
        fortrt::write_record(kXyzUnit, HeaderRecord(theta, limits.targetZone, 0));
    fortrt::close(kXyzUnit);

    // Complete the header record in place: it is exactly as long as the provisional one.
    fortrt::OpenSpec patch;
    patch.file = xyz.TemporaryName();
    patch.status = fortrt::FileStatus::Old;
    patch.action = fortrt::Action::ReadWrite;
    // Stream access overwrites the bytes at the start and keeps the points that follow; a
    // sequential write would make the header the last record.
    patch.access = fortrt::Access::Stream;
    fortrt::open(kXyzUnit, patch);
    const std::string header = HeaderRecord(theta, limits.targetZone, total);
    fortrt::write_bytes(kXyzUnit, header.data(), header.size());
    xyz.Commit(kXyzUnit);

    // This also holds when no hypsography file was listed and the target zone is not 0, as
    // thetaZone is then still 0.
    if (thetaZone != limits.targetZone) {
        fortrt::write(fortrt::star, "(A,I3)", "Warning!  None of the DLG files is in the specified UTM zone",
                      static_cast<int32_t>(limits.targetZone));
        Say("The rotation angle in the output file is not valid");
    }
    return 0;
}

} // namespace terrain
