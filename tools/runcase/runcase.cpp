// runcase [--suite DIR] [--png] [--progress] [--answer ok|cancel] [-makeopx | -quellanmakeopx] CASE
// runcase --help
//
// Runs a case of the case editor in batch, as the editor installed in the suite tree DIR would
// (default: the "suite" folder beside this program's folder): the case is opened with its lock and
// made current, run without a progress dialog, and saved on closing as the editor saves it. The
// run's messages go to standard output as plain text; the batch result (the messages again when
// they hold errors, else nothing) goes to standard error; a note before the run, one line a key,
// names the keys the case file lacked, which took their defaults. Ends with 1 when the run had errors (the
// case file then left as it was) or the case could not be run, else 0. The two hidden flags act exactly as in
// the editor: they write the model inputs (and with -quellanmakeopx the grid parameters file) without running
// a model or saving the case, and end with 0, or with 1 and the batch error flag file
// (runcaseBatchErrorFlagFile.txt in the state folder, $XDG_STATE_HOME/sondrel/). With --png
// each scenario's combined grid is drawn by the installed plotter with the case's contours, into a
// picture beside the grid (a picture not drawn is an error of the run). Arguments that cannot be
// used (an unknown option, --suite without its folder, both hidden flags, a suite folder that does
// not exist, a folder given as the case, an argument holding a character the code page cannot hold)
// end with 2 and a line naming the argument and what is wrong with it, before anything is opened; a
// double quote or a backslash of a file or folder name is a letter of it. --help prints the usage
// and ends with 0.
//
// CASE may also be a file the editor imports (an operations deck, an old-format case, a route
// model's input): it is converted into a case file beside it, as File > Open does, and that case is
// run. The notices and questions the editor would show in a dialog are lines on standard error
// instead; a question is answered by its preselected button, or as --answer says. With --progress
// the run's case, scenarios and steps are written to standard error as lines.

#include "RunCasePictures.h"

#include "Dravik_ApplicationIdentity.h"
#include "Dravik_Case.h"
#include "Dravik_CaseFileCommands.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_ConsoleCaseUserInterface.h"
#include "Dravik_FormatMessageSet.h"
#include "Dravik_KeptFileParts.h"
#include "Dravik_MakeOPXCommandLineOption.h"
#include "Dravik_RunCurrentCase.h"
#include "Dravik_RunUtils.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KVFO_ExportDocumentToText.h"
#include "KVLOW_WIN_Core.h"
#include "KV_CommandLine.h"
#include "KV_DesktopFolders.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"

#include "w32_kernel.h"
#include "w32si_codepage.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const char *const Usage = "usage: runcase [--suite DIR] [--png] [--progress] [--answer ok|cancel] [-makeopx "
                          "| -quellanmakeopx] CASE\n";

struct Options {
    std::string Suite;
    std::string MakeOPXFlag; // "-makeopx", "-quellanmakeopx" or empty
    bool Png = false;
    bool Help = false;
    bool Progress = false;
    std::optional<Dravik_Answer> Answer; // none: each question's preselected button
    std::string Case;
    // What is wrong with the arguments; empty when they are sound.
    std::string Problem;
    bool Valid() const { return Problem.empty() && !Help; }
};

Options ParseArguments(const std::vector<std::string> &args) {
    Options o;
    for (size_t i = 1; i < args.size() && o.Problem.empty(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.Help = true;
        } else if (arg == "--suite") {
            if (i + 1 < args.size() && !args[i + 1].empty())
                o.Suite = args[++i];
            else
                o.Problem = "--suite needs the suite tree's folder";
        } else if (arg == "--png") {
            o.Png = true;
        } else if (arg == "--progress") {
            o.Progress = true;
        } else if (arg == "--answer") {
            if (i + 1 < args.size() && Dravik_ParseAnswer(args[i + 1]))
                o.Answer = Dravik_ParseAnswer(args[++i]);
            else
                o.Problem = "--answer needs \"ok\" or \"cancel\"";
        } else if (arg == "-makeopx" || arg == "-quellanmakeopx") {
            if (o.MakeOPXFlag.empty())
                o.MakeOPXFlag = arg;
            else
                o.Problem = o.MakeOPXFlag == arg
                                ? arg + " is given twice"
                                : o.MakeOPXFlag + " and " + arg + " cannot be given together";
        } else if (!arg.empty() && arg[0] == '-') {
            o.Problem = "unknown option \"" + arg + "\"";
        } else if (arg.empty()) {
            o.Problem = "an empty argument is no case file";
        } else if (!o.Case.empty()) {
            o.Problem = "one case at a time: \"" + o.Case + "\" and \"" + arg + "\" were both given";
        } else {
            o.Case = arg;
        }
    }
    if (o.Problem.empty() && !o.Help && o.Case.empty())
        o.Problem = "no case file given";
    return o;
}

