#pragma once
// KVGIS_BufferingVectorExportFilterCanvas is the canvas a buffering vector export renders into. It
// draws nothing: every point, line and filled area that reaches it goes back to user coordinates
// and into its filter, with the layer name and attribute record the picture set. Text, images and
// bitmaps are dropped. Its device units are its canvas millimetres, its clipping area is unbounded,
// and it neither dashes lines nor cuts them out of text.

#include "KVPIC_Canvas.h"

class KVGIS_BufferingVectorExportFilter;

class KVGIS_BufferingVectorExportFilterCanvas : public KVPIC_Canvas {
public:
    // No line clipping from text areas, no dash patterns, an unbounded rough clipping area.
    static constexpr uint32_t RenderOptions = RenderOption_NoLineClippingFromTextAreas |
                                              RenderOption_NoDashPatterns |
                                              RenderOption_InfiniteRoughClippingArea;

    KVGIS_BufferingVectorExportFilterCanvas(KVGIS_BufferingVectorExportFilter &filter,
                                            const KVPIC_Size &extentInMillimeters);

    KVCG_AffineTransformation Cust_GetCanvasToDeviceTransformation() override;
    KVPIC_Size Cust_GetCanvasToDeviceLengthConversionFactor() override;
    KVPIC_Size Imp_GetCanvasAreaExtentInCanvasUnits() override;
    KVPIC_Point Imp_GetLowerLeftCanvasAreaCornerInDeviceCoords() override;
    KVPIC_Point Imp_GetUpperRightCanvasAreaCornerInDeviceCoords() override;
    // Never asked, the area being unbounded: a failed assertion and an empty box.
    KVPIC_BBox Imp_GetRoughClipAreaInDeviceCoords() override;
    DestinationType Imp_GetDestination() override;
    bool Imp_GetCapability(CapabilityCodesType code) override;
    uint32_t Imp_GetRenderOptions() override;
    void Imp_SetDrawLayer(const KV_String &layer) override;
    void Imp_SetTextLayer(const KV_String &layer) override;
    void Imp_SetAttributeRecord(const KVADT_Record &record) override;
    void Imp_DrawPoint(KVPIC_Point point) override;
    void Imp_Draw(KVCG_Line line) override;
    void Imp_Fill(KVCG_Polygon polygon, bool outline) override;
    void Imp_Draw(const KV_String &text, KVPIC_Point anchor) override;
    void Imp_Draw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                  const KVIMG_ImageDrawOptions &options) override;
    void Imp_Draw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) override;
    void Imp_Draw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) override;

private:
    KVGIS_BufferingVectorExportFilter &Filter;
    KVPIC_Size Extent;
};
