#pragma once
// An ordered list of terrain data sources, the first covering source of which gives a grid node its
// value. Stored as a folder holding a sequence of source folders; the elevation and impedance lists
// are this list of their family under their own sequence names.

#include "Dravik_TerrainDataSource.h"

#include <vector>

class Dravik_Case;
class KV_RegistryFolder;

template <Dravik_TerrainFamily F> class Dravik_TerrainDataSourceList {
public:
    using Source = Dravik_TerrainDataSource<F>;

    int32_t GetNumSources() const { return static_cast<int32_t>(Sources.size()); }
    const std::vector<Source> &GetSources() const { return Sources; }
    void SetSources(const std::vector<Source> &sources) { Sources = sources; }
    void AddSource(const Source &source) { Sources.push_back(source); }
    // A source given as the folder that stores it.
    void AddSource(const KV_RegistryFolder &stored);
    void Clear() { Sources.clear(); }

    // The number of sources, then each source's hash.
    void Hash(KV_Hasher &h) const;
    // The sub-folder named by the key with the sequence of the sources in order.
    void Write(KV_RegistryFolder *folder, const KV_String &key, const char *sequenceName,
               Dravik_Case *aCase) const;
    // False, leaving the list alone, when the sub-folder is absent; a folder without the sequence
    // is an empty list.
    bool Read(const KV_RegistryFolder *folder, const KV_String &key, const char *sequenceName,
              Dravik_Case *aCase);
    // Each source's values held to the limits of its dialog, named by the source's place in the
    // list ("ElevationDataSourceList/ElevationDataSources/2/PointTable/3/Elevation").
    void FindValuesOutsideLimits(const KV_String &key, const char *sequenceName,
                                 const Dravik_PageLimitsFinder &finder) const;

private:
    std::vector<Source> Sources;
};

template <Dravik_TerrainFamily F>
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_TerrainDataSourceList<F> &list) {
    list.Hash(h);
    return h;
}
