#pragma once
// How the map pane follows the user's actions. The main window's the map pane fills these in; until it
// exists they do nothing.

#include "Dravik_SubsystemManager.h"

void Dravik_Subsystem_MapPane_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_MapPane_NoteUserAction_After(Dravik_UserActionType action);
