// Shapefile main files: the whole read of the fuzzed bytes as a ".shp" file, shapes stored, and
// again handed to callbacks. The reader reads from a file, so the bytes go to one scratch file of
// this process first.
#include "FuzzSupport.h"
#include "KVGIS_ShapefileFileDataset.h"

#include <unistd.h>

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
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_shapefile_" + std::to_string(getpid()) + ".shp"))
            .string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(data), size);
    FuzzRead([&] {
        KVGIS_ShapefileLoadOptions options;
        options.Filename = options.ResolvedFilename = KV_FileName(path.c_str());
        options.LoadAttributeData = false;
        options.ReportErrors = false;
        const KVGIS_ShapefileFileDataset dataset(options);
        dataset.GetBoundingBox();
        Discard discard;
        options.ShapefileLoadCallbacks = &discard;
        KVGIS_ShapefileFileDataset::LoadShapefileUsingCallbacks(options);
    });
    return 0;
}
