/*
 * Writes the points, lines and areas collected by the base class as DXF text, in which a group
 * code on one line is followed by its value on the next. Imp_FinishExportOperation drives the
 * work: it opens a replacement file, puts a formatter with a block buffer in front of it, writes
 * the entities and the end mark, flushes, and only then closes the file set. Lines and areas share
 * one routine that differs by a closed flag.
 */
#include "KVGIS_DXFVectorExportFilter.h"

#include "KVLOW_WINBASE.h"
#include "KV_FileReplacement.h"
#include "KV_FileUtils.h"
#include "KV_InitializationService.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"

#include <w32_kernel.h>

#include <vector>

int KVGIS_DXFVectorExportFilter_LinkAnchor = 0;

namespace {

// Group codes and flag values as they stand on their lines: codes right-aligned in three
// characters, flags in six.
constexpr char Code0[] = "  0";
constexpr char Code2[] = "  2";
constexpr char Code8[] = "  8";
constexpr char Code10[] = " 10";
constexpr char Code20[] = " 20";
constexpr char Code66[] = " 66";
constexpr char Code70[] = " 70";
constexpr char FlagOff[] = "     0";
constexpr char FlagOn[] = "     1";

constexpr int32_t CoordinatePrecision = 9;

// The formatter puts every code, name and number as a piece of its own, and the file sink writes
// each piece straight through; this sink gathers them into blocks for the file.
class BlockSinkReference : public KV_StreamSinkReference {
public:
    explicit BlockSinkReference(const KV_StreamSink &file) : File(file) { Buffer.reserve(BlockSize); }
    // Keeps the bytes in order. With 65,000 buffered and 1,000 arriving, the sum passes 65,536, so
    // the buffer is drained first and the new piece starts the next block. A piece of a full block
    // or more bypasses the buffer, which is empty by then: either it was drained or it held
    // nothing.
    void Put(const void *data, int32_t count) override {
        if (Buffer.size() + size_t(count) > BlockSize)
            Drain();
        if (size_t(count) >= BlockSize) {
            File.Put(data, count);
            return;
        }
        const char *bytes = static_cast<const char *>(data);
        Buffer.insert(Buffer.end(), bytes, bytes + count);
    }
    // Hands the buffered bytes to the file; the file reaches the disk when its replacement puts it
    // in place.
    void Flush() override { Drain(); }

private:
    static constexpr size_t BlockSize = 1 << 16;
    void Drain() {
        if (!Buffer.empty())
            File.Put(Buffer.data(), int32_t(Buffer.size()));
        // Clearing a vector keeps its capacity, so the space reserved in the constructor serves
        // block after block.
        Buffer.clear();
    }
    KV_StreamSink File;
    std::vector<char> Buffer;
};

// Every line ends with a single line feed, whatever the platform.
void Line(KV_TextStreamFormatter &f, const KV_String &text) {
    f << text << "\n";
}

void Layer(KV_TextStreamFormatter &f, const KV_String &layerName) {
    Line(f, Code8);
    Line(f, KV_StringSubs::RemoveWhiteSpace(layerName));
}

void XY(KV_TextStreamFormatter &f, const KVCG_Point &p) {
    Line(f, Code10);
    f << p.x << "\n";
    Line(f, Code20);
    f << p.y << "\n";
}

// Writes one POLYLINE per segment, because a DXF polyline cannot hold a gap. Code 70 carries the
// closed flag, code 66 announces that vertices follow, and SEQEND ends them. The name is taken by
// value so that an empty one can be replaced here.
void OutputLine(KV_TextStreamFormatter &f, const KVCG_Line &geometry, KV_String layerName, bool closed) {
    if (layerName.GetLength() == 0)
        layerName = "Default";
    // A ring that repeats its first point at the end needs four points to be a triangle, and an
    // open line needs two; shorter segments are left out entirely.
    const int32_t fewestPoints = closed ? 4 : 2;
    for (KVCG_LineIterator part = geometry.GetIterator(); part.IsAnotherSegment(); part.NextSegment()) {
        if (part.GetNumPointsInCurrentSegment() < fewestPoints)
            continue;
        Line(f, Code0);
        Line(f, "POLYLINE");
        Layer(f, layerName);
        Line(f, Code70);
        Line(f, closed ? FlagOn : FlagOff);
        Line(f, Code66);
        Line(f, FlagOn);
        // Uses up the points of the current segment; the outer loop then moves to the next one, as
        // it also does after the continue above.
        for (; part.IsAnotherPoint(); part.NextPoint()) {
            Line(f, Code0);
            Line(f, "VERTEX");
            Layer(f, layerName);
            XY(f, part.GetPoint());
        }
        Line(f, Code0);
        Line(f, "SEQEND");
    }
}

void KVGIS_DXFVectorExportFilter_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        KVGIS_RegisterStandardExportFilters();
}

