#pragma once
// The undo system steps the current case back and forth through the changes made by user actions.
// It sees the case only through the user-action notifications and the case's undo checksum: after
// an action that may have changed the case it compares the case with its own copy from the last
// step and, when the undo checksum differs, keeps the difference as a case delta, with the view
// shown and the control focused when the change began; a change no edit makes (the undo checksum
// the same) joins its copy instead, and so does everything a run records (its report, its history
// entry), so Check Case and Run Case leave no step and no undo takes back what they wrote. An
// import that changed nothing writes no history entry, so it leaves no step either. A case
// saved under another name starts afresh, as an opened one does: its earlier steps name the files
// beside the case it came from. Memory
// is one case copy plus one delta per step. A refused Undo or Redo (an invalid field) leaves both
// stacks as they were.

#include "Dravik_SubsystemManager.h"
#include "KV_InitializationService.h"

#include <cstdint>

// Nothing when the system is off or the stack is empty.
void Dravik_Subsystem_Undo_Undo();
void Dravik_Subsystem_Undo_Redo();
bool Dravik_Subsystem_Undo_CanUndo();
bool Dravik_Subsystem_Undo_CanRedo();
// An editing gesture begins before its user action is raised (typing into a field, a map drag):
// the pending step starts here.
void Dravik_Subsystem_Undo_NoteBeginOfChangeDataEvent();

void Dravik_Subsystem_Undo_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_Undo_NoteUserAction_After(Dravik_UserActionType action);

// The option "UndoSystemEnabled" of the topic "Dravik_UndoSystemOptions" (read at stage 3, stored
// at stage 11). Switching it off empties both stacks and releases the case copy; switching it on
// starts again from the current case.
bool Dravik_Subsystem_Undo_IsEnabled();
void Dravik_Subsystem_Undo_SetEnabled(bool enabled);

// Registers the stage callback and the "Undo System" options page; the editor calls it at start.
void Dravik_Subsystem_Undo_Register();

// For tests and the benchmark: the stacks' sizes.
int32_t Dravik_Subsystem_Undo_GetNumUndoSteps();
int32_t Dravik_Subsystem_Undo_GetNumRedoSteps();
