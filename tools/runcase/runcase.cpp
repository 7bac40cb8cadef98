// runcase [--suite DIR] [--png] [--progress] [--answer ok|cancel] [-makeopx | -quellanmakeopx] CASE
//
// Runs a case of the case editor in batch, as the editor installed in the suite tree DIR would
// (default: the "suite" folder beside this program's folder): the case is opened with its lock and
// made current, run without a progress dialog, and saved on closing as the editor saves it. The
// run's messages go to standard output as plain text; the batch result (the messages again when
// they hold errors, else nothing) goes to standard error. Ends with 1 when the run had errors or
// the case could not be run, else 0. The two hidden flags act exactly as in the editor: they
// write the model inputs (and with -quellanmakeopx the grid parameters file) without running a
// model or saving the case, and end with 0, or with 1 and the batch error flag file. With --png
// each scenario's contour shapefile is drawn onto a picture beside it.
//
// CASE may also be a file the editor imports (an operations deck, an old-format case, a route
// model's input): it is converted into a case file beside it, as File > Open does, and that case is
// run. The notices and questions the editor would show in a dialog are lines on standard error
// instead; a question is answered by its preselected button, or as --answer says. With --progress
// the run's case, scenarios and steps are written to standard error as lines.

#include "RunCasePictures.h"

#include "Dravik_Case.h"
#include "Dravik_CaseFileCommands.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_ConsoleCaseUserInterface.h"
#include "Dravik_FormatMessageSet.h"
#include "Dravik_MakeOPXCommandLineOption.h"
#include "Dravik_RunCurrentCase.h"
#include "Dravik_RunUtils.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KVFO_ExportDocumentToText.h"
#include "KVLOW_WIN_Core.h"
#include "KV_CommandLine.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"

#include "w32_kernel.h"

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
    bool Progress = false;
    std::optional<Dravik_Answer> Answer; // none: each question's preselected button
    std::string Case;
    bool Valid = false;
};

Options ParseArguments(const std::vector<std::string> &args) {
    Options o;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--suite" && i + 1 < args.size())
            o.Suite = args[++i];
        else if (args[i] == "--png")
            o.Png = true;
        else if (args[i] == "--progress")
            o.Progress = true;
        else if (args[i] == "--answer" && i + 1 < args.size() && Dravik_ParseAnswer(args[i + 1]))
            o.Answer = Dravik_ParseAnswer(args[++i]);
        else if ((args[i] == "-makeopx" || args[i] == "-quellanmakeopx") && o.MakeOPXFlag.empty())
            o.MakeOPXFlag = args[i];
        else if (o.Case.empty() && !args[i].empty() && args[i][0] != '-')
            o.Case = args[i];
        else
            return o;
    }
    o.Valid = !o.Case.empty();
    return o;
}

std::vector<std::string> CommandLineArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');)
        args.push_back(arg);
    return args;
}

fs::path SuiteFolder(const Options &o) {
    if (!o.Suite.empty())
        return fs::absolute(o.Suite);
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "suite";
}

// Before any other static object reads the program's name: the folder getters, the aircraft lists
// and the model programs are then those of the suite tree, and nothing opens a real window.
struct InstalledInSuite {
    InstalledInSuite() {
        setenv("SONDREL_DISPLAY", "headless", 1);
        const Options o = ParseArguments(CommandLineArguments());
        if (o.Valid)
            W32SI_SetProgramPath((SuiteFolder(o) / "dravik" / "runcase").c_str());
    }
};
__attribute__((init_priority(101))) InstalledInSuite Installed;

std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The messages as the batch result formats them: without title, links or out-of-date note.
std::string MessagesAsText(const Dravik_MessageSet &set) {
    Dravik_MessageSet untitled = set;
    untitled.SetTitle(KV_String());
    return Text(KV_ConvertDocumentToText(Dravik_FormatMessageSet(untitled, KV_String(), false)));
}

int RunCase(const Options &o) {
    const KV_FileName caseFile(fs::absolute(o.Case).c_str());
    if (!fs::exists(Text(caseFile.GetPathName())))
        throw KV_Exception("Case Not Found",
                           "The case file \"" + caseFile.GetPathName() + "\" does not exist.");
    Dravik_Subsystem_SaveAndLoad_RespondToBatchStartRequest(caseFile);
    // The editor's start-up stage looks at the hidden flags once the case has loaded; a flag's run
    // ends by an exception.
    KV_CommandLineParser::ParseCommandLineText(("runcase " + o.MakeOPXFlag).c_str());
    try {
        Dravik_HandleMakeOPXCommandLineOptionIfNecessary();
    } catch (const KV_CancelCurrentOperationException &) {
        return 0;
    } catch (const KV_Exception &e) {
        KV_ProcessFatalError(e);
    }
    KV_String result;
    const bool errors = Dravik_RunCurrentCaseInBatchMode(&result);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    std::cout << MessagesAsText(Dravik_GetMessages(aCase)->GetMessageSet()) << std::flush;
    std::cerr << Text(result) << std::flush;
    if (o.Png)
        for (auto it = Dravik_GetScenarios(aCase); it.IsValid(); it.Increment())
            RunCase_DrawContoursPicture(aCase,
                                        Dravik_GetFilename_Combined_Grid(it.Value()->GetFileSuffixToUse()));
    // Closing, as the editor closes: a changed case is written.
    Dravik_NoteUserAction_Before(Dravik_UserAction_Exit);
    Dravik_NoteUserAction_After(Dravik_UserAction_Exit);
    return errors ? 1 : 0;
}
} // namespace

int main(int argc, char **argv) {
    const Options o = ParseArguments(std::vector<std::string>(argv, argv + argc));
    if (!o.Valid) {
        std::cerr << Usage;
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
        std::cerr << "runcase: " << Text(e.GetName()) << "\n" << Text(e.GetDescription()) << "\n";
    } catch (const KV_CancelCurrentOperationException &) {
        std::cerr << "runcase: the run was canceled\n";
    }
    return 1;
}
