#pragma once
// KVGIS_ExportFilterType describes one kind of export filter to the user interface: its name, the
// key under which the choice is stored, what files an export writes, its own options and their
// pages, whether the written files keep layer names and attribute records, and how to make a
// filter. Each type registers its one instance at start-up; the registry lists them in the order
// they registered.

#include "KVGIS_ExportFilter.h"
#include "KV_Iterator.h"
#include "KV_String.h"

class KV_RegistryFolder;
class KVF_PLUGIN_OptionsHierarchyDialogBox;

class KVGIS_ExportFilterType {
public:
    KVGIS_ExportFilterType() = default;
    KVGIS_ExportFilterType(const KVGIS_ExportFilterType &) = delete;
    KVGIS_ExportFilterType &operator=(const KVGIS_ExportFilterType &) = delete;
    virtual ~KVGIS_ExportFilterType() = default;

    // The name shown to the user.
    virtual KV_String GetName() const = 0;
    // The key under which the user interface stores the choice.
    virtual KV_String GetRegistryKeyName() const = 0;
    // A new filter, owned by the caller.
    virtual KVGIS_ExportFilter *CreateNew() const = 0;
    // The file or files an export to the base file writes, for display; by default the base file
    // with the extension "xyz".
    virtual KV_String GetExampleOutputFileDescription(const KV_FileName &destinationBaseFile) const;
    // One process-wide empty set of options unless a type has options of its own.
    virtual const KVGIS_ExportFilter::FilterSpecificOptionsType *GetDefaultFilterSpecificOptions() const;
    virtual void SaveFilterSpecificOptions(const KVGIS_ExportFilter::FilterSpecificOptionsType *options,
                                           KV_RegistryFolder *folder) const;
    virtual void LoadFilterSpecificOptions(KVGIS_ExportFilter::FilterSpecificOptionsType *options,
                                           KV_RegistryFolder *folder) const;
    virtual void AddFilterSpecificOptionPages(KVF_PLUGIN_OptionsHierarchyDialogBox &dialog) const;
    // Whether the written files keep the layer name, and the attribute record, of each item.
    virtual bool Cust_GetSupportsLayerNameAttribute() const;
    virtual bool Cust_GetSupportsRecordAttribute() const;

    // Appends the type, which must live as long as the program, to the registry; a type listed
    // already keeps its place.
    static void RegisterFilter(const KVGIS_ExportFilterType *type);
    // The registered types in registration order.
    static KV_ReadOnlyIterator<const KVGIS_ExportFilterType *> GetRegisteredFilters();
};

// Registers the map library's own filters, the shapefile type first and then the DXF type, so the
// order the user sees and the fallback to the first type never depend on the order in which the
// units were initialized. Each of the two types' start-up callbacks calls it; the second call
// changes nothing.
void KVGIS_RegisterStandardExportFilters();
