#pragma once
// The list pane: the left pane of the main window. At its top a type selector names the kind of
// case object whose objects the list below shows; under it five buttons add, duplicate, delete,
// sort and filter; under them the chunk list. Selecting an object makes its page the current view,
// and after every user action the pane follows the current view again: the selector shows the
// view's type, the list the case's objects of that type with the view's object selected, and the
// buttons' enabling and tooltips follow both.

#include "Dravik_SubsystemManager.h"
#include "KVF_ColumnGlyph.h"
#include "KV_Functor.h"

class Dravik_Chunk;
class KVF_StandardBitmapButtonGlyph;

// Called on an object just added, inside its user action; may be empty.
using Dravik_ChunkModificationCallback = KV_Functor<void, Dravik_Chunk *>;

class Dravik_ListPaneGlyph : public KVF_ColumnGlyph {
public:
    Dravik_ListPaneGlyph();
    ~Dravik_ListPaneGlyph() override;

    void NoteUserActionBefore(Dravik_UserActionType action);
    void NoteUserActionAfter(Dravik_UserActionType action);

    // Adds an object of the current view's type as one user action and shows its page; null,
    // and nothing done, when the view's type is no list type.
    Dravik_Chunk *Add(const Dravik_ChunkModificationCallback &callback);

    KVF_StandardBitmapButtonGlyph *GetAddButton() const { return AddButton; }
    KVF_StandardBitmapButtonGlyph *GetDuplicateButton() const { return DuplicateButton; }
    KVF_StandardBitmapButtonGlyph *GetDeleteButton() const { return DeleteButton; }
    KVF_StandardBitmapButtonGlyph *GetSortButton() const { return SortButton; }
    KVF_StandardBitmapButtonGlyph *GetFilterButton() const { return FilterButton; }

private:
    void MakeButtonsConsistent();

    KVF_StandardBitmapButtonGlyph *AddButton;
    KVF_StandardBitmapButtonGlyph *DuplicateButton;
    KVF_StandardBitmapButtonGlyph *DeleteButton;
    KVF_StandardBitmapButtonGlyph *SortButton;
    KVF_StandardBitmapButtonGlyph *FilterButton;
    // Whether the filter button shows its plain picture (no filtering in effect).
    bool FilterStateShown = true;
};

// Makes the program's one list pane; the workspace calls it once.
KVF_Glyph *Dravik_Subsystem_ListPane_CreateListPaneGlyph();
// The list pane, or null before it is made and after it is destroyed.
Dravik_ListPaneGlyph *Dravik_Subsystem_ListPane_GetListPaneGlyph();

void Dravik_Subsystem_ListPane_NoteUserAction_Before(Dravik_UserActionType action);
void Dravik_Subsystem_ListPane_NoteUserAction_After(Dravik_UserActionType action);

// Adds an object as the add button does (the map's add tool uses it); the callback runs on the new
// object inside the user action. Null when the current view's type is no list type.
Dravik_Chunk *Dravik_AddChunkOfSelectedType(Dravik_ChunkModificationCallback callback);
