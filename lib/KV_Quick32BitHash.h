#pragma once
// Cheap 32-bit hashes of numbers and pointers for the hash containers: the identity or a fold.

#include <cstdint>
#include <cstring>

inline uint32_t KV_Quick32BitHash(int16_t v) {
    return static_cast<uint32_t>(static_cast<int32_t>(v));
}
inline uint32_t KV_Quick32BitHash(uint16_t v) {
    return v;
}
inline uint32_t KV_Quick32BitHash(int32_t v) {
    return static_cast<uint32_t>(v);
}
inline uint32_t KV_Quick32BitHash(uint32_t v) {
    return v;
}
inline uint32_t KV_Quick32BitHash(long v) {
    return static_cast<uint32_t>(v);
}
inline uint32_t KV_Quick32BitHash(unsigned long v) {
    return static_cast<uint32_t>(v);
}
inline uint32_t KV_Quick32BitHash(long long v) {
    return static_cast<uint32_t>(v);
}
inline uint32_t KV_Quick32BitHash(unsigned long long v) {
    return static_cast<uint32_t>(v);
}
inline uint32_t KV_Quick32BitHash(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
inline uint32_t KV_Quick32BitHash(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits);
}
inline uint32_t KV_Quick32BitHash(const void *p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
