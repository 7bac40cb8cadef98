/*
 * Names the files a scenario's run reads and writes beside the case, makes the cache folders,
 * starts a model's program and turns its console output into text for messages, and checks a case
 * before a run. The file names are built from the current case's file name, so they follow
 * whichever case is open at the time of the call. A program runs through Dravik_RunModelProgram,
 * which returns the exit code and the console text; the excerpt functions then cut that text down
 * to its last lines for an error message. Results reach their place beside the case through a
 * temporary file that replaces the old one. Namespace-scope objects install the terrain grid hook,
 * the run step test and the case checks during static initialization, so no other code here calls
 * them.
 */
#include "Dravik_RunUtils.h"

#include "Dravik_Aircraft.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_Noisefile.h"
#include "Dravik_OperationsInRun.h"
#include "Dravik_Orvat.h"
#include "Dravik_RunSteps.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_TerrainGrid.h"
#include "Dravik_ZephalRecords.h"

#include "KVLOW_WINBASE.h"
#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileReplacement.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Process.h"
#include "KV_ProgressReportService.h"
#include "KV_TemporaryDirectoryChange.h"
#include "KV_Utf8Text.h"
#include "TESSAM_NoiseMetric.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <vector>

#include <w32_kernel.h>
#include <w32_platform.h>

namespace {
// Joins the case's base name, the scenario suffix and the optional suffix with " - ", leaving out
// an empty part together with its separator. For a case with base "Field", suffix "Day" and
// "Tessam" the base becomes "Field - Day - Tessam"; with an empty scenario suffix it is "Field -
// Tessam". The two suffixes are taken by value because the separator is put in front of them here.
KV_FileName CreateFileName(KV_String scenarioSuffix, const KV_String &fileExtension,
                           KV_String optionalSuffix) {
    if (!scenarioSuffix.IsEmpty())
        scenarioSuffix = KV_String(" - ") + scenarioSuffix;
    if (!optionalSuffix.IsEmpty())
        optionalSuffix = KV_String(" - ") + optionalSuffix;
    KV_FileName name = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    name.SetExtension(fileExtension);
    name.SetBase(name.GetBase() + scenarioSuffix + optionalSuffix);
    // The name is returned as an absolute path, so it still means the same file while
    // Dravik_RunModelProgram has the working directory changed.
    return KV_FileName(name.GetAbsolutePathName());
}
} // namespace

// The preprocessor's input, output and log carry both the model's and the preprocessor's name,
// because Rivvel has Zephal10 files with the same extensions for the same scenario.
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Input(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Input(), "Tessam - Zephal10");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Output(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Output(), "Tessam - Zephal10");
}
// The log extension is shared with Tessam's own log and the Zephal11 log; only the text "Tessam -
// Zephal10" keeps the three apart.
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Tessam - Zephal10");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Input(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal11Input(), "Tessam - Zephal11");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Output(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal11Output(), "Tessam - Zephal11");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Tessam - Zephal11");
}
// Tessam, Kaldo and Orvat each have a file with the OPS extension, so the model's name in the base
// is what stops one from overwriting another's.
KV_FileName Dravik_GetFilename_Tessam_OPS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPS(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_OPX(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPX(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Run(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Run(), "Tessam");
}
// The model grids share one extension with the combined grid, which has no model name.
// CheckGridsOfModelsNotRunAreThere looks for the grid under this name, so a change here also
// changes which earlier grids are found.
KV_FileName Dravik_GetFilename_Tessam_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "Tessam");
}
// Mirrors the Tessam Zephal10 names with "Rivvel" in front; the extension is the same, so the two
// must keep different texts.
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Input(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Input(), "Rivvel - Zephal10");
}
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Output(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Output(), "Rivvel - Zephal10");
}
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Rivvel - Zephal10");
}
KV_FileName Dravik_GetFilename_Rivvel_INS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_INS(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_INX(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_INX(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Kaldo_OPS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPS(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Run(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Run(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Orvat_OPS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPS(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Run(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Run(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "Orvat");
}
KV_FileName Dravik_GetFilename_Brisan_Receiver(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Receiver(), "Brisan");
}
KV_FileName Dravik_GetFilename_Brisan_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Brisan");
}
// The empty optional suffix marks the result of all models together: "Field - Day" with the grid
// extension, against "Field - Day - Tessam" for one model's part.
KV_FileName Dravik_GetFilename_Combined_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "");
}
KV_FileName Dravik_GetFilename_Combined_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "");
}
KV_FileName Dravik_GetFilename_Combined_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "");
}
namespace {
// The terrain builders find their grid files beside the case.
struct TerrainGridFileNames {
    TerrainGridFileNames() {
        // The hook works out the name at each call instead of storing it, so it follows the
        // current case when that changes. The lambda captures nothing and does not depend on this
        // object.
        Dravik_GetTerrainGridHooks().GetGridFileName = [](Dravik_TerrainFamily family) {
            // Without a case file name there is no folder or base to build from, so the builders
            // get an empty file name.
            if (Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName().IsNull())
                return KV_FileName();
            return family == Dravik_TerrainFamily::Elevation ? Dravik_GetFilename_ElevationGrid()
                                                             : Dravik_GetFilename_ImpedanceGrid();
        };
    }
} TheTerrainGridFileNames;
} // namespace

