#pragma once
// The ground impedance edit page's part in the map: while the page exists it draws the chunk,
// showing the selected data source while the page's source table has the focus.

#include "Dravik_Chunk_Impedance.h"

void Dravik_View_Impedance_ManageMapDrawing(const Dravik_Chunk_Impedance *chunk,
                                            Dravik_ChunkDrawContext &context);
