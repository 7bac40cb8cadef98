/*
 * The hooks and the visibility request all have empty bodies.
 */
#include "Dravik_Subsystem_TextPane.h"

void Dravik_Subsystem_TextPane_NoteUserAction_Before(Dravik_UserActionType) {}

void Dravik_Subsystem_TextPane_NoteUserAction_After(Dravik_UserActionType) {}

void Dravik_InsureTextPaneVisible() {}
