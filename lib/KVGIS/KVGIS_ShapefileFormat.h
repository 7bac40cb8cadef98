#pragma once
// The framing of ESRI shapefiles shared by the reader and the writer: the file code, the header
// size, the version, the shape type codes, and the big- and little-endian integers and the
// little-endian doubles of the main and index files, read from and written into byte buffers.

#include <cstdint>
#include <cstring>

namespace KVGIS_ShapefileFormat {

constexpr int32_t FileCode = 9994;
constexpr int32_t Version = 1000;
constexpr int32_t HeaderSize = 100;          // bytes, main and index files alike
constexpr int32_t FileLengthOffset = 24;     // the file length in 16-bit words, big-endian
constexpr int32_t RecordHeaderSize = 8;      // record number and content length, big-endian
constexpr int32_t IndexRecordSize = 8;       // offset and content length in words, big-endian
constexpr int32_t PointContentWords = 10;    // shape type, X, Y
constexpr int32_t PolyContentFixedSize = 44; // shape type, box, part and point counts

enum ShapeType : int32_t {
    Shape_Null = 0,
    Shape_Point = 1,
    Shape_PolyLine = 3,
    Shape_Polygon = 5,
    Shape_MultiPoint = 8,
    Shape_PointZ = 11,
    Shape_PolyLineZ = 13,
    Shape_PolygonZ = 15,
    Shape_MultiPointZ = 18,
    Shape_PointM = 21,
    Shape_PolyLineM = 23,
    Shape_PolygonM = 25,
    Shape_MultiPointM = 28,
    // Read as no shape, as is every other value up to it.
    Shape_MultiPatch = 31,
};
// A shape type beyond it, or below Shape_Null, is one no shapefile holds.
constexpr int32_t LastShapeType = Shape_MultiPatch;

inline int32_t ReadInt32BE(const unsigned char *p) {
    return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) |
                                uint32_t(p[3]));
}
inline int32_t ReadInt32LE(const unsigned char *p) {
    return static_cast<int32_t>((uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) |
                                uint32_t(p[0]));
}
// Doubles are IEEE binary64 little-endian, which is the machine's own order here.
inline double ReadDoubleLE(const unsigned char *p) {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

inline unsigned char *PutInt32BE(unsigned char *p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<unsigned char>(u >> 24);
    p[1] = static_cast<unsigned char>(u >> 16);
    p[2] = static_cast<unsigned char>(u >> 8);
    p[3] = static_cast<unsigned char>(u);
    return p + 4;
}
inline unsigned char *PutInt32LE(unsigned char *p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
    return p + 4;
}
inline unsigned char *PutDoubleLE(unsigned char *p, double v) {
    std::memcpy(p, &v, 8);
    return p + 8;
}

} // namespace KVGIS_ShapefileFormat
