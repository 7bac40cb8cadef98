#pragma once
// How saving and loading follows the user's actions. The main window's saving and loading fills these in;
// until it exists they do nothing.

#include "Dravik_SubsystemManager.h"

void Dravik_Subsystem_SaveAndLoad_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_SaveAndLoad_NoteUserAction_After(Dravik_UserActionType action);
