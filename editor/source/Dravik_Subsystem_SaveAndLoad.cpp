/*
 * Keeps the current case file name in one shared variable, which the getter hands out by value.
 */
#include "Dravik_Subsystem_SaveAndLoad.h"

namespace {

KV_FileName &CurrentCaseFileName() {
    // Constructed on first use, so callers during static initialization also find it ready.
    static KV_FileName name;
    return name;
}

} // namespace

KV_FileName Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName() {
    return CurrentCaseFileName();
}

void Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(const KV_FileName &fileName) {
    CurrentCaseFileName() = fileName;
}

void Dravik_Subsystem_SaveAndLoad_NoteUserAction_Before(Dravik_UserActionType) {}

void Dravik_Subsystem_SaveAndLoad_NoteUserAction_After(Dravik_UserActionType) {}
