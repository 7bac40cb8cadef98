/*
 * Stores and loads elevation data source lists in a registry folder, both under the same
 * "ElevationDataSources" name, which has to match for a written list to be found again.
 */
#include "Dravik_ElevationDataSourceList.h"

void Dravik_SetElevationDataSourceList(KV_RegistryFolder *folder, const KV_String &key,
                                       const Dravik_ElevationDataSourceList &list, Dravik_Case *) {
    list.Write(folder, key, "ElevationDataSources");
}

Dravik_ElevationDataSourceList
Dravik_GetElevationDataSourceList(const KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_ElevationDataSourceList &defaultList, Dravik_Case *) {
    Dravik_ElevationDataSourceList list;
    // A failed read returns the caller's default, never a partly filled list.
    if (!list.Read(folder, key, "ElevationDataSources"))
        return defaultList;
    return list;
}
