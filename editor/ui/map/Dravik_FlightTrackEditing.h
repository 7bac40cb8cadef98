#pragma once
// Adding one segment to a flight track's path at a row of its segment grid: a straight leg, a turn
// by an angle, or a turn to a magnetic heading by the shorter way. The request is a quick-add text
// ("s1000", "tr90r5000", "tl45", "tt80r2000") or, for an empty text, the "Extend Track" dialog.
// What the last request asked for is kept in the case's one "Flight Track Editing Options" chunk,
// so that the dialog opens with it and a turn typed without a radius reuses the last radius. The
// options are not an undo step: they enter only the chunk's full checksum.

#include "Dravik_Chunk_FlightTrackEditingOptions.h"

#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Case;
class Dravik_Chunk_FlightTrack;

// Inserts the requested segment at the index (0 to the number of segments) of the track of the
// current case. An empty text (blanks only) runs the "Extend Track" dialog, whose Cancel passes out
// as the user's cancel. The answer is empty on success and when nothing was to be added (then the
// flag is set); otherwise it is the message for the user, and nothing changed.
KV_String Dravik_FlightTrackEditing_AddNewSegments(Dravik_Chunk_FlightTrack *flightTrack,
                                                   int32_t firstNewItemIndex, KV_String text,
                                                   bool &nothingAdded);
KV_String Dravik_FlightTrackEditing_GetQuickAddHints();
