/*
 * Finds the combined grids of the current case, lets the user pick one and starts the plotter on
 * it. The plot file and the picture take the grid's name and lie beside it, so each grid has one
 * of each. Argument lists name these files without a folder and therefore hold only for a process
 * started in the grid's folder. Whether the plot file was there before the call must be settled
 * before the arguments are built, because it decides their form and whether a failed start deletes
 * the file.
 */
#include "Dravik_RunLumara.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Model.h"
#include "Dravik_RunSteps.h"
#include "Dravik_RunUtils.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Process.h"
#include "KV_TemporaryDirectoryChange.h"
#include "TESSAM_NoiseMetric.h"
#include "TESSAM_PlotDocumentType.h"

#include <w32_kernel.h>

namespace {

// The plot file's key of the grid it shows.
constexpr const char *PrimaryGridKey = "PrimaryGridFilename";

constexpr char SourceFile[] = "editor/runs/Dravik_RunLumara";

// A scenario whose combined grid exists, as the choice list offers it.
struct GridChoice {
    KV_String DisplayText;
    KV_FileName Grid;
};

// The length is passed along, so the copy does not stop at a null character inside the text.
std::string Text(const KV_String &text) {
    return std::string(text.GetCharPtr(), text.GetLength());
}

// A scenario without a grid file is passed over, so an index into the choices is not the
// scenario's index in the case.
void ProcessGrid(const Dravik_Chunk_Scenario *scenario, std::vector<GridChoice> &choices) {
    const KV_FileName grid = Dravik_GetFilename_Combined_Grid(scenario->GetFileSuffixToUse());
    if (KV_FileUtils::FileExists(grid))
        choices.push_back({scenario->GetInstanceName() + " Scenario", grid});
}

void ShowNoGridsMessage() {
    Dravik_GetCaseUserInterface().ShowNotice(
        "Before you can create a plot, you must run this Dravik case. This will create the noise level grid "
        "files that Dravik uses to produce plots.\n\nNote: When running the case, you must run all steps up "
        "through the \"" +
            Dravik_RunStepTypeToName(Dravik_RunStep_CreateGrid) + "\" step.",
        "No Grid Files Available", Dravik_NoticeType::Information);
}

// The index of the grid chosen; a cancel throws the user's cancel.
int32_t RunGridSelectionDialogBox(const std::vector<GridChoice> &choices) {
    // The caller deals with no grid and with a single grid itself; a question is worth asking only
    // from two on.
    KV_AssertText(choices.size() > 1, "NumGrids > 1", SourceFile);
    std::vector<KV_String> texts;
    for (const GridChoice &choice : choices)
        texts.push_back(choice.DisplayText);
    // The texts were added in the order of the choices, so the index answered fits the choices
    // directly.
    return Dravik_GetCaseUserInterface().ChooseOne("Select Grid to Plot", "Dravik_PlottingNoiseContours_id",
                                                   texts);
}

KV_ProcessStartupParameters GetStartupParameters() {
    KV_ProcessStartupParameters parameters;
    parameters.SetInitialWindowState(KV_ProcessStartupParameters::WindowState_Maximized);
    KV_Rectangle<int32_t> area;
    // Without a known area the position and size are left unset and only the maximized state is
    // asked for.
    if (Dravik_GetCaseUserInterface().GetModelProgramWindowArea(area)) {
        // A tenth of each dimension, in whole numbers: an area 1005 wide and 800 high is inset by
        // 100 and 80. The position and size below are read after the inset, so both describe the
        // reduced area.
        area.Inset(KV_Point<int32_t>(area.width / 10, area.height / 10));
        parameters.SetInitialLocation(area.GetP1());
        parameters.SetInitialSize(KV_Point<int32_t>(area.width, area.height));
    }
    return parameters;
}

void RunLumara(const KV_FileName &grid) {
    const KV_String folder = grid.GetAbsolutePath();
    KV_TemporaryDirectoryChange inFolder(folder);
    const KV_FileName plotFile = Dravik_GetLumaraPlotFileName(grid);
    // True from the copy function means that the file was just made, hence the negation.
    // Afterwards the file exists in either case, so the answer has to be kept now.
    const bool plotFileExists = !Dravik_CopyModelPlotFileIfMissing(grid);
    try {
        // The process handle goes at once: the editor does not watch the plotter.
        KV_CreateProcess(W32SI_BuildCommandLine(Dravik_GetLumaraArguments(grid, plotFileExists)).c_str(),
                         folder, GetStartupParameters());
    } catch (...) {
        // Only a file made by this call is deleted, never the user's own. Left behind, it would
        // count as existing at the next attempt, and the plotter would then get the plot file
        // without the grid's name beside it.
        if (!plotFileExists)
            KV_FileUtils::SafeDelete(plotFile);
        throw;
    }
}

} // namespace

