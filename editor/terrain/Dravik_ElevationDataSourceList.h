#pragma once
// The ordered elevation data sources of a case, stored as the sequence "ElevationDataSources".

#include "Dravik_TerrainDataSourceList.h"

// The name of the sequence in the case file.
inline constexpr const char *Dravik_ElevationDataSourcesSequenceName = "ElevationDataSources";

class Dravik_ElevationDataSourceList : public Dravik_TerrainDataSourceList<Dravik_TerrainFamily::Elevation> {
public:
    const std::vector<Source> &GetElevationDataSources() const { return GetSources(); }
    void SetElevationDataSources(const std::vector<Source> &sources) { SetSources(sources); }
};

void Dravik_SetElevationDataSourceList(KV_RegistryFolder *folder, const KV_String &key,
                                       const Dravik_ElevationDataSourceList &list, Dravik_Case *aCase);
// The default when the sub-folder is absent.
Dravik_ElevationDataSourceList
Dravik_GetElevationDataSourceList(const KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_ElevationDataSourceList &defaultList, Dravik_Case *aCase);
