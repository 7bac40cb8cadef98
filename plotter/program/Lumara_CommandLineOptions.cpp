// The plotter's command-line options for other programs: "loadplotsetgrid" opens a plot file pointed
// at a grid once the main window is shown, the file itself unchanged until the user saves it (the case editor
// shows a run's grid this way); "exporttodxf" and "se" export what a plot draws for a grid into a DXF file or
// shapefiles, "exporttopng" draws a plot of a grid with its layout into a PNG picture, and "pi" interpolates
// a grid at a list of points. The four batch options run at "Initialize Global", before the main window
// exists, in batch error mode, and end the program: done, with the cancel exception (exit code 0, no window,
// the configuration left unsaved); failed, with the error as one line on standard error and in the batch
// error flag file, and exit code 1. A batch run draws what the window would: a warning (grid points the
// plot cannot draw, contour levels outside the grid's values) is said on its own line on standard error
// and the run goes on; it fails only when the plot draws nothing the command asks for. A
// "loadplotsetgrid" that cannot be done is told as File Open tells a file it cannot open, and the
// plotter goes on without it. Their stage callbacks are registered before the export options', so the
// exports draw with that option's starting value.

#include "KVF_CommandLineUsage.h"
#include "KVF_PLUGIN_DocumentInstance.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_DocumentViewGlyph.h"
#include "KVGIS_BufferingVectorExportFilter.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KVLOW_WINBASE.h"
#include "KV_CommandLine.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_InitializationService.h"
#include "KV_ProgramFileName.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"
#include "Lumara_OutputFiles.h"
#include "Lumara_Picture.h"
#include "Lumara_PlotHandle.h"
#include "Lumara_PlotImage.h"
#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"
#include "SRBGF_SectionVisitor.h"
#include "SRBGF_StreamReaderSupport.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "w32_kernel.h"
#include "w32si_codepage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

KV_TwoParameterFlagCommandLineElement LoadPlotSetGridCommandLineElement("loadplotsetgrid", "", "");
KV_MultipleParameterFlagCommandLineElement ExportToDXFCommandLineElement("exporttodxf", 4, 4);
KV_MultipleParameterFlagCommandLineElement ExportToShapefileCommandLineElement("se", 4, 1);
KV_MultipleParameterFlagCommandLineElement ExportToPNGCommandLineElement("exporttopng", 4, 4);
KV_MultipleParameterFlagCommandLineElement PointInterpolationCommandLineElement("pi", 4, 1);

// What "pi" writes for a point where the grid has no value.
constexpr double UndefinedValue = -9999;

// A missing or empty name is the grid's with the extension; a given name gets it only when it has
// none.
KV_FileName DerivedName(const KV_String &given, const KV_FileName &grid, const KV_String &extension) {
    if (given.IsEmpty()) {
        KV_FileName name = grid;
        name.SetExtension(extension);
        return name;
    }
    KV_FileName name(given);
    if (!name.HasExtension())
        name.SetExtension(extension);
    return name;
}

// The name of a file a run writes, as the user typed it: a backslash in it is a letter of the name,
// as a Linux name holds it. The command line's reading takes a backslash for a folder separator
// where the name is new and the folder before it exists (a path written on Windows, for the files
// a run reads); a file to make is named as given.
KV_String OutputNameAsTyped(const KV_String &parameter) {
    if (parameter.FindIndexOfFirstOccurrence('\\') == KV_NoMatch)
        return parameter;
    const std::vector<std::string> system = W32SI_SystemArguments();
    for (size_t i = 1; i < system.size(); ++i) {
        const std::vector<std::string> read = W32SI_ProgramArguments({system[0], system[i]}, nullptr);
        std::string asTyped;
        if (read.size() == 2 && read[1] == parameter.GetCharPtr() &&
            W32SI_SystemNameToCodePage(system[i], &asTyped))
            return KV_String(asTyped.c_str());
    }
    return parameter;
}

