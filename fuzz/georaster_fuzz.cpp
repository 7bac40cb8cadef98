// Georeferenced raster images placed by their world files: the fuzzed bytes are the world file of a
// 4 x 4 image, which is then placed in a long-lat system and entered from the map in both
// directions, as the raster map layer does. The reader finds the world file by the image's name, so
// the bytes go to one scratch world file of this process first; no image file is read.
#include "FuzzSupport.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_GeoreferencedRastorImage.h"
#include "KVGIS_RasterMapLayer.h"

#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string base = (FuzzScratchFolder() / "georaster").string();
    std::ofstream(base + ".pgw", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    FuzzRead([&] {
        constexpr int32_t Side = 4;
        const std::string image = base + ".png";
        const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat();
        const KVGIS_WorldFilePlacement placement = KVGIS_RasterMapLayer_ReadWorldFile(
            KV_FileName(FuzzProgramName(image).c_str()), Side, Side, &longLat);
        const KVGIS_GeoreferencedRastorImage placed(
            KVIMG_Image(KVIMG_Size(Side, Side), 24), longLat,
            KVGIS_GeoreferencedRastorImage::GeoreferenceMethod_UpperLeftAndPixelSize,
            placement.UpperLeftCorner, placement.PixelSize, 0);
        const KV_Point<double> pixel =
            KVGIS_Transform(placement.UpperLeftCorner, longLat, placed.GetImagePixelCoordinateSystem());
        KVGIS_Transform(pixel, placed.GetImagePixelCoordinateSystem(), longLat);
        placed.GetBoundingBox(longLat);
    });
    return 0;
}
