#pragma once
// How a terrain data source shows on the map while its row is selected in its page's source table,
// and what a point added there with the add tool does. The terrain sources have no windows, so the
// map side registers one drawer per source class at start-up and a source's Draw and
// HandleNotification_PointAddedOnMap ask it. A source class without a drawer draws nothing and
// ignores points added on the map.

#include "Dravik_TerrainDataSource.h"

#include <functional>
#include <typeindex>

template <Dravik_TerrainFamily F> struct Dravik_TerrainDataSourceDrawer {
    using Imp = Dravik_TerrainDataSourceImp<F>;
    using Chunk = typename Dravik_TerrainFamilyTraits<F>::Chunk;

    // sourceIndex is the source's place in the chunk's list.
    std::function<void(const Imp &source, const Chunk *chunk, int32_t sourceIndex,
                       Dravik_ChunkDrawContext &context)>
        Draw;
    // Empty: the source ignores a point added on the map (storage coordinates).
    std::function<void(const Imp &source, int32_t sourceIndex, const KV_Point<double> &location)>
        AddPointOnMap;
};

// The drawer of the sources of exactly the class sourceClass (typeid of the most derived
// implementation class); a second registration for a class replaces the first.
template <Dravik_TerrainFamily F>
void Dravik_SetTerrainDataSourceDrawer(std::type_index sourceClass, Dravik_TerrainDataSourceDrawer<F> drawer);
// The drawer of the source's class, or null when none is registered.
template <Dravik_TerrainFamily F>
const Dravik_TerrainDataSourceDrawer<F> *
Dravik_FindTerrainDataSourceDrawer(const Dravik_TerrainDataSourceImp<F> &source);

using Dravik_ElevationDataSourceDrawer = Dravik_TerrainDataSourceDrawer<Dravik_TerrainFamily::Elevation>;
using Dravik_ImpedanceDataSourceDrawer = Dravik_TerrainDataSourceDrawer<Dravik_TerrainFamily::Impedance>;
