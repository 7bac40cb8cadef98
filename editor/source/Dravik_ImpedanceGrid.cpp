#include "Dravik_ImpedanceGrid.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Impedance.h"

Dravik_BBox Dravik_GetImpedanceDefaultHomeView() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    const Dravik_Chunk_Impedance *chunk = aCase ? Dravik_GetImpedance(*aCase) : nullptr;
    return chunk ? chunk->GetGridOptions().ComputeGridArea(*aCase) : Dravik_BBox();
}
