#pragma once
// The view state chunk, the case's one object of the system type "View State": where the user is
// in the editor, kept with the case so that reopening it returns to the same place. It holds the
// view shown in the text pane, the view last shown per entry of the list pane's item-type
// selector, the chunk lists' sorting and filtering options, and the list control's saved
// configuration per selector entry. None of it is undoable: the view and the list layout enter
// only the full checksum, the sorting and filtering options also the list checksum.

#include "Dravik_Chunk.h"
#include "Dravik_SortingAndFilteringOptionsSet.h"
#include "Dravik_ViewId.h"

#include "KV_FieldList.h"
#include "KV_Map.h"

class Dravik_Chunk_ViewState : public Dravik_Chunk {
public:
    Dravik_Chunk_ViewState();
    static const KV_FieldList<Dravik_Chunk_ViewState> &GetFieldList();

    void SaveToFolder(KV_RegistryFolder *folder) const override;
    // A damaged "ItemListConfiguration" (a pair cut short, a length beyond the data) raises a
    // KV_Exception naming the position.
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_ViewState(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    const Dravik_ViewId &GetViewId() const { return ViewId; }
    void SetViewId(const Dravik_ViewId &id);
    // Both ids null when the entry has none.
    Dravik_ViewId Get_ViewId_For_ItemTypeSelectorSettingId(const KV_UID &settingId) const;
    void Set_ViewId_For_ItemTypeSelectorSettingId(const KV_UID &settingId, const Dravik_ViewId &id);
    const Dravik_SortingAndFilteringOptionsSet &GetSortingAndFilteringOptionsSet() const {
        return SortingAndFilteringOptions;
    }
    void SetSortingAndFilteringOptionsSet(const Dravik_SortingAndFilteringOptionsSet &set);
    // The text form of a registry folder; that of an empty folder when the entry has none.
    KV_String GetListUserConfiguration(const KV_UID &settingId) const;
    void SetListUserConfiguration(const KV_UID &settingId, const KV_String &configuration);

private:
    Dravik_ViewId ViewId;
    KV_Map<KV_UID, Dravik_ViewId> ItemTypeSelectorSetting;
    Dravik_SortingAndFilteringOptionsSet SortingAndFilteringOptions;
    KV_Map<KV_UID, KV_String> ItemListConfiguration;
};

KV_UID Dravik_GetViewStateChunkTypeId();
Dravik_Chunk_ViewState *Dravik_GetViewState(Dravik_Case &aCase);
// Moves the editor to the view at the next idle moment, as a user action of its own; several
// calls before then are performed in order, so the last one wins. The case side's user interface
// does the waiting (Dravik_CaseUserInterface::GoToView); a console has no views.
void Dravik_GoToView(const Dravik_ViewId &id);
// The move itself, at once: the current case's view state is set to the view, as a user action.
void Dravik_PerformGoToView(const Dravik_ViewId &id);
