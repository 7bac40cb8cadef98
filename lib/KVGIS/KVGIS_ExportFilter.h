#pragma once
// KVGIS_ExportFilter writes whatever a GIS picture draws into files that another GIS reads. The
// options every export shares (the base output file, the output coordinate system, the scale at
// which the picture is rendered) travel in SharedOptionsType; a filter type with options of its own
// derives them from FilterSpecificOptionsType. PerformExport writes the projection file (none for
// a coordinate system that a .prj file cannot express, the local flat-earth one, and none for a
// filter that writes one beside each of its files) and has the filter export. Every file is written beside
// its final name and all of them are put in place only once the whole export has succeeded, so an export that
// fails part-way leaves the folder as it was: no partial set, and no older file of the same name lost. Export
// alone is for callers that write the projection file themselves.

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_MapScale.h"
#include "KV_FileName.h"

#include <functional>
#include <vector>

class KV_FileReplacementSet;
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
    // Whether the filter writes a projection file beside each of its files itself (the shapefile
    // filter, one per layer), so that PerformExport writes none for the base file.
    virtual bool WritesItsOwnProjectionFiles() const { return false; }

    // Writes the output system's well-known text as the base file's ".prj" file, then exports.
    // A base file in a folder that does not exist is refused before anything is written; when the
    // export fails, the files it wrote beside their names are removed, every file of the folder is
    // left as it was, and the error passes on.
    void PerformExport(const KVGIS_Picture &picture, const SharedOptionsType &options);

    // Whether the last PerformExport wrote its projection file: false when the output coordinate
    // system cannot be expressed in one.
    bool WroteProjectionFile() const { return ProjectionFileWritten; }
    // The files the last successful PerformExport wrote, the projection file first.
    const std::vector<KV_FileName> &GetFilesWritten() const { return FilesWritten; }
    // What an export tells when it is done: the folder, then each file's name on a line of its own.
    // The longest name of one file the file systems take, in bytes.
    static constexpr int32_t LongestFileName = 255;
    // The longest name of a file an export writes: each is first written beside its target under
    // a temporary name, the base followed by "~", up to eight hexadecimal digits and ".tmp".
    static constexpr int32_t LongestExportedFileName = LongestFileName - 9;
    static KV_String GetFilesWrittenText(const std::vector<KV_FileName> &files);

    // The projection file of an export to the base file.
    static KV_FileName GetProjectionFileName(const KV_FileName &destinationBaseFile);
    // Whether a .prj file can express the coordinate system: every one but the local flat-earth
    // system, whose plane a GIS cannot place.
    static bool CanWriteProjectionFile(const KVGIS_CoordinateSystem &system);
    // Writes the system's well-known text as the projection file and answers true; for a system a
    // .prj file cannot express, removes a projection file of that name an earlier export left and
    // answers false, so that no file of error text or of another system stands beside the export.
    static bool SaveProjectionFile(const KV_FileName &projectionFile, const KVGIS_CoordinateSystem &system);
    // What an export tells once when it wrote no projection file: the system and the file left out.
    static KV_String GetNoProjectionFileText(const KVGIS_CoordinateSystem &system,
                                             const KV_FileName &projectionFile);

protected:
    // A filter notes each output file once it is complete, for the list of the files written.
    void NoteFileWritten(const KV_FileName &file) const { FilesWritten.push_back(file); }
    // Has write put the filter's output files into a set of files written beside their names.
    // Within PerformExport they join the export's set, which is put in place once the whole export
    // has succeeded; an Export on its own puts them in place as soon as write returns.
    void WriteOutputFiles(const std::function<void(KV_FileReplacementSet &)> &write) const;

private:
    mutable std::vector<KV_FileName> FilesWritten;
    // The set of the PerformExport under way, if any.
    mutable KV_FileReplacementSet *PendingFiles = nullptr;
    bool ProjectionFileWritten = false;
};

// Refers to the DXF filter's unit so that every program with the export framework also holds the
// DXF filter and its registration; sets the unit's anchor to 0 and returns its address.
int *KVGIS_DXFVectorExportFilter_LinkAnchorReference();
