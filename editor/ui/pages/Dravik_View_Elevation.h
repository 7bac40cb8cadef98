#pragma once
// The elevation edit page's part in the map: while the page exists it draws the chunk, showing the
// selected data source while the page's source table has the focus.

#include "Dravik_Chunk_Elevation.h"

void Dravik_View_Elevation_ManageMapDrawing(const Dravik_Chunk_Elevation *chunk,
                                            Dravik_ChunkDrawContext &context);
