/*
 * Stores and reads the impedance source list under one shared sequence name, so that both
 * directions agree on it.
 */
#include "Dravik_ImpedanceDataSourceList.h"

void Dravik_SetImpedanceDataSourceList(KV_RegistryFolder *folder, const KV_String &key,
                                       const Dravik_ImpedanceDataSourceList &list, Dravik_Case *aCase) {
    list.Write(folder, key, Dravik_ImpedanceDataSourcesSequenceName, aCase);
}

Dravik_ImpedanceDataSourceList
Dravik_GetImpedanceDataSourceList(const KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_ImpedanceDataSourceList &defaultList, Dravik_Case *aCase) {
    // Read into a fresh list, so a failed read returns the default with nothing partly read mixed
    // in.
    Dravik_ImpedanceDataSourceList list;
    if (!list.Read(folder, key, Dravik_ImpedanceDataSourcesSequenceName, aCase))
        return defaultList;
    return list;
}
