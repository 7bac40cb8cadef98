/*
 * Turns the drawing of a picture into lists of points, lines and areas in the output coordinate
 * system. Export opens a recording, renders the picture into a canvas whose drawing calls come
 * back through Put, and closes the recording, at which point the derived filter's hook sees the
 * full lists. Put depends on state set earlier: the open flag, the options, the transformation,
 * the current tags and, for long-lat output, the longitude reference.
 */
#include "KVGIS_BufferingVectorExportFilter.h"

#include "KVGIS_BufferingVectorExportFilterCanvas.h"
#include "KVGIS_ContinuousLongitudes.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_Picture.h"
#include "KV_Assert.h"

#include <cmath>

namespace {
const char *const SourceFile = "lib/KVGIS/KVGIS_BufferingVectorExportFilter";
constexpr double MillimetersPerMeter = 1000;
} // namespace

KVGIS_BufferingVectorExportFilter::KVGIS_BufferingVectorExportFilter()
    : InputCoordinateSystem(KVGIS_CreateCoordinateSystem_LongLat()) {}

void KVGIS_BufferingVectorExportFilter::Export(const KVGIS_Picture &picture,
                                               const SharedOptionsType &options) {
    const KVPIC_BBox box = picture.GetAxisAlignedBoundingBoxInUserCoords();
    // Canvas millimetres per projection metre at the export scale. Taken from the scale alone, so a
    // picture without width or height still exports what it draws.
    const double millimetersPerUnit = MillimetersPerMeter / options.ExportScale.GetScaleRatio();
    // Moves the corner (box.x, box.y) to the canvas origin and scales to millimetres. A scale
    // ratio of 50000 gives 1000 / 50000 = 0.02 mm per metre, so a point 100 m right of box.x lands
    // at 2 mm.
    const KVCG_AffineTransformation userToCanvas(-box.x * millimetersPerUnit, millimetersPerUnit, 0,
                                                 -box.y * millimetersPerUnit, 0, millimetersPerUnit);

    // This has to come before the longitude reference is set, since it creates Longitudes anew,
    // and before rendering, since Put needs the transformation it fetches.
    BeginExportOperation(&options, picture.GetProjectionCoordinateSystem());
    // Long-lat output lies about the longitude of the centre of the picture's area, whichever item
    // it draws first.
    if (Longitudes) {
        KVCG_Polygon area;
        KVGIS_CoordinateSystem areaSystem = KVGIS_GetWGS84LongLatCoordinateSystem();
        picture.ComputeAreaOfInterest(area, areaSystem);
        if (!area.IsEmpty()) {
            const KVCG_BBox areaBox = area.GetBoundingBox();
            const KVGIS_Point centre =
                KVGIS_Transform(KVGIS_Point(areaBox.x + areaBox.width / 2, areaBox.y + areaBox.height / 2),
                                areaSystem, options.OutputCoordinateSystem);
            // A centre that has no finite longitude in the output system is passed over, and no
            // reference is set from it.
            if (std::isfinite(centre.x))
                Longitudes->SetReferenceLongitude(centre.x);
        }
    }
    {
        // The inner block destroys the canvas before the finish hook runs, so anything the canvas
        // does on destruction still falls within the recording.
        KVGIS_BufferingVectorExportFilterCanvas canvas(
            *this, KVPIC_Size(box.width * millimetersPerUnit, box.height * millimetersPerUnit));
        canvas.Initialize();
        canvas.SetUserToCanvasTransformation(userToCanvas);
        picture.RenderPicture(canvas);
    }
    FinishExportOperation();
}

void KVGIS_BufferingVectorExportFilter::BeginExportOperation(
    const SharedOptionsType *options, const KVGIS_CoordinateSystem &inputCoordinateSystem) {
    // Set before anything else because SetInputCoordinateSystem, called at the end, checks it and
    // would otherwise return without fetching the transformation.
    ExportInProgress = true;
    // Only the pointer is kept, so the options must not be null and must outlive the recording.
    SharedOptions = options;
    // The lists still hold the previous export's items while this hook runs; they are emptied just
    // after it.
    Imp_DecodeFilterSpecificOptions(options->FilterSpecificOptions);
    Points = KV_List<PointInfoType>();
    Lines = KV_List<LineInfoType>();
    Areas = KV_List<AreaInfoType>();
    LayerName = KV_String();
    AttributeRecord = KVADT_Record();
    // Long-lat output is carried on past ±180° rather than cut there, so that no segment of a line
    // or ring spans the globe and every ring stays simple.
    Longitudes.reset();
    if (options->OutputCoordinateSystem.GetCoordinateSystemCode() == KVGIS_CoordinateSystemCode_LongLat)
        Longitudes.emplace();
    SetInputCoordinateSystem(inputCoordinateSystem);
}

void KVGIS_BufferingVectorExportFilter::FinishExportOperation() {
    // The flag is cleared only after the hook, so a derived filter still sees the recording as
    // open while it writes.
    Imp_FinishExportOperation();
    ExportInProgress = false;
}

void KVGIS_BufferingVectorExportFilter::SetInputCoordinateSystem(
    const KVGIS_CoordinateSystem &inputCoordinateSystem) {
    InputCoordinateSystem = inputCoordinateSystem;
    if (!CheckExportInProgress())
        return;
    // The output system comes from the options, which is why the transformation can only be
    // fetched within a recording. Items already recorded stay as they were converted.
    Transformation = KVGIS_GetTransformation(InputCoordinateSystem, SharedOptions->OutputCoordinateSystem);
}

bool KVGIS_BufferingVectorExportFilter::CheckExportInProgress() const {
    KV_AssertText(ExportInProgress, "ExportInProgress", SourceFile);
    // The result is returned as well as asserted, so that callers can drop the call if the
    // assertion lets execution go on.
    return ExportInProgress && SharedOptions != nullptr;
}

template <class Geometry> Geometry KVGIS_BufferingVectorExportFilter::ToOutput(const Geometry &item) {
    // Converted first, because the longitudes to be carried on are those of the output system.
    const Geometry output = Transformation.Transform(item);
    return Longitudes ? Longitudes->Carry(output) : output;
}

void KVGIS_BufferingVectorExportFilter::Put(const KVGIS_Point &point) {
    if (CheckExportInProgress())
        Points.AddToTail(PointInfoType{ToOutput(point), LayerName, AttributeRecord});
}

void KVGIS_BufferingVectorExportFilter::Put(const KVCG_Line &line) {
    if (CheckExportInProgress())
        Lines.AddToTail(LineInfoType{ToOutput(line), LayerName, AttributeRecord});
}

void KVGIS_BufferingVectorExportFilter::Put(const KVCG_Polygon &area) {
    if (CheckExportInProgress())
        Areas.AddToTail(AreaInfoType{ToOutput(area), LayerName, AttributeRecord});
}

void KVGIS_BufferingVectorExportFilter::Imp_DecodeFilterSpecificOptions(const FilterSpecificOptionsType *) {}

void KVGIS_BufferingVectorExportFilter::Imp_FinishExportOperation() const {}
