#include "Dravik_ChunkDrawer.h"

#include <map>
#include <typeinfo>

namespace {
// Filled from the map side's start-up objects, so it is built on first use whatever their order.
std::map<std::type_index, Dravik_ChunkDrawer> &Drawers() {
    static std::map<std::type_index, Dravik_ChunkDrawer> drawers;
    return drawers;
}
} // namespace

void Dravik_SetChunkDrawer(std::type_index chunkClass, Dravik_ChunkDrawer drawer) {
    Drawers()[chunkClass] = std::move(drawer);
}

const Dravik_ChunkDrawer *Dravik_FindChunkDrawer(const Dravik_Chunk &chunk) {
    const auto found = Drawers().find(std::type_index(typeid(chunk)));
    return found == Drawers().end() ? nullptr : &found->second;
}
