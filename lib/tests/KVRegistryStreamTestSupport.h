#pragma once
// Byte streams for tests of the binary and registry forms of values: what a formatter writes, a
// parser over given bytes, and a registry folder stream holding one entry as an older file would.

#include "KVTestSupport.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <functional>
#include <string>

inline std::string BytesWritten(const std::function<void(KV_BinaryStreamFormatter &)> &write) {
    KV_String out;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(out));
        write(f);
    }
    return Str(out);
}

inline KV_BinaryStreamParser ParserOverBytes(const std::string &bytes) {
    return KV_BinaryStreamParser(KV_CreateStringStreamSource(KV_String(bytes.data(), (int32_t)bytes.size())));
}

// A folder stream with one entry: the key, then the item's class id and payload.
inline KV_String FolderStreamWithOneItem(const char *key,
                                         const std::function<void(KV_BinaryStreamFormatter &)> &item) {
    const std::string bytes = BytesWritten([&](KV_BinaryStreamFormatter &f) {
        f << int32_t(311415863) << int32_t(1) << KV_String(key);
        item(f);
    });
    return KV_String(bytes.data(), static_cast<int32_t>(bytes.size()));
}
