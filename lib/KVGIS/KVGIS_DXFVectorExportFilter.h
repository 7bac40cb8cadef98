#pragma once
// KVGIS_DXFVectorExportFilter writes whatever a GIS picture draws as a minimal ASCII AutoCAD DXF
// drawing: one ENTITIES section of POINT entities and open or closed POLYLINE entities, each on the
// layer that was current when it was drawn, in the output system's units. The file carries no
// header, tables or blocks; a DXF reader creates the layers as it meets them.

#include "KVGIS_BufferingVectorExportFilter.h"
#include "KVGIS_ExportFilterType.h"

#include "KV_TextStreamFormatter.h"

class KVGIS_DXFVectorExportFilter : public KVGIS_BufferingVectorExportFilter {
public:
    const KVGIS_ExportFilterType &GetExportFilterType() const override;

    void OutputEntities(KV_TextStreamFormatter &f) const;
    void OutputPoints(KV_TextStreamFormatter &f) const;
    void OutputLines(KV_TextStreamFormatter &f) const;
    void OutputAreas(KV_TextStreamFormatter &f) const;
    void OutputFileEpilog(KV_TextStreamFormatter &f) const;

protected:
    void Imp_DecodeFilterSpecificOptions(const FilterSpecificOptionsType *options) override;
    // Writes the file beside a temporary name and moves it over the output file when complete.
    void Imp_FinishExportOperation() const override;
};

class KVGIS_DXFVectorExportFilterType : public KVGIS_ExportFilterType {
public:
    static const KVGIS_DXFVectorExportFilterType &GetInstance();

    // "AutoCAD Drawing Interchange Format (DXF)".
    KV_String GetName() const override;
    // "DXF".
    KV_String GetRegistryKeyName() const override;
    KVGIS_ExportFilter *CreateNew() const override;
    // The output file with the extension "dxf".
    KV_String GetExampleOutputFileDescription(const KV_FileName &destinationBaseFile) const override;
    bool Cust_GetSupportsLayerNameAttribute() const override;
};

// Defined by the filter's unit so that a program can make sure the unit, and with it the filter's
// registration, is linked in.
extern int KVGIS_DXFVectorExportFilter_LinkAnchor;
