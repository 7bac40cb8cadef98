#pragma once
// The link between the plotter and the suite's noise models (the airfield model Tessam, the route
// model Rivvel and the outside model Orvat): where the three programs are installed and the grid
// spacing of the last grid analysis (kept in the configuration store), the table of program types,
// the check that a program exists, the rewriting of the route input for a point or an area, the
// rounding of an area to the grid spacing, the models named by a grid's PROG section, one model run
// from an argument vector with its log judged, and the load-time merge that attaches the models'
// per-point reports to the point-of-interest features of every grid the plotter reads.

#include "KV_FileName.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_String.h"
#include "Lumara_Extension.h"

#include <cstdint>
#include <vector>

class KV_RegistryFolder;
class SRBGF_Section_PNTS;
class SRBGF_SectionTree;
class TESSAM_PointOfInterest;
class TESSAM_PointOfInterestDataset;

enum NoiseModelProgramType : int32_t {
    NoiseModelProgram_Tessam = 0,
    NoiseModelProgram_Orvat = 1,
    NoiseModelProgram_Rivvel = 2,
};

// The base name of every temporary file of a model run.
extern const char *const SondrelExtensionTemporaryBaseName;

// The settings, for the whole process.
KV_FileName &Lumara_Sondrel_TessamProgram();
KV_FileName &Lumara_Sondrel_RivvelProgram();
KV_FileName &Lumara_Sondrel_OrvatProgram();
int32_t &Lumara_Sondrel_GridSpacingInFeet();
// The root of the suite tree the plotter is installed in (the plotter lives in its "lumara" folder),
// absolute, with a trailing separator.
KV_String Lumara_Sondrel_SuiteFolder();
// The suite tree's programs beside the plotter's own folder.
KV_FileName Lumara_Sondrel_DefaultProgram(NoiseModelProgramType type);

KV_RegistryFolder *Lumara_Sondrel_GetConfigurationFolder();
void Lumara_Sondrel_LoadOptionsFromAppRegistry();
void Lumara_Sondrel_SaveOptionsToAppRegistry();
// Orvat's program moved into a "bin" folder: "...\orvat\orvat.exe" (either separator) becomes
// "...\orvat\bin\orvat.exe"; every other path is returned unchanged.
KV_String Lumara_Sondrel_MoveOrvatIntoBinFolder(const KV_String &path);

KV_String GetNoiseModelName(NoiseModelProgramType type);
KV_FileName GetNoiseModelProgramFileName(NoiseModelProgramType type);
KV_String GetTempInputFileExtension(NoiseModelProgramType type);
KV_String GetTempLogFileExtension(NoiseModelProgramType type);
KV_String GetNoiseModelCompletionMarker(NoiseModelProgramType type);

// Throws "Error running <model>" naming the program file when it does not exist.
void VerifyProgramExists(NoiseModelProgramType type);

// The models that made the grid, from its PROG section, in text order; throws "Error using <tool>
// mouse tool" when the section is missing or names an unknown model.
std::vector<NoiseModelProgramType> VerifyProgs(const SRBGF_SectionTree &tree, const KV_String &toolName);

// Rounds an origin to a multiple of the spacing and an extent to at least two whole spacings.
void CleanGridDimension(double &origin, double &extent, int32_t spacing);
// The route input rewritten for one point: its count line says 1 and the announced point lines are
// replaced by the new point. A file that ends before the announced point lines is refused with an
// error naming it.
KV_String ModifyINXFileForPointOfInterestRun(const KV_String &text, KV_Point<double> point,
                                             const KV_String &fileName);
// The route input rewritten for a grid over the cleaned area at the spacing.
KV_String ModifyINXFileForGridRun(const KV_String &text, const KV_Rectangle<double> &area, int32_t spacing);

// Starts the model from its absolute program path with the input's bare name as its one argument;
// the child's folder is the run folder of the program's folder while the process holds one
// (TESSAM_ModelRunFolder), the program's folder otherwise. Waits and answers the exit code.
int32_t Lumara_Sondrel_RunModelProgram(NoiseModelProgramType type, const KV_String &inputFileName);
// What a finished run's log says: a missing log throws "Error running <model>"; a log holding
// "ERROR" or lacking the completion marker shows its error box (and, for "ERROR", the log) and ends
// the analysis with the user's cancel.
void CheckLogFileForErrors(const KV_FileName &logFileName, NoiseModelProgramType type);

