#pragma once
// KV_Hasher, the MD4 message digest of RFC 1320, whose digest is a KV_UID: objects feed their
// content to it to obtain a checksum that tells whether anything changed. A hasher is used once:
// feed it, then take GetHash. Numbers are fed as their little-endian bytes at their own width, a
// bool as one byte, strings as their characters with no length and no terminator.

#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <type_traits>

class KV_Hasher {
public:
    KV_Hasher();

    void Update(const void *data, int32_t count);
    // Finishes the digest on the first call; no Update may follow.
    KV_UID GetHash();

private:
    uint32_t State[4];
    uint32_t Count[2];
    unsigned char Buffer[64];
    unsigned char Digest[16];
    bool HashComputed;

    void Transform(const unsigned char *block);
};

template <class T>
requires std::is_arithmetic_v<T> KV_Hasher &operator<<(KV_Hasher &h, T value) {
    h.Update(&value, sizeof value);
    return h;
}
inline KV_Hasher &operator<<(KV_Hasher &h, const KV_String &s) {
    h.Update(s.GetCharPtr(), s.GetLength());
    return h;
}
KV_Hasher &operator<<(KV_Hasher &h, const char *s);
