#pragma once
// Shared pieces of the CADRG tests: the synthetic map of make_cadrg.py copied into a scratch folder,
// its named fields (layout.txt) patched in the byte order of their file, the known picture the
// frames encode, and views drawn on a GIS canvas in the equirectangular projection the layer asks
// for.

#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGISShapefileTestSupport.h"
#include "KVGIS_CADRGDataset.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_ProjectionFamily.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace KVGISCADRGTest {

using KVGISShapefileTest::ReportedErrors;

inline std::string FixtureFolder() {
    return std::string(SONDREL_SOURCE_DIR) + "/lib/KVGIS/tests/data/cadrg";
}

// The frames of the map, in the order of its table of contents.
struct FrameInfo {
    const char *Name;
    int32_t Column, Row;
};
inline const std::vector<FrameInfo> &Frames() {
    static const std::vector<FrameInfo> frames = {
        {"C0R0PLLE.TL1", 0, 0}, {"C1R0PLBE.TL1", 1, 0}, {"C0R1NIBE.TL1", 0, 1}, {"C1R1NILE.TL1", 1, 1}};
    return frames;
}
constexpr double MapWest = 10.0, MapSouth = 50.0, FrameWidth = 0.25, FrameHeight = 0.2;
constexpr int32_t FramePixels = 1536;
constexpr int32_t BandPixels = 512;
// The subframe (column, row from the north) that the last frame's mask marks absent.
constexpr int32_t AbsentColumn = 0, AbsentRow = 5;

// The known picture: X from the west and Y from the north edge of the rectangle, in pixels.
inline uint8_t PictureIndex(int32_t x, int32_t y) {
    return static_cast<uint8_t>(36 * std::min(5, x / BandPixels) + 6 * std::min(5, y / BandPixels) +
                                (x + 2 * y) % 6);
}
inline KVR_Color CubeColor(int32_t i) {
    return KVR_Color(static_cast<uint8_t>(51 * (i / 36)), static_cast<uint8_t>(51 * (i / 6 % 6)),
                     static_cast<uint8_t>(51 * (i % 6)));
}

struct Field {
    int64_t Offset;
    int32_t Size;
    bool BigEndian;
};

inline const std::map<std::string, Field> &Layout() {
    static const std::map<std::string, Field> layout = [] {
        std::map<std::string, Field> m;
        std::ifstream in(FixtureFolder() + "/layout.txt");
        std::string file, name, order;
        int64_t offset;
        int32_t size;
        while (in >> file >> name >> offset >> size >> order)
            m[file + " " + name] = {offset, size, order == "big"};
        return m;
    }();
    return layout;
}

// One change to one named field of one file.
struct Patch {
    std::string File;
    std::string Name;
    enum Kind { Integer, AddToDouble, Text } How = Integer;
    uint64_t Value = 0;
    double Delta = 0;
    std::string Chars;
};
inline Patch SetInt(std::string file, std::string name, uint64_t value) {
    return {std::move(file), std::move(name), Patch::Integer, value, 0, ""};
}
inline Patch AddDouble(std::string file, std::string name, double delta) {
    return {std::move(file), std::move(name), Patch::AddToDouble, 0, delta, ""};
}
inline Patch SetText(std::string file, std::string name, std::string chars) {
    return {std::move(file), std::move(name), Patch::Text, 0, 0, std::move(chars)};
}

// A scratch copy of the map whose files the test may damage.
class CADRGTest : public KVGISShapefileTest::ShapefileTest {
protected:
    void SetUp() override {
        ShapefileTest::SetUp();
        std::filesystem::copy(FixtureFolder(), Root / "map", std::filesystem::copy_options::recursive);
    }