// A batch run opens no document, so a word of the command line that no option took (one beyond
// the parameters an option takes) would be left unused: the command line is not one the plotter
// takes, refused as an unknown option is, with the usage and exit code 2, before the work starts.
void RefuseUnusedArguments(const KV_SimpleFlagCommandLineElement &element) {
    KV_CommandLine_UnrecognizedElementIter it(KV_CommandLine_UnrecognizedElementIter::Subset_All);
    if (!it.IsAnother())
        return;
    const KV_FileName program = KV_GetContainingExecutableFileNameIfKnown();
    const KV_String name = program.IsNull() ? KV_String("lumara") : program.GetBase();
    std::fprintf(stderr, "%s: %s\n\n%s", name.GetCharPtr(),
                 KV_Format("The command line holds \"{$1}\", which no option of a {$2} batch run takes: each "
                           "option takes the parameters it names, and no more.",
                           it.GetElement(), element.GetFlagText())
                     .GetCharPtr(),
                 KVF_GetCommandLineUsageText(name).GetCharPtr());
    std::fflush(stderr);
    KVLOW_WINBASE::ExitProcess(KVF_CommandLineErrorExitCode);
}

// A batch option's work, then the end of the program: exit code 0 when it was done, else the
// error's line on standard error and exit code 1.
template <class Work>
[[noreturn]] void RunBatchOption(const KV_SimpleFlagCommandLineElement &element, Work &&work) {
    RefuseUnusedArguments(element);
    try {
        KV_EnterBatchErrorMode();
        KV_GoOnAfterBatchWarnings();
        work();
    } catch (const KV_Exception &error) {
        KV_EndBatchRunWithError(error);
    }
    throw KV_CancelCurrentOperationException();
}

// Batch error mode, then the grid check and read common to the batch options. The grid is read
// once, as the open document of its file: a plot pointed at the file while the handle lives shares
// it rather than reading the file again.
SRBGF_SectionTreeHandle ReadBatchGrid(const KV_SimpleFlagCommandLineElement &element,
                                      const KV_String &gridName) {
    KV_EnterBatchErrorMode();
    // A file that is there but holds no grid is told as File > Open tells it, after which parameter
    // named it.
    const KV_FileName file(gridName);
    if (!SRBGF_DoesFileContainGridInAnyFormat(file))
        throw KV_Exception("Command Line Error",
                           "The first command-line parameter after " + element.GetFlagText() +
                               " must contain the name of a valid grid file." +
                               (KV_FileUtils::FileExists(file)
                                    ? "  " + KVF_PLUGIN_UnrecognizedFormatError(file).GetDescription() +
                                          "  " + SRBGF_DescribeBeginningOfFile(file)
                                    : KV_String()));
    return SRBGF_GetSectionTreeHandle(KV_FileUtils::StandardSearchForAbsolutePath(file, "", "", ';'),
                                      KVEX_GetDataView_FileMustExist);
}

// The second parameter of "se" and "pi": "default" for the grid's own system, else a file; left out,
// the file named after the grid. A file that is not there is told with what the parameter may be,
// and, when it was left out, that the name is the grid's.
KVGIS_CoordinateSystem ChosenCoordinateSystem(const KV_MultipleParameterFlagCommandLineElement &e,
                                              const KV_FileName &grid, const SRBGF_SectionTree &tree) {
    const KV_String parameter = e.GetSecondParameterText();
    if (KV_ToLower(parameter) == "default")
        return SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
    const KV_FileName file = DerivedName(
        parameter, grid, KVGIS_CoordinateSystemInputToken::GetDefaultCoordinateSystemFileExtension());
    if (!KV_FileUtils::FileExists(file))
        throw KV_Exception(
            "Command Line Error",
            parameter.IsEmpty()
                ? KV_Format(
                      "No coordinate system followed the grid after {$1}, and the coordinate-system file "
                      "named after the grid, \"{$2}\", does not exist.  Give \"default\" for the grid's "
                      "own coordinate system, or the name of a coordinate-system file.",
                      e.GetFlagText(), file.GetPathName())
                : KV_Format("The second command-line parameter after {$1} must be \"default\" or the name of "
                            "a coordinate-system file; \"{$2}\" does not exist.",
                            e.GetFlagText(), file.GetPathName()));
    KVGIS_CoordinateSystemInputToken token;
    token.LoadFromFile(file);
    return token.GetCorrespondingCoordinateSystem();
}

