#pragma once
// The hooks that adjust a scenario's case copy before it runs. Each hook is a static object whose
// constructor puts it at the end of one process-wide list; the run manager's preparation of a copy
// (Dravik_PrepareCaseForRunning) calls every listed hook in that order. Hooks live until the program
// ends: destroying one does not take it off the list. The chunk types below the run manager
// register theirs here.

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
