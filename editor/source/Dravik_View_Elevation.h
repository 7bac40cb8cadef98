#pragma once
// The elevation edit page's part in the map: while the page edits the chunk, it draws it.

#include "Dravik_Chunk_Elevation.h"

// Draws nothing until the edit page exists.
void Dravik_View_Elevation_ManageMapDrawing(const Dravik_Chunk_Elevation *chunk,
                                            Dravik_ChunkDrawContext &context);