// The inputs of "se" and "pi" with the coordinate-system file, when the second parameter names one.
std::vector<Lumara_InputFile> WithCoordinateSystemFile(const KV_MultipleParameterFlagCommandLineElement &e,
                                                       const KV_FileName &grid,
                                                       std::vector<Lumara_InputFile> inputs) {
    const KV_String parameter = e.GetSecondParameterText();
    if (KV_ToLower(parameter) != "default")
        inputs.push_back(
            {"the coordinate-system file",
             DerivedName(parameter, grid,
                         KVGIS_CoordinateSystemInputToken::GetDefaultCoordinateSystemFileExtension())});
    return inputs;
}

// The plot exported by the filter in one drawing: while it draws, what each stage adds to the
// filter's lists after the background maps is noted, and a plot that draws nothing of its grid
// (its maps alone) is not the export asked for: the run fails before a file is written, naming the
// plot and the grid, after the warnings that said why.
template <class Filter> class PlotExport final : public Filter {
public:
    PlotExport(const LumaraPlot &plot, const KV_FileName &plotName) : Plot(plot), PlotName(plotName) {}

    void ExportPlot(const KVGIS_ExportFilter::SharedOptionsType &options) {
        Counted picture(Plot, *this);
        Filter::Export(picture, options);
    }

protected:
    void Imp_FinishExportOperation() const override {
        if (!GridDrawn)
            throw KV_Exception(
                "Nothing to Export",
                KV_Format("The plot \"{$1}\" draws nothing of the grid \"{$2}\" that can be exported: "
                          "no contour, grid point or annotation.",
                          PlotName.GetPathName(),
                          Plot.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename().GetPathName()));
        Filter::Imp_FinishExportOperation();
    }

private:
    // The lists only grow while the picture draws: a tail that moved is an item recorded.
    struct Tails {
        const void *Point, *Line, *Area;
        bool operator==(const Tails &) const = default;
    };
    Tails CurrentTails() const {
        return {this->Points.GetTail(), this->Lines.GetTail(), this->Areas.GetTail()};
    }
    class Counted final : public LumaraPicture, LumaraPlot::DrawObserver {
    public:
        Counted(const LumaraPlot &plot, PlotExport &exportFilter)
            : LumaraPicture(plot), Export(exportFilter) {}
        void RenderGISPicture(KVGIS_Canvas &canvas) const override {
            GetPlot().Draw(canvas, const_cast<Counted *>(this));
        }
        void BackgroundMapsDrawn() override { AfterMaps = Export.CurrentTails(); }
        void StageDrawn() override { Export.GridDrawn |= !(Export.CurrentTails() == AfterMaps); }

    private:
        PlotExport &Export;
        Tails AfterMaps{};
    };

    const LumaraPlot &Plot;
    KV_FileName PlotName;
    bool GridDrawn = false;
};

// The plot file drawn on the grid of the run; the plot file itself is not saved.
LumaraPlotHandle PlotOfTheGrid(const KV_FileName &plotName, const KV_FileName &gridName) {
    return Lumara_GetPlotHandleOnGrid(plotName, gridName, Lumara_PlotLoadOption_FileMustExist);
}

