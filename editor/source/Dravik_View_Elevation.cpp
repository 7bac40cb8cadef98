#include "Dravik_View_Elevation.h"

// Empty body: both arguments are ignored, so calling it changes nothing.
void Dravik_View_Elevation_ManageMapDrawing(const Dravik_Chunk_Elevation *, Dravik_ChunkDrawContext &) {}
