#pragma once
// The sound absorption calculator of the Tools menu: a dialog in which the analyst enters a
// temperature, a relative humidity, a pressure and a frequency and reads, refreshed at every idle
// pass, the absorption of a pure tone of that frequency in decibels per 1000 of the case's
// short-distance unit. It changes nothing in the case; OK remembers the four inputs in the
// configuration store. The menu item is added by this unit's own start-up callback.

#include "KV_InitializationService.h"

// At "Initialize Global" adds "Sound &Absorption Coefficient Tool" to the end of the main menu's
// tools section; other stages do nothing.
void Dravik_SoundAbsorptionCoefficientTool_InitializationServiceCallback(
    KV_InitializationService::StageType stage);

// Runs the dialog; closing its window leaves as KV_CancelCurrentOperationException.
void RunSoundAbsorptionCoefficientTool();
