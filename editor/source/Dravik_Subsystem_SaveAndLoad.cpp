#include "Dravik_Subsystem_SaveAndLoad.h"

void Dravik_Subsystem_SaveAndLoad_NoteUserAction_Before(Dravik_UserActionType) {}

void Dravik_Subsystem_SaveAndLoad_NoteUserAction_After(Dravik_UserActionType) {}