std::vector<std::string> CommandLineArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');)
        args.push_back(arg);
    // In the program's code page, as every name it hands on is spelled.
    std::vector<std::string> refused;
    return W32SI_ProgramArguments(args, &refused);
}

// What the program says, in the system's spelling.
std::string ForConsole(const std::string &text) {
    return W32SI_CodePageToUtf8(text);
}

fs::path SuiteFolder(const Options &o) {
    if (!o.Suite.empty())
        return fs::absolute(W32SI_SystemPath(o.Suite.c_str()));
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "suite";
}

// Before any other static object reads the program's name: the folder getters, the aircraft lists
// and the model programs are then those of the suite tree, and nothing opens a real window.
struct InstalledInSuite {
    InstalledInSuite() {
        setenv("SONDREL_DISPLAY", "headless", 1);
        const Options o = ParseArguments(CommandLineArguments());
        if (o.Valid())
            W32SI_SetProgramPath((SuiteFolder(o) / "dravik" / "runcase").c_str());
    }
};
__attribute__((init_priority(101))) InstalledInSuite Installed;

std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The messages as the batch result formats them: without title, links or out-of-date note.
std::string MessagesAsText(const Dravik_MessageSet &set) {
    Dravik_MessageSet untitled;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        untitled.AddMessage(it.Value());
    untitled.SetRegenerationInstructions(set.GetRegenerationInstructions());
    return Text(KV_ConvertDocumentToText(Dravik_FormatMessageSet(untitled, KV_String(), false)));
}

int RunCase(const Options &o) {
    char full[4096];
    const DWORD length = GetFullPathNameA(o.Case.c_str(), sizeof full, full, nullptr);
    const KV_FileName caseFile(length > 0 && length < sizeof full ? full : o.Case.c_str());
    if (GetFileAttributesA(caseFile.GetPathName().GetCharPtr()) == INVALID_FILE_ATTRIBUTES)
        throw KV_Exception("Case Not Found",
                           "The case file \"" + caseFile.GetPathName() + "\" does not exist.");
    Dravik_Subsystem_SaveAndLoad_RespondToBatchStartRequest(caseFile);
    // The notice has named the parts; a run would leave the unknown ones out and report results as
    // though the case held nothing more, so the batch run stops here and the file is not written.
    // Parts a reader knows but the object does not use change nothing the run computes.
    if (Dravik_GetCurrentCase()->GetKeptFileParts() &&
        Dravik_GetCurrentCase()->GetKeptFileParts()->AnyUnknown)
        throw KV_Exception("Unknown Parts in Case",
                           "The case \"" + caseFile.GetPathName() +
                               "\" is not run: it holds parts this version of Dravik does not know.");
    // The editor's start-up stage looks at the hidden flags once the case has loaded; a flag's run
    // ends by an exception. Its batch error flag file goes to the state folder, with the logs and
    // error reports, not into the suite tree the run is made from.
    const KV_String flagFile = KV_GetStateDirectory() + "runcaseBatchErrorFlagFile.txt";
    KV_CommandLineParser::ParseCommandLineText(
        KV_String(("runcase " + o.MakeOPXFlag + " -BatchErrorModeFlagFile ").c_str()) +
        W32SI_QuoteArgument(Text(flagFile)).c_str());
    try {
        Dravik_HandleMakeOPXCommandLineOptionIfNecessary();
    } catch (const KV_CancelCurrentOperationException &) {
        return 0;
    } catch (const KV_Exception &e) {
        KV_ProcessFatalError(e);
    }
    // The keys the case file lacked open the run's messages, before the models write to the console.
    std::cout << ForConsole(Text(Dravik_SaveAndLoad::GetDefaultedKeysNote(
                     "the case is run with those defaults, and written with them when it is saved")))
              << std::flush;
    KV_String result;
    const bool errors = Dravik_RunCurrentCaseInBatchMode(&result);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    std::cout << ForConsole(MessagesAsText(Dravik_GetMessages(aCase)->GetMessageSet())) << std::flush;
    std::cerr << ForConsole(Text(result)) << std::flush;
    // A picture that is not drawn is reported and fails the run, but the other scenarios' pictures
    // are still drawn and the case is still closed and saved.
    bool picturesFailed = false;
    if (o.Png)
        for (auto it = Dravik_GetScenarios(aCase); it.IsValid(); it.Increment()) {
            try {
                RunCase_DrawPlotPicture(Dravik_GetFilename_Combined_Grid(it.Value()->GetFileSuffixToUse()),
                                        Dravik_GetContours(aCase)->GetContourLevels());
            } catch (const KV_Exception &e) {
                std::cerr << "runcase: " << ForConsole(Text(e.GetName())) << "\n"
                          << ForConsole(Text(e.GetDescription())) << "\n";
                picturesFailed = true;
            }
        }
    // Closing, as the editor closes: a changed case is written, but for a run that had errors (a
    // value beyond its page among them), whose messages went to standard output: its file keeps
    // its bytes for the user to correct the case in the editor.
    if (errors)
        Dravik_Subsystem_SaveAndLoad_SetInhibitSaveFlag(true);
    Dravik_NoteUserAction_Before(Dravik_UserAction_Exit);
    Dravik_NoteUserAction_After(Dravik_UserAction_Exit);
    return errors || picturesFailed ? 1 : 0;
}
} // namespace

