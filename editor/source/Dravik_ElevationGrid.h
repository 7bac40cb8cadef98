#pragma once
// The elevation grid of the current case: its area, which frames the chunk's home view.

#include "Dravik_Chunk.h"

// The grid area of the current case's elevation chunk in plane coordinates; the empty box when the
// case has none or its area method is outside the table.
Dravik_BBox Dravik_GetElevationDefaultHomeView();
