#pragma once
// The save-and-load system's part in the editor's start and end: its options (the last start-up
// case and the autosave interval, kept in the configuration store, with the "Autosave System"
// options page), the opening of the first case and the writing of a changed case at exit. The case
// file itself, its lock and its writing are the case side's (Dravik_Subsystem_SaveAndLoad.h).

#include "KV_InitializationService.h"

// The program's stage callback: stage 4 reads the options, stage 6 opens the first case, stage 8
// is the exit action (which writes a changed case; a failed write keeps the program running),
// stage 9 stores the options. The editor registers it, with the options page, through
// Dravik_Subsystem_SaveAndLoad_Register at start.
void Dravik_Subsystem_SaveAndLoad_InitializationServiceCallback(KV_InitializationService::StageType stage);
void Dravik_Subsystem_SaveAndLoad_Register();
