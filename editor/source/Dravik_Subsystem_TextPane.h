#pragma once
// How the text pane follows the user's actions. The main window's the text pane fills these in; until it
// exists they do nothing.

#include "Dravik_SubsystemManager.h"

void Dravik_Subsystem_TextPane_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_TextPane_NoteUserAction_After(Dravik_UserActionType action);

// Shows the workspace's text pane when it is hidden.
void Dravik_InsureTextPaneVisible();
