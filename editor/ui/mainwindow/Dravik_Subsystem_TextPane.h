#pragma once
// The text pane: the lower right pane of the main window, which hosts the edit page of the current
// view. Before every user action it validates every control of the window and saves the page into
// the case, so that no action works on stale input (invalid input refuses the action with the
// validation dialog); after every action it rebuilds the page when what the page was built from
// changed (another view, the case's units, the data the page watches), unless only the page's
// data changed and the page shows the changes in place. An edit becomes one
// change-data user action when the user is done with the field, not at every keystroke: a
// repeating idle check notes it once the focus has left the field (or Enter ended the edit in a
// one-line field) and no key or button is down.

#include "Dravik_SubsystemManager.h"
#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KV_UID.h"

class Dravik_View;

class Dravik_TextPaneGlyph : public KVF_ChangeableClientNullContainerGlyph {
public:
    Dravik_TextPaneGlyph();
    ~Dravik_TextPaneGlyph() override;

    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    // Enter in a one-line field with a pending change ends the edit there: the next idle pass
    // notes it though the focus stays, so a name typed for a new object shows in the list and on
    // the map at once.
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    void NoteUserActionBefore(Dravik_UserActionType action);
    void NoteUserActionAfter(Dravik_UserActionType action);
    // The repeating idle check that turns a finished edit into a change-data user action.
    void CheckForChangeDataUpdateUserAction();
    // The display is gone and the program ends: a field still being typed in goes into the case
    // where the window's controls take its value. A value they refuse stays out, since no dialog
    // can say why now.
    void SavePendingEditWithoutDialogs();

    Dravik_View *GetCurrentView() const { return CurrentView; }

private:
    // The view and the case's units, which the page is built for.
    KV_UID ComputeFrameChecksum() const;
    // The frame and the data the page watches.
    KV_UID ComputeViewChecksum() const;
    void NoteChangeDataUpdateUserAction();
    void NoteChangePending();

    Dravik_View *CurrentView = nullptr;
    KV_UID ViewChecksum;
    KV_UID FrameChecksum;
    bool ChangePending = false;
    KVF_Glyph *LastFocusedControl = nullptr;
    KVF_Glyph *EditedField = nullptr;
};

// Makes the program's one text pane; the workspace calls it once.
KVF_Glyph *Dravik_Subsystem_TextPane_CreateTextPaneGlyph();
// The text pane, or null before it is made and after it is destroyed.
Dravik_TextPaneGlyph *Dravik_Subsystem_TextPane_GetTextPaneGlyph();

void Dravik_Subsystem_TextPane_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_TextPane_NoteUserAction_After(Dravik_UserActionType action);

// Scrolls every scrolling container between the glyph and the pane so that the glyph shows; a
// glyph outside the pane, or no pane, does nothing.
void Dravik_Subsystem_TextPane_ScrollToShow(KVF_Glyph *glyph);
