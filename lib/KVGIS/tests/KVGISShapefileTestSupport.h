#pragma once
// Shared pieces of the shapefile and layer tests: a byte-by-byte builder of main files (any record, any
// count, damaged on purpose), UTM systems, dBase tables of numbered rows, a scratch folder per test, and the
// errors reported while a test runs.

#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_ShapefileFileDataset.h"

#include "KVDBF_Utils.h"

#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileStreamSource.h"

#include "SondrelProgramText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace KVGISShapefileTest {

inline std::string StdString(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// A UTM zone of the northern hemisphere on WGS 84 (or on the application's default datum).
inline KVGIS_CoordinateSystem UtmZone(int32_t zone, KVGIS_Datum_StandardType datum = KVGIS_Datum_WGS84) {
    return KVGIS_CreateCoordinateSystem_UTM(KVGIS_CoordinateSystemOptions_UTM(zone, 500000, 0),
                                            KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(datum)));
}

struct Pt {
    double x, y;
};

inline void PutLE32(std::string &b, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
inline void PutBE32(std::string &b, int32_t v) {
    for (int i = 3; i >= 0; --i)
        b += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}
inline void PutDouble(std::string &b, double v) {
    char c[8];
    std::memcpy(c, &v, 8);
    b.append(c, 8);
}
inline int32_t GetBE32(const std::string &b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return static_cast<int32_t>(v);
}
inline int32_t GetLE32(const std::string &b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return static_cast<int32_t>(v);
}
inline double GetDouble(const std::string &b, size_t at) {
    double v;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

// Record contents, shape type first.
inline std::string PointContent(int32_t type, Pt p, int extraDoubles = 0) {
    std::string c;
    PutLE32(c, type);
    PutDouble(c, p.x);
    PutDouble(c, p.y);
    for (int i = 0; i < extraDoubles; ++i)
        PutDouble(c, 99.0);
    return c;
}
inline std::string MultiPointContent(const std::vector<Pt> &points, int32_t declaredCount = INT32_MIN) {
    std::string c;
    PutLE32(c, 8);
    for (int i = 0; i < 4; ++i)
        PutDouble(c, 0.0);
    PutLE32(c, declaredCount != INT32_MIN ? declaredCount : static_cast<int32_t>(points.size()));
    for (const Pt &p : points) {
        PutDouble(c, p.x);
        PutDouble(c, p.y);
    }
    return c;
}
// A line or area record; the part starts are computed unless given, and a count other than the
// points' own may be declared (INT32_MIN: the real count), as for a multipoint's count. Z and M ranges and
// values are appended as the type asks (withMeasures false leaves out a Z record's optional M part).
inline std::string PolyContent(int32_t type, const std::vector<std::vector<Pt>> &parts,
                               bool withMeasures = true, const std::vector<int32_t> *starts = nullptr,
                               int32_t declaredPoints = INT32_MIN) {
    std::string c;
    PutLE32(c, type);
    for (int i = 0; i < 4; ++i)
        PutDouble(c, 0.0);
    int32_t n = 0;
    for (const auto &part : parts)
        n += static_cast<int32_t>(part.size());
    PutLE32(c, starts ? static_cast<int32_t>(starts->size()) : static_cast<int32_t>(parts.size()));
    PutLE32(c, declaredPoints != INT32_MIN ? declaredPoints : n);
    if (starts) {
        for (int32_t s : *starts)
            PutLE32(c, s);
    } else {
        int32_t start = 0;
        for (const auto &part : parts) {
            PutLE32(c, start);
            start += static_cast<int32_t>(part.size());
        }
    }
    for (const auto &part : parts)
        for (const Pt &p : part) {
            PutDouble(c, p.x);
            PutDouble(c, p.y);
        }
    const bool hasZ = type >= 10 && type < 20;
    const bool hasM = (hasZ && withMeasures) || (type >= 20 && type < 30);
    for (int block = 0; block < (hasZ ? 1 : 0) + (hasM ? 1 : 0); ++block) {
        PutDouble(c, -1.0);
        PutDouble(c, 1.0);
        for (int32_t i = 0; i < n; ++i)
            PutDouble(c, 7.0);
    }
    return c;
}
inline std::string NullContent() {
    std::string c;
    PutLE32(c, 0);
    return c;
}

// A main file: the 100-byte header, then records numbered from 1.
class ShpBuilder {
public:
    explicit ShpBuilder(int32_t shapeType = 1) {
        PutBE32(Bytes, 9994);
        for (int i = 0; i < 5; ++i)
            PutBE32(Bytes, 0);
        PutBE32(Bytes, 50);
        PutLE32(Bytes, 1000);
        PutLE32(Bytes, shapeType);
        for (int i = 0; i < 8; ++i)
            PutDouble(Bytes, 0.0);
    }
    // A declared content length in words other than the content's own, for damaged files.
    ShpBuilder &Add(const std::string &content, int32_t declaredWords = INT32_MIN) {
        PutBE32(Bytes, ++Number);
        PutBE32(Bytes, declaredWords != INT32_MIN ? declaredWords : static_cast<int32_t>(content.size() / 2));
        Bytes += content;
        return *this;
    }
    std::string Finish() const {
        std::string b = Bytes;
        const int32_t words = static_cast<int32_t>(b.size() / 2);
        std::string len;
        PutBE32(len, words);
        b.replace(24, 4, len);
        return b;
    }

private:
    std::string Bytes;
    int32_t Number = 0;
};

// A table of one integer field "ID" holding the given values.
inline KVADT_Table IdTable(const std::vector<int32_t> &ids) {
    KVADT_RecordSchema s;
    s.AddField("ID", KVADT_Int32);
    KVADT_Table t(s, "Attributes", static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) {
        KVADT_Record r(s);
        r.AssignDefaultValueToAllFields();
        KVADT_Int32Datatype::SetValue(r, 0, id);
        t.AppendRecord(r);
    }
    return t;
}

// The numeric value of a record's field, whatever numeric type the dBase reader gave it.
inline double NumericField(const KVADT_Record &record, int32_t field) {
    return KVDBF_Utils::GetNumericValue(record.GetRecordSchema().GetFieldDatatype(field),
                                        record.AccessField_ReadOnly(field));
}

inline std::vector<std::string> &ReportedErrors() {
    static std::vector<std::string> errors;
    return errors;
}
inline void RecordReportedError(const KV_Exception &e, KV_ReportErrorLevelType) {
    ReportedErrors().push_back(StdString(e.GetName()) + "|" + StdString(e.GetDescription()));
}

// A scratch folder of the test's own, errors recorded instead of shown, assertions thrown.
class ShapefileTest : public testing::Test {
protected:
    void SetUp() override {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        Root = std::filesystem::temp_directory_path() /
               ("kvgis_shp_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root);
        ReportedErrors().clear();
        KV_SetErrorReportFunction(&RecordReportedError);
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }
    // A file of the scratch folder as the programs name it (their code page), and as the system
    // does, for std::filesystem and the streams.
    std::string Path(const std::string &name) const { return sondrel_test::ProgramPath(System(name)); }
    std::filesystem::path System(const std::string &name) const { return Root / name; }
    void WriteFile(const std::string &name, const std::string &bytes) const {
        std::ofstream(System(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string &name) const {
        std::ifstream in(System(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteTable(const std::string &name, const KVADT_Table &table) const {
        KV_SeekableStreamSink sink = KV_CreateFileStreamSink(KV_String(Path(name).c_str()), 0);
        KVDBF_Utils::WriteTable(sink, table);
    }
    KVGIS_ShapefileLoadOptions Options(const std::string &name, bool attributes = false) const {
        KVGIS_ShapefileLoadOptions o;
        o.Filename = KV_FileName(Path(name).c_str());
        o.ResolvedFilename = o.Filename;
        o.LoadAttributeData = attributes;
        return o;
    }

    std::filesystem::path Root;
};

} // namespace KVGISShapefileTest
