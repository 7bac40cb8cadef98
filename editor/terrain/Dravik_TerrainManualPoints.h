#pragma once
// What the two manual terrain kinds share: the name of a point's map object and the binary
// "PointTable" item, a point count followed by fixed-size point records.

#include "Dravik_ChunkFieldChecks.h"

#include "KV_BinaryStreamFormatter.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_ToString.h"

#include <cmath>
#include <cstdint>
#include <vector>

class Dravik_Chunk;

inline KV_String Dravik_ManualPointMapName(const char *prefix, int32_t sourceIndex, int32_t pointIndex) {
    return KV_String(prefix) + KV_ToString(sourceIndex) + "~Point~" + KV_ToString(pointIndex);
}

// Writes the count and each point through Put(formatter, point).
template <class Point, class Put>
void Dravik_WriteManualPointTable(KV_RegistryFolder *folder, const std::vector<Point> &points, Put put) {
    KV_BinaryStreamFormatter f = folder->OpenBinaryDataForWriting("PointTable");
    f.PutInt32(static_cast<int32_t>(points.size()));
    for (const Point &point : points)
        put(f, point);
}

// The points of the "PointTable" item, read through Get(parser, point); none when the item is absent
// or empty. The count comes from the file: an item too short for it is refused before anything is
// sized by it.
template <class Point, class Get>
std::vector<Point> Dravik_ReadManualPointTable(const KV_RegistryFolder *folder, int32_t bytesPerPoint,
                                               const char *chunkName, Get get) {
    std::vector<Point> points;
    const auto *item = dynamic_cast<const KV_BinaryDataRegistryItem *>(folder->FindItem("PointTable"));
    if (!item || item->GetData().IsEmpty())
        return points;
    KV_BinaryStreamParser p = item->OpenForReading();
    const int64_t available = item->GetData().GetLength();
    const int32_t n = available >= 4 ? p.GetInt32() : -1;
    if (n < 0 || available - 4 < static_cast<int64_t>(n) * bytesPerPoint)
        throw KV_Exception("Damaged case file",
                           KV_String("The manual terrain points of the ") + chunkName +
                               " chunk are damaged: their point table is shorter than its point count.");
    points.resize(static_cast<size_t>(n));
    for (Point &point : points)
        get(p, point);
    return points;
}

// Every point's location (storage coordinates) a place on the globe: a longitude beyond 180 degrees
// either way or a latitude beyond 90 is a damaged field ("PointTable/3/Location/Y"), where the grid
// builder would be given a point with no place.
template <class Point> void Dravik_CheckManualPointLocations(const std::vector<Point> &points) {
    for (size_t i = 0; i < points.size(); ++i) {
        const KV_String key = "PointTable/" + KV_ToString(static_cast<int32_t>(i + 1)) + "/Location/";
        if (!(std::fabs(points[i].Location.x) <= Dravik_MaxLongitude))
            Dravik_ThrowDamagedField(key + "X", Dravik_NumberText(points[i].Location.x),
                                     Dravik_LongitudeLimitsText());
        if (!(std::fabs(points[i].Location.y) <= Dravik_MaxLatitude))
            Dravik_ThrowDamagedField(key + "Y", Dravik_NumberText(points[i].Location.y),
                                     Dravik_LatitudeLimitsText());
    }
}