// Takes no scenario suffix: the terrain belongs to the case, and its scenarios share one elevation
// file and one impedance file.
KV_FileName Dravik_GetFilename_ElevationGrid() {
    return CreateFileName(KV_String(), Dravik_GetFileExtension_Elevation(), KV_String());
}
KV_FileName Dravik_GetFilename_ImpedanceGrid() {
    return CreateFileName(KV_String(), Dravik_GetFileExtension_Impedance(), KV_String());
}

namespace {
const char *const SourceFile = "Dravik_RunUtils";

// For a case file "Field" in a folder the result is that folder plus "Field - Cache" and a
// separator. The path is joined without adding a separator after GetPath(), and the result ends in
// one so that callers can append a name directly.
KV_String CaseCacheDirectory() {
    const KV_FileName caseFile(Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName().GetAbsolutePathName());
    return caseFile.GetPath() + caseFile.GetBase() + " - Cache" + W32SI_PathSeparatorString;
}

// Tells whether the text can be a single folder name below the cache folder. "Day" and "a..b"
// pass, since the dots are compared with the whole text only; "..\Day" fails on its backslash.
// Empty text passes.
bool IsInsideFolderText(const KV_String &text) {
    if (text == "." || text == "..")
        return false;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (text[i] == '/' || text[i] == '\\')
            return false;
    return true;
}

// Returns the directory it was given, so callers can use the result as the path. The title and the
// leading words serve only the error message; the words must end in a space because the quoted
// path follows them directly.
KV_String InsureDirectoryExists(const KV_String &directory, const char *title, const char *what) {
    if (KV_FileUtils::DirectoryExists(directory))
        return directory;
    try {
        KV_FileUtils::CreateDirectoryA(directory, KV_FileUtils::ActionIfError_Throw);
    } catch (const KV_Exception &e) {
        // The operating system's error is wrapped in a message that names the folder, with the
        // caught name and description kept at its end.
        throw KV_Exception(title, KV_String(what) + "\"" + directory +
                                      "\" could not be created.  The error message from the operating system "
                                      "was:\n\n" +
                                      e.GetName() + "\n" + e.GetDescription());
    }
    return directory;
}

} // namespace

// Only computes the name and creates nothing; Dravik_InsureCaseCacheDirectoryExists is the one to
// call before writing.
KV_String Dravik_GetCaseCacheDirectory() {
    return CaseCacheDirectory();
}

// Refuses a suffix that would lead out of the case cache folder, since the suffix comes from the
// scenario and goes into the path unchanged. Throws for such a suffix and creates nothing.
KV_String Dravik_GetCaseScenarioCacheDirectory(const KV_String &scenarioSuffix) {
    if (!IsInsideFolderText(scenarioSuffix))
        throw KV_Exception("Invalid Scenario File Suffix",
                           KV_String("The scenario file suffix \"") + scenarioSuffix +
                               "\" cannot name a cache folder: it must not be \".\" or \"..\" and must not "
                               "hold a \"/\" or \"\\\".  Change the scenario's file suffix.");
    return CaseCacheDirectory() + scenarioSuffix + W32SI_PathSeparatorString;
}

KV_String Dravik_InsureCaseCacheDirectoryExists() {
    return InsureDirectoryExists(Dravik_GetCaseCacheDirectory(), "Could Not Create the Case Cache Directory",
                                 "The case cache directory ");
}

