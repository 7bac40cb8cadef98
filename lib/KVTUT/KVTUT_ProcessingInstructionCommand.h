#pragma once
// The commands a lesson runs when it is opened: the data of each "onload" processing instruction
// of the lesson section is one command, a name followed by parameters (words, or texts in double
// quotes). The application may install one handler that sees every command first; what it does
// not carry out goes to the four built-in commands: beep, insuredirectoryexistsandisempty,
// createdirectory and copyfile. The file commands work only below the tutorial folder (see
// KVTUT_TutorialFolderPath.h). A command that fails, or is refused, never stops the lesson: the
// user sees nothing and the debug log gets one line about it. Only a command text that does not
// parse stops the program and passes the parser's error on.

#include "KV_Array.h"
#include "KV_Functor.h"
#include "KV_String.h"

#include <cstdint>

// Answers true when the application carried the command out.
using KVTUT_ProcessingInstructionCommandHandlerType =
    KV_Functor<bool, const KV_String &, const KV_Array<KV_String> &>;

class KVTUT_ProcessingInstructionCommand {
public:
    KVTUT_ProcessingInstructionCommand() = default;
    explicit KVTUT_ProcessingInstructionCommand(const KV_String &commandText) : CommandText(commandText) {}

    // Parses the text and carries the command out; an empty text does nothing. A text that does
    // not parse throws the parser's exception.
    void Perform();
    // The application's handler first, then the built-ins. Whatever is thrown while the command is
    // carried out is caught here and written to the debug log.
    static void ProcessCommand(const KV_String &name, const KV_Array<KV_String> &Parameters);

    static void ProcessCommand_Beep(const KV_Array<KV_String> &Parameters);
    static void ProcessCommand_InsureDirectoryExistsAndIsEmpty(const KV_Array<KV_String> &Parameters);
    static void ProcessCommand_CreateDirectory(const KV_Array<KV_String> &Parameters);
    static void ProcessCommand_CopyFile(const KV_Array<KV_String> &Parameters);

    // Splits the text into the lower-cased command name and its parameters.
    static void Parse(const KV_String &text, KV_String &name, KV_Array<KV_String> &Parameters);

    KV_String CommandText;
};

class KVTUT_ProcessInstructionProgram {
public:
    void AddCommand(const KV_String &commandText);
    // Performs the commands in order; a command text that does not parse ends the run there.
    void Run();

    int32_t NumCommands = 0;
    KV_AutosizeArray<KVTUT_ProcessingInstructionCommand> Commands;
};

// Installs the application's handler; once only. It receives the command name in lower case.
void KVTUT_SetProcessingInstructionCommandHandler(
    const KVTUT_ProcessingInstructionCommandHandlerType &handler);
