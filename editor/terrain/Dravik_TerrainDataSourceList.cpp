/*
 * Hashes an ordered list of terrain sources, stores it in a registry folder and reads it back, one
 * sequence item per source in list order. Reading and writing pass each source through a scratch
 * folder, because the functions for a single source work on a sub-folder under a key.
 */
#include "Dravik_TerrainDataSourceList.h"

#include "Dravik_ChunkFieldChecks.h"

#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_ToString.h"

template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceList<F>::AddSource(const KV_RegistryFolder &stored) {
    KV_RegistryFolder scratch;
    scratch.GetFolder("Source")->ReadFromString(stored.WriteToString());
    // The key must be the one the stored folder was copied under, or the getter would answer with
    // the default, a null source.
    Sources.push_back(Dravik_GetTerrainDataSource(&scratch, "Source", Source(), nullptr));
}

template <Dravik_TerrainFamily F> void Dravik_TerrainDataSourceList<F>::Hash(KV_Hasher &h) const {
    h << static_cast<int32_t>(Sources.size());
    for (const Source &source : Sources)
        h << source;
}

template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceList<F>::Write(KV_RegistryFolder *folder, const KV_String &key,
                                            const char *sequenceName, Dravik_Case *aCase) const {
    KV_RegistryItemSequence *sequence = KV_GetClearedSequence(folder->GetFolder(key), sequenceName);
    for (const Source &source : Sources) {
        KV_RegistryFolder scratch;
        Dravik_SetTerrainDataSource(&scratch, KV_SequenceItemKey, source, aCase);
        KV_MoveSequenceItem(scratch, sequence);
    }
}

template <Dravik_TerrainFamily F>
bool Dravik_TerrainDataSourceList<F>::Read(const KV_RegistryFolder *folder, const KV_String &key,
                                           const char *sequenceName, Dravik_Case *aCase) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return false;
    // Cleared only once the sub-folder is known to exist. From here on the old list is gone: a
    // getter that throws leaves just the sources read before it.
    Sources.clear();
    const KV_RegistryItemSequence *sequence = sub->GetSequenceIfExists(sequenceName);
    // A damaged field of a source is named by the source's place in the list.
    Dravik_PlaceNamingGetter get(key + "/" + sequenceName,
                                 [aCase](const KV_RegistryFolder *f, const KV_String &k, const Source &d) {
                                     return Dravik_GetTerrainDataSource(f, k, d, aCase);
                                 });
    for (int32_t i = 0; sequence && i < sequence->GetNumItems(); ++i) {
        KV_RegistryFolder scratch;
        // Declared after scratch, so it is destroyed first in each pass, while the folder it
        // refers to still exists.
        const KV_SequenceItemLoan loan(*sequence, i, scratch);
        Sources.push_back(get(&scratch, KV_SequenceItemKey, Source()));
    }
    return true;
}

template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceList<F>::FindValuesOutsideLimits(const KV_String &key, const char *sequenceName,
                                                              const Dravik_PageLimitsFinder &finder) const {
    // Places count from 1 in the names, so the source at index 1 is reported under ".../2".
    for (size_t i = 0; i < Sources.size(); ++i)
        Sources[i].ROAccessImp()->FindValuesOutsideLimits(
            key + "/" + sequenceName + "/" + KV_ToString(static_cast<int32_t>(i + 1)), finder);
}

template class Dravik_TerrainDataSourceList<Dravik_TerrainFamily::Elevation>;
template class Dravik_TerrainDataSourceList<Dravik_TerrainFamily::Impedance>;
