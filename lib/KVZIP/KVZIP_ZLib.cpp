/*
 * Moves bytes between sources and sinks through zlib, in two loops that hold one input and one
 * output chunk on the stack. The overloads that take or return strings wrap them in streams and
 * end up in those loops. A round refills the input when zlib has used it up, gives zlib an empty
 * output buffer and passes what it produced to the sink. Negative zlib results become exceptions,
 * and a guard ends zlib's state when one of them leaves the loop. The limit on inflated size is
 * shared by all calls in the process.
 */
#include "KVZIP_ZLib.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"
#include "KV_ToString.h"

#include <zlib.h>

static const char SourceFile[] = "KVZIP_ZLib.cpp";

namespace {

constexpr int32_t ChunkSize = 2048;
int64_t MaximumInflatedSize = int64_t(1) << 30;

// Passes a result of 0 or more on; a negative one becomes the exception, with zlib's own text
// for the stream when it gave one.
int CheckResult(int result, const z_stream &stream) {
    // Z_OK (0), Z_STREAM_END (1) and Z_NEED_DICT (2) pass through, so the caller still has to tell
    // them apart.
    if (result >= 0)
        return result;
    KV_String description;
    if (stream.msg && *stream.msg)
        description = stream.msg;
    else
        description = KV_String("Error number ") + KV_ToString(result);
    throw KV_Exception("Error in ZLib Compression Library", description);
}

// A failure of inflate(): the stream's own data is damaged, or zlib failed for another reason
// (memory, its state), which passes on as any other failure.
int CheckInflateResult(int result, const z_stream &stream, const KV_SeekableStreamSource &source) {
    if (result >= 0)
        return result;
    // Bytes fetched but not yet taken in don't count: a source at 2048 with 48 bytes left in the
    // buffer gives 2000.
    const int64_t offset = source.GetPosition() - int64_t(stream.avail_in);
    // With room for output, inflate() can make no progress only when its input has run out: a
    // source that has no more gives a stream that ends early.
    if (result == Z_BUF_ERROR && stream.avail_in == 0 && !source.IsDataAvailable())
        throw ZLib_DamagedDataException(ZLib_DamagedDataException::Fault::EndsEarly, offset,
                                        "The compressed data ends before its end.");
    if (result == Z_DATA_ERROR)
        throw ZLib_DamagedDataException(ZLib_DamagedDataException::Fault::Corrupt, offset,
                                        stream.msg && *stream.msg ? KV_String(stream.msg)
                                                                  : KV_String("Error number -3"));
    return CheckResult(result, stream);
}

// Refills an empty input buffer from the source.
void FillInput(KV_SeekableStreamSource &source, z_stream &stream, Bytef *buffer) {
    // Unread input must stay, as next_in still points into the buffer. When the source has run dry
    // avail_in remains 0, which the deflate loop takes as its sign to finish.
    if (stream.avail_in != 0 || !source.IsDataAvailable())
        return;
    const int64_t remaining = source.GetLength() - source.GetPosition();
    // Compared in 64 bits before narrowing: 5000 bytes arrive as 2048, 2048 and 904.
    const int32_t count = remaining < ChunkSize ? static_cast<int32_t>(remaining) : ChunkSize;
    if (count <= 0)
        return;
    source.Get(buffer, count);
    stream.next_in = buffer;
    stream.avail_in = static_cast<uInt>(count);
}

// Ends the stream state when a call leaves early.
struct DeflateGuard {
    z_stream *Stream;
    // Cleared before the regular end call, so that an exception from checking that call's result
    // doesn't end the state twice.
    bool Active = true;
    ~DeflateGuard() {
        if (Active)
            deflateEnd(Stream);
    }
};
struct InflateGuard {
    z_stream *Stream;
    bool Active = true;
    ~InflateGuard() {
        if (Active)
            inflateEnd(Stream);
    }
};

} // namespace

int64_t ZLib_GetMaximumInflatedSize() {
    return MaximumInflatedSize;
}

// Holds until set again. With 0 or less, a stream that yields even one byte fails.
void ZLib_SetMaximumInflatedSize(int64_t maximumBytes) {
    MaximumInflatedSize = maximumBytes;
}

