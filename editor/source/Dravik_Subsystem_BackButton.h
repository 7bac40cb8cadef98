#pragma once
// How the back and forward buttons follows the user's actions. The main window's the back and forward buttons
// fills these in; until it exists they do nothing.

#include "Dravik_SubsystemManager.h"

void Dravik_Subsystem_BackButton_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_BackButton_NoteUserAction_After(Dravik_UserActionType action);
