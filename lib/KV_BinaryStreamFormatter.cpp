#include "KV_BinaryStreamFormatter.h"

#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_Format.h"
#include "KV_SharedStrings.h"

#include <cstring>

namespace {

// Strings longer than this are read from sources of unknown length in pieces of this size, so a
// damaged count cannot allocate more than the data that actually arrives.
constexpr int32_t StringChunkSize = 1 << 20;

[[noreturn]] void ThrowBadCount(int32_t count) {
    throw KV_Exception(
        "Error reading binary stream",
        KV_Format("A binary stream holds the string length {$1}, which is not a valid length.", count));
}

} // namespace

void KV_BinaryStreamFormatter::PutString(const KV_String &s) {
    const int32_t n = s.GetLength();
    Sink.Put(&n, 4);
    Sink.Put(s.GetCharPtr(), n);
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const char *s) {
    const int32_t n = s ? static_cast<int32_t>(std::strlen(s)) : 0;
    f.PutInt32(n);
    f.GetSink().Put(s, n);
    return f;
}

KV_BinaryStreamParser::KV_BinaryStreamParser(const KV_StreamSource &source) : Source(source) {
    auto *seekable = dynamic_cast<KV_SeekableStreamSourceReference *>(Source.GetReference());
    // File sources report a read past their end themselves, naming the file; every other seekable
    // source lies in memory and only asserts, so reads from it are checked here first.
    if (seekable != nullptr && dynamic_cast<KV_FileStreamSourceReference *>(seekable) == nullptr &&
        dynamic_cast<KV_MemoryMappedFileStreamSourceReference *>(seekable) == nullptr)
        Bounded = seekable;
}

void KV_BinaryStreamParser::CheckRemaining(int64_t count) const {
    const int64_t position = Bounded->GetPosition();
    const int64_t remaining = Bounded->GetLength() - position;
    if (count > remaining)
        throw KV_Exception(
            "Error reading binary stream",
            KV_Format(
                "An attempt was made to read {$1} bytes at position {$2} of a binary stream, where only "
                "{$3} bytes remain.",
                count, position, remaining < 0 ? 0 : remaining));
}

void KV_BinaryStreamParser::ReadString(KV_String &target) {
    const int32_t n = GetInt32();
    if (n < 0)
        ThrowBadCount(n);
    ReadStringOfLength(n, target);
}

KV_String KV_BinaryStreamParser::GetSharedString(KV_SharedStrings &shared) {
    const int32_t n = GetInt32();
    if (n < 0)
        ThrowBadCount(n);
    KV_String text;
    if (n > KV_SharedStrings::MaximumLength) {
        ReadStringOfLength(n, text);
        return text;
    }
    char bytes[KV_SharedStrings::MaximumLength];
    Get(bytes, n);
    return shared.Get(bytes, n);
}

void KV_BinaryStreamParser::ReadStringOfLength(int32_t n, KV_String &target) {
    if (Bounded != nullptr)
        CheckRemaining(n);
    if (Bounded != nullptr || n <= StringChunkSize) {
        target.InsureDistinctAndEmpty(n);
        char *chars = target.GetBufferWithNoShrinkage(n);
        Source.Get(chars, n);
        target.SetLength(n);
        return;
    }
    KV_String result;
    KV_String piece(StringChunkSize);
    char *buffer = piece.GetBufferWithNoShrinkage(StringChunkSize);
    for (int32_t done = 0; done < n;) {
        const int32_t chunk = n - done < StringChunkSize ? n - done : StringChunkSize;
        Source.Get(buffer, chunk);
        result.Append(buffer, chunk);
        done += chunk;
    }
    target = result;
}

KV_String KV_BinaryStreamParser::GetString() {
    KV_String s;
    ReadString(s);
    return s;
}

KV_String KV_BinaryStreamParser::GetNullTerminatedString() {
    KV_String s;
    for (;;) {
        char c = 0;
        Get(&c, 1);
        if (c == 0)
            return s;
        s += c;
    }
}
