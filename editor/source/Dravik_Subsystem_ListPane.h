#pragma once
// How the list pane follows the user's actions. The main window's the list pane fills these in; until it
// exists they do nothing.

#include "Dravik_SubsystemManager.h"

void Dravik_Subsystem_ListPane_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_ListPane_NoteUserAction_After(Dravik_UserActionType action);