    // A file of the map as the programs name it; MapFile names it as the system does.
    std::string MapPath(const std::string &rel) const { return sondrel_test::ProgramPath(MapFile(rel)); }
    std::filesystem::path MapFile(const std::string &rel) const { return Root / "map" / rel; }
    KV_FileName TableOfContents() const { return KV_FileName(MapPath("A.TOC").c_str()); }
    // The NITF-wrapped, big-endian table in place of the plain one.
    void UseNITFTableOfContents() const {
        std::filesystem::copy_file(MapFile("A_NITF.TOC"), MapFile("A.TOC"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    KVGIS_CADRGLoadOptions Options(double brightness = 0, double contrast = 0) const {
        KVGIS_CADRGLoadOptions o;
        o.TableOfContentsFile = TableOfContents();
        o.BrightnessAmount = brightness;
        o.ContrastAmount = contrast;
        return o;
    }

    std::string Bytes(const std::string &rel) const {
        std::ifstream in(MapFile(rel), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void SetBytes(const std::string &rel, const std::string &bytes) const {
        std::ofstream(MapFile(rel), std::ios::binary | std::ios::trunc) << bytes;
    }
    void Truncate(const std::string &rel, size_t length) const {
        SetBytes(rel, Bytes(rel).substr(0, length));
    }

    // A patched field that is not in the layout fails the test rather than patching nothing.
    void Apply(const Patch &p) const {
        // The A.TOC copy of the NITF table keeps the layout of its own file.
        const std::string layoutFile = p.File;
        const auto it = Layout().find(layoutFile + " " + p.Name);
        ASSERT_NE(it, Layout().end()) << p.File << " " << p.Name;
        const Field &f = it->second;
        std::string b = Bytes(p.File);
        ASSERT_LE(f.Offset + f.Size, static_cast<int64_t>(b.size()));
        if (p.How == Patch::Text) {
            b.replace(static_cast<size_t>(f.Offset), p.Chars.size(), p.Chars);
        } else if (p.How == Patch::AddToDouble) {
            ASSERT_EQ(f.Size, 8);
            unsigned char raw[8];
            std::memcpy(raw, b.data() + f.Offset, 8);
            if (f.BigEndian)
                std::reverse(raw, raw + 8);
            double v;
            std::memcpy(&v, raw, 8);
            v += p.Delta;
            std::memcpy(raw, &v, 8);
            if (f.BigEndian)
                std::reverse(raw, raw + 8);
            b.replace(static_cast<size_t>(f.Offset), 8, reinterpret_cast<const char *>(raw), 8);
        } else {
            for (int32_t i = 0; i < f.Size; ++i) {
                const int32_t shift = 8 * (f.BigEndian ? f.Size - 1 - i : i);
                b[static_cast<size_t>(f.Offset + i)] = static_cast<char>((p.Value >> shift) & 0xFF);
            }
        }
        SetBytes(p.File, b);
    }
    int64_t OffsetOf(const std::string &file, const std::string &name) const {
        const auto it = Layout().find(file + " " + name);
        return it == Layout().end() ? -1 : it->second.Offset;
    }
};

// The equirectangular projection about the map's centre, as the layer asks for it.
inline KVGIS_CoordinateSystem MapProjection() {
    const KVGIS_CoordinateSystemOptions_Equirectangular o(KV_Point<double>(10.25, 50.2),
                                                          KV_Point<double>(0, 0),
                                                          KVGIS_CoordinateSystem::GetBaseDistanceUnits());
    return KVGIS_CreateCoordinateSystem_Equirectangular(
        o, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

// A recording picture canvas whose rough clipping area is exactly the given box of the projection.
inline std::unique_ptr<RecordingCanvas> ViewCanvas(const KVGIS_BBox &projectionBox) {
    auto canvas = std::make_unique<RecordingCanvas>();
    canvas->Initialize();
    const KVPIC_BBox area = canvas->GetRoughClippingAreaInCanvasCoords();
    const double sx = area.width / projectionBox.width, sy = area.height / projectionBox.height;
    canvas->SetUserToCanvasTransformation(KVCG_AffineTransformation(area.x - projectionBox.x * sx, sx, 0,
                                                                    area.y - projectionBox.y * sy, 0, sy));
    return canvas;
}

// The projection box of a long-lat box.
inline KVGIS_BBox ProjectionBox(const KVGIS_BBox &longLat) {
    return KVGIS_TransformBoundingBox(longLat, KVGIS_GetWGS84LongLatCoordinateSystem(), MapProjection());
}

} // namespace KVGISCADRGTest
