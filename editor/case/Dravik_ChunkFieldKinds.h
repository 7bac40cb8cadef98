#pragma once
// The field lists of the case's chunks: a chunk's list notes every change through it as an update
// (so its cached checksums are recomputed) and refuses a damaged value as a damaged case field.
// The kinds of the value types the chunks share are here, each written once.

#include "Dravik_Chunk.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ObjectSpecificTableDisplayOptions.h"

#include "KV_FieldList.h"
#include "KV_Point.h"

template <class Chunk> class Dravik_ChunkFieldList : public KV_FieldList<Chunk> {
public:
    template <class Declare>
    explicit Dravik_ChunkFieldList(Declare declare)
        : KV_FieldList<Chunk>([](Chunk &chunk) { chunk.NoteUpdate(); }, Dravik_ThrowDamagedField, declare) {}
};

// A chunk's own table options, stored only when more than their title differs from the defaults.
extern const KV_FieldKind<Dravik_ObjectSpecificTableDisplayOptions> Dravik_FieldKind_ObjectTableOptions;

// A location in plane coordinates, as the case's point keys hold it.
extern const KV_FieldKind<KV_Point<double>> Dravik_FieldKind_Point;
