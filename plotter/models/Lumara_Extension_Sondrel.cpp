/*
 * Reruns the noise models that made the plotted grid, for one clicked point or one dragged area,
 * and puts the results into the open grid. The mouse position is turned into the grid's
 * coordinates, the models are recognised from the grid's PROG section, and each runs in a
 * temporary folder on adapted copies of its inputs. Its exit code and log are judged before its
 * results are read, and the results of several models are combined. Program paths and grid spacing
 * are static settings shared by the registry code, the dialogs and the runs. Failures travel as
 * exceptions.
 */
#include "Lumara_Extension_Sondrel.h"

#include "KVF_Application.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardDragOperations.h"
#include "KVF_Window.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVPICxKVF_ToolbarButtons.h"
#include "KVR_Cursor.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_DesktopFolders.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Process.h"
#include "KV_Registry.h"
#include "KV_Sound.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"
#include "Lumara_Picture.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotDrawers.h"
#include "Lumara_Toolbar.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionUtil.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "TESSAM_ModelRunFolder.h"
#include "TESSAM_NoiseMetric.h"
#include "TESSAM_PointOfInterest.h"
#include "TESSAM_PointOfInterestDataset.h"
#include "TESSAM_PointOfInterestFile.h"
#include "TESSAM_PointOfInterestReport.h"
#include "TESSAM_RivvelLogFile.h"
#include "TESSAM_RunDatasetFile.h"
#include <sstream>
#include <string>
#include <vector>
#include <w32_kernel.h>
#include <w32_platform.h>

#include <cmath>
#include <string>

