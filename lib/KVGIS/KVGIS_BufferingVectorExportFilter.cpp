#include "KVGIS_BufferingVectorExportFilter.h"

#include "KVGIS_BufferingVectorExportFilterCanvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_Picture.h"
#include "KV_Assert.h"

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
    const KVCG_AffineTransformation userToCanvas(-box.x * millimetersPerUnit, millimetersPerUnit, 0,
                                                 -box.y * millimetersPerUnit, 0, millimetersPerUnit);

    BeginExportOperation(&options, picture.GetProjectionCoordinateSystem());
    {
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
    ExportInProgress = true;
    SharedOptions = options;
    Imp_DecodeFilterSpecificOptions(options->FilterSpecificOptions);
    Points = KV_List<PointInfoType>();
    Lines = KV_List<LineInfoType>();
    Areas = KV_List<AreaInfoType>();
    LayerName = KV_String();
    AttributeRecord = KVADT_Record();
    SetInputCoordinateSystem(inputCoordinateSystem);
}

void KVGIS_BufferingVectorExportFilter::FinishExportOperation() {
    Imp_FinishExportOperation();
    ExportInProgress = false;
}

void KVGIS_BufferingVectorExportFilter::SetInputCoordinateSystem(
    const KVGIS_CoordinateSystem &inputCoordinateSystem) {
    InputCoordinateSystem = inputCoordinateSystem;
    if (!CheckExportInProgress())
        return;
    Transformation = KVGIS_GetTransformation(InputCoordinateSystem, SharedOptions->OutputCoordinateSystem);
}

bool KVGIS_BufferingVectorExportFilter::CheckExportInProgress() const {
    KV_AssertText(ExportInProgress, "ExportInProgress", SourceFile);
    return ExportInProgress && SharedOptions != nullptr;
}

void KVGIS_BufferingVectorExportFilter::Put(const KVGIS_Point &point) {
    if (CheckExportInProgress())
        Points.AddToTail(PointInfoType{Transformation.Transform(point), LayerName, AttributeRecord});
}

void KVGIS_BufferingVectorExportFilter::Put(const KVCG_Line &line) {
    if (CheckExportInProgress())
        Lines.AddToTail(LineInfoType{Transformation.Transform(line), LayerName, AttributeRecord});
}

void KVGIS_BufferingVectorExportFilter::Put(const KVCG_Polygon &area) {
    if (CheckExportInProgress())
        Areas.AddToTail(AreaInfoType{Transformation.Transform(area), LayerName, AttributeRecord});
}

void KVGIS_BufferingVectorExportFilter::Imp_DecodeFilterSpecificOptions(const FilterSpecificOptionsType *) {}

void KVGIS_BufferingVectorExportFilter::Imp_FinishExportOperation() const {}
