#pragma once
// The registry document type that the seed generator writes and the registry XML target reads.

#include "KV_UID.h"

inline constexpr const char *FuzzRegistryType = "FuzzSample";
inline const KV_UID &FuzzRegistryUID() {
    static const KV_UID uid(0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321);
    return uid;
}
