#pragma once
// The ordered impedance data sources of a case, stored as the sequence "ImpedanceDataSources".

#include "Dravik_TerrainDataSourceList.h"

// The name of the sequence in the case file.
inline constexpr const char *Dravik_ImpedanceDataSourcesSequenceName = "ImpedanceDataSources";

class Dravik_ImpedanceDataSourceList : public Dravik_TerrainDataSourceList<Dravik_TerrainFamily::Impedance> {
public:
    const std::vector<Source> &GetImpedanceDataSources() const { return GetSources(); }
    void SetImpedanceDataSources(const std::vector<Source> &sources) { SetSources(sources); }
};

void Dravik_SetImpedanceDataSourceList(KV_RegistryFolder *folder, const KV_String &key,
                                       const Dravik_ImpedanceDataSourceList &list, Dravik_Case *aCase);
// The default when the sub-folder is absent.
Dravik_ImpedanceDataSourceList
Dravik_GetImpedanceDataSourceList(const KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_ImpedanceDataSourceList &defaultList, Dravik_Case *aCase);
