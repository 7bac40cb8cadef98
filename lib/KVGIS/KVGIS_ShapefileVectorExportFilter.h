#pragma once
// KVGIS_ShapefileVectorExportFilter turns whatever a GIS picture draws into shapefiles: it buffers
// every point, line and area with its layer name and attribute record, and when the export ends
// writes one shapefile per layer name and shape kind: main, index and dBase file, and the
// projection file of the output system unless that is a local X-Y system, named after the output
// file, the layer and the kind ("map_Roads_Lines.shp", "map_Roads_Lines.prj"); a caller that
// renames a layer's shapefile renames all of its files. Each line or area drawn is one record, with
// the parts of the drawn line or polygon. The records of one layer and kind share one dBase file
// whose fields are those of all their schemas. Layer names that clean up to the same file name are
// told apart by a number after the later ones' names ("map_Roads_2_Lines.shp").
// KVGIS_ShapefileVectorExportFilterType describes the filter to the export framework.

#include "KVGIS_BufferingVectorExportFilter.h"
#include "KVGIS_ExportFilterType.h"
#include "KV_Set.h"

class KVGIS_ShapefileVectorExportFilter : public KVGIS_BufferingVectorExportFilter {
public:
    const KVGIS_ExportFilterType &GetExportFilterType() const override;
    // A projection file beside each layer's shapefile.
    bool WritesItsOwnProjectionFiles() const override { return true; }

protected:
    void Imp_DecodeFilterSpecificOptions(const FilterSpecificOptionsType *options) override;
    // Writes the point, then the line, then the area shapefiles.
    void Imp_FinishExportOperation() const override;

private:
    // The file names written so far in this export, lower-cased, so that no layer overwrites the
    // shapefile of another.
    using UsedFileNamesType = KV_Set<KV_String>;

    void OutputPoints(KV_FileReplacementSet &files, UsedFileNamesType &usedFileNames) const;
    void OutputLines(KV_FileReplacementSet &files, UsedFileNamesType &usedFileNames) const;
    void OutputAreas(KV_FileReplacementSet &files, UsedFileNamesType &usedFileNames) const;
    // Each writes the shapefile of the layer's items from the iterator's position on.
    void ProcessPointLayer(KV_FileReplacementSet &files, KV_ReadOnlyIterator<PointInfoType> iterator,
                           KV_String layerName, UsedFileNamesType &usedFileNames) const;
    void ProcessLineLayer(KV_FileReplacementSet &files, KV_ReadOnlyIterator<LineInfoType> iterator,
                          KV_String layerName, UsedFileNamesType &usedFileNames) const;
    void ProcessAreaLayer(KV_FileReplacementSet &files, KV_ReadOnlyIterator<AreaInfoType> iterator,
                          KV_String layerName, UsedFileNamesType &usedFileNames) const;
    // The ".shp" name of a layer's shapefile of one kind ("Points", "Lines" or "Areas"), not yet
    // used in this export.
    KV_FileName MakeShapefileName(const KV_String &layerName, const char *kind,
                                  UsedFileNamesType &usedFileNames) const;

    // Throws, naming the file and the limit, when a layer's file name of the kind would be longer
    // than a file name may be; the names are made as the output makes them.
    template <class Kind>
    void CheckFileNameLengths(const KV_List<typename Kind::InfoType> &items,
                              UsedFileNamesType &usedFileNames) const;
    template <class Kind>
    void OutputKind(KV_FileReplacementSet &files, const KV_List<typename Kind::InfoType> &items,
                    UsedFileNamesType &usedFileNames) const;
    template <class Kind>
    void ProcessLayer(KV_FileReplacementSet &files, KV_ReadOnlyIterator<typename Kind::InfoType> iterator,
                      const KV_String &layerName, UsedFileNamesType &usedFileNames) const;
};

class KVGIS_ShapefileVectorExportFilterType : public KVGIS_ExportFilterType {
public:
    static const KVGIS_ShapefileVectorExportFilterType &GetInstance();

    // "ESRI ARC/INFO Shapefile (SHP)".
    KV_String GetName() const override;
    // "Shapefile".
    KV_String GetRegistryKeyName() const override;
    KVGIS_ExportFilter *CreateNew() const override;
    // The main, index and dBase files of a layer, "{LayerName}" and "{Points,Lines,Areas}" standing
    // for the parts that vary, one full path a line.
    KV_String GetExampleOutputFileDescription(const KV_FileName &destinationBaseFile) const override;
    bool Cust_GetSupportsLayerNameAttribute() const override;
    bool Cust_GetSupportsRecordAttribute() const override;
};

// Defined by the filter's unit so that a program can make sure the unit, and with it the filter's
// registration, is linked in.
extern int KVGIS_ShapefileVectorExportFilter_LinkAnchor;
