#pragma once
// KVGIS_BufferingVectorExportFilter is the common base of the vector export filters. It renders a
// GIS picture into a recording canvas of its own, sized as the picture would be on paper at the
// export scale, and keeps every point, line and filled area the picture draws, converted into the
// export's output coordinate system and tagged with the layer name and attribute record current
// when it was drawn. Long-lat output keeps its longitudes continuous across the antimeridian about
// the centre of the picture's area (KVGIS_ContinuousLongitudes), so no segment spans the globe.
// When the picture has been rendered, the derived filter writes the recorded items to its files.
// Items are kept in drawing order and in memory until the next export.

#include "KVADT_Record.h"
#include "KVCG_Line.h"
#include "KVGIS_ContinuousLongitudes.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_ExportFilter.h"
#include "KV_List.h"
#include "KV_String.h"

#include <optional>

class KVGIS_BufferingVectorExportFilter : public KVGIS_ExportFilter {
public:
    struct PointInfoType {
        KVGIS_Point Point;
        KV_String LayerName;
        KVADT_Record Record;
        bool operator==(const PointInfoType &o) const {
            return Point == o.Point && LayerName == o.LayerName && Record == o.Record;
        }
        bool operator!=(const PointInfoType &o) const { return !(*this == o); }
    };
    struct LineInfoType {
        KVCG_Line Line = KVCG_Line();
        KV_String LayerName;
        KVADT_Record Record;
        bool operator==(const LineInfoType &o) const {
            return Line == o.Line && LayerName == o.LayerName && Record == o.Record;
        }
        bool operator!=(const LineInfoType &o) const { return !(*this == o); }
    };
    struct AreaInfoType {
        KVCG_Polygon Area = KVCG_Polygon();
        KV_String LayerName;
        KVADT_Record Record;
        bool operator==(const AreaInfoType &o) const {
            return Area == o.Area && LayerName == o.LayerName && Record == o.Record;
        }
        bool operator!=(const AreaInfoType &o) const { return !(*this == o); }
    };

    KVGIS_BufferingVectorExportFilter();

    // Renders the picture at the export scale into the recording canvas and has the derived filter
    // write what was recorded.
    void Export(const KVGIS_Picture &picture, const SharedOptionsType &options) override;

    // Bracket one recording: the lists and tags are emptied at the start, the derived filter writes
    // its files at the end.
    void BeginExportOperation(const SharedOptionsType *options,
                              const KVGIS_CoordinateSystem &inputCoordinateSystem);
    void FinishExportOperation();

    // The system of the coordinates handed to Put; only within a recording.
    void SetInputCoordinateSystem(const KVGIS_CoordinateSystem &inputCoordinateSystem);
    // The tags of the items recorded next.
    void SetLayerName(const KV_String &layerName) { LayerName = layerName; }
    void SetAttributeRecord(const KVADT_Record &record) { AttributeRecord = record; }
    // Records one item given in input coordinates; only within a recording.
    void Put(const KVGIS_Point &point);
    void Put(const KVCG_Line &line);
    void Put(const KVCG_Polygon &area);

    const KV_List<PointInfoType> &GetPoints() const { return Points; }
    const KV_List<LineInfoType> &GetLines() const { return Lines; }
    const KV_List<AreaInfoType> &GetAreas() const { return Areas; }
    bool IsExportInProgress() const { return ExportInProgress; }
    const SharedOptionsType *GetSharedOptions() const { return SharedOptions; }

protected:
    // The derived filter takes its own options; nothing here.
    virtual void Imp_DecodeFilterSpecificOptions(const FilterSpecificOptionsType *options);
    // The derived filter writes its files from the lists; nothing here.
    virtual void Imp_FinishExportOperation() const;

    const SharedOptionsType *SharedOptions = nullptr;
    KV_List<PointInfoType> Points;
    KV_List<LineInfoType> Lines;
    KV_List<AreaInfoType> Areas;

private:
    // Whether a recording is open, asserting that it is.
    bool CheckExportInProgress() const;
    // An input item in the output system, its longitudes carried across ±180° for long-lat output.
    template <class Geometry> Geometry ToOutput(const Geometry &item);

    bool ExportInProgress = false;
    KV_String LayerName;
    KVADT_Record AttributeRecord;
    KVGIS_CoordinateSystem InputCoordinateSystem;
    KVGIS_CoordinateSystemTransformation Transformation;
    // Set for the recording of a long-lat output.
    std::optional<KVGIS_ContinuousLongitudes> Longitudes;
};
