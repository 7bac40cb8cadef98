/*
 * All three notifications return at once and record nothing.
 */
#include "Dravik_Subsystem_Undo.h"

void Dravik_Subsystem_Undo_NoteUserAction_Before(Dravik_UserActionType) {}

void Dravik_Subsystem_Undo_NoteUserAction_After(Dravik_UserActionType) {}

void Dravik_Subsystem_Undo_NoteBeginOfChangeDataEvent() {}
