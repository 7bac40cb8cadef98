#pragma once
// The fixed keys by which lists of chunks sort and filter, with the names that lists and stored
// filters show for them. Key UIDs are stored in case files and never change.

#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Case;
class Dravik_Chunk;

KV_UID Dravik_GetSortingAndFilteringKey_UID();
KV_UID Dravik_GetSortingAndFilteringKey_Name();
KV_UID Dravik_GetSortingAndFilteringKey_LongName();
KV_UID Dravik_GetSortingAndFilteringKey_NewAircraftName();
KV_UID Dravik_GetSortingAndFilteringKey_SubstitutionAircraft();
KV_UID Dravik_GetSortingAndFilteringKey_RunwayOrPadName();
KV_UID Dravik_GetSortingAndFilteringKey_AreaOrRouteName();
KV_UID Dravik_GetSortingAndFilteringKey_StaticPadName();
KV_UID Dravik_GetSortingAndFilteringKey_NavAidName();
KV_UID Dravik_GetSortingAndFilteringKey_TargetName();
KV_UID Dravik_GetSortingAndFilteringKey_FlightTrackName();
KV_UID Dravik_GetSortingAndFilteringKey_FlightTrackType();
KV_UID Dravik_GetSortingAndFilteringKey_FlightProfileName();
KV_UID Dravik_GetSortingAndFilteringKey_TrainingProfileType();
KV_UID Dravik_GetSortingAndFilteringKey_AircraftName();
KV_UID Dravik_GetSortingAndFilteringKey_EngineName();
KV_UID Dravik_GetSortingAndFilteringKey_NoiseSuppressorName();
KV_UID Dravik_GetSortingAndFilteringKey_MunitionName();
KV_UID Dravik_GetSortingAndFilteringKey_HistoryEventDate();
KV_UID Dravik_GetSortingAndFilteringKey_HistoryEventType();
KV_UID Dravik_GetSortingAndFilteringKey_HistoryEventContact();
KV_UID Dravik_GetSortingAndFilteringKey_NoiseModelName();

// Which values of a key to list: every value the key may take, or only those the case uses.
enum Dravik_KeyValueSubsetType : int32_t {
    KeyValueSubset_All = 0,
    KeyValueSubset_Used = 1,
};

// The key's name for chunks of the given type: the name and long-name keys are named after the
// type ("Runway Name"), every other fixed key by its fixed name, a group of the case by the
// group's name; any other key has the empty name.
KV_String Dravik_GetSortingAndFilteringKeyName(const KV_UID &key, const KV_UID &chunkTypeId,
                                               Dravik_Case &aCase);
// A group's plural name, else its name and "s"; any other key's name and "s".
KV_String Dravik_GetSortingAndFilteringKeyPluralName(const KV_UID &key, const KV_UID &chunkTypeId,
                                                     Dravik_Case &aCase);
// The text of the sorting choices: a few keys explain their values after two blanks; a group
// shows its long name, or its name when the long name is blank.
KV_String Dravik_GetSortingAndFilteringKeyLongName(const KV_UID &key, const KV_UID &chunkTypeId,
                                                   Dravik_Case &aCase);
// The keys the registered type offers, in its own order, then every group of the case that
// applies to the type, in the case's order.
KV_ReadOnlyIterator<KV_UID> Dravik_GetAvailableSortingAndFilteringKeys(const KV_UID &chunkTypeId,
                                                                       Dravik_Case &aCase);
// The chunk's value for the key. The UID key always gives the instance UID's text; a group key
// the chunk does not answer gives the name of its item in the group (the first item when the
// chunk has none). With the flag, a lost link reads "None (was <previous name>)".
KV_String Dravik_GetSortingAndFilteringKeyValue(const KV_UID &key, const Dravik_Chunk &chunk,
                                                Dravik_Case &aCase, bool showPreviousLinkName);

// A stored key the case does not know is looked up by the name stored beside it among the keys
// available for the type (a group deleted and made again under the same name has a new UID);
// failing that it stays as stored.
KV_UID Dravik_ResolveSortingAndFilteringKeyByName(const KV_UID &stored, const KV_String &storedName,
                                                  const KV_UID &chunkTypeId, Dravik_Case &aCase);
