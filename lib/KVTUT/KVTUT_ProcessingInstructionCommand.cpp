/*
 * Turns the command texts of a lesson into actions. A program holds them in order and runs each
 * through Perform, which parses the text and hands name and parameters to ProcessCommand. There
 * the installed handler is asked first and the table of built-in commands second. The file
 * commands check the parameter count, then resolve each path against the tutorial folder before
 * touching the disk. Parsing happens outside the try block of ProcessCommand, so a parser
 * exception reaches the caller of Run, while whatever is thrown later ends as a log line.
 */
#include "KVTUT_ProcessingInstructionCommand.h"

#include "KVTUT_Tutorial.h"
#include "KVTUT_TutorialFolderPath.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_FreeFormatTextStreamParser.h"
#include "KV_Sound.h"
#include "KV_ToString.h"

namespace {

constexpr const char *SourceFile = "lib/KVTUT/KVTUT_ProcessingInstructionCommand";

// Empty until the application installs one; RunCommand tests for that before the call, so the
// built-ins work without a handler.
KVTUT_ProcessingInstructionCommandHandlerType ProcessingInstructionCommandHandler;

// Every line this unit writes to the debug log starts the same way, so a reader finds them.
void LogCommandLine(const KV_String &name, const KV_String &text) {
    KV_Log << "Tutorial command \"" << name << "\": " << text << nl << KV_Flush;
}

// The count must match exactly: copyfile with three parameters is logged and skipped just as with
// one. The built-ins call this before they index Parameters.
bool HasParameterCount(const char *name, const KV_Array<KV_String> &Parameters, int32_t count) {
    if (Parameters.GetLength() == count)
        return true;
    LogCommandLine(name, KV_String("not carried out: it takes ") + KV_ToString(count, KV_String()) +
                             " parameter(s), the lesson gives " +
                             KV_ToString(Parameters.GetLength(), KV_String()) + ".");
    return false;
}

// The parameter as a place inside the tutorial folder, or an empty text (after one line in the
// debug log) when it is refused.
KV_String CheckedPath(const char *name, const KV_String &parameter) {
    const KVTUT_TutorialFolderPath path =
        KVTUT_ResolveTutorialFolderPath(KVTUT_GetTutorialDirectory(), parameter);
    if (path.Accepted)
        return path.Path;
    // The reason is logged here, so callers only test for the empty text and return without a word
    // of their own.
    LogCommandLine(name, KV_String("refused: the path \"") + parameter + "\" " + path.Reason + ".");
    return KV_String();
}

struct BuiltInCommand {
    const char *Name;
    void (*Perform)(const KV_Array<KV_String> &);
};

// The names are in lower case because Parse lowers the name a lesson gives: "CopyFile" arrives
// here as "copyfile".
const BuiltInCommand BuiltInCommands[] = {
    {"beep", &KVTUT_ProcessingInstructionCommand::ProcessCommand_Beep},
    {"insuredirectoryexistsandisempty",
     &KVTUT_ProcessingInstructionCommand::ProcessCommand_InsureDirectoryExistsAndIsEmpty},
    {"createdirectory", &KVTUT_ProcessingInstructionCommand::ProcessCommand_CreateDirectory},
    {"copyfile", &KVTUT_ProcessingInstructionCommand::ProcessCommand_CopyFile},
};

void RunCommand(const KV_String &name, const KV_Array<KV_String> &Parameters) {
    // A handler that answers false passes the command on. One that answers true can therefore
    // replace a built-in as well as add names of its own.
    if (!ProcessingInstructionCommandHandler.IsEmpty() &&
        ProcessingInstructionCommandHandler(name, Parameters))
        return;
    for (const BuiltInCommand &command : BuiltInCommands)
        if (name == command.Name) {
            command.Perform(Parameters);
            return;
        }
    LogCommandLine(name, "not carried out: there is no such command.");
}

} // namespace

void KVTUT_SetProcessingInstructionCommandHandler(
    const KVTUT_ProcessingInstructionCommandHandlerType &handler) {
    // The first handler stays in place; a later one is reported and dropped.
    if (!ProcessingInstructionCommandHandler.IsEmpty()) {
        KV_AssertFailed("not ProcessingInstructionCommandHandler", SourceFile);
        return;
    }
    ProcessingInstructionCommandHandler = handler;
}

