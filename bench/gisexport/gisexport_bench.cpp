// Exports a GIS picture of attributed polylines to shapefiles and times it: 100,000 lines of 10
// points (a million vertices), each with a record of two fields, spread over 1, 10 and 100 layers,
// drawn in UTM zone 14 and exported in the same system through the shapefile export filter (the
// picture's rendering, the recording canvas, the conversion into the output system and the
// writing of one shapefile per layer). GDAL's OGR C API writes the same lines and values into the
// same number of shapefiles in the same process, and the ratio is printed.
//
//   gisexport_bench [lines]

#include "KVADT_Record.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_Picture.h"
#include "KVGIS_ShapefileVectorExportFilter.h"

#include "BenchPeerTiming.h"
#include "BenchSequence.h"

#include <gdal.h>
#include <ogr_api.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int DefaultNumLines = 100000, PointsPerLine = 10;
// The lines start inside a square 50 km on a side: eastings 600,000 to 650,000 and northings
// 3,900,000 to 3,950,000, in metres of the system Utm14 returns.
constexpr double Left = 600000, Bottom = 3900000, Size = 50000;

struct Scene {
    std::vector<std::vector<KVGIS_Point>> Lines;
    std::vector<double> Levels;
};

Scene MakeScene(int numLines) {
    Scene s;
    BenchSequence r;
    for (int i = 0; i < numLines; ++i) {
        std::vector<KVGIS_Point> line;
        // With Next between 0 and 1, the first point falls in the square, and each later point
        // moves at most 100 m from the one before in x and in y. Nine such steps can carry a line
        // up to 900 m past the square's edge.
        KVGIS_Point p(Left + r.Next() * Size, Bottom + r.Next() * Size);
        for (int k = 0; k < PointsPerLine; ++k) {
            line.push_back(p);
            p = KVGIS_Point(p.x + (r.Next() - 0.5) * 200, p.y + (r.Next() - 0.5) * 200);
        }
        s.Lines.push_back(line);
        s.Levels.push_back(50 + 0.5 * (i % 60));
    }
    return s;
}

KVGIS_CoordinateSystem Utm14() {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(14, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

std::string LayerName(int index) {
    return "Layer" + std::to_string(index);
}

// Draws every line on its layer with its record, in projection coordinates.
struct LinesPicture : KVGIS_Picture {
    LinesPicture(const Scene &scene, int numLayers) : S(scene), NumLayers(numLayers) {
        // The order of these two calls fixes the field indexes that RenderGISPicture writes by
        // number, 0 for Level and 1 for Id. The record types there must match the types given
        // here.
        Schema.AddField("Level", KVADT_Double);
        Schema.AddField("Id", KVADT_Int32);
    }
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override { return Utm14(); }
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &cs) const override {
        area = KVCG_Polygon(KVGIS_BBox(Left, Bottom, Size, Size));
        cs = Utm14();
    }
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        for (size_t i = 0; i < S.Lines.size(); ++i) {
            canvas.SetDrawLayer(LayerName(int(i) % NumLayers).c_str());
            KVADT_Record record(Schema);
            record.AssignDefaultValueToAllFields();
            KVADT_DoubleDatatype::SetValue(record, 0, S.Levels[i]);
            KVADT_Int32Datatype::SetValue(record, 1, int32_t(i));
            // Layer and record are canvas state, so both are set before the line they belong to is
            // drawn.
            canvas.SetAttributeRecord(record);
            KVCG_Line line(PointsPerLine);
            line.BeginSegment();
            for (const KVGIS_Point &p : S.Lines[i])
                line.AddPoint(p);
            line.EndSegment();
            canvas.ProjectionDraw(line);
        }
    }
    // Held by reference to avoid copying the points; the scene must outlive the picture.
    const Scene &S;
    int NumLayers;
    KVADT_RecordSchema Schema;
};

