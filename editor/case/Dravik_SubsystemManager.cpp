/*
 * Passes a user action to the installed handlers, before and after it happens, with the test hook
 * called ahead of them. Hook, handler table and undo checksum are function-local statics that the
 * notifications share. The checksum is dropped on entry to either notification and set at the end
 * of Before.
 */
#include "Dravik_SubsystemManager.h"

#include "Dravik_Case.h"

#include "KV_Assert.h"

#include <array>

namespace {
std::function<void(bool, Dravik_UserActionType)> &TestHook() {
    static std::function<void(bool, Dravik_UserActionType)> hook;
    return hook;
}

// Filled from the subsystems' start-up objects, so it is made on first use whatever their order.
std::array<Dravik_UserActionHandler, Dravik_SubsystemTypeCount> &Handlers() {
    static std::array<Dravik_UserActionHandler, Dravik_SubsystemTypeCount> handlers;
    return handlers;
}

std::optional<KV_UID> &UndoChecksumAtCommandStart() {
    static std::optional<KV_UID> checksum;
    return checksum;
}

// With no case open it gives a default UID, so After can compare two readings without testing for
// a case.
KV_UID CurrentFullChecksum() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? aCase->GetFullChecksum() : KV_UID();
}
} // namespace

void Dravik_SetUserActionHandler(Dravik_SubsystemType subsystem, Dravik_UserActionHandler handler) {
    // The enum value is the slot, so handlers run in enum order whatever the order of installing,
    // and a second one replaces the first.
    Handlers()[static_cast<size_t>(subsystem)] = handler;
}

void Dravik_SetUserActionTestHook(std::function<void(bool before, Dravik_UserActionType action)> hook) {
    TestHook() = std::move(hook);
}

std::optional<KV_UID> Dravik_GetUndoChecksumAtCommandStart() {
    return UndoChecksumAtCommandStart();
}

void Dravik_NoteUserAction_Before(Dravik_UserActionType action) {
    UndoChecksumAtCommandStart().reset();
    if (TestHook())
        TestHook()(true, action);
    for (const Dravik_UserActionHandler &handler : Handlers())
        if (handler.Before)
            handler.Before(action);
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    if (action == Dravik_UserAction_Command && aCase)
        UndoChecksumAtCommandStart() = aCase->GetUndoChecksum();
}

void Dravik_NoteUserAction_After(Dravik_UserActionType action) {
    UndoChecksumAtCommandStart().reset();
    if (TestHook())
        TestHook()(false, action);
    // Read after the hook, so a change made there is not blamed on the handlers.
    const KV_UID origFullChecksum = CurrentFullChecksum();
    for (const Dravik_UserActionHandler &handler : Handlers())
        if (handler.After)
            handler.After(action);
    if (origFullChecksum != CurrentFullChecksum())
        KV_ProcessBadAssert("OrigFullChecksum == Dravik_GetCurrentCase().GetFullChecksum()",
                            "editor/case/Dravik_SubsystemManager", 76);
}
