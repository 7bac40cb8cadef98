#pragma once
// A snapshot of a case's chunks of one type, in the case's sorted order, as the derived chunk
// class: later changes of the case do not touch it.

#include "Dravik_Case.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"

template <class Chunk_T>
KV_ReadOnlyIterator<Chunk_T *> Dravik_ChunkIteratorUpcast(KV_ReadOnlyIterator<Dravik_SortedChunkRef> chunks) {
    KV_Vector<Chunk_T *> typed;
    for (; chunks.IsValid(); chunks.Increment()) {
        Chunk_T *chunk = dynamic_cast<Chunk_T *>(chunks.Value().Chunk);
        KV_AssertText(chunk, "Chunk_T", "editor/case/Dravik_ChunkIteratorUpcast");
        typed.Append(chunk);
    }
    return KV_ReadOnlyIterator<Chunk_T *>(new KV_AccumulatingIteratorReference<Chunk_T *>(typed));
}
