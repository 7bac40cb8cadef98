#pragma once
// The values a sorting and filtering key can take for the chunks of a type: the names of the
// chunks a key names, the fixed choices of the type keys, the aircraft, engines, suppressors and
// munitions the models list and the case uses, and the items of a group. The sorted lists and the
// filter pickers offer them; they name the chunk types and the aircraft data, so they stand above
// the keys themselves (Dravik_SortingAndFilteringKeys.h).

#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_UID.h"

class Dravik_Case;

// The values the key can take for chunks of the type, without repeats.
KV_ReadOnlyIterator<KV_String>
Dravik_GetPossibleSortingAndFilteringKeyValues(const KV_UID &key, const KV_UID &chunkTypeId,
                                               Dravik_Case &aCase, Dravik_KeyValueSubsetType subset);
