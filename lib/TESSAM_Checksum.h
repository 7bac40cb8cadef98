#pragma once
// How value types feed texts to their checksums: each text's length (32 bits) before its
// characters, so that texts standing side by side cannot trade characters ("AB" + "C" and
// "A" + "BC") without the checksum, and with it equality, noticing. The noise datasets and the
// case model both hash their texts this way.

#include "KV_MD4.h"
#include "KV_String.h"

#include <cstdint>

inline KV_Hasher &TESSAM_HashText(KV_Hasher &h, const KV_String &text) {
    return h << static_cast<int32_t>(text.GetLength()) << text;
}
