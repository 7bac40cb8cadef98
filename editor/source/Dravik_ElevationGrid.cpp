#include "Dravik_ElevationGrid.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Elevation.h"

Dravik_BBox Dravik_GetElevationDefaultHomeView() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    const Dravik_Chunk_Elevation *chunk = aCase ? Dravik_GetElevation(*aCase) : nullptr;
    return chunk ? chunk->GetGridOptions().ComputeGridArea(*aCase) : Dravik_BBox();
}
