#pragma once
// The ground impedance edit page's part in the map: while the page edits the chunk, it draws it.

#include "Dravik_Chunk_Impedance.h"

// Draws nothing until the edit page exists.
void Dravik_View_Impedance_ManageMapDrawing(const Dravik_Chunk_Impedance *chunk,
                                            Dravik_ChunkDrawContext &context);
