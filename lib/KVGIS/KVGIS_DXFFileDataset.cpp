/*
 * Loads points, lines and polylines from a text DXF file, converts them to long/lat and keeps them
 * in three arrays with a bounding box computed on demand. The constructor checks that the file
 * exists and starts like a DXF file before LoadFromFile parses it. DXFEntityReader walks the file
 * as pairs of group code and value, holding one current group; each entity method consumes its own
 * groups and leaves the next group of code 0 for its caller to judge. The arrays are filled only
 * after the whole file was read, and a caught error is reported and leaves the dataset empty.
 */
#include "KVGIS_DXFFileDataset.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemTransformation.h"

#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_FreeFormatTextStreamParser.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

constexpr char SourceFile[] = "lib/KVGIS/KVGIS_DXFFileDataset";

// One code and value pair. The code decides which value field is meaningful, so it must be tested
// before a number is read.
struct DXFGroup {
    int32_t GroupCode = 0;
    int32_t IntegerValue = 0;
    double RealValue = 0;
    KV_String StringValue;

    bool Is(int32_t code, const char *value) const { return GroupCode == code && StringValue == value; }
};

// Removes spaces only, not tabs, so that names can be compared exactly: "LINE " becomes "LINE". A
// string of blanks becomes empty.
KV_String StripBlanks(const KV_String &s) {
    int32_t b = 0, e = s.GetLength();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return b == 0 && e == s.GetLength() ? s : KV_String(s.GetCharPtr() + b, e - b);
}

void GetNextGroup(KV_FreeFormatTextStreamParser &parser, DXFGroup &group) {
    group.GroupCode = parser.GetInt32(0, 2147483647);
    // The value stands on the line after its code.
    parser.SkipRestOfLine();
    const int32_t code = group.GroupCode;
    // The text is cleared for each group, while the two numbers keep what an earlier group left in
    // them.
    group.StringValue = KV_String();
    if ((code >= 0 && code <= 9) || code == 999) {
        group.StringValue = StripBlanks(parser.GetRestOfLine());
    } else if (code >= 60 && code <= 79) {
        group.IntegerValue = parser.GetInt32(INT32_MIN, INT32_MAX);
        parser.SkipRestOfLine();
    } else if ((code >= 10 && code <= 59) || (code >= 210 && code <= 239)) {
        group.RealValue = parser.GetDouble(-DBL_MAX, DBL_MAX);
        parser.SkipRestOfLine();
    } else {
        // Values of other codes are passed over unparsed, but their line must still be consumed or
        // the next code would be read from it.
        parser.SkipRestOfLine();
    }
}

// Reads the entities of one section; each list is gathered in a vector and copied once at the end.
class DXFEntityReader {
public:
    // Both arguments are kept as references and must outlive the reader.
    DXFEntityReader(KV_FreeFormatTextStreamParser &parser,
                    const KVGIS_CoordinateSystemTransformation &toLongLat)
        : Parser(parser), ToLongLat(toLongLat) {}

    // Reads the file from its first group; returns at (0, "EOF").
    void ReadFile() {
        Next();
        while (!Group.Is(0, "EOF")) {
            if (Group.Is(0, "SECTION")) {
                Next();
                // Checked here because the Next at the end of the loop would step past the end
                // group.
                if (Group.Is(0, "EOF"))
                    return;
                if (Group.Is(2, "BLOCKS") || Group.Is(2, "ENTITIES")) {
                    if (!ReadEntities())
                        return;
                    // ReadEntities has already moved past ENDSEC, so another Next would swallow
                    // the group that opens the following section.
                    continue;
                }
            }
            Next();
        }
    }

    std::vector<KVGIS_DXFFileDataset_PointInfoStruct> Points;
    std::vector<KVCG_Line> Lines;
    std::vector<KVCG_Polygon> Areas;

private:
    void Next() { GetNextGroup(Parser, Group); }
    // A point beyond any place of the earth, or one its system cannot place, is refused naming the
    // line of the file: drawn, it would reach the transformations of the layer.
    KV_Point<double> Transformed(double x, double y) const {
        const KV_Point<double> p = ToLongLat.Transform(KV_Point<double>(x, y));
        // The raw values are tested as well as the result, because a map such as the identity
        // returns a finite point for any finite size: 5e9 would come through unchanged.
        if (std::fabs(x) > KVGIS_MostCoordinateOfAFile || std::fabs(y) > KVGIS_MostCoordinateOfAFile ||
            !std::isfinite(p.x) || !std::isfinite(p.y))
            Parser.RaiseError(
                KV_Format("The point ({$1}, {$2}) lies beyond what the file's coordinate system holds.",
                          KV_FieldNumberText(x), KV_FieldNumberText(y)));
        return p;
    }

