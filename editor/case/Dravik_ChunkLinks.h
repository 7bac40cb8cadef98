#pragma once
// How chunks refer to each other in case files and how names are ordered. A link is stored by
// the linked chunk's UID and name, so that it survives renaming (found by UID) and copying between
// cases (found by name); the natural name order sorts every list of chunks and types.

#include "KV_String.h"
#include "KV_UID.h"

class Dravik_Case;
class KV_RegistryFolder;

// The natural, case-insensitive order of names: runs of digits compare by their value (a run of
// more than eight digits counts as 0), digits before other characters. -1, 0 or 1.
int Dravik_NameCompare(const KV_String &a, const KV_String &b);

// The UID under the key and, when not empty, the name under the key followed by "Name".
void Dravik_SetIdAndName(KV_RegistryFolder *folder, const KV_String &key, const KV_UID &id,
                         const KV_String &name);
void Dravik_GetIdAndName(const KV_RegistryFolder *folder, const KV_String &key, KV_UID &id, KV_String &name);

// Writes a link to the chunk with the UID, with its current name and the remembered one.
void Dravik_SetChunkId(KV_RegistryFolder *folder, const KV_String &key, const KV_UID &id,
                       const KV_String &previousName, Dravik_Case &aCase);
// Reads a link: by UID when the case has that chunk, else by the stored name among the chunks of
// the first, then the second type, else the default UID.
void Dravik_GetChunkId(KV_UID &id, KV_String &previousName, const KV_RegistryFolder *folder,
                       const KV_String &key, const KV_UID &defaultId, Dravik_Case &aCase,
                       const KV_UID &typeId1, const KV_UID &typeId2);
