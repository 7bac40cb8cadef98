/*
 * Takes the elevation chunk and draw context and leaves both untouched.
 */
#include "Dravik_DrawElevation.h"

void Dravik_DrawElevation(const Dravik_Chunk_Elevation *, Dravik_ChunkDrawContext &) {}
