#pragma once
// How the list pane follows the user's actions. The main window's the list pane fills these in; until it
// exists they do nothing.

#include "Dravik_SubsystemManager.h"

void Dravik_Subsystem_ListPane_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_ListPane_NoteUserAction_After(Dravik_UserActionType action);

#include "KV_Functor.h"

class Dravik_Chunk;

// Adds an object of the current view's type in one user action, the initializer called on it
// inside the action; null when the view's type is not a multiple-instance user type.
Dravik_Chunk *Dravik_AddChunkOfSelectedType(KV_Functor<void, Dravik_Chunk *> initializer);
