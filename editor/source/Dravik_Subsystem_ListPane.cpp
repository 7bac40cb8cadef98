#include "Dravik_Subsystem_ListPane.h"

void Dravik_Subsystem_ListPane_NoteUserAction_Before(Dravik_UserActionType) {}

void Dravik_Subsystem_ListPane_NoteUserAction_After(Dravik_UserActionType) {}
