#pragma once
// Case checking: the case-wide callbacks other units register, the generic name checks on the
// chunks of every user type that matters to the selected noise models, each chunk's own rules,
// the scenarios' file id names, the objects that lie farther from the reference point than the
// case's plane coordinates hold, and a fixed UTM zone for the contours that cannot hold the grid.
// A fixed UTM zone cannot hold the grid when any place of the grid lies more than 11 degrees of
// longitude from the zone's central meridian, where the project's transverse Mercator series
// stays within a metre of the exact projection at every latitude; such a zone is refused, naming
// it and the zone of the grid's centre, and a zone within that reach but beyond the neighbours of
// the grid's zone draws a warning. Problems become messages, never failures. Check Case shows
// the result in the case's messages chunk.

#include "KV_Functor.h"

class Dravik_Case;
class Dravik_MessageSetGenerator;

using Dravik_CheckCaseCallback = KV_Functor<void, Dravik_Case &, Dravik_MessageSetGenerator &>;

// Kept in registration order; register during start-up.
void RegisterCheckCasecallback(const Dravik_CheckCaseCallback &callback);
// Checks that build from the case what a run builds from it (its requests of noise data), which
// take what every other check holds a case to: called last, and only when no other check found an
// error.
void RegisterCheckCaseCallbackForACaseWithoutErrors(const Dravik_CheckCaseCallback &callback);

// Adds the findings to the generator; changes nothing in the case.
void Dravik_CheckCase(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator);

// The Check Case command: checks the current case as one user action, puts the result into its
// messages chunk and asks for the messages page.
void Dravik_CheckCurrentCase();
