#include "RunCasePictures.h"

#include "Dravik_ContourPicturePlot.h"
#include "Dravik_Model.h"
#include "Dravik_RunLumara.h"

#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Process.h"
#include "KV_ToString.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include <w32_kernel.h>

#include <string>
#include <vector>

namespace {

// Runs the plotter on the grid and the picture's plot file; its exit code.
int32_t RunPlotter(const KV_FileName &grid, const KV_FileName &plotFile) {
    const std::vector<std::string> arguments =
        Dravik_GetLumaraPictureArguments(grid, plotFile, RunCase_PictureWidth);
    return KV_ExecuteProcess(W32SI_BuildCommandLine(arguments).c_str(), grid.GetAbsolutePath());
}

} // namespace

void RunCase_DrawPlotPicture(const KV_FileName &combinedGrid, const KV_Array<double> &contourLevels) {
    const KV_FileName grid(combinedGrid.GetAbsolutePathName());
    if (!KV_FileUtils::FileExists(grid))
        return;
    const KV_FileName picture = Dravik_GetLumaraPictureFileName(grid);
    KV_FileUtils::SafeDelete(picture);
    const KV_FileName program = Dravik_GetLumaraProgramFileName();
    if (!KV_FileUtils::FileExists(program))
        throw KV_Exception("Picture Not Drawn", "The plotter \"" + program.GetAbsolutePathName() +
                                                    "\" is not installed, so the plot of \"" +
                                                    grid.GetPathName() + "\" was not drawn.");
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(grid, tree);
    const KV_String key = Dravik_GetContourPictureKeyText(
        contourLevels, Dravik_GetContourLevelsReachingGridEdge(tree, contourLevels));
    const KV_FileName plotFile =
        KV_FileUtils::GetTemporaryFileName(grid.GetBase() + " - Picture ", "lmr", grid.GetAbsolutePath());
    int32_t exitCode = 0;
    try {
        Dravik_WriteContourPicturePlot(Dravik_GetModelPlotFileName(), plotFile, contourLevels, key);
        exitCode = RunPlotter(grid, plotFile);
    } catch (...) {
        KV_FileUtils::SafeDelete(plotFile);
        throw;
    }
    KV_FileUtils::SafeDelete(plotFile);
    if (exitCode != 0)
        throw KV_Exception(
            "Picture Not Drawn",
            KV_Format("The plotter ended with exit code {$1} drawing the plot of \"{$2}\" into "
                      "\"{$3}\" (its message is above).",
                      KV_ToString(exitCode), grid.GetPathName(), picture.GetPathName()));
    if (!KV_FileUtils::FileExists(picture))
        throw KV_Exception("Picture Not Drawn", "The plotter ended without error but wrote no picture \"" +
                                                    picture.GetPathName() + "\".");
}
