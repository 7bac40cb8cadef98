#pragma once
// Which aircraft, engines and noise suppressors a case's operations name, as entered (before the
// case's substitutions): what the filters of the operation lists offer beside the models' own
// names. Only the flight and static profiles name their aircraft yet; airspace profiles and attack
// runs hold no aircraft, and no profile holds an engine or a noise suppressor.

#include "KV_Iterator.h"
#include "KV_String.h"

class Dravik_Case;

// Names the case's operations hold, as entered, sorted and without repeats.
KV_ReadOnlyIterator<KV_String> Dravik_GetUsedAircraft_Flyover(Dravik_Case &aCase);
KV_ReadOnlyIterator<KV_String> Dravik_GetUsedAircraft_Static(Dravik_Case &aCase);
KV_ReadOnlyIterator<KV_String> Dravik_GetUsedEngines_Flyover(Dravik_Case &aCase);
KV_ReadOnlyIterator<KV_String> Dravik_GetUsedEngines_Static(Dravik_Case &aCase);
KV_ReadOnlyIterator<KV_String> Dravik_GetUsedNoiseSuppressors_Static(Dravik_Case &aCase);
