#pragma once
// The check every export and combination of the plotter makes before it deletes or replaces a
// file: the file it is to write must be none of the files it reads (the grids, the plot file, a
// points file). Two names are one file when they lead to the same entry, by another spelling of
// its path (a relative name, "..", a link, a letter case the system's resolution matches) or by
// another link to its inode, so an output named after an input is refused before anything is
// touched, whatever way the user wrote it.

#include "KV_FileName.h"
#include "KV_String.h"

#include <vector>

class KVGIS_ExportFilterType;
class LumaraPlot;

// One file an operation reads, and what it is to that operation ("the grid file", "one of the
// grids to combine"), for the message that names it.
struct Lumara_InputFile {
    KV_String Role;
    KV_FileName File;
};

// Whether the two names lead to one file: the same entry after their paths are made absolute and
// resolved, or two links to one inode.
bool Lumara_IsSameFile(const KV_FileName &a, const KV_FileName &b);

// The first input that is the output's file, or nullptr.
const Lumara_InputFile *Lumara_FindInputNamedAsOutput(const KV_FileName &output,
                                                      const std::vector<Lumara_InputFile> &inputs);

// The refusal's title and text, naming the output and the input it would replace.
inline constexpr const char *Lumara_OutputIsAnInputTitle = "Output File Is an Input";
KV_String Lumara_OutputIsAnInputText(const KV_FileName &output, const Lumara_InputFile &input);

// Raises the refusal (a KV_Exception) when the output is one of the inputs; else does nothing.
void Lumara_RefuseOutputThatIsAnInput(const KV_FileName &output, const std::vector<Lumara_InputFile> &inputs);

// The files a plot is drawn from: its grid file and the plot file (when it has one).
std::vector<Lumara_InputFile> Lumara_PlotInputFiles(const LumaraPlot &plot, const KV_FileName &plotFile);

// The same for a vector export of the filter's type to the base name: the files it writes, the
// DXF file and its projection file, or the shapefiles of each layer drawn, named after the base
// with the layer and kind added ("out_Contours_Lines.shp"). The shapefiles' names are known only
// once the plot is drawn: an input is refused when it could be one of them (one of their
// extensions and a name that begins as theirs do, in their folder).
void Lumara_RefuseVectorExportOverInputs(const KVGIS_ExportFilterType &type, const KV_FileName &base,
                                         const std::vector<Lumara_InputFile> &inputs);
