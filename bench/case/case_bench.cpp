// The case model on cases of 1,000, 10,000 and 100,000 chunks (runways and flight tracks, half
// each, with names and notes). The peer is one MD4 pass over the same texts and UIDs held in a
// flat array: what any checksum of the case must at least cost.

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"

#include "KV_MD4.h"
#include "TESSAM_Checksum.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Times building, hashing, listing, comparing and copying a Dravik_Case, with Fill giving the same
// names and notes for a given size. Work that only prepares a measurement is done before the loop
// or with the timer paused. The two benchmarks that edit inside the loop do so on each pass, so
// that a result kept from the pass before does not fit the changed case. One macro gives all of
// them the same three sizes, which lets their figures be set side by side.
std::string NameOf(int64_t i) {
    // 7919 and 100003 share no factor, so the names differ for all i below 100003, enough for the
    // largest size, without coming in rising order: 1 gives R7919 and 13 gives 102947 % 100003, so
    // R2944.
    return "R" + std::to_string(i * 7919 % 100003);
}

void Fill(Dravik_Case &aCase, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        // Even i adds a flight track, odd i a runway. The casts give both branches the one type
        // that the conditional operator needs.
        Dravik_Chunk *chunk = i % 2 ? static_cast<Dravik_Chunk *>(Dravik_AddRunway(aCase))
                                    : static_cast<Dravik_Chunk *>(Dravik_AddFlightTrack(aCase));
        chunk->SetInstanceName(NameOf(i).c_str());
        chunk->SetNotes("a note of a few words");
    }
}

std::unique_ptr<Dravik_Case> Built(int64_t n) {
    auto aCase = std::make_unique<Dravik_Case>();
    Fill(*aCase, n);
    return aCase;
}

void BM_BuildCase(benchmark::State &state) {
    for (auto _ : state) {
        // The case is also destroyed within the pass, so freeing it is part of the time.
        Dravik_Case aCase;
        Fill(aCase, state.range(0));
        benchmark::DoNotOptimize(aCase.GetNumChunks());
    }
}

void BM_FirstFullChecksum(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto aCase = Built(state.range(0));
        state.ResumeTiming();
        benchmark::DoNotOptimize(aCase->GetFullChecksum());
        state.PauseTiming();
        // Freed while the timer is stopped; left to the end of the scope, the destructor would be
        // timed.
        aCase.reset();
        state.ResumeTiming();
    }
}

void BM_FlatHashPeer(benchmark::State &state) {
    struct Record {
        KV_UID Id;
        KV_String Name, Notes;
    };
    std::vector<Record> records;
    for (int64_t i = 0; i < state.range(0); ++i)
        records.push_back({KV_UID::GenerateUnique(), NameOf(i).c_str(), "a note of a few words"});
    for (auto _ : state) {
        KV_Hasher h;
        for (const Record &r : records) {
            h << r.Id;
            TESSAM_HashText(h, r.Name);
            TESSAM_HashText(h, r.Notes);
        }
        benchmark::DoNotOptimize(h.GetHash());
    }
}

void BM_ChecksumAfterOneEdit(benchmark::State &state) {
    auto aCase = Built(state.range(0));
    // Takes the first checksum before timing, so the first pass too measures a checksum after a
    // single edit.
    aCase->GetFullChecksum();
    Dravik_Chunk *chunk = aCase->GetAnyChunkOfType(Dravik_GetRunwayChunkTypeId());
    int64_t edit = 0;
    for (auto _ : state) {
        chunk->SetNotes(std::to_string(++edit).c_str());
        benchmark::DoNotOptimize(aCase->GetFullChecksum());
    }
}

void BM_ListAfterRename(benchmark::State &state) {
    auto aCase = Built(state.range(0));
    Dravik_Chunk *chunk = aCase->GetAnyChunkOfType(Dravik_GetRunwayChunkTypeId());
    int64_t edit = 0;
    for (auto _ : state) {
        // These names come from the series Fill uses, so the new name may already belong to
        // another chunk.
        chunk->SetInstanceName(NameOf(++edit).c_str());
        int64_t count = 0;
        for (auto it = Dravik_GetRunways(*aCase); it.IsValid(); it.Increment())
            ++count;
        benchmark::DoNotOptimize(count);
    }
}

void BM_GetDeltaAgainstACopyWithOneChange(benchmark::State &state) {
    auto a = Built(state.range(0));
    Dravik_Case b;
    b.Copy(*a);
    b.GetAnyChunkOfType(Dravik_GetRunwayChunkTypeId())->SetNotes("changed");
    for (auto _ : state)
        benchmark::DoNotOptimize(a->GetDelta(b));
}

void BM_CopyIntoAnEmptyCase(benchmark::State &state) {
    auto source = Built(state.range(0));
    // Has the source's first checksum over with before a copy is timed.
    source->GetFullChecksum();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<Dravik_Case>();
        state.ResumeTiming();
        target->Copy(*source);
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}
} // namespace

// Begins with an arrow because it continues the expression that BENCHMARK opens.
#define CASE_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_BuildCase) CASE_SIZES;
BENCHMARK(BM_FirstFullChecksum) CASE_SIZES;
BENCHMARK(BM_FlatHashPeer) CASE_SIZES;
BENCHMARK(BM_ChecksumAfterOneEdit) CASE_SIZES;
BENCHMARK(BM_ListAfterRename) CASE_SIZES;
BENCHMARK(BM_GetDeltaAgainstACopyWithOneChange) CASE_SIZES;
BENCHMARK(BM_CopyIntoAnEmptyCase) CASE_SIZES;

BENCHMARK_MAIN();