void KVTUT_ProcessingInstructionCommand::Parse(const KV_String &text, KV_String &name,
                                               KV_Array<KV_String> &Parameters) {
    KV_FreeFormatTextStreamParser parser(text, "Command", 0);
    parser.SetStringDelimiter('"', KV_FreeFormatTextStreamParser::StringDelimiter_Required);
    name = KV_ToLower(parser.GetSymbol());
    Parameters.SetLength(0, KV_String());
    for (;;) {
        // Skipped before the test for data, so that blanks at the end of the text do not yield an
        // extra parameter.
        parser.SkipWhitespace();
        if (!parser.DataAvailable())
            break;
        // For the text copyfile "first file" second, the loop gives two parameters, the quoted
        // words being one of them.
        const KV_String parameter = parser.GetCurrentChar() == '"' ? parser.GetString() : parser.GetSymbol();
        Parameters.SetLength(Parameters.GetLength() + 1, parameter);
    }
}

void KVTUT_ProcessingInstructionCommand::Perform() {
    if (CommandText.IsEmpty())
        return;
    KV_String name;
    KV_Array<KV_String> Parameters;
    Parse(CommandText, name, Parameters);
    ProcessCommand(name, Parameters);
}

void KVTUT_ProcessingInstructionCommand::ProcessCommand(const KV_String &name,
                                                        const KV_Array<KV_String> &Parameters) {
    // A lesson's command never stops the lesson: failures stay out of the user's way, but each
    // leaves a line in the debug log.
    try {
        // The handlers below are tried in order, so KV_Exception, which offers a name as well as a
        // description, stands before std::exception.
        RunCommand(name, Parameters);
    } catch (const KV_Exception &e) {
        LogCommandLine(name, KV_String("failed: ") + e.GetName() + ": " + e.GetDescription());
    } catch (const std::exception &e) {
        LogCommandLine(name, KV_String("failed: ") + e.what());
    } catch (...) {
        LogCommandLine(name, "failed with an exception of unknown type.");
    }
}

void KVTUT_ProcessingInstructionCommand::ProcessCommand_Beep(const KV_Array<KV_String> &Parameters) {
    if (HasParameterCount("beep", Parameters, 0))
        KV_Beep();
}

void KVTUT_ProcessingInstructionCommand::ProcessCommand_InsureDirectoryExistsAndIsEmpty(
    const KV_Array<KV_String> &Parameters) {
    const char *name = "insuredirectoryexistsandisempty";
    if (!HasParameterCount(name, Parameters, 1))
        return;
    const KV_String path = CheckedPath(name, Parameters[0]);
    // Without this return a refused path would reach the removal below as an empty text.
    if (path.IsEmpty())
        return;
    // If the removal throws, the directory is not created and ProcessCommand logs the failure.
    KVTUT_RemoveTreeWithoutFollowingLinks(path);
    KV_FileUtils::SafeCreateDirectory(path);
}

void KVTUT_ProcessingInstructionCommand::ProcessCommand_CreateDirectory(
    const KV_Array<KV_String> &Parameters) {
    const char *name = "createdirectory";
    if (!HasParameterCount(name, Parameters, 1))
        return;
    const KV_String path = CheckedPath(name, Parameters[0]);
    if (!path.IsEmpty())
        KV_FileUtils::SafeCreateDirectory(path);
}

void KVTUT_ProcessingInstructionCommand::ProcessCommand_CopyFile(const KV_Array<KV_String> &Parameters) {
    const char *name = "copyfile";
    if (!HasParameterCount(name, Parameters, 2))
        return;
    const KV_String source = CheckedPath(name, Parameters[0]);
    // Ends before the destination is checked, so a command with two bad paths still leaves a
    // single line in the log.
    if (source.IsEmpty())
        return;
    const KV_String destination = CheckedPath(name, Parameters[1]);
    if (!destination.IsEmpty())
        KV_FileUtils::SafeCopy(KV_FileName(source), KV_FileName(destination));
}

void KVTUT_ProcessInstructionProgram::AddCommand(const KV_String &commandText) {
    // NumCommands is the index of the next free slot, one past the commands held, and the
    // autosizing array has to make room for it.
    Commands[NumCommands] = KVTUT_ProcessingInstructionCommand(commandText);
    ++NumCommands;
}

// Keeps no position between calls, so each run starts again at the first command.
void KVTUT_ProcessInstructionProgram::Run() {
    for (int32_t i = 0; i < NumCommands; ++i)
        Commands[i].Perform();
}
