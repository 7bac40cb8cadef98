#pragma once
// The chunk tools of the Tools menu: batch editors that apply one change to many chunks of the type
// whose view the text pane shows. The main menu owns their group and calls the upkeep on every idle
// pass; the upkeep hashes what the tools' entries depend on and rebuilds the group only when that
// digest changes, so the menu is not rebuilt while the user stays on views of one type.
//
// Five tools are compiled in, in a fixed order that is both the hashing order and the order of
// their entries: link field, group, home view, pattern altitude, profile conversion. Each supplies
// a hash hook, which feeds everything its entries depend on, and a menu hook, which appends its
// entries to the group (possibly none). The tools that give chunks a category share the two-list
// assignment dialog below.

#include "KVF_StandardDialogBox.h"
#include "KV_Iterator.h"
#include "KV_Map.h"
#include "KV_Set.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Case;
class Dravik_ChunkListGlyph;
class Dravik_ChunkType;
class KVF_ButtonGlyph;
class KVF_ListGlyph;
class KVF_StoredLabelGlyph;
class KVF_GroupMenuElement;
class KV_Hasher;

void Dravik_ChunkTools_InsureChunkToolsMenuUpToDate(KVF_GroupMenuElement *chunkToolsMenuGroup);

void Dravik_ChunkTools_SetChunkLinkField_UpdateMenuHash(KV_Hasher &hasher);
void Dravik_ChunkTools_SetChunkLinkField_UpdateChunkToolsMenu(KVF_GroupMenuElement *group);
void Dravik_ChunkTools_SetGroup_UpdateMenuHash(KV_Hasher &hasher);
void Dravik_ChunkTools_SetGroup_UpdateChunkToolsMenu(KVF_GroupMenuElement *group);
void Dravik_ChunkTools_SetHomeView_UpdateMenuHash(KV_Hasher &hasher);
void Dravik_ChunkTools_SetHomeView_UpdateChunkToolsMenu(KVF_GroupMenuElement *group);
void Dravik_ChunkTools_SetPatternAltitude_UpdateMenuHash(KV_Hasher &hasher);
void Dravik_ChunkTools_SetPatternAltitude_UpdateChunkToolsMenu(KVF_GroupMenuElement *group);
void Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateMenuHash(KV_Hasher &hasher);
void Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateChunkToolsMenu(KVF_GroupMenuElement *group);

// The view type of the current case's view: the one value every tool's entries depend on.
void Dravik_ChunkTools_HashCurrentViewType(KV_Hasher &hasher);

// The two-list dialog of the tools that give chunks a category (a link field's target, a group's
// item): the chunks given to it start in the unassigned list; Assign gives the selected ones the
// category chosen in the middle list and moves them to the assigned list, Unassign gives them back
// the category they had and moves them back. The changes are made on the case at once; Cancel
// (after a question when anything was assigned) puts every assigned chunk's category back. A
// concrete tool says what the categories are and how a chunk gets one.
class Dravik_ChunkTools_AssignmentDialogBox : public KVF_SimpleDialogBox {
public:
    Dravik_ChunkTools_AssignmentDialogBox(Dravik_Case &aCase, const Dravik_ChunkType *chunkType,
                                          const KV_ReadOnlyIterator<KV_UID> &chunkIds,
                                          const KV_String &toolName, const KV_String &categoryPluralName);
    ~Dravik_ChunkTools_AssignmentDialogBox() override;

    void RespondToCancelButton() override;
    void Init_AddClients() override;

    // The category names in list order.
    virtual KV_ReadOnlyIterator<KV_String> GetCategoryNames() const = 0;
    virtual void SetCategory(const KV_UID &chunkId, int32_t categoryIndex) = 0;
    virtual KV_UID GetCategory(const KV_UID &chunkId) const = 0;
    virtual void SetCategory(const KV_UID &chunkId, const KV_UID &category) = 0;
    // The key both lists sort by; null for the type's own sorting.
    virtual KV_UID GetChunkSortingKey() const = 0;

    void UpdateControls();
    void ProcessAssignRequest();
    void ProcessUnassignRequest();

    Dravik_ChunkListGlyph *GetUnassignedList() const { return UnassignedList; }
    Dravik_ChunkListGlyph *GetAssignedList() const { return AssignedList; }
    KVF_ListGlyph *GetCategoryList() const { return CategoryList; }
    KVF_StoredLabelGlyph *GetUnassignedLabel() const { return UnassignedLabel; }
    KVF_StoredLabelGlyph *GetAssignedLabel() const { return AssignedLabel; }
    KVF_ButtonGlyph *GetAssignButton() const { return AssignButton; }
    KVF_ButtonGlyph *GetUnassignButton() const { return UnassignButton; }

protected:
    Dravik_Case &GetCase() const { return Case; }

private:
    void LoadList(Dravik_ChunkListGlyph *list, const KV_Set<KV_UID> &chunks, const KV_UID &focus);
    void UpdateListControls(KVF_StoredLabelGlyph *label, const KV_String &word, Dravik_ChunkListGlyph *list,
                            KVF_ButtonGlyph *button);
    KV_UID NextFocusAfterMoving(Dravik_ChunkListGlyph *list) const;

    Dravik_Case &Case;
    const Dravik_ChunkType *ChunkType;
    KV_Set<KV_UID> UnassignedChunks;
    KV_Set<KV_UID> AssignedChunks;
    Dravik_ChunkListGlyph *UnassignedList = nullptr;
    KVF_ListGlyph *CategoryList = nullptr;
    Dravik_ChunkListGlyph *AssignedList = nullptr;
    KVF_StoredLabelGlyph *UnassignedLabel = nullptr;
    KVF_StoredLabelGlyph *AssignedLabel = nullptr;
    KVF_ButtonGlyph *UnassignButton = nullptr;
    KVF_ButtonGlyph *AssignButton = nullptr;
    KV_String ToolName;
    KV_String CategoryPluralName;
    // The category each assigned chunk had before it was assigned.
    KV_Map<KV_UID, KV_UID> PriorCategories;
};
