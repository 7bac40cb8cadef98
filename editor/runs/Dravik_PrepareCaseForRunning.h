#pragma once
// The run manager's preparation of a scenario's case copy: the hooks of the chunk types
// (Dravik_PrepareCaseForRunningHook.h), then the profiles without operations and the names too long
// for the models.

#include "Dravik_PrepareCaseForRunningHook.h"

class Dravik_Case;
class Dravik_MessageSetGenerator;

// Prepares a scenario's copy of the case for its run, in place: every hook adjusts it, the flight
// and static profiles and the static-profile segments without operations to run are deleted, and
// names longer than the site's models accept are shortened within their type ("Departur~1"), which
// one warning lists. The user's case is never given here, only the copy.
void Dravik_PrepareCaseForRunning(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages);
