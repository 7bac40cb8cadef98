#pragma once
// Adapts a private copy of a scenario's case to Orvat, which models only tracks and profiles that
// lie within the elevation grid: arrival and departure tracks whose last straight segment leaves the
// grid are shortened to end on its edge, tracks that cannot be shortened so are reported as an
// error, and the profiles of Orvat flyover aircraft are cut back to the length of their track. The
// Tessam and Kaldo files are written from the scenario's own copy, which keeps its tracks.

class Dravik_Case;
class Dravik_MessageSetGenerator;

// Changes the copy in place; adds up to a note on trimmed tracks, an error on tracks that cannot be
// trimmed and a note on trimmed profiles. Nothing changes when the case uses no terrain.
void PerformOrvatCaseFixups(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages);
