/*
 * Both hooks ignore the action and change no state.
 */
#include "Dravik_Subsystem_BackButton.h"

void Dravik_Subsystem_BackButton_NoteUserAction_Before(Dravik_UserActionType) {}

void Dravik_Subsystem_BackButton_NoteUserAction_After(Dravik_UserActionType) {}
