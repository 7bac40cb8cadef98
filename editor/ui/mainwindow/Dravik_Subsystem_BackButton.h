#pragma once
// Back and forward work like a browser's history over the text pane's views: an action that ends
// in another view (another view type or another chunk) leaves the view and focused control of its
// start on the back stack; Back returns to the newest entry and Forward undoes a Back. The stacks
// hold positions only, never case data, each the newest 250 entries. A refused Back or Forward
// (an invalid field) leaves both stacks as they were.

#include "Dravik_SubsystemManager.h"

#include <cstdint>

void Dravik_Subsystem_BackButton_GoBack();
void Dravik_Subsystem_BackButton_GoForward();
bool Dravik_Subsystem_BackButton_CanGoBack();
bool Dravik_Subsystem_BackButton_CanGoForward();

void Dravik_Subsystem_BackButton_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_BackButton_NoteUserAction_After(Dravik_UserActionType action);

// For tests: the stacks' sizes.
int32_t Dravik_Subsystem_BackButton_GetNumBackSteps();
int32_t Dravik_Subsystem_BackButton_GetNumForwardSteps();
