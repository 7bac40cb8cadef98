#pragma once
// The ground impedance grid of the current case: its area, which frames the chunk's home view.

#include "Dravik_Chunk.h"

// The grid area of the current case's ground impedance chunk in plane coordinates; the empty box when the
// case has none or its area method is outside the table.
Dravik_BBox Dravik_GetImpedanceDefaultHomeView();