    // False when the file's end group was met inside the section.
    bool ReadEntities() {
        Next();
        for (;;) {
            // Passes over groups that belong to no entity, such as the section's name on entry.
            if (Group.GroupCode != 0) {
                Next();
            } else if (Group.StringValue == "ENDSEC") {
                Next();
                return true;
            } else if (Group.StringValue == "EOF") {
                return false;
            } else if (Group.StringValue == "POINT") {
                ReadPoint();
            } else if (Group.StringValue == "LINE") {
                ReadLine();
            } else if (Group.StringValue == "POLYLINE") {
                ReadPolyline();
            } else {
                // Unhandled entities, and the SEQEND after a polyline, are skipped up to the next
                // code 0. The loop steps first because the current group has code 0 itself.
                do
                    Next();
                while (Group.GroupCode != 0);
            }
        }
    }

    // Reads the groups of the current entity or vertex up to the next group of code 0, taking X
    // and Y from the given codes.
    void ReadXY(int32_t xCode, int32_t yCode, double &x, double &y) {
        for (Next(); Group.GroupCode != 0; Next()) {
            if (Group.GroupCode == xCode)
                x = Group.RealValue;
            else if (Group.GroupCode == yCode)
                y = Group.RealValue;
        }
    }

    void ReadPoint() {
        double x = 0, y = 0;
        ReadXY(10, 20, x, y);
        Points.push_back({Transformed(x, y)});
    }

    // Gathers both ends in one pass, since the groups cannot be read a second time. A coordinate
    // that is absent stays 0.
    void ReadLine() {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        for (Next(); Group.GroupCode != 0; Next()) {
            switch (Group.GroupCode) {
            case 10:
                x1 = Group.RealValue;
                break;
            case 20:
                y1 = Group.RealValue;
                break;
            case 11:
                x2 = Group.RealValue;
                break;
            case 21:
                y2 = Group.RealValue;
                break;
            default:
                break;
            }
        }
        // Two points and one slot for the segment.
        KVCG_Line line(3);
        line.BeginSegment();
        line.AddPoint(Transformed(x1, y1));
        line.AddPoint(Transformed(x2, y2));
        line.EndSegment();
        Lines.push_back(line);
    }

    void ReadPolyline() {
        bool closed = false;
        for (Next(); Group.GroupCode != 0; Next())
            if (Group.GroupCode == 70)
                closed = (Group.IntegerValue & 1) != 0;
        // The list is a member so that its storage is reused from one polyline to the next.
        Vertices.clear();
        // Ends at the first entity that is not a vertex, which stays current for ReadEntities.
        while (Group.Is(0, "VERTEX")) {
            double x = 0, y = 0;
            ReadXY(10, 20, x, y);
            Vertices.push_back(Transformed(x, y));
        }
        if (closed) {
            // Room for the vertices, a closing point and the segment: four vertices take 6 slots.
            KVCG_Polygon area(static_cast<int32_t>(Vertices.size()) + 2);
            area.BeginSegment();
            for (const KV_Point<double> &p : Vertices)
                area.AddPoint(p);
            // Without vertices there is no first point to repeat.
            if (!Vertices.empty())
                area.InsureLastPointEqualsFirst();
            area.EndSegment();
            Areas.push_back(area);
        } else {
            KVCG_Line line(static_cast<int32_t>(Vertices.size()) + 1);
            line.BeginSegment();
            for (const KV_Point<double> &p : Vertices)
                line.AddPoint(p);
            line.EndSegment();
            Lines.push_back(line);
        }
    }

    KV_FreeFormatTextStreamParser &Parser;
    const KVGIS_CoordinateSystemTransformation &ToLongLat;
    DXFGroup Group;
    std::vector<KV_Point<double>> Vertices;
};

// Sets the length once and converts item by item; lines and polygons are wrapped in their info
// structs on the way.
template <class Struct, class Item> KV_Array<Struct> ArrayOf(const std::vector<Item> &items) {
    KV_Array<Struct> array;
    array.SetLength_Destructive(static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        array[static_cast<int32_t>(i)] = Struct(items[i]);
    return array;
}

// Keyed by the load options, so the file name and the coordinate system together select a dataset.
KV_CachedDataManager<KVGIS_DXFLoadOptions, KVGIS_DXFFileDataset> DXFDatasetCachedDataManager;

} // namespace

// Coordinates are taken as long/lat unless the caller sets another system.
KVGIS_DXFLoadOptions::KVGIS_DXFLoadOptions() : CoordinateSystem(KVGIS_CreateCoordinateSystem_LongLat()) {}

// Options that compare equal must hash equal, so only fields that take part in their comparison
// belong here.
uint32_t KV_Quick32BitHash(const KVGIS_DXFLoadOptions &options) {
    KV_Hasher h;
    h << options.Filename << options.CoordinateSystem;
    return h.GetHash().GetLower32Bits();
}

KVGIS_DXFFileDataset::KVGIS_DXFFileDataset(const KVGIS_DXFLoadOptions &options) {
    const KV_String name = options.Filename.GetShortestPathName();
    // Existence is tested first because ContainsDXFData also answers false for a file it cannot
    // open, and a missing file would be reported as an invalid one.
    if (!KV_FileUtils::FileExists(options.Filename))
        KV_ReportError("Cannot open file", "The DXF file '" + name + "' could not be found.\n",
                       KV_ReportErrorLevel_Error);
    else if (!ContainsDXFData(options.Filename))
        KV_ReportError("Cannot read DXF file",
                       "The file '" + name + "' does not appear to be a valid DXF file.\n",
                       KV_ReportErrorLevel_Error);
    else
        LoadFromFile(options);
}

