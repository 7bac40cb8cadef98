#pragma once
// The case editor's commands for tutorial lessons: a lesson opens the tutorial's prepared case
// ("dravik_opendummycase"), a case of its own below the tutorial folder ("dravik_loadcase") and
// arranges the main window's panes ("dravik_setvisiblepanes"). The lesson browser offers every
// command here first; what is not one of these three goes back to the browser's own commands.
// A case path must lie inside the tutorial folder, by the rule the browser's own file commands
// follow: anything else is refused with one line in the debug log and opens nothing.

#include "KV_Array.h"
#include "KV_InitializationService.h"
#include "KV_String.h"

// At "Initialize Global" installs the handler below with the lesson browser; other stages do
// nothing.
void Dravik_Tests_InitializationServiceCallback(KV_InitializationService::StageType stage);

// The name comes lower-cased, the parameters as the lesson writes them. True when the command was
// one of the editor's. Failures while opening a case pass out to the browser.
bool TutorialProcessingInstructionCommandHandler(const KV_String &name,
                                                 const KV_Array<KV_String> &Parameters);
