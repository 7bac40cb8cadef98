#include "Dravik_SubsystemManager.h"

#include "Dravik_Case.h"
#include "Dravik_Subsystem_BackButton.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_Subsystem_MapPane.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_Subsystem_Undo.h"

#include "KV_Assert.h"

namespace {
std::function<void(bool, Dravik_UserActionType)> &TestHook() {
    static std::function<void(bool, Dravik_UserActionType)> hook;
    return hook;
}

KV_UID CurrentFullChecksum() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? aCase->GetFullChecksum() : KV_UID();
}
} // namespace

void Dravik_SetUserActionTestHook(std::function<void(bool before, Dravik_UserActionType action)> hook) {
    TestHook() = std::move(hook);
}

void Dravik_NoteUserAction_Before(Dravik_UserActionType action) {
    if (TestHook())
        TestHook()(true, action);
    Dravik_Subsystem_ListPane_NoteUserAction_Before(action);
    Dravik_Subsystem_TextPane_NoteUserAction_Before(action);
    Dravik_Subsystem_MapPane_NoteUserAction_Before(action);
    Dravik_Subsystem_Undo_NoteUserAction_Before(action);
    Dravik_Subsystem_BackButton_NoteUserAction_Before(action);
    Dravik_Subsystem_SaveAndLoad_NoteUserAction_Before(action);
}

void Dravik_NoteUserAction_After(Dravik_UserActionType action) {
    if (TestHook())
        TestHook()(false, action);
    const KV_UID origFullChecksum = CurrentFullChecksum();
    Dravik_Subsystem_ListPane_NoteUserAction_After(action);
    Dravik_Subsystem_TextPane_NoteUserAction_After(action);
    Dravik_Subsystem_MapPane_NoteUserAction_After(action);
    Dravik_Subsystem_Undo_NoteUserAction_After(action);
    Dravik_Subsystem_BackButton_NoteUserAction_After(action);
    Dravik_Subsystem_SaveAndLoad_NoteUserAction_After(action);
    if (origFullChecksum != CurrentFullChecksum())
        KV_ProcessBadAssert("OrigFullChecksum == Dravik_GetCurrentCase().GetFullChecksum()",
                            "editor/ui/mainwindow/Dravik_SubsystemManager", 76);
}