void KVGIS_DXFFileDataset::LoadFromFile(const KVGIS_DXFLoadOptions &options) {
    Clear();
    try {
        KV_FreeFormatTextStreamParser parser(options.Filename, KV_String(), 0);
        // Named and declared before the reader, which refers to it throughout the parse.
        const KVGIS_CoordinateSystemTransformation toLongLat =
            KVGIS_GetTransformation(options.CoordinateSystem, KVGIS_CreateCoordinateSystem_LongLat());
        DXFEntityReader reader(parser, toLongLat);
        reader.ReadFile();
        PointInfo = ArrayOf<KVGIS_DXFFileDataset_PointInfoStruct>(reader.Points);
        LineInfo = ArrayOf<KVGIS_DXFFileDataset_LineInfoStruct>(reader.Lines);
        AreaInfo = ArrayOf<KVGIS_DXFFileDataset_AreaInfoStruct>(reader.Areas);
    } catch (KV_Exception &e) {
        // Adds the path to the parser's own message before it is shown.
        e.AppendToDescription("This error occurred while attempting to read AutoCAD DXF file \"" +
                              options.Filename.GetPathName() + "\".");
        KV_ReportError("Error reading AutoCAD DXF File", e.GetDescription(), KV_ReportErrorLevel_Error);
        Clear();
    }
}

void KVGIS_DXFFileDataset::Clear() {
    PointInfo.SetLength_Destructive(0);
    LineInfo.SetLength_Destructive(0);
    AreaInfo.SetLength_Destructive(0);
    BoundingBoxCacheValid = false;
    BoundingBoxCache = KV_Rectangle<double>();
}

// Like the two setters after it, replaces one array and drops the cached box, which may no longer
// fit. Code that changes an array any other way has to do the same.
void KVGIS_DXFFileDataset::SetPointInfo(const KV_Array<KVGIS_DXFFileDataset_PointInfoStruct> &points) {
    PointInfo = points;
    BoundingBoxCacheValid = false;
}

void KVGIS_DXFFileDataset::SetLineInfo(const KV_Array<KVGIS_DXFFileDataset_LineInfoStruct> &lines) {
    LineInfo = lines;
    BoundingBoxCacheValid = false;
}

void KVGIS_DXFFileDataset::SetAreaInfo(const KV_Array<KVGIS_DXFFileDataset_AreaInfoStruct> &areas) {
    AreaInfo = areas;
    BoundingBoxCacheValid = false;
}

// Computes the box on the first call after a change and returns the stored one until the next.
KV_Rectangle<double> KVGIS_DXFFileDataset::GetBoundingBox() const {
    if (!BoundingBoxCacheValid)
        ValidateBoundingBoxCache();
    return BoundingBoxCache;
}

void KVGIS_DXFFileDataset::ValidateBoundingBoxCache() const {
    KV_AssertText(!BoundingBoxCacheValid, "not BoundingBoxCacheValid", SourceFile);
    KV_Rectangle<double> box;
    bool started = false;
    auto join = [&](const KV_Rectangle<double> &r) {
        // The first rectangle is taken as it is, so the default box never enters the union. Points
        // (10, 50) and (12, 53) give a box at (10, 50), 2 wide and 3 high.
        box = started ? KV_Union(box, r) : r;
        started = true;
    };
    for (int32_t i = 0; i < PointInfo.GetLength(); ++i)
        join(KV_Rectangle<double>(PointInfo[i].Point.x, PointInfo[i].Point.y, 0, 0));
    for (int32_t i = 0; i < LineInfo.GetLength(); ++i)
        join(LineInfo[i].Line.GetBoundingBox());
    for (int32_t i = 0; i < AreaInfo.GetLength(); ++i)
        join(AreaInfo[i].Area.GetBoundingBox());
    // With no items the default rectangle is stored and marked valid as well.
    BoundingBoxCache = box;
    BoundingBoxCacheValid = true;
}

// Looks only at the first three bytes, which must be the code 0 padded to three characters. A file
// whose first code lacks the padding does not pass, nor does one that opens with a 999 comment.
// Exceptions while opening or reading count as "no".
bool KVGIS_DXFFileDataset::ContainsDXFData(const KV_FileName &fileName) {
    try {
        KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName, 0);
        // The length is checked before reading, so a shorter file is answered without asking for
        // bytes it does not have.
        if (source.GetLength() < 3)
            return false;
        char start[3];
        source.Get(start, 3);
        return start[0] == ' ' && start[1] == ' ' && start[2] == '0';
    } catch (...) {
        return false;
    }
}

bool KVGIS_DXFFileDataset_ContainsDXFData(const KV_FileName &fileName) {
    return KVGIS_DXFFileDataset::ContainsDXFData(fileName);
}

// Goes through the shared manager rather than constructing a dataset directly.
KVGIS_DXFFileDatasetHandle KVGIS_DXFFileDataset_GetHandle(const KVGIS_DXFLoadOptions &options) {
    return DXFDatasetCachedDataManager.GetHandle(options);
}
