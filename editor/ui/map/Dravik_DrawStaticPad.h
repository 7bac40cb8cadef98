#pragma once
// The map pane's drawing of a static pad: the point family's symbol, name and location handle,
// with the symbol turned to the headings at which aircraft stand on the pad. A pad drawn for
// itself shows the headings of every static profile that uses it (each distinct heading once) when
// the plot options show headings; a pad drawn for a static profile shows that profile's heading.
// Headings are rounded to the nearest 10 degrees of true heading. The home view is the square of
// the default map context radius around the pad.

#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_DrawPointSupport.h"

class Dravik_StaticPadSelectableObject
    : public Dravik_LocationSelectableObject<Dravik_Chunk_StaticPad, &Dravik_GetStaticPad> {};

Dravik_BBox Dravik_GetStaticPadDefaultHomeView(const Dravik_Chunk_StaticPad *chunk);
// The heading is magnetic; at or below Dravik_NoHeadingLimit it stands for no heading.
constexpr double Dravik_NoHeading = -9.9e+99;
constexpr double Dravik_NoHeadingLimit = -9.89e+99;
void Dravik_DrawStaticPad(const Dravik_Chunk_StaticPad *chunk, const Dravik_ChunkDrawContext &context,
                          double magneticHeading);
