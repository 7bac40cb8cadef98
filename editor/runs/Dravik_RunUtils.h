#pragma once
// What the run manager shares among its runners and writers: the names of a run's permanent files
// and of the gunnery cache folders beside the case, the tests that decide which operations take
// part in a run (Dravik_OperationsInRun.h, beside the chunks whose checks ask them too), whether a
// model supports the case's metric, and the start of a model program of
// the suite as a child process in a run folder of its own, outside the installed suite tree.

#include "Dravik_NoiseModelId.h"
#include "Dravik_OperationsInRun.h"

#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_Functor.h"
#include "KV_Process.h"
#include "KV_String.h"
#include "TESSAM_ModelRunFolder.h"

#include <memory>
#include <string>
#include <vector>

class Dravik_Case;
class Dravik_Chunk_FlightProfile;
class Dravik_Chunk_StaticProfile;

// How a step ends the run after it put its reason (a model's own error, a field that does not fit)
// into the run's messages: every handler of a cancel takes it as one, but it is no cancel of the
// user's, so the case runner adds no "Run canceled by user" below the reason given.
class Dravik_RunStoppedException : public KV_CancelCurrentOperationException {};

// The permanent files of a run lie beside the current case file and are named from its base name:
// "<folder>/<base>[ - <scenario suffix>][ - <model tag>].<extension>", always absolute. The suffix
// given is the scenario's file suffix and may be empty.
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Input(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Output(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Input(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Output(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_OPS(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_OPX(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Run(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_PointsOfInterest(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Plot(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Input(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Output(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_INS(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_INX(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_PointsOfInterest(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_OPS(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_Run(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_PointsOfInterest(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_Plot(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_OPS(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_Run(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_PointsOfInterest(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_Plot(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Brisan_Receiver(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Brisan_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Combined_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Combined_PointsOfInterest(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Combined_Plot(const KV_String &scenarioSuffix);
// The case's terrain grids, shared by all scenarios: the case file's name with the extension
// "elv" or "imp".
KV_FileName Dravik_GetFilename_ElevationGrid();
KV_FileName Dravik_GetFilename_ImpedanceGrid();

// The folder beside the case file where gunnery results stay from one run to the next:
// "<folder>/<base> - Cache/".
KV_String Dravik_GetCaseCacheDirectory();
// The case cache folder, the scenario's text and a separator. A text that would name the cache
// folder itself or a folder outside it ("." or "..", or one holding a separator) raises a
// KV_Exception naming it.
KV_String Dravik_GetCaseScenarioCacheDirectory(const KV_String &scenarioSuffix);
// Create the folder when it is missing (the scenario form the case folder first) and answer it.
KV_String Dravik_InsureCaseCacheDirectoryExists();
KV_String Dravik_InsureCaseScenarioCacheDirectoryExists(const KV_String &scenarioSuffix);
// "Ravenmill_", the start of every cache file's name.
KV_String Dravik_GetRavenmillFilePrefix();

// Raises "Unsupported Noise Metric" when the model does not compute the metric of the case's run.
void Dravik_InsureNoiseMetricSupported(Dravik_NoiseModelIdType model, Dravik_Case &aCase);

// Shows the editor's main window again after a child program ended; nothing without one.
void Dravik_ShowWindowAfterRunningExternalProcess();

// How a model program starts, from the current case's Run chunk: its window's initial state and
// its priority.
KV_ProcessStartupParameters::WindowStateType Dravik_GetModelProgramInitialWindowState();
KV_ProcessStartupParameters::PriorityType Dravik_GetModelProgramInitialPriority();
// Called while the run waits for a model program: the run's progress update, which may throw the
// user's cancel.
KV_Functor<void> Dravik_GetModelProgramRunCallback();

// The run folder (TESSAM_ModelRunFolder) of a model folder of this suite tree for the editor's runs,
// whose own temporary files ("tempdrvk.*", "tempdrvk_*") are never linked from the install.
class Dravik_ModelRunFolder : public TESSAM_ModelRunFolder {
public:
    // Makes the run folder; one that cannot be made raises "Run Folder Cannot Be Made".
    explicit Dravik_ModelRunFolder(const KV_String &modelFolder);
};

// Where this process's run folder of the model folder of this suite tree lies, held or not, with a
// trailing separator.
KV_String Dravik_GetModelRunFolder(const KV_String &modelFolder);

// Copies a model's result to its permanent name beside the case: into a temporary file in the
// destination's folder first, which then replaces the destination, so that a failure part way
// leaves no partial file under the permanent name.
void Dravik_CopyRunFileWhole(const KV_FileName &source, const KV_FileName &destination);

// Starts the program of a model folder as a child of the run and waits for it: the child's current
// folder is the run folder of the model folder while the run holds one (Dravik_ModelRunFolder), the
// model folder itself otherwise; the arguments follow the program's full name, the window state, priority
// and wait callback come from the run's progress dialog, and the main window is shown again after
// a normal end. The initial size is given only to programs that take it (the preprocessors). What
// the program writes on its console (standard output and error) is kept, and then written on the
// run's own standard output as before, so that a refusal the program states only there can be
// quoted.
struct Dravik_ModelProgramOutcome {
    int32_t ExitCode = 0; // a child ended by a signal answers 128 and the signal
    KV_String Console;    // in the code page
};
Dravik_ModelProgramOutcome Dravik_RunModelProgram(const KV_String &folder, const KV_String &programName,
                                                  const std::vector<std::string> &arguments,
                                                  bool setInitialSize);

// What a run's message quotes of a model's console: its last lines, with the suite's names where
// the model's own differ (the gunnery models name their weapon sources "Sources\", the suite's
// folder "sources/"); empty when the model wrote nothing but blanks.
KV_String Dravik_ModelConsoleExcerpt(const KV_String &console);
// How a run's formatted messages escape the texts they quote.
inline constexpr uint32_t Dravik_RunMessageEscapeOptions = 1567;

// The excerpt as a formatted message's closing paragraphs: "The program said..." and the excerpt
// in a preformatted paragraph; nothing when it is empty.
KV_String Dravik_ModelSaidParagraphs(const KV_String &console);
// The excerpt as the run's plain-text failures end with it: an empty line, "The program said...",
// an empty line and the excerpt's lines indented by four blanks; nothing when it is empty.
KV_String Dravik_ModelSaid(const KV_String &console);

// The line of the text that holds the position with up to nine lines before it and nine after it.
// Lines end at a line feed alone (a carriage return before it stays in the text), and a line feed
// belongs to the line it ends; the excerpt keeps the line feeds inside it but not the one after its
// last line, unless that is the text's end. A position at or past the end stands for the last
// character, one below 0 for the first; an empty text gives the empty text.
KV_String ExtractSurroundingLines(const KV_String &text, int32_t position);
