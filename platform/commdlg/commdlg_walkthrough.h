#pragma once
// The common dialogs' part in a walk-through: a script's answers are queued as scripted answers,
// and while a script runs a dialog it does not answer ends the run.

// Installs the hooks with the walk-through runner; done once at start-up by commdlg.cpp.
void ConnectCommonDialogsToWalkthrough();
