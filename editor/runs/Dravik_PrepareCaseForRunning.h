#pragma once
// The hooks that adjust a scenario's case copy before it runs. Each hook is a static object whose
// constructor puts it at the end of one process-wide list; the run manager's preparation of a copy
// calls every listed hook in that order. Hooks live until the program ends: destroying one does not
// take it off the list.

#include "KV_Iterator.h"

class Dravik_Case;
class Dravik_MessageSetGenerator;

class Dravik_PrepareCaseForRunningCallbackHook {
public:
    Dravik_PrepareCaseForRunningCallbackHook();
    virtual ~Dravik_PrepareCaseForRunningCallbackHook();
    Dravik_PrepareCaseForRunningCallbackHook(const Dravik_PrepareCaseForRunningCallbackHook &) = delete;
    Dravik_PrepareCaseForRunningCallbackHook &
    operator=(const Dravik_PrepareCaseForRunningCallbackHook &) = delete;

    // Adjusts the copy in place; the base does nothing.
    virtual void PrepareCaseForRunning(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) const;
};

// The hooks in the order in which they were constructed.
KV_ReadOnlyIterator<const Dravik_PrepareCaseForRunningCallbackHook *> Dravik_GetPrepareCaseForRunningHooks();

// Prepares a scenario's copy of the case for its run, in place: every hook adjusts it, the flight
// and static profiles and the static-profile segments without operations to run are deleted, and
// names longer than the site's models accept are shortened within their type ("Departur~1"), which
// one warning lists. The user's case is never given here, only the copy.
void Dravik_PrepareCaseForRunning(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages);
