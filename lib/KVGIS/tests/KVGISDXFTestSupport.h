#pragma once
// Shared pieces of the DXF reader and export tests: a scratch-folder fixture that reads a DXF file
// of its folder with long-lat coordinates, and the points of a line in order.

#include "KVGISShapefileTestSupport.h"
#include "KVGIS_DXFFileDataset.h"

#include <string>
#include <vector>

namespace KVGISDXFTest {

// Every point of every part of the line, in order.
inline std::vector<KVCG_Point> Points(const KVCG_Line &line) {
    std::vector<KVCG_Point> points;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
    return points;
}

class DXFTest : public KVGISShapefileTest::ShapefileTest {
protected:
    KVGIS_DXFFileDataset Load(const std::string &name) {
        return KVGIS_DXFFileDataset(
            KVGIS_DXFLoadOptions(KV_FileName(Path(name).c_str()), KVGIS_CreateCoordinateSystem_LongLat()));
    }
    static bool IsEmpty(const KVGIS_DXFFileDataset &d) {
        return d.GetPointInfo().GetLength() == 0 && d.GetLineInfo().GetLength() == 0 &&
               d.GetAreaInfo().GetLength() == 0;
    }
};

} // namespace KVGISDXFTest