KV_String Dravik_InsureCaseScenarioCacheDirectoryExists(const KV_String &scenarioSuffix) {
    // The path is worked out first so that an unusable suffix throws before any folder is made;
    // then the parent is made, so that the scenario's folder has a place to go.
    const KV_String directory = Dravik_GetCaseScenarioCacheDirectory(scenarioSuffix);
    Dravik_InsureCaseCacheDirectoryExists();
    return InsureDirectoryExists(directory, "Could Not Create the Case Scenario Cache Directory",
                                 "The case scenario cache directory ");
}

KV_String Dravik_GetRavenmillFilePrefix() {
    return "Ravenmill_";
}

// Returns quietly if the model supports the metric chosen in the case's Run chunk, and otherwise
// throws an exception naming the model and the metric. The case must have a Run chunk.
void Dravik_InsureNoiseMetricSupported(Dravik_NoiseModelIdType model, Dravik_Case &aCase) {
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    const TESSAM_NoiseMetricType metric = run->GetNoiseMetric();
    if (Dravik_GetNoiseModelsSupportingNoiseMetric(metric).Contains(model))
        return;
    throw KV_Exception("Unsupported Noise Metric", KV_String("The ") + Dravik_NoiseModelIdToName(model) +
                                                       " noise model does not support the " +
                                                       TESSAM_NoiseMetricTypeToName(metric) +
                                                       " noise metric.");
}

// Only passes the notice on to the user interface, which decides what happens to its window.
void Dravik_ShowWindowAfterRunningExternalProcess() {
    Dravik_GetCaseUserInterface().NoteModelProgramEnded();
}

namespace {
// Asserts that a case with a Run chunk is open. The callers below still test the pointer and take
// the normal setting when it is null.
const Dravik_Chunk_Run *CurrentRun() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    const Dravik_Chunk_Run *run = aCase ? Dravik_GetRun(*aCase) : nullptr;
    KV_AssertText(run, "Run", SourceFile);
    return run;
}

// A plain function, so that its address can be given to the functor which
// Dravik_GetModelProgramRunCallback returns.
void UpdateRunProgress() {
    Dravik_GetCaseUserInterface().UpdateRunProgress();
}
} // namespace

// Translates the Run chunk's setting into the process library's. The minimized setting also starts
// the program inactive, so it does not take the focus from the editor.
KV_ProcessStartupParameters::WindowStateType Dravik_GetModelProgramInitialWindowState() {
    const Dravik_Chunk_Run *run = CurrentRun();
    switch (run ? run->GetProcessInitialWindowState() : Dravik_Chunk_Run::ProcessInitialWindowState_Normal) {
    case Dravik_Chunk_Run::ProcessInitialWindowState_Normal:
        return KV_ProcessStartupParameters::WindowState_Normal;
    case Dravik_Chunk_Run::ProcessInitialWindowState_Minimized:
        return KV_ProcessStartupParameters::WindowState_MinimizedAndInactive;
    case Dravik_Chunk_Run::ProcessInitialWindowState_Hidden:
        return KV_ProcessStartupParameters::WindowState_Hidden;
    }
    // The switch has no default, so a stored value outside the three enumerators ends up here: it
    // is asserted, and the program then starts in a normal window.
    KV_AssertFailed("false", SourceFile);
    return KV_ProcessStartupParameters::WindowState_Normal;
}

// The case can only keep the normal priority or lower it by one step; as with the window state, an
// unknown value is asserted and treated as normal.
KV_ProcessStartupParameters::PriorityType Dravik_GetModelProgramInitialPriority() {
    const Dravik_Chunk_Run *run = CurrentRun();
    switch (run ? run->GetProcessInitialPriority() : Dravik_Chunk_Run::ProcessInitialPriority_Normal) {
    case Dravik_Chunk_Run::ProcessInitialPriority_Normal:
        return KV_ProcessStartupParameters::Priority_Normal;
    case Dravik_Chunk_Run::ProcessInitialPriority_BelowNormal:
        return KV_ProcessStartupParameters::Priority_BelowNormal;
    }
    KV_AssertFailed("false", SourceFile);
    return KV_ProcessStartupParameters::Priority_Normal;
}

KV_Functor<void> Dravik_GetModelProgramRunCallback() {
    return KV_Functor<void>(&UpdateRunProgress);
}

