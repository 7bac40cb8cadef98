#pragma once
// The map pane: the upper right pane of the workspace, holding the map glyph that shows the one map
// picture. After every user action it makes the picture draw the chunk of the current view with the
// map annotations of that chunk and of the plot options, redraws when the case has changed, and
// moves the map to the shown chunk's home view when the user has gone to another view. A guard
// suppresses that move (the add tool holds one while a click adds an object, so the map stays
// where the user clicked), and the next action can be asked to move the map even without a change
// of view.

#include "Dravik_SubsystemManager.h"
#include "Dravik_ViewId.h"

#include "KVF_NullContainerGlyph.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_GISPictureGlyph;
class KVF_GenericMessage;

class Dravik_MapPaneGlyph : public KVF_NullContainerGlyph {
public:
    // One pane a program: a second is an assertion failure.
    Dravik_MapPaneGlyph();
    ~Dravik_MapPaneGlyph() override;

    Dravik_GISPictureGlyph *GetPictureGlyph() const { return PictureGlyph; }
    // Answers the mnemonic query for "&Map" as the pane's owner.
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

    // Brings the picture in step with the current view and case.
    void InsureDisplayedViewConsistient();

private:
    void UpdatePictureOptions();

    Dravik_GISPictureGlyph *PictureGlyph;
    Dravik_ViewId ShownViewId;
    KV_UID UndoChecksumAtLastRefresh;
};

// Makes the map pane with its map glyph; the workspace owns it in its glyph tree.
KVF_Glyph *Dravik_Subsystem_MapPane_CreateMapPaneGlyph();

// While any guard lives the map does not move to the home view after an action.
class Dravik_Subsystem_MapPane_InhibitAutomaticHomeView {
public:
    Dravik_Subsystem_MapPane_InhibitAutomaticHomeView();
    ~Dravik_Subsystem_MapPane_InhibitAutomaticHomeView();
    Dravik_Subsystem_MapPane_InhibitAutomaticHomeView(
        const Dravik_Subsystem_MapPane_InhibitAutomaticHomeView &) = delete;
    Dravik_Subsystem_MapPane_InhibitAutomaticHomeView &
    operator=(const Dravik_Subsystem_MapPane_InhibitAutomaticHomeView &) = delete;
};

// The next action's After notification moves the map to the home view, unless a guard lives.
void Dravik_Subsystem_MapPane_SetAutomaticHomeAfterNextUserAction();

// Neither depends on the action; without a map pane they do nothing.
void Dravik_Subsystem_MapPane_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_MapPane_NoteUserAction_After(Dravik_UserActionType action);
