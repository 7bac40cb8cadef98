#pragma once
// The height graph of a flight profile: a modal dialog with a chart of each point's height above
// ground against its distance along the track, the ground drawn at height zero. The chart lives
// in a small document shown by a document display, which can print and export it.

class Dravik_Chunk_FlightProfile;

// Returns when the dialog is closed; a profile of fewer than two points gets a message instead.
// Changes nothing in the case.
void Dravik_ShowFlightProfileHeightGraphDialogBox(const Dravik_Chunk_FlightProfile *flightProfile);
