/*
 * Decides whether a file about to be written is also one being read, and throws a KV_Exception
 * naming both if it is. The comparison rests on Lumara_IsSameFile, which resolves both names and
 * then asks the file system. Vector exports divide by filter type: shapefile names are matched by
 * folder, prefix and extension, other exports by their exact file names. Nothing here creates or
 * alters a file, so a caller has to run the check before it opens its output.
 */
#include "Lumara_OutputFiles.h"

#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KV_Exception.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotOptionsSet.h"
#include "w32_kernel.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The system's absolute spelling of a name, resolved as the system opens it, "." and ".."
// removed; links are followed where the entry exists.
std::filesystem::path Resolved(const KV_FileName &name) {
    const KV_String absolute = name.GetAbsolutePathName();
    const std::string real = W32SI_RealPath(absolute.GetCharPtr());
    if (!real.empty())
        return std::filesystem::path(W32SI_SystemPath(real.c_str()));
    // When no real path was found, as for an output that does not exist yet, the name is tidied as
    // text alone: "/data/x/../out.dxf" becomes "/data/out.dxf".
    return std::filesystem::path(W32SI_SystemPath(absolute.GetCharPtr())).lexically_normal();
}

// The name is taken by value, so the caller's own name keeps its extension.
KV_FileName WithExtension(KV_FileName name, const char *extension) {
    name.SetExtension(extension, KV_FileName::ReplaceExisting);
    return name;
}

void RefuseShapefilesOverInputs(const KV_FileName &base, const std::vector<Lumara_InputFile> &inputs) {
    using Dataset = KVGIS_ShapefileFileDataset;
    // For a base "out" the prefix is "out_": an input "Out_Contours_Lines.shp" in the same folder
    // is refused, while "outline.shp" is not. Lower case on both sides makes the match ignore
    // letter case.
    const KV_String prefix = KV_ToLower(WithExtension(base, Dataset::GetSHPFileExtension()).GetBase() + "_");
    const KV_FileName folder(base.GetAbsolutePath());
    for (const Lumara_InputFile &input : inputs) {
        bool shapefileExtension = false;
        for (const char *e :
             {Dataset::GetSHPFileExtension(), Dataset::GetSHXFileExtension(), Dataset::GetDBFFileExtension(),
              Dataset::GetCPGFileExtension(), Dataset::GetPRJFileExtension()})
            shapefileExtension |= input.File.HasExtension(e);
        // The text tests come first, so the folders are resolved only for inputs whose name
        // already fits.
        if (shapefileExtension && KV_ToLower(input.File.GetBase()).Left(prefix.GetLength()) == prefix &&
            Lumara_IsSameFile(KV_FileName(input.File.GetAbsolutePath()), folder))
            throw KV_Exception(Lumara_OutputIsAnInputTitle,
                               "The shapefiles named after \"" + base.GetAbsolutePathName() +
                                   "\" could write over " + input.Role + ", \"" +
                                   input.File.GetAbsolutePathName() +
                                   "\"; it is left as it was.  Name another output file.");
    }
}

} // namespace

bool Lumara_IsSameFile(const KV_FileName &a, const KV_FileName &b) {
    // An empty name matches nothing, not even another empty name. Lists of inputs may therefore
    // hold a name that was never set.
    if (a.GetPathName().IsEmpty() || b.GetPathName().IsEmpty())
        return false;
    const std::filesystem::path pa = Resolved(a), pb = Resolved(b);
    if (pa == pb)
        return true;
    std::error_code ignored;
    // This catches two links to one file whose paths differ. With an error code the call returns
    // false instead of throwing when a file is missing, so a new output counts as different.
    return std::filesystem::equivalent(pa, pb, ignored);
}

// The result points into the caller's vector and is valid only while that vector is unchanged.
const Lumara_InputFile *Lumara_FindInputNamedAsOutput(const KV_FileName &output,
                                                      const std::vector<Lumara_InputFile> &inputs) {
    for (const Lumara_InputFile &input : inputs)
        if (Lumara_IsSameFile(output, input.File))
            return &input;
    return nullptr;
}

KV_String Lumara_OutputIsAnInputText(const KV_FileName &output, const Lumara_InputFile &input) {
    KV_String text = "The output file \"" + output.GetAbsolutePathName() + "\" is also " + input.Role;
    // The input's path is added only when it is spelled differently from the output's, which is
    // when the user could not see the match.
    if (input.File.GetAbsolutePathName() != output.GetAbsolutePathName())
        text += ", \"" + input.File.GetAbsolutePathName() + "\"";
    return text + "; it is left as it was.  Name another output file.";
}

void Lumara_RefuseOutputThatIsAnInput(const KV_FileName &output,
                                      const std::vector<Lumara_InputFile> &inputs) {
    if (const Lumara_InputFile *input = Lumara_FindInputNamedAsOutput(output, inputs))
        throw KV_Exception(Lumara_OutputIsAnInputTitle, Lumara_OutputIsAnInputText(output, *input));
}

std::vector<Lumara_InputFile> Lumara_PlotInputFiles(const LumaraPlot &plot, const KV_FileName &plotFile) {
    std::vector<Lumara_InputFile> inputs{
        {"the plot's grid file", plot.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename()}};
    if (!plotFile.GetPathName().IsEmpty())
        inputs.push_back({"the plot file", plotFile});
    return inputs;
}

// A type that is not the shapefile filter's is checked as a DXF export, with its projection file;
// a further format with other file names would need its own branch.
void Lumara_RefuseVectorExportOverInputs(const KVGIS_ExportFilterType &type, const KV_FileName &base,
                                         const std::vector<Lumara_InputFile> &inputs) {
    if (dynamic_cast<const KVGIS_ShapefileVectorExportFilterType *>(&type)) {
        RefuseShapefilesOverInputs(base, inputs);
        return;
    }
    for (const KV_FileName &file :
         {WithExtension(base, "dxf"), KVGIS_ExportFilter::GetProjectionFileName(base)})
        Lumara_RefuseOutputThatIsAnInput(file, inputs);
}