// Exports what the plot draws for the grid. The plot shares the grid the batch option read (its
// caller holds the grid's handle), so the file is read once. What the drawing reports and passes
// over (a background map whose file is gone), as the window draws the rest after its message, is
// a warning of the run: the rest is written.
template <class Filter>
void ExportPlot(const KV_FileName &plotName, const KV_FileName &gridName, const KV_FileName &output,
                const KVGIS_CoordinateSystem &system) {
    const LumaraPlotHandle handle = PlotOfTheGrid(plotName, gridName);
    const LumaraPlot &plot = handle.AccessData_ReadOnly();
    plot.CheckGridCanBeContoured();
    const KV_ReportedErrorsAsBatchWarnings drawingGoesOn;
    KVGIS_ExportFilter::SharedOptionsType options;
    options.DestinationBaseFile = output;
    options.OutputCoordinateSystem = system;
    PlotExport<Filter> filter(plot, plotName);
    filter.ExportPlot(options);
}

void LoadPlotSetGrid() {
    const KV_FileName plotName(LoadPlotSetGridCommandLineElement.GetFirstParameterText());
    const KV_FileName gridName(LoadPlotSetGridCommandLineElement.GetSecondParameterText());
    if (!Lumara_ContainsPlot(plotName))
        throw KV_Exception("Command line error",
                           KV_String("The first parameter to the -LoadPlotSetGrid command line option ") +
                               "must be the name of an existing Lumara .lmr plot file.  ");
    // The plot is pointed at the grid only when there is one to show.
    if (!KV_FileUtils::FileExists(gridName) || !SRBGF_DoesFileContainGridInAnyFormat(gridName))
        throw KV_Exception(
            "Command line error",
            "The second parameter to the -LoadPlotSetGrid command line option must be the name of an "
            "existing grid file.  \"" +
                gridName.GetPathName() + "\" " +
                (KV_FileUtils::FileExists(gridName) ? KV_String("holds no grid Lumara can read.")
                                                    : KV_String("does not exist.")));
    // The plot opened is pointed at the grid, not its file: the view opens on the changed plot
    // (the handle keeps it open until then) and the file is written only when the user saves it.
    // The plot is read on the grid given, as the batch exports read it, so that what it says of
    // files of the same name names the grid it opens.
    LumaraPlotHandle handle =
        Lumara_GetPlotHandleOnGrid(plotName, gridName, Lumara_PlotLoadOption_FileMustExist);
    const bool changed = handle.AccessData_ReadOnly().GetGridNamedByFile().GetAbsolutePathName() !=
                         gridName.GetAbsolutePathName();
    KVF_PLUGIN_DocumentManagerGlyph *manager = KVF_PLUGIN_GetDocumentManager();
    if (!manager)
        return;
    KVF_PLUGIN_DocumentViewGlyph *view =
        manager->GetDocumentView(plotName, nullptr, nullptr, 0, nullptr, KV_FileName(), nullptr);
    // A plot pointed at another grid than its file's is a change the user has not saved.
    if (changed && view && view->GetDocumentInstance())
        view->GetDocumentInstance()->SetNeedsToBeSaved(true);
}

// The plot opens on the grid once the window is shown; one that cannot is told, and the plotter
// goes on without it.
void Lumara_CommandLineOptions_LoadPlotSetGrid_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializeInteractive ||
        !LoadPlotSetGridCommandLineElement.WasPresent())
        return;
    try {
        LoadPlotSetGrid();
    } catch (const KV_Exception &error) {
        KV_ReportCommandLineError(error);
    }
}

