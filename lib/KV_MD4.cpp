/*
 * Computes an MD4 digest incrementally. Input gathers in a 64-byte buffer, and each full block is
 * mixed into the four state words by Transform. The bit count does double duty: it is the message
 * length that goes into the padding, and its low bits tell how full the buffer is. GetHash pads
 * through the same Update path and then closes the hasher to further input.
 */
#include "KV_MD4.h"

#include "KV_Assert.h"

#include <cstring>

namespace {

const char *const SourceFile = "lib/KV_MD4";

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (~x & z);
}
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (x & z) | (y & z);
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
inline uint32_t Rotate(uint32_t x, int s) {
    return (x << s) | (x >> (32 - s));
}

} // namespace

KV_Hasher::KV_Hasher()
    : State{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u}, Count{0, 0}, Buffer{}, Digest{},
      HashComputed(false) {}

// Reads exactly 64 bytes. Words are assembled byte by byte, so neither the alignment of the block
// nor the byte order of the machine matters.
void KV_Hasher::Transform(const unsigned char *block) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = static_cast<uint32_t>(block[4 * i]) | (static_cast<uint32_t>(block[4 * i + 1]) << 8) |
               (static_cast<uint32_t>(block[4 * i + 2]) << 16) |
               (static_cast<uint32_t>(block[4 * i + 3]) << 24);
    uint32_t a = State[0], b = State[1], c = State[2], d = State[3];

    static const int R1[4] = {3, 7, 11, 19};
    for (int i = 0; i < 16; i += 4) {
        a = Rotate(a + F(b, c, d) + x[i], R1[0]);
        d = Rotate(d + F(a, b, c) + x[i + 1], R1[1]);
        c = Rotate(c + F(d, a, b) + x[i + 2], R1[2]);
        b = Rotate(b + F(c, d, a) + x[i + 3], R1[3]);
    }
    static const int R2[4] = {3, 5, 9, 13};
    for (int i = 0; i < 4; ++i) {
        a = Rotate(a + G(b, c, d) + x[i] + 0x5a827999u, R2[0]);
        d = Rotate(d + G(a, b, c) + x[i + 4] + 0x5a827999u, R2[1]);
        c = Rotate(c + G(d, a, b) + x[i + 8] + 0x5a827999u, R2[2]);
        b = Rotate(b + G(c, d, a) + x[i + 12] + 0x5a827999u, R2[3]);
    }
    static const int R3[4] = {3, 9, 11, 15};
    // With the offsets 0, 8, 4 and 12 below, this visits the words as 0, 8, 4, 12, then 2, 10, 6,
    // 14, then 1, 9, 5, 13, then 3, 11, 7, 15.
    static const int Order3[4] = {0, 2, 1, 3};
    for (int k = 0; k < 4; ++k) {
        const int i = Order3[k];
        a = Rotate(a + H(b, c, d) + x[i] + 0x6ed9eba1u, R3[0]);
        d = Rotate(d + H(a, b, c) + x[i + 8] + 0x6ed9eba1u, R3[1]);
        c = Rotate(c + H(d, a, b) + x[i + 4] + 0x6ed9eba1u, R3[2]);
        b = Rotate(b + H(c, d, a) + x[i + 12] + 0x6ed9eba1u, R3[3]);
    }
    State[0] += a;
    State[1] += b;
    State[2] += c;
    State[3] += d;
}

// A finished hasher matches nothing, not even itself, because padding has already changed its
// state.
bool KV_Hasher::HasSameStateAs(const KV_Hasher &other) const {
    if (HashComputed || other.HashComputed || Count[0] != other.Count[0] || Count[1] != other.Count[1])
        return false;
    // Bytes beyond the filled part are leftovers of earlier blocks and must not be compared.
    const uint32_t filled = (Count[0] >> 3) & 0x3F;
    return std::memcmp(State, other.State, sizeof State) == 0 &&
           std::memcmp(Buffer, other.Buffer, filled) == 0;
}

void KV_Hasher::UpdateAcrossBlocks(const void *data, int32_t count) {
    KV_AssertText(!HashComputed, "not HashComputed", SourceFile);
    if (HashComputed || count <= 0)
        return;
    const auto *input = static_cast<const unsigned char *>(data);
    uint32_t index = (Count[0] >> 3) & 0x3F;
    const uint32_t bits = static_cast<uint32_t>(count) << 3;
    // An unsigned sum smaller than an addend has wrapped, which means a carry into the high word.
    if ((Count[0] += bits) < bits)
        ++Count[1];
    // The shift by 3 above dropped the top three bits of the count; they belong in the high word.
    Count[1] += static_cast<uint32_t>(count) >> 29;
    const uint32_t partLength = 64 - index;
    uint32_t i = 0;
    const uint32_t n = static_cast<uint32_t>(count);
    // With 60 bytes buffered and 10 arriving, the first 4 complete the block and the other 6 start
    // the next one.
    if (n >= partLength) {
        std::memcpy(Buffer + index, input, partLength);
        Transform(Buffer);
        for (i = partLength; i + 63 < n; i += 64)
            Transform(input + i);
        index = 0;
    }
    std::memcpy(Buffer + index, input + i, n - i);
}

KV_UID KV_Hasher::GetHash() {
    if (!HashComputed) {
        // The length is saved before padding, since Update counts the padding bytes as well.
        unsigned char bits[8];
        for (int i = 0; i < 4; ++i) {
            bits[i] = static_cast<unsigned char>(Count[0] >> (8 * i));
            bits[i + 4] = static_cast<unsigned char>(Count[1] >> (8 * i));
        }
        const uint32_t index = (Count[0] >> 3) & 0x3F;
        // Padding stops at byte 56 of a block to leave room for the 8 length bytes: index 3 takes
        // 53 bytes, and index 56 takes 64, spilling into another block.
        const uint32_t padLength = index < 56 ? 56 - index : 120 - index;
        static const unsigned char Padding[64] = {0x80};
        Update(Padding, static_cast<int32_t>(padLength));
        Update(bits, 8);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                Digest[4 * i + j] = static_cast<unsigned char>(State[i] >> (8 * j));
        // Later calls skip the padding and answer from the stored digest.
        HashComputed = true;
    }
    uint32_t w[4];
    for (int i = 0; i < 4; ++i)
        w[i] = (static_cast<uint32_t>(Digest[4 * i]) << 24) |
               (static_cast<uint32_t>(Digest[4 * i + 1]) << 16) |
               (static_cast<uint32_t>(Digest[4 * i + 2]) << 8) | Digest[4 * i + 3];
    return KV_UID(w[0], w[1], w[2], w[3]);
}

KV_Hasher &operator<<(KV_Hasher &h, const char *s) {
    if (s)
        h.Update(s, static_cast<int32_t>(std::strlen(s)));
    return h;
}
