#include "Dravik_RunBrisan.h"

#include "KV_Exception.h"

void Dravik_RunBrisan(Dravik_Case &, Dravik_MessageSetGenerator &, const KV_String &, const KV_FileName &) {
    throw KV_Exception("Gunnery Runs Not Available",
                       "This version of Dravik cannot run the gunnery noise models yet, so the attack runs "
                       "of this case cannot be computed.");
}
