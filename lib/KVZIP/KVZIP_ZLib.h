#pragma once
// Compression of byte streams in the zlib format (two-byte header, deflate data, Adler-32
// trailer) between the framework's stream sources, sinks and strings. Data moves in chunks of
// 2048 bytes; every zlib failure becomes a KV_Exception titled "Error in ZLib Compression
// Library". Inflation stops with that exception once its output passes a size limit, so that a
// damaged or hostile stream cannot exhaust memory. A stream whose own data cannot be inflated
// raises the ZLib_DamagedDataException form of it, which tells how and where, so that a reader
// that knows the file can say so in its own words.

#include "KV_Exception.h"
#include "KV_SeekableStreamSource.h"
#include "KV_StreamSink.h"
#include "KV_String.h"

#include <cstdint>

struct ZLib_DeflateOptions {
    // 0 stores, 9 compresses most.
    int32_t CompressionLevel = 6;
};

class ZLib_DamagedDataException : public KV_Exception {
public:
    enum class Fault {
        EndsEarly, // the data stops before the stream's end
        Corrupt,   // the data holds what no compressor writes
    };
    ZLib_DamagedDataException(Fault fault, int64_t offset, const KV_String &description)
        : KV_Exception("Error in ZLib Compression Library", description), TheFault(fault), Offset(offset) {}

    Fault GetFault() const { return TheFault; }
    // Where the fault was found: the source's position, from the source's start, just after the
    // last byte inflation took in.
    int64_t GetOffset() const { return Offset; }

private:
    Fault TheFault;
    int64_t Offset;
};

// The most bytes one inflation writes before it gives up: 1 GiB unless changed.
int64_t ZLib_GetMaximumInflatedSize();
void ZLib_SetMaximumInflatedSize(int64_t maximumBytes);

void ZLib_Deflate(KV_SeekableStreamSource source, KV_StreamSink sink, const ZLib_DeflateOptions &options);
void ZLib_Deflate(const KV_String &text, KV_StreamSink sink, const ZLib_DeflateOptions &options);
KV_String ZLib_Deflate(KV_SeekableStreamSource source, const ZLib_DeflateOptions &options);
KV_String ZLib_Deflate(const KV_String &text, const ZLib_DeflateOptions &options);

void ZLib_Inflate(KV_SeekableStreamSource source, KV_StreamSink sink);
void ZLib_Inflate(const KV_String &text, KV_StreamSink sink);
KV_String ZLib_Inflate(KV_SeekableStreamSource source);
KV_String ZLib_Inflate(const KV_String &text);
