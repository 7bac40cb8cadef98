#pragma once
// The framework's one binary value encoding: KV_BinaryStreamFormatter writes plain values to a
// stream sink and KV_BinaryStreamParser reads them back from a source, little-endian at each type's
// own width, with no tags, markers or padding. Registry streams, caches and case files consist of
// these values, so a reader must read exactly the types the writer wrote. The parser refuses counts
// and reads that go beyond the data that remains, so damaged input raises a KV_Exception.

#include "KV_SeekableStreamSource.h"
#include "KV_StreamSink.h"
#include "KV_String.h"

#include <cstdint>

class KV_SharedStrings;
#include <type_traits>

class KV_BinaryStreamFormatter {
public:
    explicit KV_BinaryStreamFormatter(const KV_StreamSink &sink) : Sink(sink) {}

    void PutUint8(uint8_t v) { Sink.Put(&v, 1); }
    void PutInt16(int16_t v) { Sink.Put(&v, 2); }
    void PutUint16(uint16_t v) { Sink.Put(&v, 2); }
    void PutInt32(int32_t v) { Sink.Put(&v, 4); }
    void PutUint32(uint32_t v) { Sink.Put(&v, 4); }
    void PutInt64(int64_t v) { Sink.Put(&v, 8); }
    void PutUint64(uint64_t v) { Sink.Put(&v, 8); }
    void PutFloat(float v) { Sink.Put(&v, 4); }
    void PutDouble(double v) { Sink.Put(&v, 8); }
    void PutBool(bool v) { PutUint8(v ? 1 : 0); }
    // A signed 32-bit byte count, then the bytes; no terminator.
    void PutString(const KV_String &s);
    // The bytes alone, with no count; nothing reads this form back.
    void PutLiteralText(const KV_String &s) { Sink.Put(s.GetCharPtr(), s.GetLength()); }

    KV_StreamSink &GetSink() { return Sink; }

private:
    KV_StreamSink Sink;
};

// The values are stored in the byte order of the machine, which must be little-endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the binary encoding is little-endian");

// The plain types of the encoding: every integer type, float and double at its own width (the
// framework's 32-bit long and int are both int32_t), char types as one byte and bool as 1 or 0.
template <class T>
concept KV_BinaryStreamPlainType =
    std::is_integral_v<T> || std::is_same_v<T, float> || std::is_same_v<T, double>;

template <KV_BinaryStreamPlainType T> KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, T v) {
    if constexpr (std::is_same_v<T, bool>)
        f.PutBool(v);
    else
        f.GetSink().Put(&v, sizeof v);
    return f;
}
inline KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_String &s) {
    f.PutString(s);
    return f;
}
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const char *s);

class KV_BinaryStreamParser {
public:
    explicit KV_BinaryStreamParser(const KV_StreamSource &source);

    uint8_t GetUint8() { return GetValue<uint8_t>(); }
    int16_t GetInt16() { return GetValue<int16_t>(); }
    uint16_t GetUint16() { return GetValue<uint16_t>(); }
    int32_t GetInt32() { return GetValue<int32_t>(); }
    uint32_t GetUint32() { return GetValue<uint32_t>(); }
    int64_t GetInt64() { return GetValue<int64_t>(); }
    uint64_t GetUint64() { return GetValue<uint64_t>(); }
    float GetFloat() { return GetValue<float>(); }
    double GetDouble() { return GetValue<double>(); }
    bool GetBool() { return GetUint8() != 0; }
    KV_String GetString();
    // Bytes up to a zero byte, which is consumed and not kept.
    KV_String GetNullTerminatedString();
    // Reads a string into the target; used by the string operator.
    void ReadString(KV_String &target);
    // Reads a string as ReadString does; a short one comes from the table, shared with the earlier
    // strings of the same bytes.
    KV_String GetSharedString(KV_SharedStrings &shared);

    // Reads exactly count bytes; a count beyond the data that remains raises a KV_Exception.
    void Get(void *buffer, int32_t count) {
        if (Bounded != nullptr)
            CheckRemaining(count);
        Source.Get(buffer, count);
    }
    bool IsDataAvailable() const { return Source.IsDataAvailable(); }
    KV_StreamSource &GetSource() { return Source; }

    template <class T> T GetValue() {
        T v;
        Get(&v, sizeof v);
        return v;
    }

private:
    KV_StreamSource Source;
    // The source's seekable reference when it is a block of memory (strings, raw memory,
    // resources); reads from it are checked before they are made.
    KV_SeekableStreamSourceReference *Bounded = nullptr;

    void CheckRemaining(int64_t count) const;
    // The characters of a string whose length n has been read.
    void ReadStringOfLength(int32_t n, KV_String &target);
};

template <KV_BinaryStreamPlainType T> KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, T &v) {
    if constexpr (std::is_same_v<T, bool>)
        v = p.GetUint8() != 0;
    else
        p.Get(&v, sizeof v);
    return p;
}
inline KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_String &s) {
    p.ReadString(s);
    return p;
}
