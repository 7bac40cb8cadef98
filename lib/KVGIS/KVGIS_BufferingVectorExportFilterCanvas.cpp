/*
 * Passes whatever geometry a picture draws back to the filter that owns the recording. The
 * picture's layer and record calls set the filter's tags, and the drawing calls that follow undo
 * the user-to-canvas transformation and hand the item to Put. The canvas keeps only its extent and
 * a reference to the filter, which must therefore outlive it and have a recording open while the
 * picture renders.
 */
#include "KVGIS_BufferingVectorExportFilterCanvas.h"

#include "KVGIS_BufferingVectorExportFilter.h"
#include "KVGIS_ExportFilterType.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVGIS/KVGIS_BufferingVectorExportFilterCanvas";
} // namespace

KVGIS_BufferingVectorExportFilterCanvas::KVGIS_BufferingVectorExportFilterCanvas(
    KVGIS_BufferingVectorExportFilter &filter, const KVPIC_Size &extentInMillimeters)
    : Filter(filter), Extent(extentInMillimeters) {}

// Identity, matching the length factor of 1 below; the two must agree, or lengths and positions
// would be scaled differently.
KVCG_AffineTransformation KVGIS_BufferingVectorExportFilterCanvas::Cust_GetCanvasToDeviceTransformation() {
    return KVCG_AffineTransformation();
}

KVPIC_Size KVGIS_BufferingVectorExportFilterCanvas::Cust_GetCanvasToDeviceLengthConversionFactor() {
    return KVPIC_Size(1, 1);
}

KVPIC_Size KVGIS_BufferingVectorExportFilterCanvas::Imp_GetCanvasAreaExtentInCanvasUnits() {
    return Extent;
}

KVPIC_Point KVGIS_BufferingVectorExportFilterCanvas::Imp_GetLowerLeftCanvasAreaCornerInDeviceCoords() {
    return KVPIC_Point(0, 0);
}

KVPIC_Point KVGIS_BufferingVectorExportFilterCanvas::Imp_GetUpperRightCanvasAreaCornerInDeviceCoords() {
    // The lower left corner is (0, 0), so the extent in millimetres is also the upper right
    // corner.
    return Extent;
}

KVPIC_BBox KVGIS_BufferingVectorExportFilterCanvas::Imp_GetRoughClipAreaInDeviceCoords() {
    KV_AssertFailed("false", SourceFile);
    return KVPIC_BBox(0, 0, 0, 0);
}

KVPIC_Canvas::DestinationType KVGIS_BufferingVectorExportFilterCanvas::Imp_GetDestination() {
    return Destination_VectorExport;
}

bool KVGIS_BufferingVectorExportFilterCanvas::Imp_GetCapability(CapabilityCodesType code) {
    switch (code) {
    // Refused in keeping with the bitmap overloads of Imp_Draw below, which record nothing.
    case Capability_BitmapTransfer:
    case Capability_RasterPrinter:
        return false;
    case Capability_LayerNameAttribute:
        // Whether layer names and records are supported depends on the output format, so the
        // filter's type answers; codes not listed here go to the base class.
        return Filter.GetExportFilterType().Cust_GetSupportsLayerNameAttribute();
    case Capability_RecordAttribute:
        return Filter.GetExportFilterType().Cust_GetSupportsRecordAttribute();
    default:
        return KVPIC_Canvas::Imp_GetCapability(code);
    }
}

uint32_t KVGIS_BufferingVectorExportFilterCanvas::Imp_GetRenderOptions() {
    return RenderOptions;
}

void KVGIS_BufferingVectorExportFilterCanvas::Imp_SetDrawLayer(const KV_String &layer) {
    Filter.SetLayerName(layer);
}

// Text is not recorded, and passing its layer on would overwrite the draw layer's name and so
// mistag the geometry drawn next.
void KVGIS_BufferingVectorExportFilterCanvas::Imp_SetTextLayer(const KV_String &) {}

void KVGIS_BufferingVectorExportFilterCanvas::Imp_SetAttributeRecord(const KVADT_Record &record) {
    Filter.SetAttributeRecord(record);
}

// The device units are canvas millimetres: the current canvas-to-user transformation takes the
// items back to the picture's projection.

void KVGIS_BufferingVectorExportFilterCanvas::Imp_DrawPoint(KVPIC_Point point) {
    // The transformation is asked for at each call rather than kept, because Export sets it only
    // after the canvas has been constructed.
    Filter.Put(GetCanvasToUserTransformation().Transform(point));
}

void KVGIS_BufferingVectorExportFilterCanvas::Imp_Draw(KVCG_Line line) {
    Filter.Put(GetCanvasToUserTransformation().Transform(line));
}

// The flag is ignored: a fill is recorded as one area whether or not it is outlined.
void KVGIS_BufferingVectorExportFilterCanvas::Imp_Fill(KVCG_Polygon polygon, bool) {
    Filter.Put(GetCanvasToUserTransformation().Transform(polygon));
}

void KVGIS_BufferingVectorExportFilterCanvas::Imp_Draw(const KV_String &, KVPIC_Point) {}

void KVGIS_BufferingVectorExportFilterCanvas::Imp_Draw(const KVIMG_Image &, KVPIC_Point, KVPIC_Size,
                                                       const KVIMG_ImageDrawOptions &) {}

void KVGIS_BufferingVectorExportFilterCanvas::Imp_Draw(const KVR_Bitmap &, KVPIC_Point, KVPIC_Size) {}

void KVGIS_BufferingVectorExportFilterCanvas::Imp_Draw(const KVPIC_Bitmap &, KVPIC_Point, KVPIC_Size) {}