// What is wrong with the suite folder or the case named, before anything is opened; empty when
// both can be used.
std::string FolderProblem(const Options &o) {
    std::error_code error;
    const std::string suite = W32SI_SystemPath(o.Suite.c_str());
    if (!o.Suite.empty() && !fs::is_directory(suite, error))
        return "the suite folder \"" + o.Suite + "\" " +
               (fs::exists(suite, error) ? "is not a folder" : "does not exist");
    if (fs::is_directory(W32SI_SystemPath(o.Case.c_str()), error))
        return "the case \"" + o.Case + "\" is a folder, not a case file";
    return "";
}

// The editor's identity, which the model inputs and the run's files name, without its windows.
const Dravik_BatchApplicationMetrics ApplicationMetrics;

int main(int argc, char **argv) {
    std::vector<std::string> refused;
    Options o = ParseArguments(W32SI_ProgramArguments(std::vector<std::string>(argv, argv + argc), &refused));
    // An argument left out is named in the system's text, as it was given.
    if (!refused.empty()) {
        std::cerr << "runcase: " << refused.front() << "\n" << Usage;
        return 2;
    }
    if (o.Help && o.Problem.empty()) {
        std::cout << Usage;
        return 0;
    }
    if (o.Problem.empty())
        o.Problem = FolderProblem(o);
    if (!o.Problem.empty()) {
        std::cerr << "runcase: " << ForConsole(o.Problem) << "\n" << Usage;
        return 2;
    }
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    // The editor's dialogs give way to the console for the whole run.
    Dravik_ConsoleCaseUserInterface console(std::cerr, o.Answer, o.Progress);
    Dravik_CaseUserInterface *const dialogs = Dravik_SetCaseUserInterface(&console);
    struct PutBack {
        Dravik_CaseUserInterface *Previous;
        ~PutBack() { Dravik_SetCaseUserInterface(Previous); }
    } putBack{dialogs};
    try {
        return RunCase(o);
    } catch (const KV_Exception &e) {
        std::cerr << "runcase: " << ForConsole(Text(e.GetName())) << "\n"
                  << ForConsole(Text(e.GetDescription())) << "\n";
    } catch (const KV_CancelCurrentOperationException &) {
        std::cerr << "runcase: the run was canceled\n";
    }
    return 1;
}
