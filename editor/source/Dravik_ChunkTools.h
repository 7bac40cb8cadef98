#pragma once
// The chunk tools of the Tools menu: batch editors that apply one change to many chunks of the type
// whose view the text pane shows. The main menu owns their group and calls the upkeep on every idle
// pass; the upkeep hashes what the tools' entries depend on and rebuilds the group only when that
// digest changes, so the menu is not rebuilt while the user stays on views of one type.
//
// Five tools are compiled in, in a fixed order that is both the hashing order and the order of
// their entries: link field, group, home view, pattern altitude, profile conversion. Each supplies
// a hash hook, which feeds everything its entries depend on, and a menu hook, which appends its
// entries to the group (possibly none).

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