namespace {

const char SourceFile[] = "Lumara_Extension_Sondrel";

// One row per program type: its name in messages, the extensions of its temporary input and log,
// the text that ends a finished run's log and the name of the model in a grid's PROG section.
struct ProgramRow {
    NoiseModelProgramType Type;
    const char *Name;
    const char *InputExtension;
    const char *LogExtension;
    // Searched for in the finished log by CheckLogFileForErrors; a log without it counts as a
    // failed run even when the exit code was 0.
    const char *CompletionMarker;
    // Compared with pieces of the PROG text that have been turned to upper case, so it has to be
    // written in upper case here.
    const char *ProgName;
    // Written without a file suffix; Lumara_Sondrel_DefaultProgram appends the platform's one.
    const char *SuiteProgram; // relative to the suite tree
};

// Rows are found by Type, so their order has no effect. A new model needs a row here and also a
// case in GetNoiseModelProgramFileName, whose paths are settings and not part of this constant
// table.
const ProgramRow ProgramTable[] = {
    {NoiseModelProgram_Tessam, "Tessam", ".opx", ".log", "TESSAM Completed", "TESSAM", "tessam/tessam"},
    {NoiseModelProgram_Orvat, "Orvat", ".ops", ".txt", "Stop Date", "ORVAT", "orvat/bin/orvat"},
    {NoiseModelProgram_Rivvel, "Rivvel", ".inx", ".txt", "Total Running Time", "RIVVEL", "rivvel/rivvel"},
};

// A type without a row is a programming error and asserts. The null returned after the assertion
// is tested by the callers, which then use an empty text.
const ProgramRow *FindRow(NoiseModelProgramType type) {
    for (const ProgramRow &row : ProgramTable)
        if (row.Type == type)
            return &row;
    KV_AssertFailed("false", SourceFile);
    return nullptr;
}

// Cuts the text at each '\n' and drops the '\n'. A newline at the very end adds no empty last
// line: "a\n\nb\n" gives "a", "" and "b". The rewriters below put a "\n" after each line, so a
// text whose last line had none gains one.
std::vector<std::string> SplitLines(const KV_String &text) {
    std::vector<std::string> lines;
    const std::string s(text.GetCharPtr(), size_t(text.GetLength()));
    size_t start = 0;
    while (start < s.size()) {
        const size_t end = s.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(s.substr(start));
            break;
        }
        lines.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool StartsWith(const std::string &line, const char *prefix) {
    // With position 0, rfind can match only at the start of the line, so the rest of a long line
    // is not searched.
    return line.rfind(prefix, 0) == 0;
}

// Takes off spaces at both ends and no other white space; a line of spaces alone becomes empty.
std::string Stripped(const std::string &s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return std::string();
    const size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::string Number(double v) {
    const KV_String s = KV_ToString(v);
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

KV_String Kv(const std::string &s) {
    return KV_String(s.c_str(), int32_t(s.size()));
}

// These prefixes are matched from the first character of a line and are also written back as the
// start of the new line, so the spaces before each '=' have to be exactly those of the route file.
const char *const PointCountPrefix = "Number of Specific Calculation Points =";
const char *const CalculateGridPrefix = "Calculate Grid            =";
const char *const CalculatePointsPrefix = "Calculate Specific Points =";

} // namespace

// The stem of each temporary file of a run. ModelRun::File and the names written into the RUN file
// both build on it, which is how the model's output is found again.
const char *const SondrelExtensionTemporaryBaseName = "templmra";

// --- settings -----------------------------------------------------------------------------------

KV_String Lumara_Sondrel_SuiteFolder() {
    // Climbs from the plotter's folder to its parent. The trailing separators go first, because
    // the path of a name ending in one would be that same folder: "/suite/lumara/" becomes
    // "/suite/lumara", whose path is "/suite/". The callers append to the result directly and
    // count on its closing separator.
    KV_String folder = KV_GetContainingExecutableFileName().GetAbsolutePath();
    while (!folder.IsEmpty() && (folder.GetLastChar() == '/' || folder.GetLastChar() == '\\'))
        folder = folder.Left(folder.GetLength() - 1);
    return KV_FileName(folder).GetPath();
}

KV_FileName Lumara_Sondrel_DefaultProgram(NoiseModelProgramType type) {
    // The models lie in the siblings of the plotter's folder.
    const ProgramRow *row = FindRow(type);
    return KV_FileName(Lumara_Sondrel_SuiteFolder() + (row ? row->SuiteProgram : "") + W32SI_ExeSuffix);
}

// The setting starts as the default program at the first call. It is returned by reference, so the
// registry code and the options dialog assign to it directly, and later calls see the new value.
KV_FileName &Lumara_Sondrel_TessamProgram() {
    static KV_FileName program = Lumara_Sondrel_DefaultProgram(NoiseModelProgram_Tessam);
    return program;
}
KV_FileName &Lumara_Sondrel_RivvelProgram() {
    static KV_FileName program = Lumara_Sondrel_DefaultProgram(NoiseModelProgram_Rivvel);
    return program;
}
KV_FileName &Lumara_Sondrel_OrvatProgram() {
    static KV_FileName program = Lumara_Sondrel_DefaultProgram(NoiseModelProgram_Orvat);
    return program;
}
int32_t &Lumara_Sondrel_GridSpacingInFeet() {
    // In feet. Both grid rewriting branches of RunOneModel read it at the time of the run, so it
    // has to hold the spacing the area was cleaned with.
    static int32_t spacing = 500;
    return spacing;
}

KV_RegistryFolder *Lumara_Sondrel_GetConfigurationFolder() {
    return KV_GetApplicationConfigurationRegistry()->GetFolder(KV_String("Extensions_Sondrel_Options"));
}

// Converts a stored path from the layout where the program lay directly in its "orvat" folder.
// "C:\suite\orvat\orvat.exe" becomes "C:\suite\orvat\bin\orvat.exe", and "/suite/orvat/orvat"
// becomes "/suite/orvat/bin/orvat". A path already in "bin" matches neither test and comes back
// unchanged, so the conversion can run at each start. Matching is by exact case and needs the same
// separator in both places.
KV_String Lumara_Sondrel_MoveOrvatIntoBinFolder(const KV_String &path) {
    std::string p(path.GetCharPtr(), size_t(path.GetLength()));
    for (const char *sep : {"\\", "/"}) {
        const std::string s(sep);
        const std::string old = s + "orvat" + s + "orvat";
        const size_t at = p.find(old + ".exe");
        // Only the part before ".exe" is replaced, so the suffix stays at the end of the new name.
        if (at != std::string::npos)
            return Kv(p.replace(at, old.size(), s + "orvat" + s + "bin" + s + "orvat"));
        // The suffix-less program of this platform, at the end of the path.
        if (p.size() >= old.size() && p.compare(p.size() - old.size(), old.size(), old) == 0)
            return Kv(p.replace(p.size() - old.size(), old.size(), s + "orvat" + s + "bin" + s + "orvat"));
    }
    return path;
}

// Each current value is passed as the fallback for its own key, so on a first start the built-in
// defaults stay in force.
void Lumara_Sondrel_LoadOptionsFromAppRegistry() {
    KV_RegistryFolder *f = Lumara_Sondrel_GetConfigurationFolder();
    // The Tessam path is kept under the key "SondrelProgram". The key has to match the one in
    // Lumara_Sondrel_SaveOptionsToAppRegistry, or a path chosen by the user would not be found at
    // the next start.
    Lumara_Sondrel_TessamProgram() = KV_GetFileName(f, "SondrelProgram", Lumara_Sondrel_TessamProgram());
    Lumara_Sondrel_RivvelProgram() = KV_GetFileName(f, "RivvelProgram", Lumara_Sondrel_RivvelProgram());
    Lumara_Sondrel_OrvatProgram() = KV_GetFileName(f, "OrvatProgram", Lumara_Sondrel_OrvatProgram());
    Lumara_Sondrel_GridSpacingInFeet() =
        KV_GetInt32(f, "GridSpacingInFeet", Lumara_Sondrel_GridSpacingInFeet());
}

void Lumara_Sondrel_SaveOptionsToAppRegistry() {
    KV_RegistryFolder *f = Lumara_Sondrel_GetConfigurationFolder();
    KV_SetFileName(f, "SondrelProgram", Lumara_Sondrel_TessamProgram());
    KV_SetFileName(f, "RivvelProgram", Lumara_Sondrel_RivvelProgram());
    KV_SetFileName(f, "OrvatProgram", Lumara_Sondrel_OrvatProgram());
    KV_SetInt32(f, "GridSpacingInFeet", Lumara_Sondrel_GridSpacingInFeet());
}

// --- the program table --------------------------------------------------------------------------

KV_String GetNoiseModelName(NoiseModelProgramType type) {
    const ProgramRow *row = FindRow(type);
    return row ? KV_String(row->Name) : KV_String();
}

KV_FileName GetNoiseModelProgramFileName(NoiseModelProgramType type) {
    switch (type) {
    case NoiseModelProgram_Tessam:
        return Lumara_Sondrel_TessamProgram();
    case NoiseModelProgram_Orvat:
        return Lumara_Sondrel_OrvatProgram();
    case NoiseModelProgram_Rivvel:
        return Lumara_Sondrel_RivvelProgram();
    }
    KV_AssertFailed("false", SourceFile);
    return KV_FileName();
}

KV_String GetTempInputFileExtension(NoiseModelProgramType type) {
    const ProgramRow *row = FindRow(type);
    return row ? KV_String(row->InputExtension) : KV_String();
}

KV_String GetTempLogFileExtension(NoiseModelProgramType type) {
    const ProgramRow *row = FindRow(type);
    return row ? KV_String(row->LogExtension) : KV_String();
}

KV_String GetNoiseModelCompletionMarker(NoiseModelProgramType type) {
    const ProgramRow *row = FindRow(type);
    return row ? KV_String(row->CompletionMarker) : KV_String();
}

// PrepareModels calls this for each model of the grid before the first one runs, so a missing
// second program is reported without the wait for the first. The message leads the user to the
// page where the path is set.
void VerifyProgramExists(NoiseModelProgramType type) {
    const KV_FileName program = GetNoiseModelProgramFileName(type);
    if (KV_FileUtils::FileExists(program))
        return;
    const KV_String M = GetNoiseModelName(type);
    throw KV_Exception(
        "Error running " + M,
        "An error occurred while running " + M + ".  The " + M + " executable file '" +
            program.GetAbsolutePathName() + "' could not be found.\n\nPlease set the location of the " + M +
            " program.  Choose \"Application Options\" from the \"Options\" menu, go to the "
            "\"Extensions\" page of the \"Lumara Application Options\" dialog box, and press the "
            "\"Properties\" button next to the SONDREL extension.");
}

// --- recognising the models ---------------------------------------------------------------------

std::vector<NoiseModelProgramType> VerifyProgs(const SRBGF_SectionTree &tree, const KV_String &toolName) {
    // Turns the PROG text into model types in the order written, which is also the order in which
    // the models are run: "Tessam\Orvat" gives Tessam, then Orvat. A single unknown name fails the
    // whole text, as does an empty piece such as the one after a closing backslash. A name given
    // twice yields its type twice. What is returned therefore holds at least one type.
    const SRBGF_Section_PROG *prog = SRBGF_SectionTreeUtil_FindSection_SORC_PROG(tree);
    const KV_String text = prog ? KV_Strip(prog->UserName, Strip_Both, ' ') : KV_String();
    KV_String message;
    std::vector<NoiseModelProgramType> types;
    if (text.IsEmpty()) {
        message = "The source of the grid currently being displayed cannot be determined";
    } else {
        const std::string s(text.GetCharPtr(), size_t(text.GetLength()));
        size_t start = 0;
        while (true) {
            const size_t end = s.find('\\', start);
            std::string piece = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // The cast keeps characters above 127 from reaching toupper as negative numbers, for
            // which its behaviour is undefined.
            for (char &c : piece)
                c = char(std::toupper(uint8_t(c)));
            const ProgramRow *found = nullptr;
            for (const ProgramRow &row : ProgramTable)
                if (piece == row.ProgName)
                    found = &row;
            if (!found) {
                // Leaves the loop for the throw shared with the empty text; the return below,
                // after the last piece, is the way out for a text that was understood.
                message = "The grid currently being displayed was created by " + text;
                break;
            }
            types.push_back(found->Type);
            if (end == std::string::npos)
                return types;
            start = end + 1;
        }
    }
    throw KV_Exception(
        "Error using " + toolName + " mouse tool",
        message + ".\n\nIn order for the " + toolName +
            " mouse tool to function, a client-specific extension to Lumara must be installed which allows "
            "Lumara to "
            "communicate with the application that generated the grid.  Currently, these extensions have be "
            "written for the following third-party applications:\n\n    - SONDREL (the Sondrel noise model "
            "suite: "
            "Tessam.exe, Rivvel.exe and Orvat.exe)");
}

// --- areas and route inputs ---------------------------------------------------------------------

void CleanGridDimension(double &origin, double &extent, int32_t spacing) {
    // Snaps one side of an area to multiples of the spacing, which has to be above 0. With spacing
    // 500, origin 1260 has 1000 as the multiple below it and lies 260 past it, at least h = 250,
    // so it becomes 1500. An extent of 1700 is 3.4 spacings, and ceil(2.9) makes it 3, so 1500.
    const double s = spacing;
    const int32_t h = spacing / 2;
    // floor goes towards minus infinity, so negative origins work alike: -1260 gives b = -1500,
    // lies 240 above it and becomes -1500.
    const int32_t b = int32_t(std::floor(origin / s) * s);
    origin = origin - b >= h ? double(b) + s : double(b);
    // Rounds to the nearest count, with an exact half going down: 1250 at 500 is 2.5 spacings, and
    // ceil(2.0) gives 2.
    double k = std::ceil(extent / s - 0.5);
    // Keeps at least two spacings, so three grid points, along each side: an extent of 300 at
    // spacing 500 ends as 1000.
    if (k < 2)
        k = 2;
    extent = double(int32_t(k * s));
}

// Rewrites a Rivvel route file so that it computes exactly one specific point. The count line is
// set to 1, the old point lines give way to a single "P1" line, and both "Calculate" lines are set
// to YES. Other lines are copied. Lines are only replaced where they occur; a file without a count
// line gets no point. The file name serves the error messages alone.
KV_String ModifyINXFileForPointOfInterestRun(const KV_String &text, KV_Point<double> point,
                                             const KV_String &fileName) {
    const std::vector<std::string> lines = SplitLines(text);
    std::string out;
    auto write = [&out](const std::string &line) { out += line + "\n"; };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (StartsWith(line, PointCountPrefix)) {
            const std::string rest = Stripped(line.substr(std::string(PointCountPrefix).size()));
            bool error = false;
            // The old count tells how many point lines to skip below, so a text that is no number,
            // or a negative one, has to stop the rewriting here.
            const int32_t c = KV_StringSubs::StringToInt32(Kv(rest), error, 10);
            if (error || c < 0)
                throw KV_Exception(
                    "Error in route input file",
                    KV_Format("The route input file \"{$1}\" gives \"{$2}\" as its number of specific "
                              "calculation points, which is not a whole number.",
                              fileName, Kv(rest)));
            write(std::string(PointCountPrefix) + " 1");
            size_t j = i + 1;
            // Blank lines and '#' comments between the count and the first point are copied and
            // not counted as points; j ends at the first point line or at the end of the file.
            while (j < lines.size()) {
                const std::string s = Stripped(lines[j]);
                if (!s.empty() && s[0] != '#')
                    break;
                write(lines[j]);
                ++j;
            }
            // Without this test the skip below would run past the last line. The count c is known
            // not to be negative, so its conversion to size_t keeps its value.
            if (j + size_t(c) > lines.size())
                throw KV_Exception(
                    "Error in route input file",
                    KV_Format("The route input file \"{$1}\" announces {$2} specific calculation "
                              "points but ends before their lines.",
                              fileName, c));
            write("  \"P1\"    " + Number(point.x) + "  " + Number(point.y));
            i = j + size_t(c) - 1;
        } else if (StartsWith(line, CalculateGridPrefix)) {
            write(std::string(CalculateGridPrefix) + " YES");
        } else if (StartsWith(line, CalculatePointsPrefix)) {
            write(std::string(CalculatePointsPrefix) + " YES");
        } else {
            write(line);
        }
    }
    return Kv(out);
}

// Rewrites a Rivvel route file for a new grid over the area; its point lines are left alone. The
// area is expected to have passed through CleanGridDimension, so that its sides are whole
// multiples of the spacing.
KV_String ModifyINXFileForGridRun(const KV_String &text, const KV_Rectangle<double> &area, int32_t spacing) {
    const double s = spacing;
    // There is one more point than there are intervals: 1500 at spacing 500 is 3 intervals and 4
    // points. Taking off 0.5 before ceil absorbs small rounding errors: 1500.001 still gives
    // ceil(2.500002) = 3 intervals, where a plain ceil would give 4.
    const int32_t nx = int32_t(std::ceil(area.width / s - 0.5) + 1);
    const int32_t ny = int32_t(std::ceil(area.height / s - 0.5) + 1);
    // Each row holds the fixed start of a line and the value that replaces all that follows it.
    // The spacing within a prefix is part of the match.
    const struct {
        const char *Prefix;
        std::string Value;
    } rewrites[] = {
        {"Grid Left X (ft)  =", Number(area.x)},
        {"Grid Right X (ft) =", Number(area.x + area.width)},
        {"Grid Lower Y (ft) =", Number(area.y)},
        {"Grid Upper Y (ft) =", Number(area.y + area.height)},
        {"Num X Grid Points =", std::to_string(nx)},
        {"Num Y Grid Points =", std::to_string(ny)},
        {CalculateGridPrefix, "YES"},
        {CalculatePointsPrefix, "YES"},
    };
    std::string out;
    for (const std::string &line : SplitLines(text)) {
        // A line that starts with none of the prefixes goes out unchanged, and a prefix the file
        // lacks is not added.
        std::string written = line;
        for (const auto &r : rewrites)
            if (StartsWith(line, r.Prefix)) {
                written = std::string(r.Prefix) + " " + r.Value;
                break;
            }
        out += written + "\n";
    }
    return Kv(out);
}

// --- running a model ----------------------------------------------------------------------------

int32_t Lumara_Sondrel_RunModelProgram(NoiseModelProgramType type, const KV_String &inputFileName) {
    // The program's name is made absolute because the process starts in the work folder, from
    // where a relative name would lead elsewhere.
    const KV_FileName program(GetNoiseModelProgramFileName(type).GetAbsolutePathName());
    // The input is passed by its bare name, so it has to lie in the work folder. The return value
    // is the model's exit code, which RunOneModel judges.
    const std::vector<std::string> argv{std::string(program.GetPathName().GetCharPtr()),
                                        std::string(KV_FileName(inputFileName).GetFileName().GetCharPtr())};
    return KV_ExecuteProcess(Kv(W32SI_BuildCommandLine(argv)), TESSAM_GetModelWorkFolder(program.GetPath()));
}

namespace {

// The run's folder goes with all it holds when the run ends, so the log of a failed run is kept in
// the state folder, as "lumara <model> run.log" (the last failed run of each model), for the user
// to open; its full name. When it cannot be kept there, the run's own name.
KV_String KeepLogOfFailedRun(const KV_FileName &log, NoiseModelProgramType type) {
    try {
        const KV_FileName kept(KV_GetStateDirectory() + "lumara " + GetNoiseModelName(type) + " run.log");
        KV_FileUtils::Copy(log, kept, KV_FileUtils::ActionIfDestExists_Overwrite);
        return kept.GetAbsolutePathName();
    } catch (const KV_Exception &) {
        // A failed copy must not take the place of the model's own failure, which the caller is
        // about to report.
        return log.GetAbsolutePathName();
    }
}

} // namespace

// Accepts a run only when its log exists, holds no "ERROR" and holds the completion marker. A
// missing log is thrown as an ordinary exception, for the catcher to show. The other two failures
// are shown to the user here and then thrown as a cancelled operation, so that the analysis stops
// without a second message.
void CheckLogFileForErrors(const KV_FileName &logFileName, NoiseModelProgramType type) {
    const KV_String M = GetNoiseModelName(type);
    if (!KV_FileUtils::FileExists(logFileName))
        throw KV_Exception("Error running " + M, "An error occurred while running " + M +
                                                     ".  The log file '" + logFileName.GetAbsolutePathName() +
                                                     "' was not created.");
    const KV_String log = KV_LoadFileIntoString(logFileName.GetPathName());
    const bool failed =
        log.Contains("ERROR") || !log.Contains(GetNoiseModelCompletionMarker(type).GetCharPtr());
    if (!failed)
        return;
    // Has to come before the dialogs: they name a file the user may open later, and the run's own
    // folder is gone once the exception has left the analysis.
    const KV_String absolute = KeepLogOfFailedRun(logFileName, type);
    // "ERROR" takes precedence, so a log that holds it and also lacks the marker is reported by
    // its error messages.
    if (log.Contains("ERROR")) {
        KVF_ErrorMessageDialogBox box("Error running " + M,
                                      "A error occurred while running " + M + ".  The " + M + " log file, " +
                                          absolute +
                                          ", contains error messages.  Press OK to view the log file.",
                                      nullptr, KVF_SimpleMessageDialogBox::PredefinedBitmap_Error,
                                      KVF_MessageDialogBox::SelectedButton_OK);
        box.Run();
        // The model writes its log in fixed columns.
        KVF_SimpleTextReportDialogBox report(log,
                                             "Contents of " + M + " log file " + logFileName.GetFileName(),
                                             KVF_SimpleTextReportDialogBox::Options_FixedWidthFont);
        // However the report is closed, the run has failed, so a cancel here is swallowed and the
        // same exception is thrown below in both cases.
        try {
            report.Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
        throw KV_CancelCurrentOperationException();
    }
    const KV_String marker = GetNoiseModelCompletionMarker(type);
    if (!log.Contains(marker.GetCharPtr())) {
        KVF_ErrorMessageDialogBox box(
            "Error running " + M,
            "A error occurred while running " + M + ".  The " + M + " log file, " + absolute +
                ", should have contained the text '" + marker +
                "'.  Since this text is missing, an error must have occurred while " + M + " was running.",
            nullptr, KVF_SimpleMessageDialogBox::PredefinedBitmap_Error,
            KVF_MessageDialogBox::SelectedButton_OK);
        box.Run();
        throw KV_CancelCurrentOperationException();
    }
}

// --- merging point reports ----------------------------------------------------------------------

void AddAdditionalPointOfInterestAttributes(SRBGF_Section_PNTS *section, const TESSAM_PointOfInterest &point,
                                            const TESSAM_PointOfInterestDataset &dataset) {
    // The whole report becomes one string attribute. Points matched from a .poi file and points
    // added by the mouse tool both get it here, so both show their results in the same form.
    SRBGF_SectionUtil_SetStringAttribute(*section, "Report",
                                         TESSAM_CreatePointOfInterestReport(point, dataset));
}

namespace {

// The filler keeps a missing text from matching another missing one; with plain empty strings, a
// section without a name would take the report of a point without an ID.
KV_String CleanedOr(const KV_String &text, const char *filler) {
    const KV_String cleaned = KV_StringSubs::Clean(text);
    return cleaned.IsEmpty() ? KV_String(filler) : cleaned;
}

// Gives a point-of-interest section the report of the first dataset point whose ID or description
// equals the section's short or long name. A section of another category is left alone, and so is
// one that matches no point.
void MergeIntoPointSection(SRBGF_Section_PNTS *section, const TESSAM_PointOfInterestDataset &dataset) {
    // Both sides of the comparison are cleaned, so differences that Clean removes, such as upper
    // and lower case, do not matter.
    static const KV_String category = KV_StringSubs::Clean("Point of Interest");
    if (!(KV_StringSubs::Clean(section->Category) == category))
        return;
    const SRBGF_Section_DESS *dess = SRBGF_SectionUtil_GetChildSection_DESS(*section);
    const SRBGF_Section_DESL *desl = SRBGF_SectionUtil_GetChildSection_DESL(*section);
    // The mixed-case fillers never equal a cleaned (lower-case) text or each other.
    const KV_String shortName = dess ? CleanedOr(dess->Text, "Xx") : KV_String("Xx");
    const KV_String longName = desl ? CleanedOr(desl->Text, "Xx") : KV_String("Xx");
    for (auto *node = dataset.GetPoints().GetHead(); node; node = node->Next) {
        const TESSAM_PointOfInterest &point = node->Value;
        const KV_String id = CleanedOr(point.GetID(), "Yy");
        const KV_String description = CleanedOr(point.GetDescription(), "Yy");
        if (shortName == id || longName == id || shortName == description || longName == description) {
            AddAdditionalPointOfInterestAttributes(section, point, dataset);
            return;
        }
    }
}

} // namespace

void MergePointOfInterestDataIntoSectionTree(SRBGF_SectionTree &tree,
                                             const TESSAM_PointOfInterestDataset &dataset) {
    // Visits the primary sections only; a point section nested below another section is not
    // reached.
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *point = dynamic_cast<SRBGF_Section_PNTS *>(it.Value()))
            MergeIntoPointSection(point, dataset);
}

// Looks for a dataset beside each grid being loaded: "airport.grd" leads to "airport.poi". No such
// file, or one that is no dataset, is the ordinary case and ends quietly. Errors in reading it are
// reported and go no further, so the grid itself still loads.
void SRGFLoadtimeCallback(const KV_FileName &gridFileName, SRBGF_SectionTree &tree) {
    try {
        KV_FileName poi = gridFileName;
        poi.SetExtension("poi");
        if (!KV_FileUtils::FileExists(poi) || !TESSAM_ContainsPointOfInterestDataset(poi))
            return;
        TESSAM_PointOfInterestDataset dataset = TESSAM_ReadPointOfInterestDataset(poi);
        // The report is made from the dataset, so the calculated values have to be filled in
        // before the merge.
        dataset.ComputeCalculatedValues();
        MergePointOfInterestDataIntoSectionTree(tree, dataset);
    } catch (const KV_Exception &e) {
        KV_ReportError(e, KV_ReportErrorLevel_Error);
    }
}

// --- the extension ------------------------------------------------------------------------------

void LumaraExtension_Sondrel::Initialize(KV_InitializationService::StageType stage) {
    // Acts at two stages and ignores the rest. Loading comes first, since the Orvat conversion has
    // to work on the stored path and not on the default that the load would overwrite. The
    // converted path reaches the registry with the save at shut-down.
    if (stage == KV_InitializationService::Stage_InitializeGlobal) {
        Lumara_Sondrel_LoadOptionsFromAppRegistry();
        Lumara_Sondrel_OrvatProgram() =
            KV_FileName(Lumara_Sondrel_MoveOrvatIntoBinFolder(Lumara_Sondrel_OrvatProgram().GetPathName()));
        SRBGF_RegisterLoadtimeCallback(SRBGF_SRGFLoadtimeCallbackType(&SRGFLoadtimeCallback));
        Lumara_Sondrel_InstallMouseTools();
    } else if (stage == KV_InitializationService::Stage_DeinitializeGlobal) {
        // Changes made in the dialogs stay in memory until this stage.
        Lumara_Sondrel_SaveOptionsToAppRegistry();
    }
}

void LumaraExtension_Sondrel::DisplayEditPropertiesDialogBox() {
    KVF_SimpleDialogBox dialog("SONDREL extension options", KVF_StandardDialogBox::ButtonsBelowRight, false);
    dialog.AddHelpTopic("Lumara_ApplicationOptions_ClientSpecificExtensions_id", 0);
    dialog.AddHelpTopic("Lumara_ApplicationOptions_ClientSpecificExtensions_Sondrel_id", 0);
    const struct {
        // Refers to the setting itself, so the loop after the dialog writes straight back into it.
        KV_FileName &Program;
        const char *Folder;
        const char *Label;
    } rows[] = {
        {Lumara_Sondrel_TessamProgram(), "Lumara_SondrelExtensionOptions_TessamProgram",
         "Name and location of the Tessam program (.EXE) file:"},
        {Lumara_Sondrel_RivvelProgram(), "Lumara_SondrelExtensionOptions_RivvelProgram",
         "Name and location of the Rivvel program (.EXE) file:"},
        {Lumara_Sondrel_OrvatProgram(), "Lumara_SondrelExtensionOptions_OrvatProgram",
         "Name and location of the Orvat program (.EXE) file:"},
    };
    KVF_FileNameInputGlyph *inputs[3] = {};
    for (int i = 0; i < 3; ++i) {
        inputs[i] = new KVF_FileNameInputGlyph(rows[i].Program);
        inputs[i]->SetOptionsFolderName(rows[i].Folder);
        inputs[i]->AddFilter("Programs", "exe", nullptr, true);
        dialog.AddToClientArea(inputs[i], rows[i].Label);
    }
    // The settings are written only after Run has returned; an exception out of Run leaves all
    // three as they were.
    dialog.Run();
    for (int i = 0; i < 3; ++i)
        rows[i].Program = inputs[i]->GetValue();
}

// --- the analyses -------------------------------------------------------------------------------

namespace {

const char *const PointToolName = "Point of Interest Computation";
const char *const GridToolName = "Grid Computation";

// The absolute name is the key by which the analyses open the grid's shared tree and from which
// they derive the names of the model inputs beside it.
KV_FileName PrimaryGridFile(const LumaraPlot &plot) {
    return KV_FileName(plot.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename().GetAbsolutePathName());
}

// What both analyses establish before any model runs.
struct Preparation {
    // In the order of the grid's PROG text, and holding at least one type once PrepareModels has
    // returned.
    std::vector<NoiseModelProgramType> Types;
    // Empty when the grid has no MTRC section.
    KV_String MetricCode;
    // Stays None until CheckMetric has looked the metric up, so CheckMetric has to run before
    // results are combined.
    TESSAM_NoiseMetricGridCombiningMethodType Method = TESSAM_NoiseMetricGridCombiningMethod_None;
};

// Reads the primary grid's tree and throws when its models are unknown or a program is missing. It
// only reads, so it can also serve as a trial before the user is asked anything, as in
// RunGridAnalysis.
Preparation PrepareModels(const LumaraPlot &plot, const char *toolName) {
    Preparation p;
    SRBGF_SectionTreeHandle handle = SRBGF_GetSectionTreeHandle(PrimaryGridFile(plot), 3);
    const SRBGF_SectionTree &tree = handle.AccessData_ReadOnly();
    p.Types = VerifyProgs(tree, toolName);
    for (NoiseModelProgramType type : p.Types)
        VerifyProgramExists(type);
    const SRBGF_Section_MTRC *metric = SRBGF_SectionTreeUtil_FindSection_MTRC(tree);
    p.MetricCode = metric ? metric->MetricName : KV_String();
    return p;
}

// Looks up how results in the grid's metric are combined and stores it in p. The grid flag chooses
// nothing but the wording of the error.
void CheckMetric(Preparation &p, bool grid) {
    const TESSAM_NoiseMetricType type = TESSAM_NoiseMetricRunFileCodeToType(p.MetricCode);
    if (type == TESSAM_NoiseMetric_Num)
        throw KV_Exception("Unrecognized Noise Metric", "Unrecognized noise metric \"" + p.MetricCode + "\"");
    p.Method = TESSAM_GetNoiseMetricGridCombiningMethod(type);
    // One model alone has nothing to combine, so a metric without a combining method is refused
    // only from two models on.
    if (p.Types.size() > 1 && p.Method == TESSAM_NoiseMetricGridCombiningMethod_None) {
        if (grid)
            throw KV_Exception("Cannot combine grids in this metric",
                               "Noise grids from multiple models cannot be combined for noise metric " +
                                   p.MetricCode);
        throw KV_Exception(
            "Cannot combine POI files in this metric",
            "Point-of-interest files from multiple models cannot be combined for noise metric " +
                p.MetricCode);
    }
}

// One model's run in a folder of its own outside the program's installed folder, which the run only
// reads: the temporary files are named in it, the model runs in it, and it goes, with all the run
// wrote, when the run's results have been read or the run failed.
class ModelRun {
public:
    explicit ModelRun(NoiseModelProgramType type)
        : Type(type),
          Folder(Lumara_Sondrel_SuiteFolder(), ProgramFolder(type), SondrelExtensionTemporaryBaseName) {}
    // The run's temporary file with the extension.
    KV_FileName File(const KV_String &extension) const {
        // The parts are joined as they are, so the extension has to bring its own dot, as in
        // ".grd".
        return KV_FileName(Folder.GetFolder() + SondrelExtensionTemporaryBaseName + extension);
    }
    const NoiseModelProgramType Type;

private:
    // Lumara_Sondrel_RunModelProgram takes the program's folder from the absolute name in the same
    // way when it asks for the work folder, so the two have to stay alike.
    static KV_String ProgramFolder(NoiseModelProgramType type) {
        return KV_FileName(GetNoiseModelProgramFileName(type).GetAbsolutePathName()).GetPath();
    }
    // Lives as long as the ModelRun, so results have to be read before that object goes out of
    // scope.
    TESSAM_ModelRunFolder Folder;
};

// Does nothing when there is no application or no main window, so a model can also be run without
// a window. RunOneModel calls it before judging the exit code, so the window is shown after a
// failed run too.
void ShowWindowAfterRunningExternalProcess() {
    if (KVF_ApplicationInstance && KVF_ApplicationInstance->GetMainWindow())
        KVF_ApplicationInstance->GetMainWindow()->Show(SW_SHOW);
}

// The analysis a model run is made for: a point, or an area at the stored spacing.
struct Request {
    // Chooses which of the two members below is read. Both are in the coordinates of the grid's
    // section tree.
    bool Grid = false;
    KV_Point<double> Point;
    KV_Rectangle<double> Area;
};

// What a model that failed says of it in its log: its messages, from the first error or warning to
// the end, or the end of the log when it marks none; at most a screenful of lines.
std::string ModelMessagesInLog(const KV_FileName &log) {
    constexpr size_t MaxLines = 40;
    if (!KV_FileUtils::FileExists(log))
        return {};
    std::vector<std::string> lines;
    std::istringstream in(KV_LoadFileIntoString(log.GetPathName()).GetCharPtr());
    for (std::string line; std::getline(in, line);) {
        // Takes off the '\r' of a Windows line end, which would also keep an empty last line from
        // being recognised as blank below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    // Blank lines at the end go first, so that they do not use up places among the last 40.
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos)
        lines.pop_back();
    size_t first = lines.size() > MaxLines ? lines.size() - MaxLines : 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("ERROR") != std::string::npos || lines[i].find("WARNING") != std::string::npos) {
            first = i;
            break;
        }
    std::string text;
    for (size_t i = first; i < lines.size() && i < first + MaxLines; ++i)
        text += lines[i] + "\n";
    return text;
}

// Runs the model of a run whose program was found to exist, and judges its exit code and log.
void RunOneModel(const LumaraPlot &plot, const Preparation &p, const ModelRun &run, const Request &r) {
    // Prepares the input in one of two ways. Rivvel gets its route file rewritten as text; Tessam
    // and Orvat get a copy of their input and a new RUN file that names it. The model is then
    // started and judged, and on return its result files lie in the folder of run, ready for the
    // caller to read.
    const NoiseModelProgramType type = run.Type;
    const KV_String inputExtension = GetTempInputFileExtension(type);
    const KV_FileName input = run.File(inputExtension);
    const KV_FileName log = run.File(GetTempLogFileExtension(type));
    // An output file that was there before the run could be taken for this run's result if the
    // model wrote none.
    for (const KV_FileName &f : {input, run.File(".grd"), run.File(".poi"), log})
        KV_FileUtils::SafeDelete(f);
    // Rivvel is started on its input file directly. For the other two this is replaced by the RUN
    // file, through which they find their input.
    KV_FileName argument = input;
    if (type == NoiseModelProgram_Rivvel) {
        const KV_FileName source = DetermineModelSpecificSourceFileName(plot, type, "inx");
        const KV_String text = KV_LoadFileIntoString(source.GetPathName());
        KV_SaveStringAsFile(
            r.Grid ? ModifyINXFileForGridRun(text, r.Area, Lumara_Sondrel_GridSpacingInFeet())
                   : ModifyINXFileForPointOfInterestRun(text, r.Point, source.GetAbsolutePathName()),
            input.GetPathName());
    } else {
        const KV_FileName source = DetermineModelSpecificSourceFileName(plot, type, "run");
        TESSAM::RunDataset rd = TESSAM::ReadRunDataset(source);
        // Results in another metric could be merged neither with the loaded grid nor with those of
        // the other models, so a RUN file that differs stops the analysis before the model starts.
        if (!(rd.GetNoiseMetric() == p.MetricCode))
            throw KV_Exception("Metrics cannot be combined",
                               "The loaded grid's noise metric is " + p.MetricCode +
                                   ", but the associated RUN file for the " + GetNoiseModelName(type) +
                                   " noise model is configured for the " + rd.GetNoiseMetric() +
                                   " noise metric.");
        const KV_FileName runFile = run.File(".run");
        const KV_FileName elevation = run.File(".elv");
        const KV_FileName impedance = run.File(".imp");
        for (const KV_FileName &f : {runFile, elevation, impedance})
            KV_FileUtils::SafeDelete(f);
        // Copies the input under the temporary name. The full names have to be taken from rd here,
        // before the setters further down replace them with the temporary ones.
        KV_FileUtils::Copy(rd.GetFullOPXFilename(), input, KV_FileUtils::ActionIfDestExists_Overwrite);
        // The elevation and impedance files are copied only when the case uses topography; their
        // temporary names are written into the RUN file in either case.
        if (rd.GetUseTopography()) {
            KV_FileUtils::Copy(rd.GetFullTopographyFilename(), elevation,
                               KV_FileUtils::ActionIfDestExists_Overwrite);
            KV_FileUtils::Copy(rd.GetFullGroundImpedanceFilename(), impedance,
                               KV_FileUtils::ActionIfDestExists_Overwrite);
        }
        // Drops the subgrids and points stored in the user's case, so that only what was asked for
        // is computed. A leftover point would also break the check for exactly one point in
        // Lumara_Sondrel_ComputePointOfInterest.
        rd.ClearSubgrids();
        rd.ClearAlternativePointsOfInterest();
        if (r.Grid) {
            // The two flags exclude each other here, whereas the rewritten Rivvel file has both
            // calculations switched on.
            rd.SetComputePOI(false);
            rd.SetComputeGrid(true);
            // The area should already be cleaned with the same setting that is passed as the
            // spacing here, in both directions.
            rd.SetGridArea(r.Area);
            rd.SetGridSpacing(
                KV_Point<double>(Lumara_Sondrel_GridSpacingInFeet(), Lumara_Sondrel_GridSpacingInFeet()));
            rd.SetGridDeclination(0);
        } else {
            TESSAM::AlternativePointOfInterest point;
            point.ID = "P1";
            point.Description = "P1";
            point.X = r.Point.x;
            point.Y = r.Point.y;
            // The clicked point is in the grid's own system, while the RUN file also takes
            // longitude and latitude. The geographic system is built from the global options of
            // the plot's system, and the transformed x is the longitude, y the latitude.
            const KVGIS_CoordinateSystem cs = plot.GetSectionTreeCoordinateSystem();
            const KVGIS_Point ll = KVGIS_Transform(
                r.Point, cs,
                KVGIS_CreateCoordinateSystem_LongLat(KVGIS_CoordinateSystem_GetGlobalOptions(cs)));
            point.Longitude = ll.x;
            point.Latitude = ll.y;
            point.Z = 5;
            rd.AddToAlternativePointsOfInterest(point);
            rd.SetComputePOI(true);
            rd.SetComputeGrid(false);
        }
        const KV_String base = SondrelExtensionTemporaryBaseName;
        rd.SetCaseDescription("Temporary case created by Lumara");
        rd.SetUserCaseDirectory(KV_String());
        // These are names without a folder: the model runs in the folder where the copies lie, and
        // ModelRun::File forms the same names when the results are read.
        rd.SetOPXFilename(base + inputExtension);
        rd.SetLOGFilename(base + GetTempLogFileExtension(type));
        rd.SetPOIFilename(base + ".poi");
        rd.SetGridFilename(base + ".grd");
        rd.SetTopographyFilename(base + ".elv");
        rd.SetGroundImpedanceFilename(base + ".imp");
        TESSAM::WriteRunDataset(runFile, rd);
        argument = runFile;
    }
    const int32_t exitCode = Lumara_Sondrel_RunModelProgram(type, argument.GetFileName());
    ShowWindowAfterRunningExternalProcess();
    // The exit code is judged before the log. A code other than 0 puts the log's messages into the
    // exception; a code of 0 still has to pass CheckLogFileForErrors, as a model may end normally
    // and yet record errors.
    if (exitCode != 0) {
        const KV_String M = GetNoiseModelName(type);
        KV_String description = M + " return an exit code of " + KV_ToString(exitCode) +
                                ".  This indicates that something went wrong while attempting to run " + M +
                                ".";
        const std::string messages = ModelMessagesInLog(log);
        if (!messages.empty())
            description += "  " + M + " wrote in its log file, " + KeepLogOfFailedRun(log, type) + ":\n\n" +
                           KV_String(messages.c_str());
        throw KV_Exception(M + " Failed", description);
    }
    CheckLogFileForErrors(log, type);
}

} // namespace

// Finds the model input kept beside the plotted grid under a name made from both: "airport.grd"
// with Tessam and "run" gives "airport - Tessam.run". The extension comes without a dot, unlike
// those of the program table. A missing file is an exception, so a returned name exists at that
// moment.
KV_FileName DetermineModelSpecificSourceFileName(const LumaraPlot &plot, NoiseModelProgramType type,
                                                 const KV_String &extension) {
    KV_FileName name = PrimaryGridFile(plot);
    name.SetFileName(name.GetBase() + " - " + GetNoiseModelName(type) + "." + extension);
    if (!KV_FileUtils::FileExists(name)) {
        KV_String upper = extension;
        upper.ToUpper();
        throw KV_Exception(upper + " File Not Found", "The " + GetNoiseModelName(type) + " " + upper +
                                                          " file \"" + name.GetAbsolutePathName() +
                                                          "\" could not be found.");
    }
    return name;
}

// Runs each model for the point in turn and merges the results into one dataset, which holds
// exactly one point on return. An exception from any step abandons the analysis, including the
// results of models that had already finished.
TESSAM_PointOfInterestDataset Lumara_Sondrel_ComputePointOfInterest(const LumaraPlot &plot,
                                                                    KV_Point<double> point) {
    Preparation p = PrepareModels(plot, PointToolName);
    CheckMetric(p, false);
    Request r;
    r.Point = point;
    TESSAM_PointOfInterestDataset combined;
    bool first = true;
    for (NoiseModelProgramType type : p.Types) {
        // PrepareModels looked before the earlier models ran, and a run can take long, so the
        // program is looked for again just before its own run.
        VerifyProgramExists(type);
        // The run's folder lasts for one pass of the loop, so the result has to be read completely
        // within it.
        const ModelRun run(type);
        RunOneModel(plot, p, run, r);
        // Rivvel's point results are taken from its log, the other models' from the .poi file they
        // were told to write.
        const TESSAM_PointOfInterestDataset result =
            type == NoiseModelProgram_Rivvel
                ? TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(run.File(GetTempLogFileExtension(type)))
                : TESSAM_ReadPointOfInterestDataset(run.File(".poi"));
        // The first result is taken over as it is, so Combine joins results of models and does not
        // have to deal with an empty dataset.
        if (first)
            combined = result;
        else
            combined.Combine(result);
        first = false;
    }
    // Done once after the last Combine, so that the values follow from the combined point and not
    // from one model's share.
    combined.ComputeCalculatedValues();
    const auto *head = combined.GetPoints().GetHead();
    // Lumara_Sondrel_AddPointFeature reads the first point without a test and relies on this
    // check.
    if (!head || head->Next)
        throw KV_Exception("Error Creating Combined POI File",
                           "The combined POI file should contain exactly one point of interest.");
    return combined;
}

// Runs each model over the area and folds the grids into one tree. The first grid is read straight
// into it; each later one is combined into it from its file. The open grid is not touched here, so
// a failure in any model leaves it as it was.
SRBGF_SectionTree Lumara_Sondrel_ComputeGrid(const LumaraPlot &plot,
                                             const KV_Rectangle<double> &cleanedArea) {
    Preparation p = PrepareModels(plot, GridToolName);
    CheckMetric(p, true);
    Request r;
    r.Grid = true;
    r.Area = cleanedArea;
    SRBGF_SectionTree combined;
    bool first = true;
    for (NoiseModelProgramType type : p.Types) {
        VerifyProgramExists(type);
        const ModelRun run(type);
        RunOneModel(plot, p, run, r);
        const KV_FileName grid = run.File(".grd");
        if (first) {
            SRBGF_ReadGridFromFile(grid, combined);
        } else {
            using Combine = SRBGF_SectionTreeTransformation_CombineGrids;
            // Follows the method CheckMetric found. That check refuses several models when the
            // method is None, so the plain Add at the end serves the remaining methods only.
            Combine::DataPointCombinationMethodType method;
            method.Name = "Add Noise Grids";
            method.CombinationFunctionCode =
                p.Method == TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels
                    ? Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels
                : p.Method == TESSAM_NoiseMetricGridCombiningMethod_Maximum
                    ? Combine::DataPointCombinationFunctionCode_Maximum
                    : Combine::DataPointCombinationFunctionCode_Add;
            Combine(grid, method).Transform(combined);
        }
        first = false;
    }
    return combined;
}

// Takes over the GRID sections alone; the metric, PROG and other sections of the result stay
// behind. Each grid is cloned, so the result tree stays whole and goes its own way afterwards.
void Lumara_Sondrel_AppendGrids(SRBGF_SectionTree &tree, const SRBGF_SectionTree &result) {
    for (auto it = result.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *grid = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
            SRBGF_SectionTreeUtil_AppendSection_GRID(
                tree, static_cast<SRBGF_Section_GRID *>(grid->Clone(true)), "Grid Added by Lumara ");
}

// The dataset has to hold at least one point, whose report goes onto the new section. The tree
// receives the section, so the pointer returned is good only while the tree keeps it. The category
// is the one MergeIntoPointSection looks for.
SRBGF_Section_PNTS *Lumara_Sondrel_AddPointFeature(SRBGF_SectionTree &tree, KV_Point<double> point,
                                                   const TESSAM_PointOfInterestDataset &dataset) {
    auto *section = new SRBGF_Section_PNTS("Point of Interest", point);
    section->AddAsLastChild(new SRBGF_Section_DESS("Lumara Point of Interest"));
    section->AddAsLastChild(new SRBGF_Section_DESL("Point of interest added by Lumara"));
    AddAdditionalPointOfInterestAttributes(section, dataset.GetPoints().GetHead()->Value, dataset);
    tree.AddBeforeENDFSection(section);
    return section;
}

KV_String Lumara_Sondrel_NewPointOfInterestReport(const SRBGF_Section_PNTS &section, const LumaraPlot &plot) {
    KV_StringStream text(0);
    static_cast<KV_TextStreamFormatter &>(text)
        << "Point Geographic Feature\n\nCategory = " << section.Category
        << "\nLocation = " << section.Location.x << ", " << section.Location.y << "\n";
    KV_String report = KV_String(text) + SRBGF_SectionUtil_GetAttributeReport(section);
    // Without the note, a user whose options hide such points would see nothing appear on the plot
    // after the click and have no hint why.
    if (!Lumara_Plot_DrawsPointFeature(plot, section.Category, SRBGF_SectionUtil_GetProperName(section)))
        // Lines of a sentence's length, so that the note reads in a report narrower than its tables.
        report += "\nThe plot does not draw this point: its options hide points of interest.\n"
                  "The rule \"Point of Interest\" on the page Geographic Annotations > Points of\n"
                  "Plot > Options... shows them.\n";
    return report;
}

void RunPointOfInterestAnalysis(KV_Point<double> point, const LumaraPlot &plot) {
    // The models run before write access to the open grid is asked for, so a failed or cancelled
    // run changes nothing in it.
    const TESSAM_PointOfInterestDataset dataset = Lumara_Sondrel_ComputePointOfInterest(plot, point);
    SRBGF_SectionTreeHandle handle = SRBGF_GetSectionTreeHandle(PrimaryGridFile(plot), 3);
    SRBGF_Section_PNTS *section =
        Lumara_Sondrel_AddPointFeature(handle.AccessData_ReadWrite_Begin(), point, dataset);
    // Write access covers only the adding of the point; it ends before the report dialog, which
    // may stay open for long.
    handle.Imp_AccessData_ReadWrite_End();
    KVF_SimpleTextReportDialogBox report(Lumara_Sondrel_NewPointOfInterestReport(*section, plot),
                                         "Report on New Point of Interest",
                                         // The model's report is a table of fixed columns.
                                         KVF_SimpleTextReportDialogBox::Options_FixedWidthFont);
    report.AddHelpTopic("Lumara_ApplicationOptions_ClientSpecificExtensions_Sondrel_id", 0);
    report.AddHelpTopic("Lumara_MouseToolPointOfInterestComputation_id", 0);
    // The point is already in the grid at this time, so closing the report by cancelling it is an
    // ordinary end and not passed on.
    try {
        report.Run();
    } catch (const KV_CancelCurrentOperationException &) {
    }
}

void RunGridAnalysis(KV_Rectangle<double> area, const LumaraPlot &plot) {
    {
        // A trial whose result is dropped: an unknown source or a missing program is reported
        // before the user is asked for a spacing. Lumara_Sondrel_ComputeGrid prepares again for
        // the actual run.
        Preparation p = PrepareModels(plot, GridToolName);
        (void)p;
    }
    KVF_SimpleDialogBox dialog("Run new grid", KVF_StandardDialogBox::ButtonsBelowRight, false);
    dialog.AddHelpTopic("Lumara_MouseToolGridComputation_id", 0);
    // A spacing edited by hand outside the input's range is shown at the nearest limit.
    const int32_t shown = std::min(std::max(Lumara_Sondrel_GridSpacingInFeet(), 1), 100000);
    auto *spacing = new KVF_IntegerInputGlyph(shown, 1, 100000, 5);
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToEnd(spacing);
    row->AddToEnd(new KVF_InlineStoredLabelGlyph(" ft"));
    dialog.AddToClientArea(row, "Enter the distance between adjacent gridpoints in the new grid:");
    dialog.Run();
    // Has to be stored before the area is cleaned and the models run, since RunOneModel takes the
    // spacing from the setting and not from a parameter; the value also becomes the proposal for
    // the next grid.
    Lumara_Sondrel_GridSpacingInFeet() = spacing->GetValue();
    // Works on this function's own copy of the area. Position and extent are snapped for each axis
    // apart, so the new grid can differ slightly from the dragged rectangle.
    CleanGridDimension(area.x, area.width, Lumara_Sondrel_GridSpacingInFeet());
    CleanGridDimension(area.y, area.height, Lumara_Sondrel_GridSpacingInFeet());
    const SRBGF_SectionTree result = Lumara_Sondrel_ComputeGrid(plot, area);
    SRBGF_SectionTreeHandle handle = SRBGF_GetSectionTreeHandle(PrimaryGridFile(plot), 3);
    // Reached only when each model has succeeded, so the open grid receives the complete result or
    // nothing.
    Lumara_Sondrel_AppendGrids(handle.AccessData_ReadWrite_Begin(), result);
    handle.Imp_AccessData_ReadWrite_End();
}

// --- the mouse tools ----------------------------------------------------------------------------

namespace {

const KVR_Cursor &PointOfInterestCursor() {
    // Made at the first use and kept, so no cursor is created during static initialization.
    static const KVR_Cursor cursor(KV_String("Lumara_Extension_Sondrel_PointOfInterestToolCursor"));
    return cursor;
}

} // namespace

const KVR_Cursor &GetGridAnalysisRegularCursor() {
    static const KVR_Cursor cursor(KV_String("Lumara_Extension_Sondrel_GridTool_RegularToolbarButtonCursor"));
    return cursor;
}

const KVR_Cursor &GetGridAnalysisDraggingCursor() {
    static const KVR_Cursor cursor(
        KV_String("Lumara_Extension_Sondrel_GridTool_DraggingToolbarButtonCursor"));
    return cursor;
}

RunPointOfInterestMouseTool::~RunPointOfInterestMouseTool() = default;
RunGridMouseTool::~RunGridMouseTool() = default;

// Starts the analysis at the clicked point. A glyph that shows no plot gives false, which leaves
// the click unhandled. The canvas point is converted into the section tree's system, the one the
// model inputs and the new point section use. The call lasts until the models have run and the
// report is closed.
bool RunPointOfInterestMouseTool::HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point,
                                                      bool, bool, bool) {
    auto *plotGlyph = dynamic_cast<LumaraGISPictureGlyph *>(glyph);
    if (!plotGlyph)
        return false;
    const LumaraPlot &plot = plotGlyph->GetPicture()->GetPlot();
    RunPointOfInterestAnalysis(plotGlyph->CanvasToGeographic(point, plot.GetSectionTreeCoordinateSystem()),
                               plot);
    return true;
}

bool RunPointOfInterestMouseTool::HandleMouseSetCursor(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool,
                                                       bool) {
    KVR_Cursor::SetCursor(PointOfInterestCursor());
    KVR_Cursor::UseCursor();
    return true;
}

bool RunGridMouseTool::HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double>, bool, bool,
                                           bool) {
    auto *plotGlyph = dynamic_cast<LumaraGISPictureGlyph *>(glyph);
    if (!plotGlyph)
        return false;
    // The drag works in screen coordinates, so the limits that keep the rectangle inside the
    // picture are converted to them first.
    const KVF_Rectangle confine = glyph->GlyphToScreen(glyph->GetBorderRect());
    KVF_RectangularAreaDragOperation drag(glyph, KV_Point<int32_t>(0, 0), KV_Point<int32_t>(0, 0), confine,
                                          KVF_RectangularAreaDragCallback());
    drag.SetDraggingCursor(GetGridAnalysisDraggingCursor());
    drag.SetCloseInCursor(GetGridAnalysisDraggingCursor());
    KVF_PerformDraggingOperation(drag);
    // A rectangle below the minimum size, such as one from a plain click, only beeps. It still
    // returns true, since the click has been dealt with.
    if (!drag.FinalExtentLargerThanMin()) {
        KV_Beep();
        return true;
    }
    // The rectangle now goes from screen to client to canvas coordinates, and from there through
    // the plot's projection to the grid's own system.
    const KVF_Rectangle client = glyph->ScreenToClient(drag.GetFinalRectangularArea());
    KVPIC_Point a = glyph->ClientToCanvas(KVF_Point(client.x, client.y));
    KVPIC_Point b = glyph->ClientToCanvas(KVF_Point(client.x + client.width, client.y + client.height));
    // Sorted by value for each axis, so it does not matter in which direction canvas coordinates
    // grow compared with client ones; the same is done again after the projection.
    const KVPIC_Point low(std::min(a.x, b.x), std::min(a.y, b.y)),
        high(std::max(a.x, b.x), std::max(a.y, b.y));
    const LumaraPlot &plot = plotGlyph->GetPicture()->GetPlot();
    const KVGIS_CoordinateSystem projection = plot.GetProjectionCoordinateSystem();
    const KV_Point<double> p = plotGlyph->CanvasToGeographic(low, projection);
    const KV_Point<double> q = plotGlyph->CanvasToGeographic(high, projection);
    const KV_Rectangle<double> box(std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x),
                                   std::fabs(q.y - p.y));
    // An upright box in the projection can be turned or bent in the grid's system, so the models
    // get the upright box that bounds it there, which may be larger than the area dragged.
    RunGridAnalysis(KVGIS_TransformBoundingBox(box, projection, plot.GetSectionTreeCoordinateSystem()), plot);
    return true;
}

