#pragma once
// In-memory text building and whole-file text helpers. KV_StringStream is a string that is also a
// text formatter appending to itself: the usual way to build a message or a report.
// KV_TextOutputFileStream is a text formatter over a file; the free functions save a string as a
// file, append one to a file, and load a whole stream or file into a string.

#include "KV_SeekableStreamSink.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

#include <concepts>

class KV_SeekableStreamSource;
class KV_FileName;

class KV_StringStream : public KV_String, public KV_TextStreamFormatter {
public:
    explicit KV_StringStream(int32_t initialCapacity = 0);
    // A copy has the same text and a formatter of its own over the copy.
    KV_StringStream(const KV_StringStream &other);
    KV_StringStream &operator=(const KV_StringStream &other);
    KV_StringStream &operator=(const char *text);
    KV_StringStream &operator=(const KV_String &text);

    using KV_TextStreamFormatter::operator<<;
};

class KV_TextOutputFileStream : public KV_TextStreamFormatter {
public:
    // The options are those of KV_CreateFileStreamSink: 0 creates or replaces the file, 4 appends.
    KV_TextOutputFileStream(const KV_String &fileName, uint32_t options = 0);
    template <std::same_as<KV_FileName> F>
    KV_TextOutputFileStream(const F &fileName, uint32_t options = 0)
        : KV_TextOutputFileStream(fileName.GetPathName(), options) {}
};

void KV_SaveStringAsFile(const KV_String &text, const KV_String &fileName);
void KV_AppendStringToFile(const KV_String &text, const KV_String &fileName);
// The source's whole length from its current position, read in chunks of 32768 bytes.
KV_String KV_LoadStreamIntoString(KV_SeekableStreamSource source);
KV_String KV_LoadFileIntoString(const KV_String &fileName);
