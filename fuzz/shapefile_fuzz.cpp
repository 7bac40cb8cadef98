// Shapefiles with their attributes: the fuzzed bytes are split into a ".shp" main file and the
// ".dbf" table beside it (the first four bytes, little-endian, give the main file's length; the
// rest after it is the table), so that the pairing of shape records with table rows is read too.
// The whole read stores the shapes with their attributes, and again hands them to callbacks. The
// reader reads from files, so the parts go to scratch files of this process first.
#include "FuzzSupport.h"
#include "KVGIS_ShapefileFileDataset.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {
struct Discard : KVGIS_ShapefileLoadCallbacksType {
    void ProcessPoint(const KVGIS_ShapefileFileDataset_PointInfoStruct &) override {}
    void ProcessLine(const KVGIS_ShapefileFileDataset_LineInfoStruct &) override {}
    void ProcessArea(const KVGIS_ShapefileFileDataset_AreaInfoStruct &) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string base = (FuzzScratchFolder() / "shapefile").string();
    const std::string path = base + ".shp";
    const FuzzParts parts = FuzzSplit(data, size);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(parts.First), static_cast<std::streamsize>(parts.FirstSize));
    std::ofstream(base + ".dbf", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(parts.Second), static_cast<std::streamsize>(parts.SecondSize));
    FuzzRead([&] {
        KVGIS_ShapefileLoadOptions options;
        options.Filename = options.ResolvedFilename = KV_FileName(FuzzProgramName(path).c_str());
        options.LoadAttributeData = true;
        options.ReportErrors = false;
        const KVGIS_ShapefileFileDataset dataset(options);
        dataset.GetBoundingBox();
        Discard discard;
        options.ShapefileLoadCallbacks = &discard;
        KVGIS_ShapefileFileDataset::LoadShapefileUsingCallbacks(options);
    });
    return 0;
}
