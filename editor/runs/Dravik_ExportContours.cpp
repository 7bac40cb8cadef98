#include "Dravik_ExportContours.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_ContourMetadataSet.h"
#include "Dravik_Message.h"
#include "Dravik_RunSteps.h"

#include "KVADT_Record.h"
#include "KVCG_Smooth.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_ContinuousLongitudes.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_Picture.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_ProgressReportService.h"
#include "KV_ToString.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include <vector>

namespace {

// The contours are drawn at 1:1000, where one canvas unit is one unit of the grid's plane, so that
// the smoothing lengths below are plane lengths.
constexpr double ExportScaleRatio = 1000;

enum LevelRecordField : int32_t { Field_Level, Field_LevelUnits };

// One record for every line: each level overwrites its values before the line is drawn.
KVADT_Record &LevelRecord() {
    static KVADT_Record record = [] {
        KVADT_RecordSchema schema;
        schema.AddField("Level", KVADT_Double);
        schema.AddField("LevelUnits", KVADT_String);
        return KVADT_Record(schema);
    }();
    return record;
}

// The units text of the grid's metric section, or empty without one.
KV_String GridUnitsText(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_MTRC *metric = SRBGF_SectionTreeUtil_FindSection_MTRC(tree);
    return metric ? metric->Units : KV_String();
}

bool HasArea(const KV_Rectangle<double> &box) {
    return box.width > 0 && box.height > 0;
}

// Draws the contour lines of every level of the contours chunk, in stored order, one line per ring,
// and keeps the long-lat box of what it drew.
class Dravik_ContourDrawingPicture : public KVGIS_Picture {
public:
    Dravik_ContourDrawingPicture(const SRBGF_SectionTree &tree, const Dravik_Chunk_Contours &contours)
        : Tree(tree), Contours(contours) {}

    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override {
        return SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(Tree);
    }

    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &coordinateSystem) const override {
        coordinateSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(Tree);
        area = KVCG_Polygon(SRBGF_SectionTreeUtil_FindAreaOfInterest(Tree, coordinateSystem));
    }

    void RenderGISPicture(KVGIS_Canvas &canvas) const override;

    const KV_Rectangle<double> &GetContourExtent() const { return ContourExtent; }
    // Whether the last rendering drew any line: levels that cut nothing draw none.
    bool DrewLines() const { return NumLinesDrawn > 0; }

private:
    // Each ring of the level's contour is a line of its own, so that every closed or open contour
    // line becomes one single-part feature carrying the level.
    void DrawRings(KVGIS_Canvas &canvas, const KVCG_Polygon &contour) const;
    void WidenExtent(const KVCG_Polygon &contour, const KVGIS_CoordinateSystemTransformation &toLongLat,
                     KVGIS_ContinuousLongitudes &longitudes) const;

    const SRBGF_SectionTree &Tree;
    const Dravik_Chunk_Contours &Contours;
    // West longitude, south latitude, width and height in WGS 84 degrees; rendering updates it. The
    // longitudes are carried on past ±180° from the grid's centre, so a grid across the antimeridian
    // gets its own extent, not the whole globe.
    mutable KV_Rectangle<double> ContourExtent{0, 0, 0, 0};
    mutable int32_t NumLinesDrawn = 0;
};

void Dravik_ContourDrawingPicture::RenderGISPicture(KVGIS_Canvas &canvas) const {
    const KV_Array<double> &levels = Contours.GetContourLevels();
    canvas.SetToDefaultGraphicsState();
    // Only the points that carry information, those of the contour itself, are smoothed; the
    // stretches along the grid's defined-area boundary stay as they are.
    canvas.TurnSmoothingOn(
        KVCG_SmoothingParametersType(1.0, 3.0, 2.0, SmoothFlag_SmoothWhereDifferent, nullptr));
    const KVGIS_CoordinateSystem plane = SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(Tree);
    canvas.SetCoordinateSystem(plane);
    const KV_String units = GridUnitsText(Tree);
    const KVGIS_CoordinateSystemTransformation toLongLat =
        KVGIS_GetTransformation(plane, KVGIS_GetWGS84LongLatCoordinateSystem());
    ContourExtent = KV_Rectangle<double>(0, 0, 0, 0);
    NumLinesDrawn = 0;
    const KVGIS_CoordinateSystem gridSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(Tree);
    const KV_Rectangle<double> area = SRBGF_SectionTreeUtil_FindAreaOfInterest(Tree, gridSystem);
    KVGIS_ContinuousLongitudes longitudes(
        KVGIS_Transform(KVGIS_Point(area.x + area.width / 2, area.y + area.height / 2), gridSystem,
                        KVGIS_GetWGS84LongLatCoordinateSystem())
            .x);

    KV_ProgressReportService_Task task("Computing contours", levels.GetLength());
    // Every level from one call: a regular grid finds them all in one pass over the grid.
    const std::vector<KVCG_Polygon> contours = SRBGF_SectionTreeUtil_ComputeContours(
        Tree, std::vector<SRBGF_Float>(levels.GetElements(), levels.GetElements() + levels.GetLength()));
    for (int32_t i = 0; i < levels.GetLength(); ++i) {
        if (canvas.GetCapability(KVGIS_Canvas::Capability_RecordAttribute)) {
            KVADT_Record &record = LevelRecord();
            KVADT_DoubleDatatype::SetValue(record, Field_Level, levels[i]);
            KVADT_StringDatatype::SetValue(record, Field_LevelUnits, units);
            canvas.SetAttributeRecord(record);
        }
        const KVCG_Polygon &contour = contours[static_cast<size_t>(i)];
        task.UpdateNumStepsComplete(i + 1);
        DrawRings(canvas, contour);
        if (!contour.IsEmpty())
            WidenExtent(contour, toLongLat, longitudes);
    }
}

