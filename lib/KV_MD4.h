#pragma once
// KV_Hasher, the MD4 message digest of RFC 1320, whose digest is a KV_UID: objects feed their
// content to it to obtain a checksum that tells whether anything changed. A hasher is used once:
// feed it, then take GetHash. Numbers are fed as their little-endian bytes at their own width, a
// bool as one byte, strings as their characters with no length and no terminator.

#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

class KV_Hasher {
public:
    KV_Hasher();

    void Update(const void *data, int32_t count) {
        // Most pieces fed are a number or a short text that fits in the block being filled: they
        // are copied in here, and only a piece that completes a block goes to the transform.
        const uint32_t index = (Count[0] >> 3) & 0x3F;
        if (count > 0 && static_cast<uint32_t>(count) < 64 - index && !HashComputed) {
            std::memcpy(Buffer + index, data, static_cast<size_t>(count));
            const uint32_t bits = static_cast<uint32_t>(count) << 3;
            if ((Count[0] += bits) < bits)
                ++Count[1];
            return;
        }
        UpdateAcrossBlocks(data, count);
    }
    // Whether the other hasher has been fed the same bytes as this one (as far as the digest can
    // tell), so that copying this one stands for feeding the other what this one is fed next.
    bool HasSameStateAs(const KV_Hasher &other) const;
    // Finishes the digest on the first call; no Update may follow.
    KV_UID GetHash();

private:
    uint32_t State[4];
    uint32_t Count[2];
    unsigned char Buffer[64];
    unsigned char Digest[16];
    bool HashComputed;

    void Transform(const unsigned char *block);
    void UpdateAcrossBlocks(const void *data, int32_t count);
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
