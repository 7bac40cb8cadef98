/*
 * Keeps a menu group in step with the current view type through a table of function pointer pairs.
 * The upkeep lets the hash hooks feed one hasher, compares the digest with the remembered one, and
 * only on a difference empties the group and runs the menu hooks. The remembered digest is one
 * value for the whole program, not one per group, so a second group passed in with an unchanged
 * digest would be left as it is.
 */
#include "Dravik_ChunkTools.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ViewId.h"
#include "KVF_MenuElement.h"
#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_UID.h"

namespace {

const char *const SourceFile = "editor/source/Dravik_ChunkTools";

// Both pointers are called without a test, so a row of the table must fill both.
struct ChunkTool {
    void (*UpdateMenuHash)(KV_Hasher &);
    void (*UpdateChunkToolsMenu)(KVF_GroupMenuElement *);
};

const ChunkTool ChunkTools[] = {
    {&Dravik_ChunkTools_SetChunkLinkField_UpdateMenuHash,
     &Dravik_ChunkTools_SetChunkLinkField_UpdateChunkToolsMenu},
    {&Dravik_ChunkTools_SetGroup_UpdateMenuHash, &Dravik_ChunkTools_SetGroup_UpdateChunkToolsMenu},
    {&Dravik_ChunkTools_SetHomeView_UpdateMenuHash, &Dravik_ChunkTools_SetHomeView_UpdateChunkToolsMenu},
    {&Dravik_ChunkTools_SetPatternAltitude_UpdateMenuHash,
     &Dravik_ChunkTools_SetPatternAltitude_UpdateChunkToolsMenu},
    {&Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateMenuHash,
     &Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateChunkToolsMenu},
};

// The digest of the last upkeep; all zero at start, so the first upkeep always builds the group.
KV_UID LastMenuHash;

} // namespace

// Needs a current case with a view state, as both are dereferenced directly.
void Dravik_ChunkTools_HashCurrentViewType(KV_Hasher &hasher) {
    hasher << Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId().GetViewTypeId();
}

void Dravik_ChunkTools_InsureChunkToolsMenuUpToDate(KVF_GroupMenuElement *chunkToolsMenuGroup) {
    // The test after the assertion covers a null group when the assertion lets execution go on.
    KV_AssertText(chunkToolsMenuGroup, "ChunkToolsMenuGroup", SourceFile);
    if (!chunkToolsMenuGroup)
        return;
    KV_Hasher hasher;
    for (const ChunkTool &tool : ChunkTools)
        tool.UpdateMenuHash(hasher);
    const KV_UID digest = hasher.GetHash();
    if (digest == LastMenuHash)
        return;
    LastMenuHash = digest;
    // The old entries have to go before the menu hooks run, because those hooks append; otherwise
    // a change of view type would add to the previous entries.
    chunkToolsMenuGroup->DeleteChildren();
    for (const ChunkTool &tool : ChunkTools)
        tool.UpdateChunkToolsMenu(chunkToolsMenuGroup);
}

// The tools' hooks. Each tool's entries depend on the current view's type only; a tool whose
// entries are not part of this build appends none.

void Dravik_ChunkTools_SetChunkLinkField_UpdateMenuHash(KV_Hasher &hasher) {
    // A tool whose entries came to depend on more than the view type would have to feed that here
    // too, or its menu would go stale.
    Dravik_ChunkTools_HashCurrentViewType(hasher);
}
void Dravik_ChunkTools_SetChunkLinkField_UpdateChunkToolsMenu(KVF_GroupMenuElement *) {}
void Dravik_ChunkTools_SetGroup_UpdateMenuHash(KV_Hasher &hasher) {
    Dravik_ChunkTools_HashCurrentViewType(hasher);
}
void Dravik_ChunkTools_SetGroup_UpdateChunkToolsMenu(KVF_GroupMenuElement *) {}
void Dravik_ChunkTools_SetHomeView_UpdateMenuHash(KV_Hasher &hasher) {
    Dravik_ChunkTools_HashCurrentViewType(hasher);
}
void Dravik_ChunkTools_SetHomeView_UpdateChunkToolsMenu(KVF_GroupMenuElement *) {}
void Dravik_ChunkTools_SetPatternAltitude_UpdateMenuHash(KV_Hasher &hasher) {
    Dravik_ChunkTools_HashCurrentViewType(hasher);
}
void Dravik_ChunkTools_SetPatternAltitude_UpdateChunkToolsMenu(KVF_GroupMenuElement *) {}
void Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateMenuHash(KV_Hasher &hasher) {
    Dravik_ChunkTools_HashCurrentViewType(hasher);
}
void Dravik_ChunkTools_TessamToOrvatProfileConversion_UpdateChunkToolsMenu(KVF_GroupMenuElement *) {}
