#pragma once
// The save-and-load system: the current case file, and how saving follows the user's actions. The
// main window's saving and loading fills in the notifications; until it exists they do nothing.

#include "Dravik_SubsystemManager.h"
#include "KV_FileName.h"

// The file of the case open in the editor; null before the first case.
KV_FileName Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();

// Makes a name the current case file without locking or loading it. Runs outside the editor (tests,
// batch runs) name the case file this way; the editor adopts a file through opening or creating a case.
void Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(const KV_FileName &fileName);

void Dravik_Subsystem_SaveAndLoad_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_SaveAndLoad_NoteUserAction_After(Dravik_UserActionType action);