namespace {
// The base name of the editor's runs' own temporary files in a model's run folder.
constexpr char RunTemporaryBaseName[] = "tempdrvk";
} // namespace

Dravik_ModelRunFolder::Dravik_ModelRunFolder(const KV_String &modelFolder)
    : TESSAM_ModelRunFolder(Dravik_GetSondrelDirectory(), modelFolder, RunTemporaryBaseName) {}

// Uses the same root directory as Dravik_ModelRunFolder above; the two must stay alike, or the
// path given here would not be the one that class works in.
KV_String Dravik_GetModelRunFolder(const KV_String &modelFolder) {
    return TESSAM_GetModelRunFolder(Dravik_GetSondrelDirectory(), modelFolder);
}

namespace {
// Writes a run's result beside the case through a temporary file that then replaces it. The run
// makes the file again from the case: the copy's folder is flushed, the copy itself not.
void ReplaceRunFile(const KV_FileName &destination, const std::function<void(const KV_FileName &)> &write) {
    KV_FileReplacementOptions options;
    options.Durability = KV_ReplacementDurability::Entries;
    KV_FileReplacement replacement(destination.GetAbsolutePathName(), options);
    // The writer sees only the temporary name. If it throws, Replace() is not reached and an
    // earlier result is not replaced by a half-written one.
    write(KV_FileName(replacement.GetTemporaryName()));
    if (!replacement.Replace())
        throw KV_Exception(
            "Error occurred while writing to file",
            KV_Format("The file \"{$1}\" could not be replaced.", destination.GetAbsolutePathName()));
}
} // namespace

// Copies a result from elsewhere to its place beside the case, so that a reader of the destination
// finds either the old file or the complete new one.
void Dravik_CopyRunFileWhole(const KV_FileName &source, const KV_FileName &destination) {
    ReplaceRunFile(destination, [&](const KV_FileName &temporary) {
        // Overwriting is allowed because the temporary file may already exist under its name when
        // the copy starts.
        KV_FileUtils::Copy(source, temporary, KV_FileUtils::ActionIfDestExists_Overwrite);
    });
}

