/*
 * Runs an export so that its files appear together or not at all. PerformExport prepares the
 * projection file, lends its replacement set to the filter through PendingFiles and calls Export;
 * a filter that writes through WriteOutputFiles adds to that set, which is moved into place only
 * after Export returns.
 */
#include "KVGIS_ExportFilter.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileReplacement.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"

KVGIS_ExportFilter::SharedOptionsType::SharedOptionsType()
    : DestinationBaseFile("output.out"), OutputCoordinateSystem(KVGIS_CreateCoordinateSystem_LongLat()),
      ExportScale(DefaultExportScaleRatio) {}

// With the default base file "output.out" this gives "output.prj", beside the exported file.
KV_FileName KVGIS_ExportFilter::GetProjectionFileName(const KV_FileName &destinationBaseFile) {
    KV_FileName name = destinationBaseFile;
    name.SetExtension("prj", KV_FileName::ReplaceExisting);
    return name;
}

bool KVGIS_ExportFilter::CanWriteProjectionFile(const KVGIS_CoordinateSystem &system) {
    return system.GetCoordinateSystemCode() != KVGIS_CoordinateSystemCode_XY;
}

bool KVGIS_ExportFilter::SaveProjectionFile(const KV_FileName &projectionFile,
                                            const KVGIS_CoordinateSystem &system) {
    // Deleting the file matters as much as not writing it: an old one would assign the wrong
    // system to the new coordinates.
    if (!CanWriteProjectionFile(system)) {
        KV_FileUtils::SafeDelete(projectionFile);
        return false;
    }
    KV_SaveStringAsFile(system.GetWellKnownTextRepresentation(), projectionFile);
    return true;
}

KV_String KVGIS_ExportFilter::GetNoProjectionFileText(const KVGIS_CoordinateSystem &system,
                                                      const KV_FileName &projectionFile) {
    return KV_Format("No projection file \"{$1}\" was written: the coordinate system \"{$2}\" is a local "
                     "flat-earth system, which a .prj file cannot express.  A GIS reads the exported "
                     "coordinates without a place on the earth.",
                     projectionFile.GetAbsolutePathName(), system.GetName());
}

void KVGIS_ExportFilter::PerformExport(const KVGIS_Picture &picture, const SharedOptionsType &options) {
    // An empty path means that the name carries no folder, so there is nothing to check.
    const KV_String folder = options.DestinationBaseFile.GetPath();
    if (!folder.IsEmpty() && !KV_FileUtils::DirectoryExists(folder))
        throw KV_Exception("Error occurred while writing to file",
                           KV_Format("The folder \"{$1}\" of the export file \"{$2}\" does not exist.",
                                     folder, options.DestinationBaseFile.GetPathName()));
    const KV_FileName projectionFile = GetProjectionFileName(options.DestinationBaseFile);
    // The object can serve several exports, so the list starts empty each time.
    FilesWritten.clear();
    // Dropped unmoved when the export fails: its temporary files go, the folder stays as it was.
    KV_FileReplacementSet files;
    ProjectionFileWritten = CanWriteProjectionFile(options.OutputCoordinateSystem);
    if (WritesItsOwnProjectionFiles()) {
        // Each of its files has its own projection file, as the batch export writes them.
    } else if (ProjectionFileWritten) {
        const KV_String text = options.OutputCoordinateSystem.GetWellKnownTextRepresentation();
        files.Create(projectionFile).Put(text.GetCharPtr(), text.GetLength());
        files.CloseFiles();
        NoteFileWritten(projectionFile);
    } else {
        // A projection file an earlier export in another system left would label the new X-Y
        // coordinates as that system's; it goes, but only with a successful export.
        files.RemoveWhenInPlace(projectionFile);
    }
    // Set only while Export runs. The set is a local variable, so both the normal and the failing
    // path clear the pointer before it goes out of scope.
    PendingFiles = &files;
    try {
        Export(picture, options);
        PendingFiles = nullptr;
        files.MoveIntoPlace();
    } catch (...) {
        PendingFiles = nullptr;
        // Nothing was delivered, so the list must not name files from the failed attempt.
        FilesWritten.clear();
        throw;
    }
}

// Inside PerformExport the files join its set and are moved later with the rest. Called outside
// it, the method uses a set of its own and moves the files at once; if the writer throws, they are
// not moved.
void KVGIS_ExportFilter::WriteOutputFiles(const std::function<void(KV_FileReplacementSet &)> &write) const {
    if (PendingFiles) {
        write(*PendingFiles);
        return;
    }
    KV_FileReplacementSet files;
    write(files);
    files.MoveIntoPlace();
}

KV_String KVGIS_ExportFilter::GetFilesWrittenText(const std::vector<KV_FileName> &files) {
    if (files.empty())
        return KV_String("The export wrote no file.");
    // The folder comes from the first file and the others appear by name alone, so the text is
    // right only for files in one folder.
    KV_String text =
        "The export wrote these files in the folder \"" + files.front().GetAbsolutePath() + "\":\n";
    for (const KV_FileName &file : files)
        text += "\n    " + file.GetFileName();
    return text;
}

// Referring to the anchor variable makes the linker bring in the object file that defines it, even
// from a static library.
int *KVGIS_DXFVectorExportFilter_LinkAnchorReference() {
    KVGIS_DXFVectorExportFilter_LinkAnchor = 0;
    return &KVGIS_DXFVectorExportFilter_LinkAnchor;
}