const bool CallbackRegistered =
    (KV_InitializationService::Register(&KVGIS_DXFVectorExportFilter_InitializationServiceCallback), true);

} // namespace

const KVGIS_ExportFilterType &KVGIS_DXFVectorExportFilter::GetExportFilterType() const {
    return KVGIS_DXFVectorExportFilterType::GetInstance();
}

// This filter has no options of its own, so the pointer is ignored, null or not.
void KVGIS_DXFVectorExportFilter::Imp_DecodeFilterSpecificOptions(const FilterSpecificOptionsType *) {}

void KVGIS_DXFVectorExportFilter::OutputEntities(KV_TextStreamFormatter &f) const {
    Line(f, Code0);
    Line(f, "SECTION");
    Line(f, Code2);
    Line(f, "ENTITIES");
    OutputPoints(f);
    OutputLines(f);
    OutputAreas(f);
    Line(f, Code0);
    Line(f, "ENDSEC");
}

void KVGIS_DXFVectorExportFilter::OutputPoints(KV_TextStreamFormatter &f) const {
    for (KV_ReadOnlyIterator<PointInfoType> it = GetPoints().GetIterator(); it.IsValid(); it.Increment()) {
        Line(f, Code0);
        Line(f, "POINT");
        Layer(f, it.Value().LayerName);
        XY(f, it.Value().Point);
    }
}

void KVGIS_DXFVectorExportFilter::OutputLines(KV_TextStreamFormatter &f) const {
    for (KV_ReadOnlyIterator<LineInfoType> it = GetLines().GetIterator(); it.IsValid(); it.Increment())
        OutputLine(f, it.Value().Line, it.Value().LayerName, false);
}

void KVGIS_DXFVectorExportFilter::OutputAreas(KV_TextStreamFormatter &f) const {
    for (KV_ReadOnlyIterator<AreaInfoType> it = GetAreas().GetIterator(); it.IsValid(); it.Increment())
        OutputLine(f, it.Value().Area, it.Value().LayerName, true);
}

void KVGIS_DXFVectorExportFilter::OutputFileEpilog(KV_TextStreamFormatter &f) const {
    Line(f, Code0);
    Line(f, "EOF");
}

void KVGIS_DXFVectorExportFilter::Imp_FinishExportOperation() const {
    KV_FileName target = GetSharedOptions()->DestinationBaseFile;
    // Replaces an extension already there, so "plan.shp" is written as "plan.dxf".
    // GetExampleOutputFileDescription applies the same rule and has to stay in step.
    target.SetExtension("dxf", KV_FileName::ReplaceExisting);
    // A failed or interrupted export leaves an older file of the same name as it was; a target that
    // cannot be replaced (a folder of that name, say) is an ordinary error.
    WriteOutputFiles([this, &target](KV_FileReplacementSet &files) {
        {
            // The inner block ends the formatter's life before CloseFiles runs. The flush before
            // that pushes out the last partly filled block, which would otherwise still sit in the
            // buffer.
            KV_TextStreamFormatter f(KV_StreamSink(new BlockSinkReference(files.Create(target))));
            f.Set<KV_TextFormatterAttributeType_Precision>(CoordinatePrecision);
            OutputEntities(f);
            OutputFileEpilog(f);
            f << KV_Flush;
        }
        files.CloseFiles();
    });
    // Reached only when writing returned without an exception, so a failed export is not noted as
    // written.
    NoteFileWritten(target);
}

const KVGIS_DXFVectorExportFilterType &KVGIS_DXFVectorExportFilterType::GetInstance() {
    static const KVGIS_DXFVectorExportFilterType instance;
    return instance;
}

KV_String KVGIS_DXFVectorExportFilterType::GetName() const {
    return "AutoCAD Drawing Interchange Format (DXF)";
}

KV_String KVGIS_DXFVectorExportFilterType::GetRegistryKeyName() const {
    return "DXF";
}

KVGIS_ExportFilter *KVGIS_DXFVectorExportFilterType::CreateNew() const {
    return new KVGIS_DXFVectorExportFilter;
}

KV_String KVGIS_DXFVectorExportFilterType::GetExampleOutputFileDescription(
    const KV_FileName &destinationBaseFile) const {
    KV_FileName example = destinationBaseFile;
    example.SetExtension("dxf", KV_FileName::ReplaceExisting);
    return example.GetShortestPathName();
}

bool KVGIS_DXFVectorExportFilterType::Cust_GetSupportsLayerNameAttribute() const {
    return true;
}