// The whole call is timed, so building the picture and its schema counts towards the filter's
// time.
void ExportWithFilter(const Scene &scene, int numLayers, const std::filesystem::path &folder) {
    const LinesPicture picture(scene, numLayers);
    KVGIS_ExportFilter::SharedOptionsType options;
    options.DestinationBaseFile = KV_FileName(KV_String((folder / "map.shp").c_str()));
    options.OutputCoordinateSystem = Utm14();
    KVGIS_ShapefileVectorExportFilter().Export(picture, options);
}

// Every layer's dataset stays open until the end, because consecutive lines go to different files.
void ExportWithGdal(const Scene &scene, int numLayers, const std::filesystem::path &folder) {
    GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
    std::vector<GDALDatasetH> datasets;
    std::vector<OGRLayerH> layers;
    for (int l = 0; l < numLayers; ++l) {
        const std::string path = (folder / ("gdal_" + LayerName(l) + "_Lines.shp")).string();
        // A vector dataset has no raster, hence the zero width, height and band count and the
        // unknown pixel type.
        GDALDatasetH ds = GDALCreate(driver, path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        OGRLayerH layer = GDALDatasetCreateLayer(ds, ("gdal_" + LayerName(l) + "_Lines").c_str(), nullptr,
                                                 wkbLineString, nullptr);
        OGRFieldDefnH level = OGR_Fld_Create("Level", OFTReal), id = OGR_Fld_Create("Id", OFTInteger);
        OGR_L_CreateField(layer, level, 1);
        OGR_L_CreateField(layer, id, 1);
        // The layer keeps its own copy of a field definition, so these can be destroyed once the
        // fields exist.
        OGR_Fld_Destroy(level);
        OGR_Fld_Destroy(id);
        datasets.push_back(ds);
        layers.push_back(layer);
    }
    for (size_t i = 0; i < scene.Lines.size(); ++i) {
        OGRLayerH layer = layers[i % numLayers];
        // The feature takes its fields from the layer's definition, so the fields must have been
        // created before this point.
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldDouble(feature, 0, scene.Levels[i]);
        OGR_F_SetFieldInteger(feature, 1, int(i));
        OGRGeometryH geometry = OGR_G_CreateGeometry(wkbLineString);
        for (const KVGIS_Point &p : scene.Lines[i])
            OGR_G_AddPoint_2D(geometry, p.x, p.y);
        // The feature takes ownership of the geometry here, and destroying the feature frees both.
        OGR_F_SetGeometryDirectly(feature, geometry);
        if (OGR_L_CreateFeature(layer, feature) != OGRERR_NONE) {
            std::fprintf(stderr, "GDAL could not write feature %zu\n", i);
            std::exit(1);
        }
        OGR_F_Destroy(feature);
    }
    // Closing writes out what GDAL still holds, so it has to happen inside the timed call.
    for (GDALDatasetH ds : datasets)
        GDALClose(ds);
}

} // namespace

int main(int argc, char **argv) {
    const int numLines = argc > 1 ? std::atoi(argv[1]) : DefaultNumLines;
    GDALAllRegister();
    // The scene is built once, outside the timings, and both writers read the same one.
    const Scene scene = MakeScene(numLines);
    std::printf("%d lines of %d points, one record each\n", numLines, PointsPerLine);
    std::printf("%8s %14s %14s %8s\n", "layers", "filter (s)", "GDAL (s)", "ratio");
    for (int numLayers : {1, 10, 100}) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("gisexport_bench_" + std::to_string(numLayers));
        // Clears what an interrupted earlier run may have left, so each layer count starts with an
        // empty folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const double ours = BenchSecondsOf([&] { ExportWithFilter(scene, numLayers, folder); });
        const double theirs = BenchSecondsOf([&] { ExportWithGdal(scene, numLayers, folder); });
        // A ratio above 1 means the filter took longer: 3 s against 1.5 s prints 2.00.
        std::printf("%8d %14.3f %14.3f %8.2f\n", numLayers, ours, theirs, ours / theirs);
        std::filesystem::remove_all(folder);
    }
    return 0;
}