void ExportToDXF() {
    const KV_MultipleParameterFlagCommandLineElement &e = ExportToDXFCommandLineElement;
    const KV_String flag = e.GetFlagText();
    const SRBGF_SectionTreeHandle grid = ReadBatchGrid(e, e.GetFirstParameterText());
    const SRBGF_SectionTree &tree = grid.AccessData_ReadOnly();
    const KV_FileName plotName(e.GetSecondParameterText());
    if (!Lumara_ContainsPlot(plotName))
        throw KV_Exception("Command line error",
                           "The second command-line parameter after the " + flag + " command line option " +
                               "must be the name of an existing Lumara .lmr plot file.  ");
    const KV_String keyword = KV_ToLower(e.GetFourthParameterText());
    const KVGIS_CoordinateSystem gridSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
    if (keyword != "longlat" && keyword != "default")
        throw KV_Exception("Command Line Error", "The fourth command-line parameter after " + flag +
                                                     " must be either \"longlat\" or \"default\".");
    const KVGIS_CoordinateSystem system =
        keyword == "longlat"
            ? KVGIS_CreateCoordinateSystem_LongLat(KVGIS_CoordinateSystem_GetGlobalOptions(gridSystem))
            : gridSystem;
    const KV_FileName gridName(e.GetFirstParameterText()),
        output(OutputNameAsTyped(e.GetThirdParameterText()));
    Lumara_RefuseVectorExportOverInputs(KVGIS_DXFVectorExportFilterType::GetInstance(), output,
                                        {{"the grid file", gridName}, {"the plot file", plotName}});
    ExportPlot<KVGIS_DXFVectorExportFilter>(plotName, gridName, output, system);
}

void Lumara_CommandLineOptions_ExportToDXF_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal &&
        ExportToDXFCommandLineElement.WasPresent())
        RunBatchOption(ExportToDXFCommandLineElement, ExportToDXF);
}

void ExportToShapefile() {
    const KV_MultipleParameterFlagCommandLineElement &e = ExportToShapefileCommandLineElement;
    const KV_FileName grid(e.GetFirstParameterText());
    const SRBGF_SectionTreeHandle handle = ReadBatchGrid(e, e.GetFirstParameterText());
    const KVGIS_CoordinateSystem system = ChosenCoordinateSystem(e, grid, handle.AccessData_ReadOnly());
    const KV_FileName plotName = DerivedName(e.GetThirdParameterText(), grid, "lmr");
    if (!Lumara_ContainsPlot(plotName))
        throw KV_Exception("Command line error",
                           e.GetThirdParameterText().IsEmpty()
                               ? "No plot file followed the coordinate system after " + e.GetFlagText() +
                                     ", and the plot file named after the grid is not an existing Lumara "
                                     ".lmr plot file.\n\"" +
                                     plotName.GetPathName() + "\" is not a plot file."
                               : "The third command-line parameter after the " + e.GetFlagText() +
                                     " command line option " +
                                     "must be the name of an existing Lumara .lmr plot file.\n\"" +
                                     plotName.GetPathName() + "\" is not a plot file.");
    const KV_FileName shapefile = DerivedName(OutputNameAsTyped(e.GetFourthParameterText()), grid, "shp");
    Lumara_RefuseVectorExportOverInputs(
        KVGIS_ShapefileVectorExportFilterType::GetInstance(), shapefile,
        WithCoordinateSystemFile(e, grid, {{"the grid file", grid}, {"the plot file", plotName}}));
    ExportPlot<KVGIS_ShapefileVectorExportFilter>(plotName, grid, shapefile, system);
    // Each shapefile has its projection file beside it, as the other exports write them, except in a
    // local flat-earth system, which none can express: that is said, as the window's export says it.
    // A warning of the run, written as the batch's other warnings are.
    if (!KVGIS_ExportFilter::CanWriteProjectionFile(system))
        KV_WriteStandardErrorLine(KV_ErrorAsOneLine(
            KV_Exception("Warning", KV_String("No Projection File: ") +
                                        KVGIS_ExportFilter::GetNoProjectionFileText(
                                            system, KVGIS_ExportFilter::GetProjectionFileName(shapefile)))));
}

void Lumara_CommandLineOptions_ExportToShapefile_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal &&
        ExportToShapefileCommandLineElement.WasPresent())
        RunBatchOption(ExportToShapefileCommandLineElement, ExportToShapefile);
}

// ---- the plot as a picture ----