// Runs one model program to its end and returns its exit code and console text; judging the exit
// code is left to the caller. The folder must end in a separator, because the program name is
// appended to it directly.
Dravik_ModelProgramOutcome Dravik_RunModelProgram(const KV_String &folder, const KV_String &programName,
                                                  const std::vector<std::string> &arguments,
                                                  bool setInitialSize) {
    const KV_String workFolder = TESSAM_GetModelWorkFolder(folder);
    // The program starts in its work folder, so relative file names among the arguments are
    // resolved there. The object lives until the method returns and so also covers the reading of
    // the console file.
    KV_TemporaryDirectoryChange inFolder(workFolder);
    // The program's full path goes first and the arguments follow; the list is turned into one
    // command line string at the call below.
    std::vector<std::string> commandLine{std::string((folder + programName).GetCharPtr())};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    KV_ProcessStartupParameters parameters;
    parameters.SetInitialWindowState(Dravik_GetModelProgramInitialWindowState());
    parameters.SetInitialPriority(Dravik_GetModelProgramInitialPriority());
    KV_Rectangle<int32_t> area;
    if (Dravik_GetCaseUserInterface().GetModelProgramWindowArea(area)) {
        // Moves the window in by a tenth of the area on each axis: for an area of 1000 by 800 the
        // inset is 100 and 80. Both amounts are worked out before the rectangle changes.
        area.Inset(KV_Point<int32_t>(area.width / 10, area.height / 10));
        parameters.SetInitialLocation(area.GetP1());
        // The location is set whenever an area is known, the size only on request, so a program
        // can be placed without being resized.
        if (setInitialSize)
            parameters.SetInitialSize(KV_Point<int32_t>(area.width, area.height));
    }
    // The console goes to a file of its own in the temporary folder, made exclusively; the run
    // folder holds only what the program itself writes.
    const KV_String capture =
        KV_FileUtils::GetTemporaryFileName("sondrel-console-", "txt", KV_FileUtils::GetTemporaryDirectory())
            .GetAbsolutePathName();
    const HANDLE console =
        KVLOW_WINBASE::CreateFileA(capture.GetCharPtr(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Closed once the program ends, and deleted however the run ends (a cancel ends it by an
    // exception).
    struct Capture {
        KV_String File;
        HANDLE Handle;
        // Clearing the handle makes a second call harmless, which matters because the destructor
        // calls this again after the normal close below.
        void Close() {
            if (Handle) {
                KVLOW_WINBASE::CloseHandle(Handle);
                Handle = nullptr;
            }
        }
        // The handle is closed before the deletion: it was opened without delete sharing, so
        // Windows would refuse to delete the file while it is open.
        ~Capture() {
            Close();
            KV_FileUtils::SafeDelete(File);
        }
    } captured{capture, console};
    parameters.StandardOutput = console;
    Dravik_ModelProgramOutcome outcome;
    // The string from W32SI_BuildCommandLine is a temporary that lives until this whole expression
    // ends, so its pointer stays valid for the length of the call.
    outcome.ExitCode =
        KV_ExecuteProcessWithCallback(W32SI_BuildCommandLine(commandLine).c_str(),
                                      Dravik_GetModelProgramRunCallback(), KV_String(), parameters);
    // The file is closed here, not left to the destructor, so that no write handle of the editor
    // is open when the file is read back on the next line.
    captured.Close();
    const KV_String bytes = KV_LoadFileIntoString(capture);
    // The raw bytes go to the editor's own standard output by count, so a percent sign or a zero
    // byte in them has no special effect. Only the copy kept in the outcome is converted to the
    // code page.
    std::fwrite(bytes.GetCharPtr(), 1, static_cast<size_t>(bytes.GetLength()), stdout);
    std::fflush(stdout);
    outcome.Console = KV_Utf8FileTextToCodePage(bytes);
    Dravik_ShowWindowAfterRunningExternalProcess();
    return outcome;
}

// Reduces a console text to its last ten lines at most, ready to be shown. Both message builders
// below go through it, so they quote the same lines.
KV_String Dravik_ModelConsoleExcerpt(const KV_String &console) {
    // A console of nothing but spaces around line feeds gives an empty excerpt, which the callers
    // take as a sign to leave out the "The program said" part.
    if (KV_Strip(KV_Strip(console, Strip_Both, ' '), Strip_Both, '\n').IsEmpty())
        return KV_String();
    std::string text(console.GetCharPtr(), static_cast<size_t>(console.GetLength()));
    // The models' names that the suite spells otherwise.
    static const struct { const char *Model, *Suite; } names[] = {{"Sources\\", "sources/"}};
    // The search resumes at the place just replaced. It ends because the new spelling does not
    // contain the old one, and the match is case-sensitive.
    for (const auto &n : names)
        for (size_t at = text.find(n.Model); at != std::string::npos; at = text.find(n.Model, at))
            text.replace(at, std::strlen(n.Model), n.Suite);
    // Trailing line ends and spaces are cut so that the last character belongs to the last line
    // with text; otherwise blank lines at the end would use up the excerpt's ten lines.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    // The position lies one past the last character, and ExtractSurroundingLines clamps it to that
    // character. A text trimmed to nothing gives an empty result there.
    return ExtractSurroundingLines(KV_String(text.c_str()), static_cast<int32_t>(text.size()));
}

// The markup form of the message, for reports made of paragraphs; Dravik_ModelSaid is the plain
// text form.
KV_String Dravik_ModelSaidParagraphs(const KV_String &console) {
    const KV_String excerpt = Dravik_ModelConsoleExcerpt(console);
    if (excerpt.IsEmpty())
        return KV_String();
    // The excerpt is encoded because a "<" or "&" printed by the program would otherwise be read
    // as markup. The preformatted line setting keeps the program's own line breaks and columns.
    return "<kvfo_para>The program said...</kvfo_para>\n"
           "<kvfo_para font_family='monospace' font_height='10 pt' line_preformatted='true'>" +
           KVXML_EncodeSpecialCharacters(excerpt, Dravik_RunMessageEscapeOptions) + "</kvfo_para>\n";
}

KV_String Dravik_ModelSaid(const KV_String &console) {
    const KV_String excerpt = Dravik_ModelConsoleExcerpt(console);
    if (excerpt.IsEmpty())
        return KV_String();
    KV_String said = "\n\nThe program said...\n";
    const std::string lines(excerpt.GetCharPtr(), static_cast<size_t>(excerpt.GetLength()));
    // Splits at line feeds and indents each line. For "a\nb", of size 3, start goes 0, 2, 4 and
    // the loop ends after "b". The test is "<=" so that an empty last line is kept too.
    for (size_t start = 0; start <= lines.size();) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        std::string line = lines.substr(start, end - start);
        // Lines from a Windows console end in a carriage return before the line feed; it is
        // dropped so that it does not get into the message.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        said += "\n    " + KV_String(line.c_str());
        start = end + 1;
    }
    return said;
}

// Returns the line at the position with up to nine lines before and nine after it, without the
// line feeds at the two ends. Text shorter than that is returned up to its own start or end.
KV_String ExtractSurroundingLines(const KV_String &text, int32_t position) {
    constexpr int32_t LineFeedsEachWay = 10;
    const int32_t length = text.GetLength();
    if (length == 0)
        return KV_String();
    const char *chars = text.GetCharPtr();
    // Any position is accepted: a negative one means the first character, and one past the end
    // means the last. The empty text was handled above, so the upper bound is never below zero.
    const int32_t p = std::clamp(position, 0, length - 1);
    // The backward search starts before the position, so a line feed at the position itself counts
    // as the end of its line and is seen only by the forward search.
    int32_t start = p - 1;
    for (int32_t found = 0; start >= 0; --start)
        if (chars[start] == '\n' && ++found == LineFeedsEachWay)
            break;
    int32_t end = p;
    for (int32_t found = 0; end < length; ++end)
        if (chars[end] == '\n' && ++found == LineFeedsEachWay)
            break;
    return KV_String(chars + start + 1, end - start - 1);
}

namespace {
// The case check asks which steps of a model a run performs; the run steps answer it.
bool ModelStepsPerformed(Dravik_Case &aCase, Dravik_NoiseModelIdType model, Dravik_ModelSteps steps) {
    // The two answers differ when a run skips a model's program but still writes its input: the
    // program test is then false and the other one true.
    return steps == Dravik_ModelSteps::Program ? Dravik_IsModelRunStepPerformedInCase(aCase, model)
                                               : Dravik_IsAStepOfModelPerformedInCase(aCase, model);
}
// The comma expression installs the test as this constant is initialized; the value true has no
// other use. It gives the case check its answer without the check having to call the run steps
// directly.
const bool ModelRunStepTestInstalled = (Dravik_SetModelRunStepTest(&ModelStepsPerformed), true);
} // namespace

namespace {
// A model whose program step the run skips is combined into the grid from the grid an earlier run
// left under the scenario's name: without that grid the run would stop at the "Create Grid" step,
// after the models before it had run. Each such grid missing is named before any program starts.
void CheckGridsOfModelsNotRunAreThere(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    // Earlier grids matter only if the run computes a grid and performs the step that combines
    // them; otherwise there is nothing to look for.
    if (!run || !run->GetGrid_Compute() || !Dravik_IsRunStepPerformedInCase(Dravik_RunStep_CreateGrid, aCase))
        return;
    // Pairs each model with the function that names its grid, so the name tested is built in the
    // same way as everywhere else. A further model that contributes a grid needs a row here.
    const struct {
        Dravik_NoiseModelIdType Model;
        KV_FileName (*Grid)(const KV_String &scenarioSuffix);
    } models[] = {
        {Dravik_NoiseModelId_Tessam, Dravik_GetFilename_Tessam_Grid},
        {Dravik_NoiseModelId_Kaldo, Dravik_GetFilename_Kaldo_Grid},
        {Dravik_NoiseModelId_Orvat, Dravik_GetFilename_Orvat_Grid},
        {Dravik_NoiseModelId_Rivvel, Dravik_GetFilename_Rivvel_Grid},
        {Dravik_NoiseModelId_Brisan, Dravik_GetFilename_Brisan_Grid},
    };
    for (const auto &model : models) {
        // A model whose program is run makes its grid anew, and one without operations has none to
        // contribute, so neither needs an earlier file.
        if (Dravik_IsModelRunStepPerformedInCase(aCase, model.Model) ||
            !Dravik_ComputeScenarioHasOperations(aCase, model.Model))
            continue;
        for (auto it = Dravik_GetScenarios(aCase); it.IsValid(); it.Increment()) {
            const Dravik_Chunk_Scenario *scenario = it.Value();
            // The list of scenarios to skip counts only under manual selection; with another
            // method it may still hold entries, and they are ignored.
            if (run->GetScenariosToRunSelectionMethod() ==
                    Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual &&
                run->GetManualScenariosToSkip().Contains(scenario->GetInstanceId()))
                continue;
            const KV_FileName grid = model.Grid(scenario->GetFileSuffixToUse());
            if (KV_FileUtils::FileExists(grid))
                continue;
            const KV_String name = Dravik_NoiseModelIdToName(model.Model);
            // One error is added for each model and scenario: if Tessam's program is skipped and
            // both of two scenarios lack its grid, two errors name two files. The scenario's
            // instance id goes along with the Run chunk's type.
            generator.AddError("The \"Run " + name +
                                   "\" step is skipped on the \"Run\" page, so the \"Create Grid\" "
                                   "step combines the " +
                                   name + " grid an earlier run left for scenario \"" +
                                   scenario->GetInstanceName() + "\", but \"" + grid.GetAbsolutePathName() +
                                   "\" is not there.  Perform the \"Run " + name +
                                   "\" step, or skip the \"Create Grid\" step as well.",
                               Dravik_GetRunChunkTypeId(), scenario->GetInstanceId());
        }
    }
}

// The noise data a run asks the preprocessors for: one request for each power setting at which the
// case flies or runs up an aircraft, of which a noise deck carries at most so many for one
// aircraft. The requests are counted as the run collects them, from a case every other check
// passed; each aircraft past the limit is named here, before any model runs. A power setting that
// cannot be resolved stops the run's collection too, so it is named here with its reason.
void CheckPowerSettingsFitTheNoiseDecks(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (!site)
        return;
    // The type id says which kind of chunk an error is reported against: flight profiles for
    // Tessam and training profiles for Rivvel, unless the group is one of run-ups.
    const struct {
        Dravik_NoiseModelIdType Model;
        Dravik_ZephalRecordSet::OperationSubsetType Subset;
        KV_UID TypeId;
    } models[] = {
        {Dravik_NoiseModelId_Tessam, Dravik_ZephalRecordSet::OperationSubset_Tessam,
         Dravik_GetFlightProfileChunkTypeId()},
        {Dravik_NoiseModelId_Rivvel, Dravik_ZephalRecordSet::OperationSubset_Rivvel,
         Dravik_GetTrainingProfileChunkTypeId()},
    };
    for (const auto &model : models) {
        // Requests are counted only for the models the site uses, so a limit exceeded by an unused
        // model's data is not reported.
        if (!site->GetNoiseModels().Contains(model.Model))
            continue;
        std::vector<Dravik_ZephalRequestGroup> groups;
        try {
            groups = Dravik_CountZephalRequestsPerGroup(aCase, model.Subset);
        } catch (const KV_Exception &e) {
            // The failure becomes an error in the list instead of ending the check, and the loop
            // goes on, so a problem with Tessam's data does not hide one with Rivvel's.
            generator.AddError("The noise data of the " + Dravik_NoiseModelIdToName(model.Model) +
                                   " run cannot be requested.  The error was...\n" + e.GetName() + "\n" +
                                   e.GetDescription(),
                               model.TypeId);
            continue;
        }
        // A group with exactly the permitted number of power settings passes; the first one above
        // it is an error. Each group past the limit gets its own error naming the aircraft, engine
        // and noise suppressor.
        for (const Dravik_ZephalRequestGroup &group : groups)
            if (group.PowerSettings > Dravik_MaxZephalRecordsPerGroup)
                generator.AddError(
                    Dravik_DescribeTooManyPowerSettings(group.Aircraft, group.Engine, group.NoiseSuppressor) +
                        "  Use fewer power settings of it, or run the case without " +
                        Dravik_NoiseModelIdToName(model.Model) + ".",
                    group.RunUps ? Dravik_GetStaticProfileChunkTypeId() : model.TypeId);
    }
}

// The first two checks are registered for any case, while the power setting count goes to the list
// for cases without errors, since it collects requests from the case as a run does and relies on
// the case being sound.
const bool RunChecksRegistered =
    (RegisterCheckCasecallback(Dravik_CheckCaseCallback(&CheckGridsOfModelsNotRunAreThere)),
     RegisterCheckCasecallback(Dravik_CheckCaseCallback(&Dravik_CheckDescriptionsFitTheOperationsFile)),
     RegisterCheckCaseCallbackForACaseWithoutErrors(
         Dravik_CheckCaseCallback(&CheckPowerSettingsFitTheNoiseDecks)),
     true);
} // namespace
