#pragma once
// The grid-file targets: one read of the fuzzed bytes as a stream by a grid reader, into a fresh
// section tree.

#include "FuzzSupport.h"
#include "KV_StringStreamSource.h"
#include "SRBGF_SectionTree.h"

template <class Read> int FuzzGridRead(const uint8_t *data, size_t size, Read read) {
    FuzzRead([&] {
        KV_SeekableStreamSource stream = KV_CreateStringStreamSource(FuzzText(data, size));
        SRBGF_SectionTree tree;
        read(stream, tree);
    });
    return 0;
}