// The width parameter of "exporttopng": a whole number of pixels within the picture's limits.
int32_t PictureWidth(const KV_MultipleParameterFlagCommandLineElement &e) {
    const KV_String text = e.GetFourthParameterText();
    int32_t width = 0;
    const char *end = text.GetCharPtr() + text.GetLength();
    const auto [stop, error] = std::from_chars(text.GetCharPtr(), end, width);
    if (error != std::errc() || stop != end || width < Lumara_PlotImageMinWidth ||
        width > Lumara_PlotImageMaxWidth)
        throw KV_Exception(
            "Command Line Error",
            KV_Format("The fourth command-line parameter after {$1} must be the picture's width "
                      "in pixels, from {$2} to {$3}, not \"{$4}\".",
                      e.GetFlagText(), KV_ToString(Lumara_PlotImageMinWidth),
                      KV_ToString(Lumara_PlotImageMaxWidth), text));
    return width;
}

// Whether the grid holds an annotation of a kind the plot shows.
class ShownAnnotations final : public SRBGF_ReadOnlySectionVisitor {
public:
    explicit ShownAnnotations(const LumaraPlotOptionsSet &o)
        : Points(o.GetPointAnnotations_Show()), Lines(o.GetLineAnnotations_Show()),
          Areas(o.GetAreaAnnotations_Show()) {}
    void VisitSection_PNTM(const SRBGF_Section_PNTM &) override { Any |= Points; }
    void VisitSection_PNTS(const SRBGF_Section_PNTS &) override { Any |= Points; }
    void VisitSection_LINC(const SRBGF_Section_LINC &) override { Any |= Lines; }
    void VisitSection_LINM(const SRBGF_Section_LINM &) override { Any |= Lines; }
    void VisitSection_LINS(const SRBGF_Section_LINS &) override { Any |= Lines; }
    void VisitSection_AREM(const SRBGF_Section_AREM &) override { Any |= Areas; }
    void VisitSection_ARES(const SRBGF_Section_ARES &) override { Any |= Areas; }
    bool Any = false;

private:
    bool Points, Lines, Areas;
};

// A picture of the plot that would show nothing (no contour line, colour gradient, grid point or
// contouring cell, no background map that can be read and no annotation of the grid) is not the
// picture asked for: the run fails, after the warnings that said why. A plot of maps alone draws
// as the window draws it.
void CheckThePlotDrawsSomething(const LumaraPlot &plot, const KV_FileName &plotName) {
    const LumaraPlotOptionsSet &o = plot.AccessPlotOptionsSet_ReadOnly();
    const bool contours = o.GetShowContours() && !plot.GetContourLevelList().IsEmpty();
    const bool gridPoints = o.GetGridPoints_Show() && plot.AreGridPointSettingsUsable();
    if (contours || gridPoints || o.GetColorGradient_Show() || o.GetContourCells_Show())
        return;
    ShownAnnotations annotations(o);
    plot.AccessPrimaryGridSectionTree_ReadOnly().TourTopLevelSections(annotations);
    if (annotations.Any)
        return;
    // A map shows when its layer can be read: one whose file is gone draws nothing, and says why
    // as the drawing would, a warning of the run.
    if (o.GetBackgroundMaps_Show()) {
        const KV_ReportedErrorsAsBatchWarnings said;
        const KV_InhibitErrorReporting heldUntilAllAreTried;
        for (auto *l = o.GetBackgroundMaps_Layers().GetHead(); l; l = l->Next) {
            if (!l->Value.Show)
                continue;
            const int32_t reported = KV_ReportError_GetNumQueuedErrors();
            try {
                l->Value.Layer.GetBoundingBox(plot.GetProjectionCoordinateSystem());
            } catch (const KV_Exception &error) {
                KV_ReportError(error);
            }
            if (KV_ReportError_GetNumQueuedErrors() == reported)
                return;
        }
    }
    throw KV_Exception(
        "Nothing to Draw",
        KV_Format("The plot \"{$1}\" draws nothing of the grid \"{$2}\": no contour line, "
                  "colour gradient, grid point, contouring cell, background map or annotation.",
                  plotName.GetPathName(), o.GetPrimaryGridFilename().GetPathName()));
}

