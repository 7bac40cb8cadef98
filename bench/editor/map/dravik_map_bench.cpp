// The map's selection manager as the number of handles grows. UpdateBracket times one render's
// bracket that hands every handle out again under its key; PeerLookups does the same number of
// lookups in a std::unordered_map. SelectByLocation times one click that falls inside no handle
// (so every visible outline is tested for containment and distance); PeerContainment tests the same
// outlines for containment only.

#include "Dravik_SelectionManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

class Handle : public Dravik_SelectableObject {};

// Key i names a 2 mm handle on a grid of 100 columns, 4 mm apart.
KV_String Key(int i) {
    return KV_String(("handle " + std::to_string(i)).c_str());
}
KV_Point<double> Place(int i) {
    return KV_Point<double>((i % 100) * 4.0, (i / 100) * 4.0);
}

void Render(Dravik_SelectionManager &manager, const std::vector<KV_String> &keys) {
    manager.BeginUpdate();
    for (size_t i = 0; i < keys.size(); ++i)
        manager.AccessObject<Handle>(keys[i])->SetPointArea(Place(static_cast<int>(i)));
    manager.EndUpdate();
}

std::vector<KV_String> Keys(int n) {
    std::vector<KV_String> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back(Key(i));
    return keys;
}

void UpdateBracket(benchmark::State &state) {
    const std::vector<KV_String> keys = Keys(static_cast<int>(state.range(0)));
    Dravik_SelectionManager manager;
    Render(manager, keys);
    for (auto _ : state)
        Render(manager, keys);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void PeerLookups(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    std::unordered_map<std::string, Handle *> map;
    std::vector<Handle> handles(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        keys.push_back("handle " + std::to_string(i));
        map[keys.back()] = &handles[static_cast<size_t>(i)];
    }
    for (auto _ : state)
        for (int i = 0; i < n; ++i)
            map[keys[static_cast<size_t>(i)]]->SetPointArea(Place(i));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SelectByLocation(benchmark::State &state) {
    Dravik_SelectionManager manager;
    Render(manager, Keys(static_cast<int>(state.range(0))));
    // Between handles, more than 10 mm from every outline: nothing is selected.
    const KV_Point<double> far(-50, -50);
    for (auto _ : state)
        manager.SelectByLocation(far);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void PeerContainment(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<KVCG_Polygon> areas;
    for (int i = 0; i < n; ++i)
        areas.push_back(Dravik_SelectableObject::GetPointAreaMarginPolygon(Place(i)));
    const KV_Point<double> far(-50, -50);
    for (auto _ : state) {
        int inside = 0;
        for (const KVCG_Polygon &a : areas)
            inside += a.Contains(far);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(UpdateBracket)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(PeerLookups)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(SelectByLocation)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(PeerContainment)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
