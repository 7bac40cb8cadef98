#pragma once
// What the list pane does with the objects (chunks) selected in its list: copy them to the
// clipboard, paste them into the current case, cut, delete and duplicate them, each change inside
// one user action. Copied chunks travel as an XML registry document of the type "Dravik Selection
// Copy" under a clipboard format of the same name, so they can be pasted into another case: a
// multiple-instance type gets new objects with the copied names, a single-instance type (the
// site) has its one object overwritten. The pane hands in what its list reports.

#include "Dravik_ViewId.h"

#include "KV_String.h"
#include "KV_UID.h"

#include <vector>

class Dravik_ChunkType;

// The list's selection as the list pane sees it.
struct Dravik_ListPaneSelection {
    // The current view, whose view type names the chunk type the list shows.
    Dravik_ViewId CurrentView;
    // The instance ids selected, in list order.
    std::vector<KV_UID> SelectedIds;
    // For the questions: "runway R1", or "the 2 selected runways".
    KV_String Description;
    // The selected rows' texts as the list shows them, one a line: the copy's text for other
    // programs.
    KV_String ShownText;
    // The view the list moves to once the selection is deleted.
    Dravik_ViewId ViewAfterDelete;
    // The chunk type id the list was last loaded with (null for none): its stored list
    // configuration gets the new view's object as its focus.
    KV_UID SelectorSettingId;
};

const KV_String &Dravik_GetSelectionCopyTypeName();
const KV_UID &Dravik_GetSelectionCopyTypeUID();

// The chunk type the view edits, or null.
const Dravik_ChunkType *Dravik_GetViewChunkType(const Dravik_ViewId &view);

// The selection copy document of the chunks of the view's type; empty when the type is missing or
// no user type, or nothing is selected. Ids whose chunk is gone are skipped.
KV_String Dravik_MakeSelectionCopyText(const Dravik_ListPaneSelection &selection);
// Puts the selection copy on the clipboard, with the shown text beside it; rows that cannot
// travel as objects (the case, the messages) go as their shown text alone. No user action.
void Dravik_CopyChunks(const Dravik_ListPaneSelection &selection);
// Pastes a selection copy from the clipboard as one add action and goes to the first object's
// view; nothing without one or for an unknown type. A damaged document raises the reader's
// exception before anything changes.
void Dravik_PasteChunks();
// Asks "Cut ...?"; unless the answer is No, copies and then deletes without asking again.
void Dravik_CutChunks(const Dravik_ListPaneSelection &selection);
// With confirm, asks "Delete ...?" first; deletes as one delete action and moves the view.
void Dravik_DeleteChunks(const Dravik_ListPaneSelection &selection, bool confirm);
// Asks "Duplicate ...?" for two or more objects; copies each as one add action, and the first
// copy's view becomes the current view.
void Dravik_DuplicateChunks(const Dravik_ListPaneSelection &selection);

// The enabling of the pane's commands: messages copy only as their shown text.
bool Dravik_CanCopyChunks(const Dravik_ListPaneSelection &selection);
bool Dravik_CanCutChunks(const Dravik_ListPaneSelection &selection);
bool Dravik_CanSelectAllChunks(const Dravik_ListPaneSelection &selection);
// Maps can be printed of a selection in the list of a type that the map draws.
bool Dravik_CanPrintChunks(const Dravik_ListPaneSelection &selection);
