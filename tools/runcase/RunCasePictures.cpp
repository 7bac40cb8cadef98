#include "RunCasePictures.h"

#include "Dravik_ContourPicturePlot.h"
#include "Dravik_Model.h"
#include "Dravik_RunLumara.h"

#include "KV_DesktopFolders.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Process.h"
#include "KV_ToString.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include <w32_kernel.h>

#include <string>
#include <vector>

namespace {

// Runs the plotter on the grid and the picture's plot file, drawing into the file given; its exit
// code. A batch error of the plotter is written to its flag file in the state folder, with the logs
// and error reports, never into the suite tree.
int32_t RunPlotter(const KV_FileName &grid, const KV_FileName &plotFile, const KV_FileName &drawn) {
    std::vector<std::string> arguments =
        Dravik_GetLumaraPictureArguments(grid, plotFile, drawn, RunCase_PictureWidth);
    const KV_String flagFile =
        KV_GetStateDirectory() + Dravik_GetLumaraProgramFileName().GetBase() + "BatchErrorFlagFile.txt";
    arguments.push_back("-BatchErrorModeFlagFile");
    arguments.push_back(std::string(flagFile.GetCharPtr(), static_cast<size_t>(flagFile.GetLength())));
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
    const SRBGF_Section_MTRC *metric = SRBGF_SectionTreeUtil_FindSection_MTRC(tree);
    const bool gridHasUnits = metric && !KV_Strip(metric->Units, Strip_Both, ' ').IsEmpty();
    const KV_String key = Dravik_GetContourPictureKeyText(
        contourLevels, Dravik_GetContourLevelsReachingGridEdge(tree, contourLevels), gridHasUnits);
    const KV_FileName plotFile =
        KV_FileUtils::GetTemporaryFileName(grid.GetBase() + " - Picture ", "lmr", grid.GetAbsolutePath());
    // The plotter draws into a file made here, then moved to the picture's name: a name the plotter
    // is given that names an existing file is read as written, whatever letters it holds (a
    // backslash of a case's name included), where the name of a file still to be made could be
    // read as a path through folders.
    KV_FileName drawn;
    int32_t exitCode = 0;
    try {
        drawn =
            KV_FileUtils::GetTemporaryFileName(grid.GetBase() + " - Picture ", "png", grid.GetAbsolutePath());
        Dravik_WriteContourPicturePlot(Dravik_GetModelPlotFileName(), plotFile, contourLevels, key,
                                       gridHasUnits);
        exitCode = RunPlotter(grid, plotFile, drawn);
        if (exitCode == 0 && KV_FileUtils::FileExists(drawn) && KV_FileUtils::GetFileSize(drawn) > 0)
            KV_FileUtils::Move(drawn, picture);
    } catch (...) {
        KV_FileUtils::SafeDelete(plotFile);
        if (!drawn.IsNull())
            KV_FileUtils::SafeDelete(drawn);
        throw;
    }
    KV_FileUtils::SafeDelete(plotFile);
    KV_FileUtils::SafeDelete(drawn);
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
