/*
 * Takes the impedance chunk and draw context and leaves both untouched.
 */
#include "Dravik_DrawImpedance.h"

void Dravik_DrawImpedance(const Dravik_Chunk_Impedance *, Dravik_ChunkDrawContext &) {}
