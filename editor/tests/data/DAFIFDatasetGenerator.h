#pragma once
// Writes synthetic DAFIF datasets for the import's tests and benchmark: the "VERSION" file and
// tab-delimited tables under "DAFIFT", each with a header row naming its columns. Tables are
// given as rows of cell texts, so a test can write exactly the damaged or edge-case row it needs;
// the synthetic dataset places many elements on rings around a reference point.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dafif_fixture {

using Row = std::vector<std::string>;

struct Table {
    std::string RelativePath; // with backslashes, as the dataset names it
    Row Columns;
    std::vector<Row> Rows;
};

// The VERSION file: 28 digits and more, the edition at zero-based positions 20 and 21.
inline std::string VersionText(int edition) {
    const int e = ((edition % 100) + 100) % 100;
    const char digits[] = {char('0' + e / 10), char('0' + e % 10), 0};
    return std::string("20240125202401250000") + digits + "000000\r\n";
}

inline void WriteFile(const std::filesystem::path &file, const std::string &text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// The table's file below the root; lowerCase writes the folder and file names in lower case, as a
// copy from a case-preserving medium might hold them.
inline std::filesystem::path TablePath(const std::filesystem::path &root, const std::string &relative,
                                       bool lowerCase = false) {
    std::filesystem::path p = root;
    std::string part;
    for (char c : relative + "\\") {
        if (c == '\\') {
            p /= part;
            part.clear();
        } else
            part += lowerCase && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return p;
}

inline std::string TableText(const Table &table) {
    std::string text;
    auto line = [&text](const Row &cells) {
        for (size_t i = 0; i < cells.size(); ++i)
            text += (i ? "\t" : "") + cells[i];
        text += "\r\n";
    };
    line(table.Columns);
    for (const Row &r : table.Rows)
        line(r);
    return text;
}

inline void WriteTable(const std::filesystem::path &root, const Table &table, bool lowerCase = false) {
    WriteFile(TablePath(root, table.RelativePath, lowerCase), TableText(table));
}

inline std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Columns of each table as the import reads them, with a column it does not read among them. A
// table whose last cells may be empty ends in a filled column the import does not read: the
// parser does not count an empty cell after a line's last tab.
inline Table AirfieldTable() {
    return {"DAFIFT\\ARPT\\ARPT.TXT",
            {"ARPT_IDENT", "NAME", "STATE_PROV", "FAA_HOST_ID", "ICAO", "ELEV", "MAG_VAR", "WGS_DLAT",
             "WGS_DLONG"},
            {}};
}
inline Row Airfield(const std::string &ident, const std::string &name, const std::string &faa,
                    const std::string &icao, const std::string &elevation, const std::string &magVar,
                    double lon, double lat) {
    return {ident, name, "XX", faa, icao, elevation, magVar, Number(lat), Number(lon)};
}

inline Table RunwayTable() {
    return {"DAFIFT\\ARPT\\RWY.TXT",
            {"ARPT_IDENT", "HIGH_IDENT", "LOW_IDENT", "RWY_WIDTH", "HE_WGS_DLAT", "HE_WGS_DLONG",
             "LE_WGS_DLAT", "LE_WGS_DLONG"},
            {}};
}
inline Row Runway(const std::string &airport, const std::string &high, const std::string &low,
                  const std::string &width, double highLon, double highLat, double lowLon, double lowLat) {
    return {airport, high, low, width, Number(highLat), Number(highLon), Number(lowLat), Number(lowLon)};
}

inline Table HeliportTable() {
    return {
        "DAFIFT\\HLPT\\HLPT.TXT", {"HELI_IDENT", "NAME", "FAA_HOST_ID", "ICAO", "WGS_DLAT", "WGS_DLONG"}, {}};
}
inline Row Heliport(const std::string &ident, const std::string &name, const std::string &icao, double lon,
                    double lat) {
    return {ident, name, "", icao, Number(lat), Number(lon)};
}

inline Table PadTable() {
    return {"DAFIFT\\HLPT\\PAD.TXT", {"HELI_IDENT", "SEQ_NBR", "WGS_DLAT", "WGS_DLONG"}, {}};
}
inline Row Pad(const std::string &heliport, const std::string &number, double lon, double lat) {
    return {heliport, number, Number(lat), Number(lon)};
}

inline Table NavAidTable() {
    return {"DAFIFT\\NAV\\NAV.TXT", {"NAV_IDENT", "TYPE", "CTRY", "NAME", "WGS_DLAT", "WGS_DLONG"}, {}};
}
inline Row NavAid(const std::string &ident, const std::string &type, const std::string &name, double lon,
                  double lat) {
    return {ident, type, "XX", name, Number(lat), Number(lon)};
}

inline Table WaypointTable() {
    return {"DAFIFT\\WPT\\WPT.TXT",
            {"WPT_IDENT", "CTRY", "DESC", "ICAO", "USAGE_CD", "WGS_DLAT", "WGS_DLONG"},
            {}};
}
inline Row Waypoint(const std::string &ident, const std::string &description, const std::string &icao,
                    const std::string &usage, double lon, double lat) {
    return {ident, "XX", description, icao, usage, Number(lat), Number(lon)};
}

inline Table AirspaceTable() {
    return {
        "DAFIFT\\SUAS\\SUAS_PAR.TXT",
        {"SUAS_IDENT", "SECTOR", "TYPE", "NAME", "ICAO", "CON_AGCY", "COMM_NAME", "UPPER_ALT", "LOWER_ALT"},
        {}};
}
inline Row Airspace(const std::string &ident, const std::string &sector, const std::string &type,
                    const std::string &name, const std::string &icao, const std::string &agency,
                    const std::string &comm, const std::string &upper, const std::string &lower) {
    return {ident, sector, type, name, icao, agency, comm, upper, lower};
}

inline Table SegmentTable() {
    return {"DAFIFT\\SUAS\\SUAS.TXT",
            {"SUAS_IDENT", "SECTOR", "SEG_NBR", "SHAP", "WGS_DLAT1", "WGS_DLONG1", "WGS_DLAT2", "WGS_DLONG2",
             "WGS_DLAT0", "WGS_DLONG0", "RADIUS1", "RADIUS2", "BEARING1", "BEARING2"},
            {}};
}
struct LongLat {
    double Lon, Lat;
};
// A straight segment from a to b.
inline Row Edge(const std::string &ident, const std::string &sector, int number, LongLat a, LongLat b) {
    return {ident,
            sector,
            std::to_string(number),
            "G",
            Number(a.Lat),
            Number(a.Lon),
            Number(b.Lat),
            Number(b.Lon),
            "",
            "",
            "",
            "",
            "",
            ""};
}
inline Row Circle(const std::string &ident, const std::string &sector, int number, LongLat centre,
                  double nm) {
    return {ident,
            sector,
            std::to_string(number),
            "C",
            "",
            "",
            "",
            "",
            Number(centre.Lat),
            Number(centre.Lon),
            Number(nm),
            "",
            "",
            ""};
}

// Four straight segments around the square of the corners, corner to corner.
inline std::vector<Row> Square(const std::string &ident, const std::string &sector, LongLat sw, LongLat ne) {
    const LongLat nw{sw.Lon, ne.Lat}, se{ne.Lon, sw.Lat};
    return {Edge(ident, sector, 1, sw, se), Edge(ident, sector, 2, se, ne), Edge(ident, sector, 3, ne, nw),
            Edge(ident, sector, 4, nw, sw)};
}

inline Table RouteTable() {
    return {"DAFIFT\\MTR\\MTR_PAR.TXT",
            {"MTR_IDENT", "ORIG_ACT", "SCH_ACT", "EFF_TIMES", "ICAO_REGION", "CYCLE_DATE"},
            {}};
}
inline Table RoutePointTable() {
    return {"DAFIFT\\MTR\\MTR.TXT",
            {"MTR_IDENT", "PT_IDENT", "NX_POINT", "ENRALT_DESC", "ENR_ALT1", "MTR_WIDTH_L", "MTR_WIDTH_R",
             "USAGE_CD", "WGS_DLAT", "WGS_DLONG", "TURN_RAD", "TURN_DIR", "CYCLE_DATE"},
            {}};
}
struct RoutePoint {
    std::string Route, Point, Next, AltitudeCode, Altitude, LeftNM, RightNM, Usage;
    LongLat At;
    std::string TurnNM, TurnDirection;
};
inline Row RoutePointRow(const RoutePoint &p) {
    return {p.Route, p.Point,          p.Next,           p.AltitudeCode, p.Altitude,      p.LeftNM, p.RightNM,
            p.Usage, Number(p.At.Lat), Number(p.At.Lon), p.TurnNM,       p.TurnDirection, "202401"};
}

// A dataset of many waypoints spread evenly in longitude and latitude within spanDegrees of the
// reference point, for measuring the reading and the search.
inline void WriteSyntheticWaypoints(const std::filesystem::path &root, double lon, double lat, int count,
                                    double spanDegrees) {
    WriteFile(root / "VERSION", VersionText(7));
    Table t = WaypointTable();
    const char *usages[] = {"H", "L", "B", "R", "T", ""};
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        const double fx = (i % side) / double(side - 1) * 2 - 1, fy = (i / side) / double(side - 1) * 2 - 1;
        t.Rows.push_back(Waypoint("W" + std::to_string(i), "WAYPOINT " + std::to_string(i),
                                  "K" + std::to_string(i % 7), usages[i % 6], lon + fx * spanDegrees,
                                  lat + fy * spanDegrees));
    }
    WriteTable(root, t);
}

// A dataset of special-use areas, each a ring of segmentsPerArea straight segments, their centres
// spread evenly within spanDegrees of the reference point.
inline void WriteSyntheticAreas(const std::filesystem::path &root, double lon, double lat, int count,
                                int segmentsPerArea, double spanDegrees) {
    WriteFile(root / "VERSION", VersionText(7));
    Table areas = AirspaceTable(), segments = SegmentTable();
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        const std::string ident = "A" + std::to_string(i);
        const double cx = lon + ((i % side) / double(side - 1) * 2 - 1) * spanDegrees,
                     cy = lat + ((i / side) / double(side - 1) * 2 - 1) * spanDegrees;
        areas.Rows.push_back(
            Airspace(ident, "", "M", "AREA " + std::to_string(i), "", "AGENCY", "", "FL180", "SFC"));
        const double pi = 3.14159265358979323846;
        for (int k = 0; k < segmentsPerArea; ++k) {
            const double a = 2 * pi * k / segmentsPerArea, b = 2 * pi * (k + 1) / segmentsPerArea;
            segments.Rows.push_back(Edge(ident, "", k + 1, {cx + 0.05 * std::cos(a), cy + 0.05 * std::sin(a)},
                                         {cx + 0.05 * std::cos(b), cy + 0.05 * std::sin(b)}));
        }
    }
    WriteTable(root, areas);
    WriteTable(root, segments);
}

} // namespace dafif_fixture
