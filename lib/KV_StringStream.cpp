/*
 * Joins strings to the stream layer in both directions. A string stream is its own output target:
 * its formatter writes to a sink made over the same object. Saving writes to the sink of a file
 * replacement and then calls Replace, appending writes straight to a file sink, and loading copies
 * a source into one string chunk by chunk.
 */
#include "KV_StringStream.h"

#include "KVLOW_WINBASE.h"
#include "KV_Exception.h"
#include "KV_FileReplacement.h"
#include "KV_FileStreamSink.h"
#include "KV_FileStreamSource.h"
#include "KV_Format.h"
#include "KV_SeekableStreamSource.h"
#include "KV_StackTrace.h"

#include <w32_kernel.h>

// KV_String is the first base, so the string exists before the sink that refers to it is made.
KV_StringStream::KV_StringStream(int32_t initialCapacity)
    : KV_String(initialCapacity), KV_TextStreamFormatter(KV_CreateStringStreamSink(*this)) {}

// The sink is made over the new object, so output to the copy does not land in the other string.
KV_StringStream::KV_StringStream(const KV_StringStream &other)
    : KV_String(static_cast<const KV_String &>(other)),
      KV_TextStreamFormatter(KV_CreateStringStreamSink(*this)) {}

// Only the text is assigned; the formatter stays bound to this object.
KV_StringStream &KV_StringStream::operator=(const KV_StringStream &other) {
    KV_String::operator=(static_cast<const KV_String &>(other));
    return *this;
}

KV_StringStream &KV_StringStream::operator=(const char *text) {
    KV_String::operator=(text);
    return *this;
}

KV_StringStream &KV_StringStream::operator=(const KV_String &text) {
    KV_String::operator=(text);
    return *this;
}

KV_TextOutputFileStream::KV_TextOutputFileStream(const KV_String &fileName, uint32_t options)
    : KV_TextStreamFormatter(KV_CreateFileStreamSink(fileName, options)) {}

void KV_SaveStringAsFile(const KV_String &text, const KV_String &fileName) {
    KV_SaveStringAsFile(text, fileName, 0);
}

void KV_SaveStringAsFile(const KV_String &text, const KV_String &fileName, uint32_t options) {
    KV_TRACE_FUNCTION();
    KV_FileReplacementOptions replacementOptions;
    if (options & KV_FileStreamSinkOption_Temporary)
        replacementOptions.Durability = KV_ReplacementDurability::None;
    KV_FileReplacement replacement(fileName, replacementOptions);
    // A failed write says so itself, with the file asked for and the system's reason.
    KV_SeekableStreamSink sink = replacement.OpenSink();
    // An empty text skips the Put, but the replacement below still runs.
    if (!text.IsEmpty())
        sink.Put(text.GetCharPtr(), text.GetLength());
    if (!replacement.Replace())
        throw KV_Exception("Error occurred while writing to file",
                           KV_DescribeWriteError(KV_FileStreamPathName(fileName), ::GetLastError()));
}

void KV_AppendStringToFile(const KV_String &text, const KV_String &fileName) {
    KV_SeekableStreamSink sink = KV_CreateFileStreamSink(fileName, 4);
    sink.Put(text.GetCharPtr(), text.GetLength());
}

KV_String KV_LoadStreamIntoString(KV_SeekableStreamSource source) {
    const int64_t length = source.GetLength() - source.GetPosition();
    // A string counts its characters in 32 bits; a larger stream cannot be held in one.
    if (length > INT32_MAX - 16)
        throw KV_Exception(
            "Stream too large",
            KV_Format("The data of {$1} bytes is too large to be loaded into memory as text.", length));
    // The limit above leaves room for the 16 extra characters in an int32_t. A length of zero or
    // less skips the loop and gives an empty string.
    KV_String result(static_cast<int32_t>(length > 0 ? length + 16 : 16));
    constexpr int32_t ChunkSize = 32768;
    char buffer[ChunkSize];
    int64_t read = 0;
    while (read < length) {
        // The last chunk is cut to what remains: 70000 bytes arrive as 32768, 32768 and 4464.
        const int32_t chunk = length - read < ChunkSize ? static_cast<int32_t>(length - read) : ChunkSize;
        source.Get(buffer, chunk);
        result.Append(buffer, chunk);
        read += chunk;
    }
    return result;
}

KV_String KV_LoadFileIntoString(const KV_String &fileName) {
    return KV_LoadStreamIntoString(KV_CreateFileStreamSource(fileName, 0));
}
