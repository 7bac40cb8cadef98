#pragma once
// What the callout labels of the map's route and profile points share: the candidate places of an
// automatically placed label (eight directions, six distances), the margin of a label handle's pick
// area, the clean-up of a label's text after symbol replacement, and the manual placement that a
// label dragged to a new text point gets (its distance and compass heading from the anchor).

#include "KVPIC_Callout.h"
#include "KV_Point.h"
#include "KV_String.h"

// Millimetres of margin around a drawn label for its handle's pick area.
constexpr double Dravik_MapLabelHandleMargin = 1.5;

// The directions 0, 45 ... 315 degrees and the distances 8, 12, 18, 24, 32 and 40 mm, in that
// order, in place of the library's standard candidates.
KVPIC_CalloutComputeBestRelativeLocationOptionsType Dravik_GetMapLabelCalloutOptions();

// Every line without its trailing white space; leading white space stays.
KV_String Dravik_StripTrailingWhiteSpaceOfLines(const KV_String &text);

// A manual label placement: millimetres from the anchor and the compass heading towards the text.
struct Dravik_MapLabelPlacement {
    double Distance = 0;
    double Direction = 0;
};
// The placement of a text point relative to its anchor; a text point on the anchor gets distance 0
// and heading 90 (the unturned mathematical heading 0, east).
Dravik_MapLabelPlacement Dravik_ComputeMapLabelPlacement(KV_Point<double> anchor, KV_Point<double> textPoint);
