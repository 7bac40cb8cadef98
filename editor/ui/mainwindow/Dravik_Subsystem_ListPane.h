#pragma once
// The list pane: the left pane of the main window. At its top a type selector names the kind of
// case object whose objects the list below shows; under it five buttons add, duplicate, delete,
// sort and filter; under them the chunk list. Selecting an object makes its page the current view,
// and after every user action the pane follows the current view again: the selector shows the
// view's type, the list the case's objects of that type with the view's object selected (reloaded
// only when the type or the case's list checksum changed), and the buttons' enabling and tooltips
// follow both. Each type's last view and list state are kept in the case's view state.

#include "Dravik_NoiseModelIdSet.h"
#include "Dravik_SubsystemManager.h"
#include "KVF_ColumnGlyph.h"
#include "KV_Functor.h"
#include "KV_UID.h"

class Dravik_Chunk;
class Dravik_ChunkListGlyph;
class Dravik_IdSelectionGlyph;
class Dravik_SelectedControl_Envelope;
struct Dravik_ListPaneSelection;
class KVF_StandardBitmapButtonGlyph;

// Called on an object just added, inside its user action; may be empty.
using Dravik_ChunkModificationCallback = KV_Functor<void, Dravik_Chunk *>;

class Dravik_ListPaneGlyph : public KVF_ColumnGlyph {
public:
    Dravik_ListPaneGlyph();
    ~Dravik_ListPaneGlyph() override;

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    void NoteUserActionBefore(Dravik_UserActionType action);
    void NoteUserActionAfter(Dravik_UserActionType action);

    // Adds an object of the current view's type as one user action and shows its page; null,
    // and nothing done, when the view's type is no list type.
    Dravik_Chunk *Add(const Dravik_ChunkModificationCallback &callback);
    // The sorting and the filtering dialog for the list's type, each one command user action;
    // nothing for a type the dialog does not serve, or when the user cancels.
    void SetSortOptions();
    void SetFilterOptions();

    Dravik_IdSelectionGlyph *GetTypeSelector() const { return TypeSelector; }
    Dravik_ChunkListGlyph *GetChunkList() const { return ChunkList; }
    KVF_StandardBitmapButtonGlyph *GetAddButton() const { return AddButton; }
    KVF_StandardBitmapButtonGlyph *GetDuplicateButton() const { return DuplicateButton; }
    KVF_StandardBitmapButtonGlyph *GetDeleteButton() const { return DeleteButton; }
    KVF_StandardBitmapButtonGlyph *GetSortButton() const { return SortButton; }
    KVF_StandardBitmapButtonGlyph *GetFilterButton() const { return FilterButton; }
    // The list's selection as the chunk operations take it.
    Dravik_ListPaneSelection GetSelection() const;

private:
    void MakeTypeSelectorConsistent();
    void FillTypeSelector();
    void MakeChunkListConsistent();
    void MakeButtonsConsistent();
    void RespondToTypeSelection();
    void RespondToListSelection();

    Dravik_SelectedControl_Envelope *TypeSelectorEnvelope;
    Dravik_IdSelectionGlyph *TypeSelector;
    Dravik_ChunkListGlyph *ChunkList;
    KVF_StandardBitmapButtonGlyph *AddButton;
    KVF_StandardBitmapButtonGlyph *DuplicateButton;
    KVF_StandardBitmapButtonGlyph *DeleteButton;
    KVF_StandardBitmapButtonGlyph *SortButton;
    KVF_StandardBitmapButtonGlyph *FilterButton;
    KV_UID ReloadChecksum;
    // The chunk type the list was last loaded with.
    KV_UID CurrentSelectorSettingId;
    // The site's noise models when the selector was last filled.
    Dravik_NoiseModelIdSet SelectorNoiseModels;
    bool SelectorFilled = false;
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
// The instance ids of the objects selected in the list (the chunk tools work on them).
KV_ReadOnlyIterator<KV_UID> Dravik_GetSelectedChunkInstanceIds();
