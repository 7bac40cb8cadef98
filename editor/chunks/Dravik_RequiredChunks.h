#pragma once
// The chunks every case must hold: one scenario and the two standard groups ("A/C Category" for
// flight profiles, "NavAid Type" for navigational aids) that other code relies on. Whatever of
// them is missing is added after a case is created, loaded or imported and before a run; a
// standard group that is present is left as the user made it.

#include "KV_UID.h"

class Dravik_Case;

void Dravik_InsureRequiredChunksPresent(Dravik_Case &aCase);
// True for the two standard groups.
bool Dravik_IsRequiredChunk(const KV_UID &id);
