// The tree of 20,000 flight profiles on 40 tracks of the four types, sorted by track type and then
// aircraft, under a filter on the aircraft and the track type that passes about a third of them;
// the flat list of the same; and the import of 4,000 profiles with linked import on, which brings
// their 800 tracks and 200 runways: 5,000 chunks copied, renamed and relinked. The peer of the
// tree is one walk that reads the two key values of every profile: what any grouping must cost.

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_ImportFromNoiseCaseFile.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_Registry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {
// Measures grouping, listing and importing flight profiles on synthetic cases made by one fill
// routine. The hierarchy, the flat list and the peer walk share a single case of 20,000 profiles,
// built on first use and only read afterwards, while the import has its own source case and a
// current case that is reset before each iteration. The tree and the list use the same sorting and
// filtering options, so their times can be set side by side. The peer applies no filter and reads
// both keys of every profile.
constexpr const char *Aircraft[] = {"F-16", "F-15", "A-10", "A-10A", "B-52", "C-130", "KC-135", "T-38"};

// Profiles in groups on tracks that cycle through the four types, each track on its own runway
// when runways are given, else on one of four.
void Fill(Dravik_Case &aCase, int numProfiles, int numTracks, int numRunways) {
    // Needs at least one runway and one track, as both counts are used as divisors, and at most
    // 1000 of each, the size of the id arrays. The callers stay within 200 runways and 800 tracks.
    Dravik_InsureRequiredChunksPresent(aCase);
    KV_UID runways[1000];
    for (int r = 0; r < numRunways; ++r) {
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
        runway->SetInstanceName(("R" + std::to_string(r)).c_str());
        runways[r] = runway->GetInstanceId();
    }
    KV_UID tracks[1000];
    for (int t = 0; t < numTracks; ++t) {
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
        track->SetInstanceName(("T" + std::to_string(t)).c_str());
        track->SetFlightTrackType(static_cast<Dravik_FlightTrackTypeType>(t % 4));
        // Runways are shared in turn when there are more tracks than runways: with 800 tracks and
        // 200 runways, tracks 0, 200, 400 and 600 use runway 0.
        track->SetRunwayOrPad(runways[t % numRunways]);
        tracks[t] = track->GetInstanceId();
    }
    for (int p = 0; p < numProfiles; ++p) {
        Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
        profile->SetInstanceName(("P" + std::to_string(p)).c_str());
        profile->SetFlightTrack(tracks[p % numTracks]);
        // As 7 and 8 share no factor, eight consecutive profiles get eight different aircraft; p =
        // 3 gives 21, which leaves 5, the C-130. Both track counts used are multiples of 8, so the
        // profiles of one track share one aircraft and a track type meets just two: type 0 gets
        // the F-16 and the B-52. Changing the counts changes how large the groups are.
        profile->SetAircraft(Aircraft[p * 7 % 8]);
    }
}

Dravik_SortingOptions TwoKeys() {
    Dravik_SortingOptions sorting(Dravik_GetFlightProfileChunkTypeId());
    KV_Array<KV_UID> keys;
    // Fills both places with the track type and then replaces the second, so the track type is the
    // outer key and the aircraft the inner one.
    keys.SetLength(2, Dravik_GetSortingAndFilteringKey_FlightTrackType());
    keys[1] = Dravik_GetSortingAndFilteringKey_AircraftName();
    sorting.SetSortingKeys(keys);
    return sorting;
}

Dravik_FilteringOptions TwoConditions() {
    Dravik_FilteringOptions filtering(Dravik_GetFlightProfileChunkTypeId(),
                                      Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
    // As with the sorting keys, the first pair fills both places and the second is then replaced.
    pairs.SetLength(2, Dravik_FilteringOptions_KeyTestPair{Dravik_GetSortingAndFilteringKey_AircraftName(),
                                                           "f-1*, A-10*"});
    pairs[1] =
        Dravik_FilteringOptions_KeyTestPair{Dravik_GetSortingAndFilteringKey_FlightTrackType(), "A*, D*"};
    filtering.SetKeyTestPairs(pairs);
    return filtering;
}

// The case is built on the first call and kept for the rest of the run. The benchmarks call this
// before their timed loop, so the fill is not measured. They must leave the case unchanged, since
// the next one uses it too.
Dravik_Case &ProfileCase() {
    static std::unique_ptr<Dravik_Case> aCase;
    if (!aCase) {
        aCase = std::make_unique<Dravik_Case>();
        Fill(*aCase, 20000, 40, 4);
    }
    return *aCase;
}

void BM_Hierarchy(benchmark::State &state) {
    Dravik_Case &aCase = ProfileCase();
    const Dravik_SortingOptions sorting = TwoKeys();
    const Dravik_FilteringOptions filtering = TwoConditions();
    for (auto _ : state) {
        // The caller owns the returned root, so freeing it at the end of each iteration is part of
        // the measured time.
        std::unique_ptr<Dravik_ViewIdHierarchyElement> root(
            Dravik_SortingAndFiltering_GetViewIdHierarchy(sorting, filtering, aCase, true));
        benchmark::DoNotOptimize(root->CountChildren());
    }
}

void BM_InstanceIds(benchmark::State &state) {
    Dravik_Case &aCase = ProfileCase();
    const Dravik_SortingOptions sorting = TwoKeys();
    const Dravik_FilteringOptions filtering = TwoConditions();
    for (auto _ : state) {
        int n = 0;
        for (auto it = Dravik_SortingAndFiltering_GetInstanceIdIterator(sorting, filtering, aCase);
             it.IsValid(); it.Increment())
            ++n;
        benchmark::DoNotOptimize(n);
        // The counter is overwritten each time, so the report shows the number of profiles passed
        // in a single walk, not a total.
        state.counters["passed"] = n;
    }
}

void BM_PeerReadTwoKeyValues(benchmark::State &state) {
    Dravik_Case &aCase = ProfileCase();
    for (auto _ : state) {
        int64_t length = 0;
        for (auto it = aCase.GetChunksByTypeId(Dravik_GetFlightProfileChunkTypeId()); it.IsValid();
             it.Increment()) {
            const Dravik_Chunk &chunk = *it.Value().Chunk;
            // Adding up the lengths gives both texts a use, so the reads cannot be optimised away.
            length += Dravik_GetSortingAndFilteringKeyValue(
                          Dravik_GetSortingAndFilteringKey_FlightTrackType(), chunk, aCase, false)
                          .GetLength() +
                      Dravik_GetSortingAndFilteringKeyValue(Dravik_GetSortingAndFilteringKey_AircraftName(),
                                                            chunk, aCase, false)
                          .GetLength();
        }
        benchmark::DoNotOptimize(length);
    }
}

void BM_ImportWithLinkedChunks(benchmark::State &state) {
    using namespace Dravik_ImportFromNoiseCaseFile;
    Dravik_Case imported;
    Fill(imported, 4000, 800, 200);
    // A local folder holds the import options. The three setters and the import must be given the
    // same one, or the import would not see these choices.
    KV_RegistryFolder store;
    MultipleInstanceChunkImportOptionsType options;
    options.FilteringOptions = Dravik_FilteringOptions(Dravik_GetFlightProfileChunkTypeId(),
                                                       Dravik_FilteringOptions::FilterMethod_PassAll);
    SetMultipleInstanceChunkImportOptions(options, Dravik_GetFlightProfileChunkTypeId(), &store);
    SetAutomaticallyImportLinkedChunks(true, &store);
    SetImportedChunkNameChangeOptions({"B-", "", "", "", "Imported"}, &store);
    for (auto _ : state) {
        // Resets the current case outside the timing. Without it, each iteration would import into
        // a case already holding the chunks of the one before, with more names to compare and a
        // growing size.
        state.PauseTiming();
        Dravik_Case fresh;
        Dravik_InsureRequiredChunksPresent(fresh);
        Dravik_GetCurrentCase()->Copy(fresh);
        state.ResumeTiming();
        AddImportedChunksToCurrentCase(imported, &store);
        benchmark::DoNotOptimize(Dravik_GetCurrentCase()->GetNumChunks());
    }
}
} // namespace

BENCHMARK(BM_Hierarchy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstanceIds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerReadTwoKeyValues)->Unit(benchmark::kMillisecond);
// A fixed count of five keeps the run short, as each iteration also pays for an untimed reset. The
// other benchmarks leave the count to the library.
BENCHMARK(BM_ImportWithLinkedChunks)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
