// Times shapefile writing and reading on about a million vertices per file: 100,000 lines of 10
// points and 50,000 polygons of a 12-point outer ring and an 8-point hole, each shape with a record
// of an integer, a real and a text field. The shapefile dataset saves them (cleaning every shape
// as it writes) and loads them back with their attributes; GDAL's OGR C API writes the same shapes
// and values from memory and reads the files back in the same process, and ogr2ogr converts each
// file, for the figures a user sees at the command line. Ratios are ours over GDAL's.
//
//   shapefile_bench [scale]     (scale 1 is the million vertices; 0.1 a tenth of them)

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_ShapefileFileDataset.h"

#include "KVLOW_WIN_Core.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"

#include "BenchPeerTiming.h"
#include "BenchSequence.h"

#include <gdal.h>
#include <ogr_api.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Builds a line dataset and a polygon dataset in memory, then times saving and loading each one
// through the shapefile dataset, through GDAL in the same process, and through a separate ogr2ogr
// process. Both writers start from the same in-memory dataset, and both readers open the file our
// writer saved, so that file must exist before the reads and the conversion. The position of the
// three fields in the schema is shared by the code that fills records and the code that hands them
// to GDAL. Everything is written to one temporary folder, emptied at the start and removed at the
// end.
extern char **environ;

namespace fs = std::filesystem;

