/*
 * Carries out the case editor's lesson commands by looking the name up in a small table and
 * calling the function beside it with the lesson's parameters. The two commands that open a case
 * end in the same open request, and the pane command goes to the workspace. A static initializer
 * registers the start-up callback, which later installs the handler with the lesson browser.
 */
#include "Dravik_TutorialSupport.h"

#include "Dravik_CaseCommands.h"
#include "Dravik_Workspace.h"

#include "KVTUT_ProcessingInstructionCommand.h"
#include "KVTUT_Tutorial.h"
#include "KVTUT_TutorialFolderPath.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_FileName.h"

namespace {

constexpr const char *SourceFile = "editor/ui/mainwindow/Dravik_TutorialSupport";
constexpr const char *DummyCaseFileName = "DummyCase.dravik";

void OpenCase(const KV_String &pathName) {
    Dravik_Subsystem_SaveAndLoad_RespondToOpenExistingCaseRequest(KV_FileName(pathName));
}

void ProcessCommand_Dravik_OpenDummyCase(const KV_Array<KV_String> &Parameters) {
    KV_AssertText(Parameters.GetLength() == 0, "Parameters.GetLength() == 0", SourceFile);
    OpenCase(KVTUT_GetTutorialDirectory() + DummyCaseFileName);
}

// A count other than one is asserted, but only an empty list ends the command, since there would
// be no Parameters[0] to read. Further parameters are ignored.
void ProcessCommand_Dravik_LoadCase(const KV_Array<KV_String> &Parameters) {
    KV_AssertText(Parameters.GetLength() == 1, "Parameters.GetLength() == 1", SourceFile);
    if (Parameters.GetLength() == 0)
        return;
    // The lesson names a file below the tutorial folder; a path that leaves it ("..", an absolute
    // path, a link out) could open, and by importing write, a file anywhere.
    const KVTUT_TutorialFolderPath path =
        KVTUT_ResolveTutorialFolderPath(KVTUT_GetTutorialDirectory(), Parameters[0]);
    if (!path.Accepted) {
        KV_Log << "Tutorial command \"dravik_loadcase\": refused: the path \"" << Parameters[0] << "\" "
               << path.Reason << "." << nl << KV_Flush;
        return;
    }
    // Opens the resolved path and not the lesson's own text, so the path that was checked is the
    // one that is used.
    OpenCase(path.Path);
}

// A pane that is not named is hidden: "list" and "map" show those two and hide the text pane, and
// no words at all hide all three. Words only switch flags on, so their order and repetition make
// no difference. An unknown word asserts and sets no flag.
void ProcessCommand_Dravik_SetVisiblePanes(const KV_Array<KV_String> &Parameters) {
    bool list = false, text = false, map = false;
    for (int32_t i = 0; i < Parameters.GetLength(); ++i) {
        const KV_String word = KV_ToLower(Parameters[i]);
        if (word == "all")
            list = text = map = true;
        else if (word == "list")
            list = true;
        else if (word == "text")
            text = true;
        else if (word == "map")
            map = true;
        else
            KV_AssertText(false, "false", SourceFile);
    }
    Dravik_SetPaneVisibilities(list, text, map);
}

struct EditorCommand {
    const char *Name;
    void (*Perform)(const KV_Array<KV_String> &);
};

// The handler compares names exactly and receives them lower-cased, so an entry with a capital
// letter would never match.
const EditorCommand EditorCommands[] = {
    {"dravik_opendummycase", &ProcessCommand_Dravik_OpenDummyCase},
    {"dravik_loadcase", &ProcessCommand_Dravik_LoadCase},
    {"dravik_setvisiblepanes", &ProcessCommand_Dravik_SetVisiblePanes},
};

const bool CallbackRegistered =
    (KV_InitializationService::Register(&Dravik_Tests_InitializationServiceCallback), true);

} // namespace

bool TutorialProcessingInstructionCommandHandler(const KV_String &name,
                                                 const KV_Array<KV_String> &Parameters) {
    for (const EditorCommand &command : EditorCommands)
        if (name == command.Name) {
            command.Perform(Parameters);
            // True means that the name was recognized, not that the command succeeded: a refused
            // case path also ends here, and the browser does not go on to try the name itself.
            return true;
        }
    return false;
}

void Dravik_Tests_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializeGlobal)
        return;
    KVTUT_SetProcessingInstructionCommandHandler(
        KVTUT_ProcessingInstructionCommandHandlerType(&TutorialProcessingInstructionCommandHandler));
}
