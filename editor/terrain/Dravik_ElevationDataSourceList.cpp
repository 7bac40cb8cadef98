/*
 * Stores an elevation source list in a case's registry folder and reads it back, both through the
 * list's own methods and under one shared sequence name.
 */
#include "Dravik_ElevationDataSourceList.h"

void Dravik_SetElevationDataSourceList(KV_RegistryFolder *folder, const KV_String &key,
                                       const Dravik_ElevationDataSourceList &list, Dravik_Case *aCase) {
    list.Write(folder, key, Dravik_ElevationDataSourcesSequenceName, aCase);
}

Dravik_ElevationDataSourceList
Dravik_GetElevationDataSourceList(const KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_ElevationDataSourceList &defaultList, Dravik_Case *aCase) {
    Dravik_ElevationDataSourceList list;
    // A false result drops whatever was read so far and hands back the caller's list.
    if (!list.Read(folder, key, Dravik_ElevationDataSourcesSequenceName, aCase))
        return defaultList;
    return list;
}