void Dravik_ContourDrawingPicture::DrawRings(KVGIS_Canvas &canvas, const KVCG_Polygon &contour) const {
    for (KVCG_PolygonIterator it = contour.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        KVCG_Line ring(it.GetNumPointsInCurrentSegment() + 1);
        // The smoothing tells the contour's own points from the boundary's by their info.
        if (contour.HasInfo())
            ring.AddUninitializedInfo();
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            if (contour.HasInfo())
                ring.AddPoint(it.GetPoint(), it.GetInfo());
            else
                ring.AddPoint(it.GetPoint());
        }
        ring.EndSegment();
        canvas.Draw(ring);
        ++NumLinesDrawn;
    }
}

void Dravik_ContourDrawingPicture::WidenExtent(const KVCG_Polygon &contour,
                                               const KVGIS_CoordinateSystemTransformation &toLongLat,
                                               KVGIS_ContinuousLongitudes &longitudes) const {
    const KV_Rectangle<double> box = longitudes.Carry(toLongLat.Transform(contour)).GetBoundingBox();
    if (!HasArea(box))
        return;
    ContourExtent = HasArea(ContourExtent) ? KV_Union(ContourExtent, box) : box;
}

KV_FileName ContourFileName(const KV_FileName &gridFile, const KV_String &extension) {
    return Dravik_GetContourFileName(gridFile, extension);
}

struct ContourFiles {
    KV_FileName Shape, Index, Attributes, CodePage, Metadata, Projection;
};

ContourFiles ContourFilesOf(const KV_FileName &gridFile) {
    ContourFiles files;
    files.Shape = ContourFileName(gridFile, KVGIS_ShapefileFileDataset::GetSHPFileExtension());
    files.Index = ContourFileName(gridFile, KVGIS_ShapefileFileDataset::GetSHXFileExtension());
    files.Attributes = ContourFileName(gridFile, KVGIS_ShapefileFileDataset::GetDBFFileExtension());
    files.CodePage = ContourFileName(gridFile, KVGIS_ShapefileFileDataset::GetCPGFileExtension());
    // The metadata file keeps the shape file's whole name and adds ".xml".
    files.Metadata = KV_FileName(files.Shape.GetPathName() + ".xml");
    files.Projection = ContourFileName(gridFile, "prj");
    return files;
}

// With no level cutting the grid the filter has nothing to write: the contour set is still
// written, without lines but with the level fields, so that it reads as a set of no contours.
void SaveEmptyContours(const KV_FileName &shapeFile, const KVGIS_CoordinateSystem &system) {
    KVGIS_ShapefileFileDataset empty;
    empty.SetAttributeRecordSchema(LevelRecord().GetRecordSchema());
    empty.SaveToFile(shapeFile, system);
}

[[noreturn]] void ThrowGridNotFound(const KV_FileName &gridFile) {
    throw KV_Exception("Grid Not Found", "The file \"" + gridFile.GetAbsolutePathName() +
                                             "\" is missing.  Either the \"" +
                                             Dravik_RunStepTypeToName(Dravik_RunStep_CreateGrid) +
                                             "\" step has not been performed, or an error occurred while "
                                             "running the case.");
}

// The UTM zone of the middle of the grid's area.
int32_t GridCentreZone(const SRBGF_SectionTree &tree) {
    const KVGIS_CoordinateSystem system = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
    const KV_Rectangle<double> area = SRBGF_SectionTreeUtil_FindAreaOfInterest(tree, system);
    const KVGIS_Point centre(area.x + area.width / 2, area.y + area.height / 2);
    return KVGIS_LongitudeToUTMZone(
        KVGIS_Transform(centre, system, KVGIS_GetWGS84LongLatCoordinateSystem()).x);
}

