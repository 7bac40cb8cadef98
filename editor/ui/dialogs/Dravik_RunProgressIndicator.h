#pragma once
// The run's progress dialog: the case, the scenario ("n of m") and the step being run, a turning
// gears animation, "&Minimize" and Cancel. While a run is shown it is the progress report service's
// primary display, and each of its updates (at most one every 95 milliseconds) lets the editor
// process its pending window messages, so the buttons act inside whatever long operation asked for
// the update. A confirmed cancel becomes a KV_CancelCurrentOperationException at the next update.
// Runs outside the editor (tests, batch runs) have no dialog: the functions then do nothing. The
// case side reaches the dialog through the editor's case user interface.

#include "KV_Functor.h"
#include "KV_String.h"

#include <cstdint>

// Creates, registers and shows the dialog; a second start while one exists is an assertion.
void Dravik_RunProgressIndicator_NoteRunStart(const KV_String &caseName, int32_t numScenarios);
void Dravik_RunProgressIndicator_NoteScenarioRunStart(const KV_String &scenarioName);
void Dravik_RunProgressIndicator_NoteStepRunStart(const KV_String &stepName);
// The throttled update; may throw KV_CancelCurrentOperationException.
void Dravik_RunProgressIndicator_UpdateIfNecessary();
// Destroys the dialog, putting the previous display hook and block flag back; nothing without one.
void Dravik_RunProgressIndicator_NoteRunEnd();

// What the dialog shows, for its tests; empty texts and false without a dialog.
struct Dravik_RunProgressIndicatorState {
    bool Exists = false;
    bool Active = false;
    KV_String CaseLabel;
    KV_String ScenarioLabel;
    KV_String StepLabel;
};
Dravik_RunProgressIndicatorState Dravik_RunProgressIndicator_GetState();
