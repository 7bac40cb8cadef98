// The terrain file sources of the case's elevation and ground impedance: the first byte chooses the
// kind (the suite's ELV and IMP grids, an SRTM tile, a NED GridFloat with its header, an NLCD 2001
// .bil with its projection and header, a DLG hydrography file), the rest splits into its files.
// A source that loads is queried over its bounding box, as the terrain grids are built.
#include "Dravik_ElevationDataSource_File_NED.h"
#include "Dravik_ElevationDataSource_File_SRTM.h"
#include "Dravik_ElevationDataSource_File_SondrelELV.h"
#include "Dravik_ImpedanceDataSource_File_DLG_Hydrography.h"
#include "Dravik_ImpedanceDataSource_File_NLCD2001.h"
#include "Dravik_ImpedanceDataSource_File_SondrelIMP.h"
#include "FuzzCase.h"
#include "FuzzCaseInputs.h"

namespace {

// Loads the source for a query session and asks for values on a 5 x 5 lattice over its box.
template <class Source> void Query(Source &source, const KV_FileName &file) {
    source.SetFileName(file);
    FuzzRead([&] {
        source.BeginQuerySession();
        const KVCG_BBox box = source.GetBoundingPolygonInStoreageCoords().GetBoundingBox();
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j)
                source.ComputeValue(KV_Point<double>(box.GetX1() + (box.GetX2() - box.GetX1()) * i / 4,
                                                     box.GetY1() + (box.GetY2() - box.GetY1()) * j / 4));
        source.EndQuerySession();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    static const bool configured = [] {
        FuzzFreshCurrentCase();
        return true;
    }();
    (void)configured;
    const FuzzTerrainKind kind = FuzzTerrainKind(data[0] % FuzzTerrain_NumKinds);
    const FuzzTerrainFiles &files = FuzzTerrainSourceFiles(kind);
    const std::vector<std::string> parts =
        FuzzSplitInto(data + 1, size - 1, int(files.Companions.size()) + 1);
    const KV_FileName file = FuzzScratchFileName(std::string("terrain/") + files.Main, parts[0]);
    for (size_t i = 0; i < files.Companions.size(); ++i)
        FuzzScratchFileName(std::string("terrain/") + files.Companions[i], parts[i + 1]);
    switch (kind) {
    case FuzzTerrain_ELV: {
        Dravik_ElevationDataSourceImp_File_SondrelELV source;
        Query(source, file);
        break;
    }
    case FuzzTerrain_IMP: {
        Dravik_ImpedanceDataSourceImp_File_SondrelIMP source;
        Query(source, file);
        break;
    }
    case FuzzTerrain_SRTM: {
        Dravik_ElevationDataSourceImp_File_SRTM source;
        Query(source, file);
        break;
    }
    case FuzzTerrain_NED: {
        Dravik_ElevationDataSourceImp_File_NED source;
        Query(source, file);
        break;
    }
    case FuzzTerrain_NLCD: {
        Dravik_ImpedanceDataSourceImp_File_NLCD2001 source;
        Query(source, file);
        break;
    }
    default: {
        Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography source;
        Query(source, file);
        break;
    }
    }
    return 0;
}
