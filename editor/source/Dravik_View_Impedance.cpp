#include "Dravik_View_Impedance.h"

// Leaves the chunk and the draw context untouched when called.
void Dravik_View_Impedance_ManageMapDrawing(const Dravik_Chunk_Impedance *, Dravik_ChunkDrawContext &) {}
