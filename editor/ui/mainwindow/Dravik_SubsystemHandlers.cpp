// Installs the editor's window subsystems as the handlers of the user's actions
// (Dravik_SubsystemManager): the list, text and map panes, undo, back and forward. Saving installs
// itself from the case side. A self-registering unit:
// nothing refers to it, so it goes to the programs as object code.

#include "Dravik_SubsystemManager.h"

#include "Dravik_Subsystem_BackButton.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_Subsystem_MapPane.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_Subsystem_Undo.h"

namespace {
const struct Installation {
    Installation() {
        Dravik_SetUserActionHandler(Dravik_SubsystemType::ListPane,
                                    {Dravik_Subsystem_ListPane_NoteUserAction_Before,
                                     Dravik_Subsystem_ListPane_NoteUserAction_After});
        Dravik_SetUserActionHandler(Dravik_SubsystemType::TextPane,
                                    {Dravik_Subsystem_TextPane_NoteUserAction_Before,
                                     Dravik_Subsystem_TextPane_NoteUserAction_After});
        Dravik_SetUserActionHandler(
            Dravik_SubsystemType::MapPane,
            {Dravik_Subsystem_MapPane_NoteUserAction_Before, Dravik_Subsystem_MapPane_NoteUserAction_After});
        Dravik_SetUserActionHandler(Dravik_SubsystemType::Undo, {Dravik_Subsystem_Undo_NoteUserAction_Before,
                                                                 Dravik_Subsystem_Undo_NoteUserAction_After});
        Dravik_SetUserActionHandler(Dravik_SubsystemType::BackButton,
                                    {Dravik_Subsystem_BackButton_NoteUserAction_Before,
                                     Dravik_Subsystem_BackButton_NoteUserAction_After});
    }
} TheInstallation;
} // namespace
