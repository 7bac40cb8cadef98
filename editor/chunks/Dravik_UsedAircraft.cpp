/*
 * Gathers the aircraft names held by a case's flight or static profiles and hands them out sorted
 * and without repeats. Both aircraft functions go through AircraftOf, which walks the profiles and
 * fills a DistinctNames, where a set filters repeats and a vector keeps the names to sort. The
 * engine and noise suppressor functions sort an empty collection, so their iterators yield
 * nothing.
 */
#include "Dravik_UsedAircraft.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_StaticProfile.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Set.h"
#include "KV_SortIterator.h"
#include "KV_Vector.h"

namespace {
// Each name once, sorted ascending.
class DistinctNames {
public:
    void Add(const KV_String &name) {
        // Add on the set tells whether the name was new, so a name held by three profiles is
        // appended once.
        if (Seen.Add(name))
            Names.Append(name);
    }
    KV_ReadOnlyIterator<KV_String> Sorted() const {
        return KV_SortIterator(
            KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(Names)));
    }

private:
    KV_Set<KV_String> Seen;
    KV_Vector<KV_String> Names;
};

template <class Iterator> KV_ReadOnlyIterator<KV_String> AircraftOf(Iterator profiles) {
    DistinctNames names;
    for (; profiles.IsValid(); profiles.Increment())
        names.Add(profiles.Value()->GetAircraft());
    return names.Sorted();
}
} // namespace

KV_ReadOnlyIterator<KV_String> Dravik_GetUsedAircraft_Flyover(Dravik_Case &aCase) {
    return AircraftOf(Dravik_GetFlightProfiles(aCase));
}

KV_ReadOnlyIterator<KV_String> Dravik_GetUsedAircraft_Static(Dravik_Case &aCase) {
    return AircraftOf(Dravik_GetStaticProfiles(aCase));
}

KV_ReadOnlyIterator<KV_String> Dravik_GetUsedEngines_Flyover(Dravik_Case &) {
    return DistinctNames().Sorted();
}
KV_ReadOnlyIterator<KV_String> Dravik_GetUsedEngines_Static(Dravik_Case &) {
    return DistinctNames().Sorted();
}
KV_ReadOnlyIterator<KV_String> Dravik_GetUsedNoiseSuppressors_Static(Dravik_Case &) {
    return DistinctNames().Sorted();
}
