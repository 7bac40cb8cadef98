/*
 * Keeps, for each terrain family, a table from the run-time class of a source's implementation to
 * the functions that draw it and take its map points. Registration writes the table, and the
 * lookup reads it by the dynamic type of the source it is given.
 */
#include "Dravik_TerrainDataSourceDrawer.h"

#include <map>
#include <typeinfo>

namespace {
// Filled from the map side's start-up objects, so it is built on first use whatever their order.
template <Dravik_TerrainFamily F> std::map<std::type_index, Dravik_TerrainDataSourceDrawer<F>> &Drawers() {
    static std::map<std::type_index, Dravik_TerrainDataSourceDrawer<F>> drawers;
    return drawers;
}
} // namespace

template <Dravik_TerrainFamily F>
void Dravik_SetTerrainDataSourceDrawer(std::type_index sourceClass,
                                       Dravik_TerrainDataSourceDrawer<F> drawer) {
    Drawers<F>()[sourceClass] = std::move(drawer);
}

template <Dravik_TerrainFamily F>
const Dravik_TerrainDataSourceDrawer<F> *
Dravik_FindTerrainDataSourceDrawer(const Dravik_TerrainDataSourceImp<F> &source) {
    // The typeid of a polymorphic object names its most derived class, so a drawer registered for
    // a base class is not found for a derived one.
    const auto found = Drawers<F>().find(std::type_index(typeid(source)));
    return found == Drawers<F>().end() ? nullptr : &found->second;
}

template void Dravik_SetTerrainDataSourceDrawer(std::type_index, Dravik_ElevationDataSourceDrawer);
template void Dravik_SetTerrainDataSourceDrawer(std::type_index, Dravik_ImpedanceDataSourceDrawer);
template const Dravik_ElevationDataSourceDrawer *
Dravik_FindTerrainDataSourceDrawer(const Dravik_TerrainDataSourceImp<Dravik_TerrainFamily::Elevation> &);
template const Dravik_ImpedanceDataSourceDrawer *
Dravik_FindTerrainDataSourceDrawer(const Dravik_TerrainDataSourceImp<Dravik_TerrainFamily::Impedance> &);
