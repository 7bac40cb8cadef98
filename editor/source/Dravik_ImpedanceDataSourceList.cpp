/*
 * Stores and loads impedance data source lists in a registry folder, with writer and reader
 * sharing the "ImpedanceDataSources" name so that a written list is found again.
 */
#include "Dravik_ImpedanceDataSourceList.h"

void Dravik_SetImpedanceDataSourceList(KV_RegistryFolder *folder, const KV_String &key,
                                       const Dravik_ImpedanceDataSourceList &list, Dravik_Case *) {
    list.Write(folder, key, "ImpedanceDataSources");
}

Dravik_ImpedanceDataSourceList
Dravik_GetImpedanceDataSourceList(const KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_ImpedanceDataSourceList &defaultList, Dravik_Case *) {
    Dravik_ImpedanceDataSourceList list;
    // When the read fails, the caller's default replaces the local list entirely.
    if (!list.Read(folder, key, "ImpedanceDataSources"))
        return defaultList;
    return list;
}