// The system the contour set is written in: the one chosen for contours, a UTM zone that follows
// each point's longitude being fixed at the zone of the grid's centre.
KVGIS_CoordinateSystemInputToken ContourSystemOf(const KVGIS_CoordinateSystemInputToken &chosen,
                                                 const SRBGF_SectionTree &tree, const KV_FileName &gridFile,
                                                 Dravik_MessageSetGenerator *messages) {
    if (chosen.GetCoordinateSystemCode() != KVGIS_CoordinateSystemCode_UTM ||
        chosen.GetOptions_UTM().GetZoneFixed())
        return chosen;
    KVGIS_CoordinateSystemInputToken fixed = chosen;
    KVGIS_CoordinateSystemOptions_UTM utm = chosen.GetOptions_UTM();
    utm.SetZone(GridCentreZone(tree));
    utm.SetZoneFixed(true);
    fixed.SetOptions_UTM(utm);
    if (messages)
        messages->AddNote("The contours of \"" + gridFile.GetAbsolutePathName() +
                          "\" are written in UTM zone " + KV_ToString(utm.GetZone()) +
                          ", the zone of the grid's centre: the coordinate system chosen for contours does "
                          "not fix a zone.");
    return fixed;
}

// The filter names the lines of an unnamed layer after the output file with "_Lines" added.
KV_FileName LinesFile(const KV_FileName &file) {
    KV_FileName lines = file;
    lines.SetBase(file.GetBase() + "_Lines");
    return lines;
}

} // namespace

std::vector<KV_FileName> Dravik_GetContourFileNames(const KV_FileName &gridFile) {
    const ContourFiles files = ContourFilesOf(gridFile);
    // The last is a projection file an older export left beside the lines.
    return {files.Shape,    files.Index,    files.Attributes,
            files.CodePage, files.Metadata, LinesFile(files.Projection)};
}

void Dravik_DeleteContourFiles(const KV_FileName &gridFile) {
    for (const KV_FileName &old : Dravik_GetContourFileNames(gridFile))
        KV_FileUtils::SafeDelete(old);
}

bool Dravik_ExportContours(Dravik_Case &aCase, const KV_FileName &gridFile,
                           Dravik_MessageSetGenerator *messages) {
    const ContourFiles files = ContourFilesOf(gridFile);
    Dravik_DeleteContourFiles(gridFile);
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    if (run && !run->GetGrid_Compute())
        return true;
    if (!KV_FileUtils::FileExists(gridFile))
        ThrowGridNotFound(gridFile);
    const Dravik_Chunk_Contours &contours = *Dravik_GetContours(aCase);
    // Without levels nothing would be drawn and no shapefile written: say so instead of failing
    // on files the export never made.
    if (contours.GetContourLevels().GetLength() == 0)
        throw KV_Exception("No Contour Levels",
                           "The contours of \"" + gridFile.GetAbsolutePathName() +
                               "\" cannot be exported: the Contours settings of the case hold no contour "
                               "levels.");

    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(gridFile, tree);
    const Dravik_ContourDrawingPicture picture(tree, contours);

    KVGIS_ShapefileVectorExportFilter filter;
    KVGIS_ExportFilter::SharedOptionsType options;
    options.DestinationBaseFile = files.Shape;
    const KVGIS_CoordinateSystemInputToken system =
        ContourSystemOf(contours.GetContourCoordinateSystem(), tree, gridFile, messages);
    options.OutputCoordinateSystem = system.GetCorrespondingCoordinateSystem();
    options.ExportScale = KVGIS_MapScale(ExportScaleRatio);
    filter.Export(picture, options);

    if (picture.DrewLines()) {
        for (const KV_FileName *file : {&files.Shape, &files.Index, &files.Attributes, &files.CodePage})
            KV_FileUtils::Move(LinesFile(*file), *file);
        // The filter writes a projection file beside every shapefile; the lines' one holds the
        // same text that files.Projection gets below.
        KV_FileUtils::SafeDelete(LinesFile(files.Projection));
    } else {
        SaveEmptyContours(files.Shape, options.OutputCoordinateSystem);
    }

    // A contour across the 180th meridian is kept one line: its longitudes run on past ±180°.
    const KV_Rectangle<double> extent = picture.GetContourExtent();
    if (messages && system.GetCoordinateSystemCode() == KVGIS_CoordinateSystemCode_LongLat &&
        (extent.x < -180 || extent.x + extent.width > 180))
        messages->AddNote("The contours of \"" + gridFile.GetAbsolutePathName() +
                          "\" cross the 180th meridian: each line is kept whole, so its longitudes run on "
                          "past 180 degrees (from " +
                          KV_ToString(extent.x) + " to " + KV_ToString(extent.x + extent.width) +
                          ") rather than jumping from 180 to -180.");
    Dravik_WriteMetadataFile(files.Metadata, aCase, extent, system, gridFile);
    return KVGIS_ExportFilter::SaveProjectionFile(files.Projection, options.OutputCoordinateSystem);
}

KV_FileName Dravik_GetContourFileName(const KV_FileName &gridFile, const KV_String &extension) {
    KV_FileName name = gridFile;
    name.SetBase(gridFile.GetBase() + " - Contours");
    name.SetExtension(extension);
    return name;
}
