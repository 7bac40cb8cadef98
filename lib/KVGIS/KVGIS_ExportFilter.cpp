#include "KVGIS_ExportFilter.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KV_FileName.h"

KVGIS_ExportFilter::SharedOptionsType::SharedOptionsType()
    : DestinationBaseFile("output.out"), OutputCoordinateSystem(KVGIS_CreateCoordinateSystem_LongLat()),
      ExportScale(DefaultExportScaleRatio) {}

KV_FileName KVGIS_ExportFilter::GetProjectionFileName(const KV_FileName &destinationBaseFile) {
    KV_FileName name = destinationBaseFile;
    name.SetExtension("prj", KV_FileName::ReplaceExisting);
    return name;
}

void KVGIS_ExportFilter::PerformExport(const KVGIS_Picture &picture, const SharedOptionsType &options) {
    KV_SaveStringAsFile(options.OutputCoordinateSystem.GetWellKnownTextRepresentation(),
                        GetProjectionFileName(options.DestinationBaseFile));
    Export(picture, options);
}

int *KVGIS_DXFVectorExportFilter_LinkAnchorReference() {
    KVGIS_DXFVectorExportFilter_LinkAnchor = 0;
    return &KVGIS_DXFVectorExportFilter_LinkAnchor;
}
