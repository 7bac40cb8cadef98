#include "Dravik_RunUtils.h"

bool Dravik_ComputeScenarioHasOperations(Dravik_Case &, Dravik_NoiseModelIdType) {
    return false;
}
