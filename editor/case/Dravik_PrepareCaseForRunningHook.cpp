#include "Dravik_PrepareCaseForRunningHook.h"

#include "KV_List.h"

namespace {
// Created on first use, so that hooks constructed during static initialization find it whatever
// the order of the units; it frees its nodes at exit, never the hooks.
KV_List<const Dravik_PrepareCaseForRunningCallbackHook *> &GetCallbackHookList() {
    static KV_List<const Dravik_PrepareCaseForRunningCallbackHook *> hooks;
    return hooks;
}
} // namespace

Dravik_PrepareCaseForRunningCallbackHook::Dravik_PrepareCaseForRunningCallbackHook() {
    GetCallbackHookList().AddToTail(this);
}

Dravik_PrepareCaseForRunningCallbackHook::~Dravik_PrepareCaseForRunningCallbackHook() = default;

void Dravik_PrepareCaseForRunningCallbackHook::PrepareCaseForRunning(Dravik_Case &,
                                                                     Dravik_MessageSetGenerator &) const {}

KV_ReadOnlyIterator<const Dravik_PrepareCaseForRunningCallbackHook *> Dravik_GetPrepareCaseForRunningHooks() {
    return GetCallbackHookList().GetIterator();
}