// Draws the plot of the grid with its layout into the PNG file; the plot file itself is not saved.
// What the drawing reports and passes over is a warning of the run, as for the vector exports.
void ExportPlotToPNG(const KV_MultipleParameterFlagCommandLineElement &e) {
    // Held until the picture is drawn: the plot shares this reading of the grid.
    const SRBGF_SectionTreeHandle grid = ReadBatchGrid(e, e.GetFirstParameterText());
    const KV_FileName gridName(e.GetFirstParameterText());
    const KV_FileName plotName(e.GetSecondParameterText());
    if (!Lumara_ContainsPlot(plotName))
        throw KV_Exception("Command line error",
                           "The second command-line parameter after the " + e.GetFlagText() +
                               " command line option must be the name of an existing Lumara .lmr plot "
                               "file.\n\"" +
                               plotName.GetPathName() + "\" is not a plot file.");
    const int32_t width = PictureWidth(e);
    const KV_FileName output(OutputNameAsTyped(e.GetThirdParameterText()));
    Lumara_RefuseOutputThatIsAnInput(output, {{"the grid file", gridName}, {"the plot file", plotName}});
    const LumaraPlotHandle handle = PlotOfTheGrid(plotName, gridName);
    const LumaraPlot &plot = handle.AccessData_ReadOnly();
    CheckThePlotDrawsSomething(plot, plotName);
    const KV_ReportedErrorsAsBatchWarnings drawingGoesOn;
    Lumara_SavePlotImageAsPNG(plot, plotName, width, output);
}

void Lumara_CommandLineOptions_ExportToPNG_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal &&
        ExportToPNGCommandLineElement.WasPresent())
        RunBatchOption(ExportToPNGCommandLineElement, [] { ExportPlotToPNG(ExportToPNGCommandLineElement); });
}

// ---- point interpolation ----

struct InterpolationPoint {
    KV_String Identifier;
    KVGIS_Point Location;
};

KV_String Trimmed(const KV_String &text) {
    int32_t first = 0, last = text.GetLength();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return KV_String(text.GetCharPtr() + first, last - first);
}

// One coordinate field; a text that is no finite number names the file, the line and the column.
double Coordinate(const KV_String &field, const KV_FileName &file, int32_t line, int32_t column) {
    bool error = false;
    const KV_String text = Trimmed(field);
    const double value = text.IsEmpty() ? 0 : KV_StringSubs::StringToDouble(text, error);
    if (text.IsEmpty() || error || !std::isfinite(value))
        throw KV_Exception(
            "Error reading points file",
            KV_Format("Line {$1}, column {$2} of the points file \"{$3}\" holds \"{$4}\", which is "
                      "not a coordinate.",
                      KV_ToString(line), KV_ToString(column), file.GetPathName(), text));
    return value;
}

