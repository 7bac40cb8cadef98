#pragma once
// How the undo system follows the user's actions. The main window's the undo system fills these in; until it
// exists they do nothing.

#include "Dravik_SubsystemManager.h"

void Dravik_Subsystem_Undo_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_Undo_NoteUserAction_After(Dravik_UserActionType action);

// An editing gesture begins before its user action is raised (a map drag, a field being typed in).
void Dravik_Subsystem_Undo_NoteBeginOfChangeDataEvent();