void ZLib_Deflate(KV_SeekableStreamSource source, KV_StreamSink sink, const ZLib_DeflateOptions &options) {
    KV_AssertText(0 <= options.CompressionLevel && options.CompressionLevel <= 9,
                  "0 <= Options.CompressionLevel and Options.CompressionLevel <= 9", SourceFile);
    // Reached with a bad level when the failed assertion returns: 12 becomes 9 and -1 becomes 0,
    // where zlib itself would read -1 as its default level.
    const int level =
        options.CompressionLevel < 0 ? 0 : (options.CompressionLevel > 9 ? 9 : options.CompressionLevel);
    Bytef in[ChunkSize];
    Bytef out[ChunkSize];
    // Zeroed, so zlib uses its own allocator and msg is null if the init fails.
    z_stream stream{};
    CheckResult(deflateInit(&stream, level), stream);
    DeflateGuard guard{&stream};
    for (;;) {
        FillInput(source, stream, in);
        // No input after a refill means the source is finished. Z_FINISH is repeated because
        // pending output may exceed one chunk. An empty source comes here in the first round and
        // still gives a complete stream.
        if (stream.avail_in == 0) {
            int result;
            do {
                stream.next_out = out;
                stream.avail_out = ChunkSize;
                result = CheckResult(deflate(&stream, Z_FINISH), stream);
                const int32_t produced = ChunkSize - static_cast<int32_t>(stream.avail_out);
                if (produced > 0)
                    sink.Put(out, produced);
            } while (result != Z_STREAM_END);
            guard.Active = false;
            CheckResult(deflateEnd(&stream), stream);
            return;
        }
        stream.next_out = out;
        stream.avail_out = ChunkSize;
        CheckResult(deflate(&stream, Z_NO_FLUSH), stream);
        // Often 0, as deflate() gathers input before it writes. If the buffer fills first, the
        // input left over is used in the next round.
        const int32_t produced = ChunkSize - static_cast<int32_t>(stream.avail_out);
        if (produced > 0)
            sink.Put(out, produced);
    }
}

void ZLib_Deflate(const KV_String &text, KV_StreamSink sink, const ZLib_DeflateOptions &options) {
    ZLib_Deflate(KV_CreateStringStreamSource(text), sink, options);
}

KV_String ZLib_Deflate(KV_SeekableStreamSource source, const ZLib_DeflateOptions &options) {
    KV_String result;
    ZLib_Deflate(source, KV_CreateStringStreamSink(result), options);
    return result;
}

KV_String ZLib_Deflate(const KV_String &text, const ZLib_DeflateOptions &options) {
    return ZLib_Deflate(KV_CreateStringStreamSource(text), options);
}

void ZLib_Inflate(KV_SeekableStreamSource source, KV_StreamSink sink) {
    Bytef in[ChunkSize];
    Bytef out[ChunkSize];
    z_stream stream{};
    CheckResult(inflateInit(&stream), stream);
    InflateGuard guard{&stream};
    int64_t written = 0;
    for (;;) {
        FillInput(source, stream, in);
        stream.next_out = out;
        stream.avail_out = ChunkSize;
        const int result = CheckInflateResult(inflate(&stream, Z_SYNC_FLUSH), stream, source);
        const int32_t produced = ChunkSize - static_cast<int32_t>(stream.avail_out);
        if (produced > 0) {
            // Counted before the chunk goes out, so the sink gets no more than the limit. With a
            // limit of 50000 and full chunks, 24 of them make 49152; the 25th makes 51200 and
            // throws.
            written += produced;
            if (written > MaximumInflatedSize)
                throw KV_Exception("Error in ZLib Compression Library",
                                   KV_String("The decompressed data exceeds the limit of ") +
                                       KV_ToString(static_cast<long long>(MaximumInflatedSize)) + " bytes.");
            sink.Put(out, produced);
        }
        // Checked after the output is passed on, as the last call can both produce bytes and end
        // the stream. Input beyond the stream's end stays behind in the buffer.
        if (result == Z_STREAM_END) {
            guard.Active = false;
            CheckResult(inflateEnd(&stream), stream);
            return;
        }
        // Data that needs a preset dictionary can never progress here: calling again would
        // repeat without end. No stream this system writes has one, so it is damage.
        if (result == Z_NEED_DICT)
            throw ZLib_DamagedDataException(ZLib_DamagedDataException::Fault::Corrupt,
                                            source.GetPosition() - int64_t(stream.avail_in),
                                            "Error number 2");
    }
}

void ZLib_Inflate(const KV_String &text, KV_StreamSink sink) {
    ZLib_Inflate(KV_CreateStringStreamSource(text), sink);
}

KV_String ZLib_Inflate(KV_SeekableStreamSource source) {
    KV_String result;
    ZLib_Inflate(source, KV_CreateStringStreamSink(result));
    return result;
}

KV_String ZLib_Inflate(const KV_String &text) {
    return ZLib_Inflate(KV_CreateStringStreamSource(text));
}
