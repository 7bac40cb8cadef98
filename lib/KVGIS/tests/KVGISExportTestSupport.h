#pragma once
// Helpers of the export tests: a scratch folder per test, a filter type and a buffering filter
// that only record what reaches them, a GIS picture drawn by a function, and a map across the
// antimeridian.

#include "KVGIS_BufferingVectorExportFilter.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_Datum.h"
#include "KVGIS_ExportFilterType.h"
#include "KVGIS_Picture.h"
#include "KVPIC_Symbol.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvgis-export-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder");
        Path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    // A file of the folder as the programs name it (their code page); System names it as the
    // system does, for std::filesystem, the streams and outside tools.
    std::string operator/(const std::string &name) const { return sondrel_test::ProgramPath(System(name)); }
    std::filesystem::path System(const std::string &name) const { return Path / name; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(Path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path Path;
};

// The bytes of a file named in the programs' form.
inline std::string FileContent(const std::string &path) {
    std::ifstream in(sondrel_test::SystemPath(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline KVGIS_CoordinateSystem UtmZone(int32_t zone) {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(zone, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

// A GIS picture in a projection over an area (in long-lat unless said otherwise), drawn by a
// function.
struct FunctionGISPicture : KVGIS_Picture {
    FunctionGISPicture(KVGIS_CoordinateSystem projection, KVCG_Polygon area,
                       std::function<void(KVGIS_Canvas &)> draw,
                       KVGIS_CoordinateSystem areaSystem = KVGIS_GetWGS84LongLatCoordinateSystem())
        : Projection(std::move(projection)), Area(std::move(area)), AreaSystem(std::move(areaSystem)),
          Draw(std::move(draw)) {}
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override { return Projection; }
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &cs) const override {
        area = Area;
        cs = AreaSystem;
    }
    void RenderGISPicture(KVGIS_Canvas &canvas) const override { Draw(canvas); }

    KVGIS_CoordinateSystem Projection;
    KVCG_Polygon Area;
    KVGIS_CoordinateSystem AreaSystem;
    std::function<void(KVGIS_Canvas &)> Draw;
};

// A polygon of one ring through the points, closed.
inline KVCG_Polygon RingThrough(std::initializer_list<KVGIS_Point> points) {
    KVCG_Polygon p;
    p.BeginSegment();
    for (const KVGIS_Point &q : points)
        p.AddPoint(q);
    p.AddPoint(*points.begin());
    p.EndSegment();
    return p;
}

// An outer ring with a hole, the hole running the other way.
inline KVCG_Polygon SquareWithHole(double x0, double y0, double size) {
    const double a = size / 4, b = 3 * size / 4;
    KVCG_Polygon p;
    for (const std::vector<KVGIS_Point> &ring :
         {std::vector<KVGIS_Point>{
              {x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}, {x0, y0}},
          std::vector<KVGIS_Point>{
              {x0 + a, y0 + a}, {x0 + a, y0 + b}, {x0 + b, y0 + b}, {x0 + b, y0 + a}, {x0 + a, y0 + a}}}) {
        p.BeginSegment();
        for (const KVGIS_Point &q : ring)
            p.AddPoint(q);
        p.EndSegment();
    }
    return p;
}

// The points of every part of a line or polygon.
inline std::vector<std::vector<KVGIS_Point>> PartsOf(const KVCG_Line &line) {
    std::vector<std::vector<KVGIS_Point>> parts;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        parts.emplace_back();
        for (; it.IsAnotherPoint(); it.NextPoint())
            parts.back().push_back(it.GetPoint());
    }
    return parts;
}

// A map about a site at 179.93 E 17.75 S drawn in UTM zone 60 south: a ring of 15 km radius drawn
// as a line and filled as an area, and a point 10 km east of the site, all across the antimeridian
// in long-lat.
struct AntimeridianMap {
    static constexpr double Radius = 15000;
    KVGIS_CoordinateSystem Zone = KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(60, 500000, 10000000),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    KVGIS_Point Site =
        KVGIS_Transform(KVGIS_Point(179.93, -17.75), KVGIS_GetWGS84LongLatCoordinateSystem(), Zone);

    KVCG_Polygon Ring() const {
        KVCG_Polygon ring;
        ring.BeginSegment();
        for (int k = 0; k <= 360; ++k) {
            const double a = k * 3.141592653589793 / 180;
            ring.AddPoint(KVGIS_Point(Site.x + Radius * std::cos(a), Site.y + Radius * std::sin(a)));
        }
        ring.EndSegment();
        return ring;
    }
    FunctionGISPicture Picture() const {
        const KVGIS_BBox area(Site.x - 2 * Radius, Site.y - 2 * Radius, 4 * Radius, 4 * Radius);
        return FunctionGISPicture(
            Zone, KVCG_Polygon(area),
            [this](KVGIS_Canvas &c) {
                c.SetCoordinateSystem(Zone);
                c.SetDrawLayer("Contours");
                c.Draw(Ring());
                c.SetDrawLayer("Areas");
                c.Fill(Ring());
                c.SetDrawLayer("Sites");
                c.Draw(KVPIC_Symbol(), KVGIS_Point(Site.x + 10000, Site.y), KVPIC_SymbolDrawOptions_Default);
            },
            Zone);
    }
};

// The first jump between consecutive points of a long-lat part wider than the most, as a text;
// empty when there is none.
inline std::string WideLongitudeStep(const KVCG_Line &line, double most) {
    for (const std::vector<KVGIS_Point> &part : PartsOf(line))
        for (size_t k = 1; k < part.size(); ++k)
            if (std::fabs(part[k].x - part[k - 1].x) > most)
                return "from " + std::to_string(part[k - 1].x) + " to " + std::to_string(part[k].x);
    return std::string();
}