// The points file: one point a line, three fields separated by commas, or by tabs when the first
// line holds a tab; blanks around a field are dropped; empty lines are skipped.
std::vector<InterpolationPoint> ReadPoints(const KV_FileName &file, char &separator) {
    const KV_String text = KV_LoadFileIntoString(file);
    separator = ',';
    for (int32_t i = 0; i < text.GetLength() && text[i] != '\n' && text[i] != '\r'; ++i)
        if (text[i] == '\t')
            separator = '\t';
    std::vector<InterpolationPoint> points;
    int32_t lineNumber = 0;
    for (int32_t start = 0; start < text.GetLength();) {
        int32_t end = start;
        while (end < text.GetLength() && text[end] != '\n')
            ++end;
        ++lineNumber;
        KV_String line(text.GetCharPtr() + start, end - start);
        if (line.GetLength() > 0 && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        start = end + 1;
        if (Trimmed(line).IsEmpty())
            continue;
        std::vector<int32_t> fieldStarts{0};
        std::vector<KV_String> fields{KV_String()};
        for (int32_t i = 0; i < line.GetLength(); ++i) {
            if (line[i] == separator) {
                fields.push_back(KV_String());
                fieldStarts.push_back(i + 1);
            } else {
                fields.back() += KV_String(line[i]);
            }
        }
        const int32_t missingColumn = line.GetLength() + 1;
        const double x = Coordinate(fields.size() > 1 ? fields[1] : KV_String(), file, lineNumber,
                                    fields.size() > 1 ? fieldStarts[1] + 1 : missingColumn);
        const double y = Coordinate(fields.size() > 2 ? fields[2] : KV_String(), file, lineNumber,
                                    fields.size() > 2 ? fieldStarts[2] + 1 : missingColumn);
        points.push_back({Trimmed(fields[0]), KVGIS_Point(x, y)});
    }
    return points;
}

void InterpolateAtPoints() {
    const KV_MultipleParameterFlagCommandLineElement &e = PointInterpolationCommandLineElement;
    const KV_FileName grid(e.GetFirstParameterText());
    const SRBGF_SectionTreeHandle handle = ReadBatchGrid(e, e.GetFirstParameterText());
    const SRBGF_SectionTree &tree = handle.AccessData_ReadOnly();
    const KVGIS_CoordinateSystem pointSystem = ChosenCoordinateSystem(e, grid, tree);
    const KV_FileName pointsFile = DerivedName(e.GetThirdParameterText(), grid, "pts");
    const KV_FileName outputFile = DerivedName(OutputNameAsTyped(e.GetFourthParameterText()), grid, "out");
    Lumara_RefuseOutputThatIsAnInput(
        outputFile,
        WithCoordinateSystemFile(e, grid, {{"the grid file", grid}, {"the points file", pointsFile}}));
    const KVGIS_CoordinateSystemTransformation toGrid = KVGIS_GetTransformation(
        pointSystem, SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree));
    const SRBGF_GridScalarFieldHandle field = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
    // On a missing node, or between it and its neighbours, the grid has no value: -9999 as outside
    // it, rather than what the field interpolates across the hole.
    SRBGF_GridHoles holes(tree);
    holes.BeginGrid(pointSystem);
    char separator = ',';
    const std::vector<InterpolationPoint> points = ReadPoints(pointsFile, separator);
    // The whole output is written beside the old file and renamed over it once complete, so a
    // run that fails leaves the old output as it was.
    KV_StringStream out;
    for (const InterpolationPoint &point : points) {
        const KVGIS_Point at = toGrid.Transform(point.Location);
        const double value = field->FieldDefinedAt(at) && !holes.InHole(point.Location)
                                 ? field->ComputeFieldValue(at)
                                 : UndefinedValue;
        out << point.Identifier << KV_String(separator) << KV_ToString(value) << "\n";
    }
    KV_SaveStringAsFile(out, outputFile.GetPathName());
}

void Lumara_CommandLineOptions_PointInterpolation_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal &&
        PointInterpolationCommandLineElement.WasPresent())
        RunBatchOption(PointInterpolationCommandLineElement, InterpolateAtPoints);
}

struct RegisterCommandLineOptions {
    RegisterCommandLineOptions() {
        KV_InitializationService::Register(
            &Lumara_CommandLineOptions_LoadPlotSetGrid_InitializationServiceCallback);
        KV_InitializationService::Register(
            &Lumara_CommandLineOptions_ExportToDXF_InitializationServiceCallback);
        KV_InitializationService::Register(
            &Lumara_CommandLineOptions_ExportToShapefile_InitializationServiceCallback);
        KV_InitializationService::Register(
            &Lumara_CommandLineOptions_ExportToPNG_InitializationServiceCallback);
        KV_InitializationService::Register(
            &Lumara_CommandLineOptions_PointInterpolation_InitializationServiceCallback);
    }
} TheCommandLineOptionsRegistration;

} // namespace