KV_FileName Dravik_GetLumaraPlotFileName(const KV_FileName &grid) {
    KV_FileName plotFile(grid.GetAbsolutePathName());
    plotFile.SetExtension(Dravik_GetFileExtension_LumaraPlot());
    return plotFile;
}

bool Dravik_CopyModelPlotFileIfMissing(const KV_FileName &grid) {
    const KV_FileName plotFile = Dravik_GetLumaraPlotFileName(grid);
    if (KV_FileUtils::FileExists(plotFile))
        return false;
    const KV_FileName model = Dravik_GetModelPlotFileName();
    // The copy names its grid (beside it, by name alone), so that it opens on the grid every time
    // without the plotter writing the file; a template of another form is copied as it is, and the
    // plotter is pointed at the grid on its command line.
    if (!KVXREG_FileContainsRegistryDocument(model, TESSAM_GetPlotDocumentTypeUID())) {
        // This copy does not name the grid. Answering true makes RunLumara pass the grid's name on
        // the command line, which such a template depends on.
        KV_FileUtils::Copy(model, plotFile, KV_FileUtils::ActionIfDestExists_Overwrite);
        return true;
    }
    KV_RegistryFolder plot;
    // The copy is written from what is loaded here, so a value dropped in loading would be lost
    // from it; unreadable values are therefore kept as text.
    KVXREG_LoadFolderFromFileInXMLFormat(model, plot, TESSAM_PlotDocumentTypeName,
                                         TESSAM_GetPlotDocumentTypeUID(),
                                         KVXREG_UnreadableValues::KeepAsText);
    KV_SetFileName(&plot, PrimaryGridKey, KV_FileName(grid.GetFileName()));
    KVXREG_SaveFolderToFileInXMLFormat(plotFile, plot, TESSAM_PlotDocumentTypeName,
                                       TESSAM_GetPlotDocumentTypeUID());
    return true;
}

KV_FileName Dravik_GetLumaraPictureFileName(const KV_FileName &grid) {
    KV_FileName picture(grid.GetAbsolutePathName());
    picture.SetExtension("png");
    return picture;
}

// The values after the switch are told apart by position alone: grid, plot file, picture, width.
// The width is passed on as given, without a range check.
std::vector<std::string> Dravik_GetLumaraPictureArguments(const KV_FileName &grid,
                                                          const KV_FileName &plotFile,
                                                          const KV_FileName &picture, int32_t widthInPixels) {
    return {Text(Dravik_GetLumaraProgramFileName().GetAbsolutePathName()),
            "-exporttopng",
            Text(grid.GetFileName()),
            Text(plotFile.GetFileName()),
            Text(picture.GetFileName()),
            std::to_string(widthInPixels)};
}

// For a grid "day.grd" with an existing plot file the list has two elements, the program and the
// plot file; otherwise it has four, ending in "day.grd". A plot file copied a moment ago counts as
// not existing.
std::vector<std::string> Dravik_GetLumaraArguments(const KV_FileName &grid, bool plotFileExists) {
    std::vector<std::string> arguments{Text(Dravik_GetLumaraProgramFileName().GetAbsolutePathName())};
    const std::string plotFile = Text(Dravik_GetLumaraPlotFileName(grid).GetFileName());
    if (plotFileExists) {
        arguments.push_back(plotFile);
    } else {
        arguments.push_back("-LoadPlotSetGrid");
        arguments.push_back(plotFile);
        arguments.push_back(Text(grid.GetFileName()));
    }
    return arguments;
}

void Dravik_RunLumara() {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const TESSAM_NoiseMetricType metric = Dravik_GetRun(aCase)->GetNoiseMetric();
    // The metric now set in the case decides, so grids left on disk from a run under another
    // metric are not offered either.
    if (TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(metric))
        throw KV_Exception("No grid to display", "The noise models do not produce a grid when the " +
                                                     TESSAM_NoiseMetricTypeToName(metric) +
                                                     " noise metric is selected.");
    std::vector<GridChoice> choices;
    for (auto it = Dravik_GetScenarios(aCase); it.IsValid(); it.Increment())
        ProcessGrid(it.Value(), choices);
    if (choices.empty()) {
        ShowNoGridsMessage();
        return;
    }
    // The dialog is answered before RunLumara is entered, so a cancel leaves no new plot file
    // behind.
    RunLumara(choices[choices.size() == 1 ? 0 : RunGridSelectionDialogBox(choices)].Grid);
}
