#pragma once
// The subsystem manager: every user action (a change of the case, of the view shown, or of the
// file open) is bracketed by Dravik_NoteUserAction_Before and _After, which pass it on in a fixed
// order to the list pane, the text pane, the map pane, undo, back and forward, and saving. The
// manager keeps no state; a handler refuses an action in Before by raising
// KV_CancelCurrentOperationException, which leaves the manager at once. The subsystems install
// their handlers at start-up: the case model knows none of the editor's windows, and a program
// without them (the batch driver) has only the subsystems it links.

#include "KV_UID.h"

#include <cstdint>
#include <functional>
#include <optional>

// Exactly one bit; the values are never combined.
enum Dravik_UserActionType : int32_t {
    Dravik_UserAction_Startup = 1,
    Dravik_UserAction_NewCase = 2,
    Dravik_UserAction_OpenCase = 4,
    Dravik_UserAction_SaveCaseAs = 8,
    Dravik_UserAction_AddObject = 32,
    Dravik_UserAction_DeleteObjects = 64,
    Dravik_UserAction_GoToView = 128,
    Dravik_UserAction_ChangeData = 256,
    Dravik_UserAction_ChangeDataWhileDragging = 512,
    Dravik_UserAction_Command = 1024,
    Dravik_UserAction_Navigate = 2048,
    Dravik_UserAction_UndoRedo = 4096,
    Dravik_UserAction_RunCase = 8192,
    Dravik_UserAction_Exit = 16384,
};

// The subsystems that follow the user's actions, in the order the manager calls them.
enum class Dravik_SubsystemType : int32_t {
    ListPane,
    TextPane,
    MapPane,
    Undo,
    BackButton,
    SaveAndLoad,
};
inline constexpr int32_t Dravik_SubsystemTypeCount = 6;

struct Dravik_UserActionHandler {
    void (*Before)(Dravik_UserActionType action) = nullptr;
    void (*After)(Dravik_UserActionType action) = nullptr;
};
// Installs (or, with an empty handler, removes) the subsystem's handler.
void Dravik_SetUserActionHandler(Dravik_SubsystemType subsystem, Dravik_UserActionHandler handler);

void Dravik_NoteUserAction_Before(Dravik_UserActionType action);
// The subsystems' handlers must leave the current case's full checksum as they found it.
void Dravik_NoteUserAction_After(Dravik_UserActionType action);

// The current case's undo checksum as the command under way found it, taken once the Before
// handlers had run (an edit the text pane saved on the way in is not the command's); none outside a
// command. Any notification ends it, so a command that ended by an exception leaves none behind,
// and a command that raises actions of its own inside its bracket has none from then on.
std::optional<KV_UID> Dravik_GetUndoChecksumAtCommandStart();

// For tests: called first in both notifications (true in Before); an empty function removes it.
void Dravik_SetUserActionTestHook(std::function<void(bool before, Dravik_UserActionType action)> hook);
