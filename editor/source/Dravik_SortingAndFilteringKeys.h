#pragma once
// The fixed keys by which lists of chunks sort and filter, with the names that lists and stored
// filters show for them. Key UIDs are stored in case files and never change.

#include "KV_String.h"
#include "KV_UID.h"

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

// The key's name for chunks of the given type: the name and long-name keys are named after the
// type ("Runway Name"), every other key by its fixed name; an unknown key has the empty name.
KV_String Dravik_GetSortingAndFilteringKeyName(const KV_UID &key, const KV_UID &chunkTypeId);

// A key this program does not know is looked up by the name stored beside it among the keys of
// the chunk type; failing that it stays as stored.
KV_UID Dravik_ResolveSortingAndFilteringKeyByName(const KV_UID &stored, const KV_String &storedName,
                                                  const KV_UID &chunkTypeId);
