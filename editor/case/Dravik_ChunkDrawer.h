#pragma once
// How a chunk is drawn on the map and which part of the map is its home view. The case model has
// no windows, so the map side registers one drawer per chunk class at start-up and a chunk's Draw
// and GetDefaultHomeView ask it. A chunk class without a drawer draws nothing, and without a home
// view of its drawer's it has the case's default home view (Dravik_GetDefaultHomeView).

#include "Dravik_Chunk.h"

#include <functional>
#include <typeindex>

struct Dravik_ChunkDrawer {
    std::function<void(const Dravik_Chunk &chunk, Dravik_ChunkDrawContext &context)> Draw;
    // Empty: the case's default home view.
    std::function<Dravik_BBox(const Dravik_Chunk &chunk)> GetDefaultHomeView;
};

// The drawer of the chunks of exactly the class chunkClass (typeid of the most derived class);
// a second registration for a class replaces the first.
void Dravik_SetChunkDrawer(std::type_index chunkClass, Dravik_ChunkDrawer drawer);
// The drawer of chunk's class, or null when none is registered.
const Dravik_ChunkDrawer *Dravik_FindChunkDrawer(const Dravik_Chunk &chunk);
