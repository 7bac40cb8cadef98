#pragma once
// What the grid-file stream readers share: a read that leaves either the whole grid or an empty
// tree, never part of one.

#include "SRBGF_SectionTree.h"

// Empties the tree and runs the read; when the read fails, the tree is emptied again before the
// error goes on.
template <class Read> void SRBGF_ReadIntoEmptiedTree(SRBGF_SectionTree &tree, Read read) {
    tree.Clear();
    try {
        read();
    } catch (...) {
        tree.Clear();
        throw;
    }
}
