#pragma once
// The user's requests that change which case file is open and ask for a file name or a choice:
// File New, File Open (which imports the files of other formats into a new case file beside them),
// Save As, and the start-up request that picks the first case, by the command line or through the
// "Starting Dravik" dialog. Each is one user action; a cancel or an error inside it leaves the
// current case, its file and its lock as they were and skips the action's After. Opening a case by
// name, Write Case as XML and the batch start-up need no window (Dravik_CaseFileCommands).

#include "Dravik_CaseFileCommands.h"

#include "KV_FileName.h"
#include "KV_String.h"

// A case open read-only cannot be written where it is, so its changes cannot be kept there: before
// the exit, File New or File Open the user saves them to another file (Save As), or lets them go.
// Cancel, or a Save As given up, throws the user's cancel and leaves the case open with them.
// Nothing is asked of a writable case or one without changes. A case opened with fields at their
// defaults, whose file still holds the values that could not be read, is asked about first: save
// the repaired case over that file, save it to another (Save As), or leave the file as it was.
void Dravik_KeepOrDiscardChangesOfAReadOnlyCase();
// File New and File Open first settle the changes of a case open read-only (above).
void Dravik_Subsystem_SaveAndLoad_RespondToNewRequest();
void Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest();
void Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest();
// Stage 6: asks for the contact information on the first start, then opens the first case. The
// user's cancel passes out (the program then ends).
void Dravik_Subsystem_SaveAndLoad_RespondToStartRequest();

// The case file named on the command line (its trailing free text); empty when there is none. The
// editor registers the command-line element before the command line is read.
void Dravik_RegisterCommandLineCaseFileName();
KV_String Dravik_GetCommandLineCaseFileName();
// For tests: a name taken as if the command line gave it; empty goes back to the command line.
void Dravik_SetCommandLineCaseFileNameForTest(const KV_String &fileName);

// The choice of the start-up dialog, the index of its radio button.
enum Dravik_StartupActionType : int32_t {
    Dravik_StartupAction_OpenLastCase = 0,
    Dravik_StartupAction_OpenAnotherCase = 1,
    Dravik_StartupAction_CreateNewCase = 2,
};
