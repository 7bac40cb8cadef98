#pragma once
// KVGIS_ExportFilter writes whatever a GIS picture draws into files that another GIS reads. The
// options every export shares (the base output file, the output coordinate system, the scale at
// which the picture is rendered) travel in SharedOptionsType; a filter type with options of its own
// derives them from FilterSpecificOptionsType. PerformExport writes the projection file first and
// then has the filter export; an export that fails part-way takes away the projection file and
// every file the filter had finished, so no partial set is left behind. Export alone is for
// callers that write the projection file themselves.

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_MapScale.h"
#include "KV_FileName.h"

#include <vector>

class KVGIS_ExportFilterType;
class KVGIS_Picture;

class KVGIS_ExportFilter {
public:
    class FilterSpecificOptionsType {
    public:
        virtual ~FilterSpecificOptionsType() = default;
    };

    // Copied member by member; the filter-specific options are not owned.
    struct SharedOptionsType {
        // "output.out", long-lat, 1:24000 and no filter-specific options.
        SharedOptionsType();

        // Each filter replaces or extends its extension for the files it writes.
        KV_FileName DestinationBaseFile;
        // The system of every exported coordinate and of the projection file.
        KVGIS_CoordinateSystem OutputCoordinateSystem;
        // The scale at which the picture is rendered for the export.
        KVGIS_MapScale ExportScale;
        const FilterSpecificOptionsType *FilterSpecificOptions = nullptr;
    };

    static constexpr double DefaultExportScaleRatio = 24000;

    KVGIS_ExportFilter() = default;
    KVGIS_ExportFilter(const KVGIS_ExportFilter &) = delete;
    KVGIS_ExportFilter &operator=(const KVGIS_ExportFilter &) = delete;
    virtual ~KVGIS_ExportFilter() = default;

    virtual const KVGIS_ExportFilterType &GetExportFilterType() const = 0;
    // The export without the projection file.
    virtual void Export(const KVGIS_Picture &picture, const SharedOptionsType &options) = 0;

    // Writes the output system's well-known text as the base file's ".prj" file, then exports.
    // A base file in a folder that does not exist is refused before anything is written; when the
    // export fails, the projection file and the files the filter noted are removed and the error
    // passes on.
    void PerformExport(const KVGIS_Picture &picture, const SharedOptionsType &options);

    // The projection file of an export to the base file.
    static KV_FileName GetProjectionFileName(const KV_FileName &destinationBaseFile);

protected:
    // A filter notes each output file once it is complete, so a later failure can take it away.
    void NoteFileWritten(const KV_FileName &file) const { FilesWritten.push_back(file); }

private:
    mutable std::vector<KV_FileName> FilesWritten;
};

// Refers to the DXF filter's unit so that every program with the export framework also holds the
// DXF filter and its registration; sets the unit's anchor to 0 and returns its address.
int *KVGIS_DXFVectorExportFilter_LinkAnchorReference();