namespace {

// The order fixes the indices 0, 1 and 2 used by Record and by the GDAL functions. WriteWithGdal
// repeats the names and types, so a change here has to be made there as well.
KVADT_RecordSchema Schema() {
    KVADT_RecordSchema s;
    s.AddField("ID", KVADT_Int32);
    s.AddField("LEVEL", KVADT_Double);
    s.AddField("NAME", KVADT_String);
    return s;
}

// The schema must be the one from Schema, since values are set by position with a fixed type for
// each.
KVADT_Record Record(const KVADT_RecordSchema &schema, int32_t i) {
    KVADT_Record r(schema);
    r.AssignDefaultValueToAllFields();
    KVADT_Int32Datatype::SetValue(r, 0, i);
    // Levels go from 50 to 69.75 in quarters and repeat every 80 shapes: i = 83 gives 50.75.
    // Quarters are exact in binary.
    KVADT_DoubleDatatype::SetValue(r, 1, 50 + 0.25 * (i % 80));
    KVADT_StringDatatype::SetValue(r, 2, i % 2 ? "Contour" : "Boundary");
    return r;
}

// A ring of n points about a centre, closed, counter-clockwise or clockwise.
void AddRing(KVCG_Line &shape, double cx, double cy, double radius, int n, bool clockwise) {
    // The loop runs to n inclusive, so a ring has n + 1 points. Taking k modulo n gives the last
    // point the angle of the first, so the ring closes on exactly the same coordinates; the cosine
    // and sine of a full turn could differ by rounding.
    shape.BeginSegment();
    for (int k = 0; k <= n; ++k) {
        const double a = 2 * M_PI * (k % n) / n * (clockwise ? -1 : 1);
        shape.AddPoint(KVCG_Point(cx + radius * std::cos(a), cy + radius * std::sin(a)));
    }
    shape.EndSegment();
}

KVGIS_ShapefileFileDataset MakeLines(int count) {
    BenchSequence r;
    const KVADT_RecordSchema schema = Schema();
    KVGIS_ShapefileFileDataset d;
    d.SetAttributeRecordSchema(schema);
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> lines(count);
    for (int i = 0; i < count; ++i) {
        KVCG_Line line(12);
        line.BeginSegment();
        KVCG_Point p(-98 + r.Next(), 35 + r.Next());
        for (int k = 0; k < 10; ++k) {
            line.AddPoint(p);
            // The fixed part of the x step carries the line eastward, while y moves either way. A
            // draw of 0.5 for both moves the point by 0.002 in x and not at all in y.
            p = KVCG_Point(p.x + 0.001 + 0.002 * r.Next(), p.y + (r.Next() - 0.5) * 0.002);
        }
        line.EndSegment();
        lines[i] = {line, Record(schema, i)};
    }
    d.SetLineInfo(lines);
    return d;
}

KVGIS_ShapefileFileDataset MakeAreas(int count) {
    BenchSequence r;
    const KVADT_RecordSchema schema = Schema();
    KVGIS_ShapefileFileDataset d;
    d.SetAttributeRecordSchema(schema);
    KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> areas(count);
    for (int i = 0; i < count; ++i) {
        KVCG_Polygon area(24);
        const double cx = -98 + r.Next(), cy = 35 + r.Next();
        // Shapefiles tell an outer ring from a hole by direction: clockwise outside,
        // counter-clockwise for the hole. The counts 11 and 7 give 12 and 8 points once closed,
        // and the smaller radius about the same centre keeps the hole inside.
        AddRing(area, cx, cy, 0.004, 11, true);
        AddRing(area, cx, cy, 0.0015, 7, false);
        areas[i] = {area, Record(schema, i)};
    }
    d.SetAreaInfo(areas);
    return d;
}

// Takes off one entry per part from the size: one for a line, two for a polygon with its hole. It
// fits only shapes built as MakeLines and MakeAreas build them; a polygon with a second hole would
// need another entry taken off.
int64_t NumVertices(const KVGIS_ShapefileFileDataset &d) {
    int64_t n = 0;
    for (int32_t i = 0; i < d.GetLineInfo().GetLength(); ++i)
        n += d.GetLineInfo()[i].Line.GetSize() - 1;
    for (int32_t i = 0; i < d.GetAreaInfo().GetLength(); ++i)
        n += d.GetAreaInfo()[i].Area.GetSize() - 2;
    return n;
}

// GDAL writes the same shapes and values from memory.
void WriteWithGdal(const KVGIS_ShapefileFileDataset &d, const fs::path &file) {
    GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
    // The zero width, height and band count ask for a dataset without raster data, as a vector
    // file needs.
    GDALDatasetH ds = GDALCreate(driver, file.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    // A shapefile layer holds one kind of geometry, so the dataset is expected to have either
    // areas or lines. With areas present, lines would be ignored.
    const bool areas = d.GetAreaInfo().GetLength() > 0;
    OGRLayerH layer =
        GDALDatasetCreateLayer(ds, file.stem().c_str(), nullptr, areas ? wkbPolygon : wkbLineString, nullptr);
    const OGRFieldType types[] = {OFTInteger, OFTReal, OFTString};
    const char *names[] = {"ID", "LEVEL", "NAME"};
    for (int f = 0; f < 3; ++f) {
        OGRFieldDefnH field = OGR_Fld_Create(names[f], types[f]);
        OGR_L_CreateField(layer, field, 1);
        // The layer keeps its own copy of the definition, so this one is freed at once.
        OGR_Fld_Destroy(field);
    }
    const int32_t n = areas ? d.GetAreaInfo().GetLength() : d.GetLineInfo().GetLength();
    for (int32_t i = 0; i < n; ++i) {
        const KVCG_Line &shape = areas ? d.GetAreaInfo()[i].Area : d.GetLineInfo()[i].Line;
        const KVADT_Record &record = areas ? d.GetAreaInfo()[i].Record : d.GetLineInfo()[i].Record;
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldInteger(feature, 0, KVADT_Int32Datatype::GetValue(record, 0));
        OGR_F_SetFieldDouble(feature, 1, KVADT_DoubleDatatype::GetValue(record, 1));
        // The local keeps the text alive while GDAL copies it from the pointer.
        const KV_String name = KVADT_StringDatatype::GetValue(record, 2);
        OGR_F_SetFieldString(feature, 2, name.GetCharPtr());
        OGRGeometryH geometry = OGR_G_CreateGeometry(areas ? wkbPolygon : wkbLineString);
        KVCG_LineIterator it(shape);
        for (; it.IsAnotherSegment(); it.NextSegment()) {
            // A line's points go straight into the feature's geometry. A polygon gets a new ring
            // for each segment, which is then handed over to the polygon and must not be freed
            // here.
            OGRGeometryH part = areas ? OGR_G_CreateGeometry(wkbLinearRing) : geometry;
            for (; it.IsAnotherPoint(); it.NextPoint())
                OGR_G_AddPoint_2D(part, it.GetPoint().x, it.GetPoint().y);
            if (areas)
                OGR_G_AddGeometryDirectly(geometry, part);
        }
        // Ownership passes to the feature, so destroying the feature below frees the geometry and
        // its rings too.
        OGR_F_SetGeometryDirectly(feature, geometry);
        if (OGR_L_CreateFeature(layer, feature) != OGRERR_NONE) {
            std::fprintf(stderr, "GDAL could not write feature %d\n", i);
            std::exit(1);
        }
        OGR_F_Destroy(feature);
    }
    // Closing flushes what GDAL still buffers and finishes the files, so it belongs inside the
    // timed call.
    GDALClose(ds);
}

// GDAL reads every point and field of the file; the sum keeps the work from being optimised out.
double ReadWithGdal(const fs::path &file) {
    GDALDatasetH ds = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    double sum = 0;
    OGR_L_ResetReading(layer);
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        // Reading the first character makes GDAL deliver the text field; an empty text adds its
        // terminator, 0.
        sum += OGR_F_GetFieldAsInteger(feature, 0) + OGR_F_GetFieldAsDouble(feature, 1) +
               double(OGR_F_GetFieldAsString(feature, 2)[0]);
        OGRGeometryH g = OGR_F_GetGeometryRef(feature);
        // A line string has no sub-geometries and reports 0, so the loop runs once on the geometry
        // itself. A polygon with a hole reports 2 and is read ring by ring. The geometry is
        // borrowed from the feature and goes with it.
        const int parts = OGR_G_GetGeometryCount(g);
        for (int p = 0; p < (parts ? parts : 1); ++p) {
            OGRGeometryH ring = parts ? OGR_G_GetGeometryRef(g, p) : g;
            for (int k = 0; k < OGR_G_GetPointCount(ring); ++k)
                sum += OGR_G_GetX(ring, k) + OGR_G_GetY(ring, k);
        }
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return sum;
}

// Runs ogr2ogr on the file; -1 when it is not installed or fails.
double ConvertWithOgr2ogr(const fs::path &from, const fs::path &to) {
    const char *tool = "/usr/bin/ogr2ogr";
    if (!fs::exists(tool))
        return -1;
    // The tool takes the destination before the source. The argument pointers below point into
    // these strings, so the vector must stay unchanged until the process has been started.
    std::vector<std::string> args = {tool, "-f", "ESRI Shapefile", to.string(), from.string()};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Stays -1 if the process cannot be started, so that case takes the same path as a failed
    // conversion. Only a normal exit with code 0 leaves 0 here.
    int status = -1;
    // The time covers starting the process as well as the conversion, unlike the in-process GDAL
    // figures.
    const double seconds = BenchSecondsOf([&] {
        pid_t pid = 0;
        if (posix_spawn(&pid, tool, nullptr, nullptr, argv.data(), environ) == 0)
            waitpid(pid, &status, 0);
    });
    return status == 0 ? seconds : -1;
}

// Ends the program on a reported error, so no table row is printed from a failed save or load.
void Report(const KV_Exception &e, KV_ReportErrorLevelType) {
    std::fprintf(stderr, "%s: %s\n", e.GetName().GetCharPtr(), e.GetDescription().GetCharPtr());
    std::exit(1);
}

} // namespace

int main(int argc, char **argv) {
    const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
    KV_SetErrorReportFunction(&Report);
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    // Drivers must be registered before WriteWithGdal looks one up by name or ReadWithGdal opens a
    // file.
    GDALAllRegister();
    const fs::path folder = fs::temp_directory_path() / "shapefile_bench";
    // Clears what an interrupted run may have left, so files are created afresh.
    fs::remove_all(folder);
    fs::create_directories(folder);

    struct Kind {
        const char *name;
        KVGIS_ShapefileFileDataset dataset;
    };
    // Built before the timings start. At scale 1 both come to a million vertices, 100,000 times 10
    // and 50,000 times 20; at 0.1 there are 10,000 lines and 5,000 polygons.
    const Kind kinds[] = {{"lines", MakeLines(int(100000 * scale))},
                          {"polygons", MakeAreas(int(50000 * scale))}};
    std::printf("%-9s %9s %12s %12s %7s %12s %12s %7s %12s\n", "file", "vertices", "write (s)", "GDAL (s)",
                "ratio", "read (s)", "GDAL (s)", "ratio", "ogr2ogr (s)");
    for (const Kind &k : kinds) {
        const fs::path ours = folder / (std::string(k.name) + ".shp");
        const fs::path gdal = folder / (std::string("gdal_") + k.name + ".shp");
        const double write = BenchSecondsOf(
            [&] { k.dataset.SaveToFile(KV_FileName(ours.c_str()), KVGIS_CreateCoordinateSystem_LongLat()); });
        const double gdalWrite = BenchSecondsOf([&] { WriteWithGdal(k.dataset, gdal); });
        KVGIS_ShapefileLoadOptions options;
        options.Filename = options.ResolvedFilename = KV_FileName(ours.c_str());
        options.ReportErrors = false;
        int64_t vertices = 0;
        // The loaded dataset lives inside the timed call, so its destruction and the vertex count
        // are included. The count comes from the file read back, so lost vertices would show in
        // the table.
        const double read = BenchSecondsOf([&] {
            const KVGIS_ShapefileFileDataset loaded(options);
            vertices = NumVertices(loaded);
        });
        double sum = 0;
        // GDAL reads our file rather than its own, so both readers work on the same bytes.
        const double gdalRead = BenchSecondsOf([&] { sum = ReadWithGdal(ours); });
        const double converted =
            ConvertWithOgr2ogr(ours, folder / (std::string("ogr2ogr_") + k.name + ".shp"));
        std::printf("%-9s %9lld %12.3f %12.3f %7.2f %12.3f %12.3f %7.2f %12.3f\n", k.name,
                    (long long)vertices, write, gdalWrite, write / gdalWrite, read, gdalRead, read / gdalRead,
                    converted);
        // Uses the sum in a way the optimiser cannot discard; the value compared with has no other
        // role.
        if (sum == 0.123)
            std::printf("\n");
    }
    fs::remove_all(folder);
    return 0;
}