// The load-time merge: the point-of-interest file beside a grid gives its point features their
// reports.
void SRGFLoadtimeCallback(const KV_FileName &gridFileName, SRBGF_SectionTree &tree);
void MergePointOfInterestDataIntoSectionTree(SRBGF_SectionTree &tree,
                                             const TESSAM_PointOfInterestDataset &dataset);
void AddAdditionalPointOfInterestAttributes(SRBGF_Section_PNTS *section, const TESSAM_PointOfInterest &point,
                                            const TESSAM_PointOfInterestDataset &dataset);

class LumaraPlot;

// The analyses' model work, without dialogs: every model the plot's grid names runs on "templmra"
// copies of the case files beside the grid, in a run folder of its own outside its installed
// program folder (which is only read), and the results are combined by the metric's rule. The
// point analysis answers the combined dataset of exactly one point; the grid analysis the combined
// grid over the (already cleaned) area. Failures throw and leave the plot's grid unchanged; the run
// folders go on success as on failure.
TESSAM_PointOfInterestDataset Lumara_Sondrel_ComputePointOfInterest(const LumaraPlot &plot,
                                                                    KV_Point<double> point);
SRBGF_SectionTree Lumara_Sondrel_ComputeGrid(const LumaraPlot &plot, const KV_Rectangle<double> &cleanedArea);
// The source file the case editor's run left beside the plot's grid: "<base> - <model>.<extension>".
KV_FileName DetermineModelSpecificSourceFileName(const LumaraPlot &plot, NoiseModelProgramType type,
                                                 const KV_String &extension);
// The whole analyses: the point one adds a "Point of Interest" feature with the models' report to
// the plot's grid and shows it; the grid one asks for the spacing, cleans the area and appends the
// new grid as "Grid Added by Lumara <n>".
void RunPointOfInterestAnalysis(KV_Point<double> point, const LumaraPlot &plot);
void RunGridAnalysis(KV_Rectangle<double> area, const LumaraPlot &plot);
// Appends copies of the result's GRID sections to the plot's grid, named "Grid Added by Lumara <n>"
// with the smallest n no GRID of the grid has yet.
void Lumara_Sondrel_AppendGrids(SRBGF_SectionTree &tree, const SRBGF_SectionTree &result);
// Adds the analysis' point feature to the grid (before ENDF) and answers it.
SRBGF_Section_PNTS *Lumara_Sondrel_AddPointFeature(SRBGF_SectionTree &tree, KV_Point<double> point,
                                                   const TESSAM_PointOfInterestDataset &dataset);
// The report on the point feature the point tool added: its category, location and attributes, and
// where the plot's options hide points of interest, a sentence that says so and where they are
// shown, so that the user does not look in vain for the new point.
KV_String Lumara_Sondrel_NewPointOfInterestReport(const SRBGF_Section_PNTS &section, const LumaraPlot &plot);

#include "KVPICxKVF_PictureGlyphMouseTool.h"

// The two mouse tools of the main toolbar: a click runs the point analysis at the clicked point, a
// drag the grid analysis over the dragged area (a drag below the minimum extent beeps and runs
// nothing). A glyph that does not show a plot is not handled.
class RunPointOfInterestMouseTool : public KVPICxKVF_PictureGlyphMouseTool {
public:
    ~RunPointOfInterestMouseTool() override;
    bool HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool, bool,
                             bool) override;
    bool HandleMouseSetCursor(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) override;
};
class RunGridMouseTool : public KVPICxKVF_PictureGlyphMouseTool {
public:
    ~RunGridMouseTool() override;
    bool HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool, bool,
                             bool) override;
    bool HandleMouseSetCursor(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) override;
};
RunPointOfInterestMouseTool *Lumara_Sondrel_GetPointOfInterestMouseTool();
RunGridMouseTool *Lumara_Sondrel_GetGridMouseTool();
// Adds the two tools' buttons to the main toolbar's place for extensions, the point tool first.
void Lumara_Sondrel_InstallMouseTools();

class LumaraExtension_Sondrel : public LumaraExtension {
public:
    LumaraExtension_Sondrel() = default;
    KV_String GetName() const override { return "SONDREL"; }
    // Stage 4 loads the settings and registers the load-time merge; stage 10 saves the settings.
    void Initialize(KV_InitializationService::StageType stage) override;
    bool InformationAvailable() const override { return true; }
    KV_String GetInformationHelpTopic() const override {
        return "Lumara_ApplicationOptions_ClientSpecificExtensions_Sondrel_id";
    }
    bool HasEditableProperties() const override { return true; }
    void DisplayEditPropertiesDialogBox() override;
};
