/*
 * Keeps the process-wide list of export filter types and supplies the behaviour a type inherits
 * when it has no options, option pages or attribute support of its own. RegisterFilter adds to the
 * list and GetRegisteredFilters reads it; both reach it through one function-local static.
 */
#include "KVGIS_ExportFilterType.h"

#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ShapefileVectorExportFilter.h"

#include "KV_List.h"

namespace {

// The list is constructed on the first call, so a type that registers while static objects are
// still being initialized finds it ready, whatever the order of the units.
KV_List<const KVGIS_ExportFilterType *> &RegisteredExportFilters() {
    static KV_List<const KVGIS_ExportFilterType *> registered;
    return registered;
}

} // namespace

KV_String
KVGIS_ExportFilterType::GetExampleOutputFileDescription(const KV_FileName &destinationBaseFile) const {
    // Works on a copy because SetExtension changes the name it is called on.
    KV_FileName example = destinationBaseFile;
    example.SetExtension("xyz", KV_FileName::ReplaceExisting);
    return example.GetShortestPathName();
}

const KVGIS_ExportFilter::FilterSpecificOptionsType *
KVGIS_ExportFilterType::GetDefaultFilterSpecificOptions() const {
    static const KVGIS_ExportFilter::FilterSpecificOptionsType DefaultFilterSpecificOptions;
    return &DefaultFilterSpecificOptions;
}

void KVGIS_ExportFilterType::SaveFilterSpecificOptions(const KVGIS_ExportFilter::FilterSpecificOptionsType *,
                                                       KV_RegistryFolder *) const {}

void KVGIS_ExportFilterType::LoadFilterSpecificOptions(KVGIS_ExportFilter::FilterSpecificOptionsType *,
                                                       KV_RegistryFolder *) const {}

void KVGIS_ExportFilterType::AddFilterSpecificOptionPages(KVF_PLUGIN_OptionsHierarchyDialogBox &) const {}

bool KVGIS_ExportFilterType::Cust_GetSupportsLayerNameAttribute() const {
    return false;
}

bool KVGIS_ExportFilterType::Cust_GetSupportsRecordAttribute() const {
    return false;
}

void KVGIS_ExportFilterType::RegisterFilter(const KVGIS_ExportFilterType *type) {
    // Types are told apart by address, so a second KVGIS_RegisterStandardExportFilters call finds
    // both instances listed and appends nothing.
    for (auto it = RegisteredExportFilters().GetIterator(); it.IsValid(); it.Increment())
        if (it.Value() == type)
            return;
    RegisteredExportFilters().AddToTail(type);
}

void KVGIS_RegisterStandardExportFilters() {
    KVGIS_ExportFilterType::RegisterFilter(&KVGIS_ShapefileVectorExportFilterType::GetInstance());
    KVGIS_ExportFilterType::RegisterFilter(&KVGIS_DXFVectorExportFilterType::GetInstance());
}

KV_ReadOnlyIterator<const KVGIS_ExportFilterType *> KVGIS_ExportFilterType::GetRegisteredFilters() {
    return RegisteredExportFilters().GetIterator();
}