bool RunGridMouseTool::HandleMouseSetCursor(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) {
    KVR_Cursor::SetCursor(GetGridAnalysisRegularCursor());
    KVR_Cursor::UseCursor();
    return true;
}

RunPointOfInterestMouseTool *Lumara_Sondrel_GetPointOfInterestMouseTool() {
    // One object for the whole program: the toolbar button is given its address, so it has to
    // outlast the toolbar's use of it.
    static RunPointOfInterestMouseTool tool;
    return &tool;
}

RunGridMouseTool *Lumara_Sondrel_GetGridMouseTool() {
    static RunGridMouseTool tool;
    return &tool;
}

// Called from the global start-up stage. Both buttons go to the same place in the toolbar, the
// point tool first.
void Lumara_Sondrel_InstallMouseTools() {
    KVPICxKVF_ToolbarButtons::AddMouseToolButton(
        Lumara_GetMainToolbarExtensionsMouseToolsSpike(), Lumara_Sondrel_GetPointOfInterestMouseTool(),
        "Lumara_Extension_Sondrel_PointOfInterestTool_ToolbarButton", "Point of interest computation tool",
        "Lumara_MouseToolPointOfInterestComputation_id");
    KVPICxKVF_ToolbarButtons::AddMouseToolButton(
        Lumara_GetMainToolbarExtensionsMouseToolsSpike(), Lumara_Sondrel_GetGridMouseTool(),
        "Lumara_Extension_Sondrel_GridTool_ToolbarButton", "Grid computation tool",
        "Lumara_MouseToolGridComputation_id");
}
