/*
 * Both hooks ignore the action and keep no state.
 */
#include "Dravik_Subsystem_MapPane.h"

void Dravik_Subsystem_MapPane_NoteUserAction_Before(Dravik_UserActionType) {}

void Dravik_Subsystem_MapPane_NoteUserAction_After(Dravik_UserActionType) {}
