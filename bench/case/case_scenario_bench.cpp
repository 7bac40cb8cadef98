// Scenarios and substitutions on large cases: a modifier with a filtered scaling and a filtered
// deletion applied to a copy of a case of 10,000 flight profiles, beside the copy itself (what any
// scenario run must pay first); and the case-wide check of 10,000 aircraft substitutions, beside
// one pass of the same names through a hash map. A new substitution takes its default aircraft from
// the Tessam database of the built suite tree, where the benchmark runs.

#include "Dravik_Case.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Message.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
using Action = Dravik_CaseModifierAction;

// Profiles named "A<n>" and "B<n>" alternately, so that each filter selects half of them.
void FillProfiles(Dravik_Case &aCase, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
        Dravik_Chunk_FlightProfile *p = Dravik_AddFlightProfile(aCase);
        p->SetInstanceName(((i % 2 ? "A" : "B") + std::to_string(i)).c_str());
        p->SetNumOperations_Day(10);
        p->SetNumOperations_Evening(2);
        p->SetNumOperations_Night(1);
    }
}

Dravik_FilteringOptions NameFilter(const char *test) {
    Dravik_FilteringOptions filter(Dravik_GetFlightProfileChunkTypeId(),
                                   Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
    pairs.SetLength(1, Dravik_FilteringOptions_KeyTestPair());
    pairs[0] = {Dravik_GetSortingAndFilteringKey_Name(), test};
    filter.SetKeyTestPairs(pairs);
    return filter;
}

Dravik_CaseModifier ScaleAndDelete() {
    Action scaling(Action::TypeId_ScaleFlightProfileOperations);
    auto *s = dynamic_cast<Dravik_CaseModifierActionImp_ScaleItemOperations *>(scaling.RWAccessImp());
    s->DayFactor = 1.5;
    s->FilteringOptions = NameFilter("A*");
    Action deletion(Action::TypeId_DeleteFlightProfiles);
    dynamic_cast<Dravik_CaseModifierActionImp_DeleteItems *>(deletion.RWAccessImp())->FilteringOptions =
        NameFilter("B*");
    KV_Array<Action> actions;
    actions.SetLength(2, Action());
    actions[0] = scaling;
    actions[1] = deletion;
    Dravik_CaseModifier modifier;
    modifier.SetActions(actions);
    return modifier;
}

void BM_ModifyFilteredScalingAndDeletion(benchmark::State &state) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_Case empty;
    current.Copy(empty);
    FillProfiles(current, state.range(0));
    const Dravik_CaseModifier modifier = ScaleAndDelete();
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<Dravik_Case>();
        copy->Copy(current);
        state.ResumeTiming();
        modifier.Modify(*copy, "Bench", "notes");
        benchmark::DoNotOptimize(copy->GetNumChunks());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CopyOfTheCasePeer(benchmark::State &state) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_Case empty;
    current.Copy(empty);
    FillProfiles(current, state.range(0));
    for (auto _ : state) {
        auto copy = std::make_unique<Dravik_Case>();
        copy->Copy(current);
        benchmark::DoNotOptimize(copy->GetNumChunks());
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every tenth name repeats an earlier one, so the check reports a tenth of them.
std::string NewName(int64_t i) {
    return "NEW-" + std::to_string(i % 10 == 9 ? i - 9 : i);
}

void BM_GlobalSubstitutionCheck(benchmark::State &state) {
    Dravik_Case aCase;
    for (int64_t i = 0; i < state.range(0); ++i)
        Dravik_AddAircraftSubstitution(aCase)->SetNewAircraftName(NewName(i).c_str());
    for (auto _ : state) {
        Dravik_MessageSetGenerator generator;
        PerformGlobalAircraftSubstitutionCaseCheck(aCase, generator);
        benchmark::DoNotOptimize(generator.GetMinimumMessageCategory());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HashMapOfNamesPeer(benchmark::State &state) {
    std::vector<std::string> names;
    for (int64_t i = 0; i < state.range(0); ++i)
        names.push_back(NewName(i));
    for (auto _ : state) {
        std::unordered_map<std::string, int64_t> first;
        int64_t repeats = 0;
        for (int64_t i = 0; i < static_cast<int64_t>(names.size()); ++i)
            repeats += !first.emplace(names[i], i).second;
        benchmark::DoNotOptimize(repeats);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_ModifyFilteredScalingAndDeletion)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOfTheCasePeer)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlobalSubstitutionCheck)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashMapOfNamesPeer)->Arg(10000)->Unit(benchmark::kMillisecond);
