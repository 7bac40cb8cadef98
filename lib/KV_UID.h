#pragma once
// KV_UID, the framework's 128-bit identifier: chunk types and instances, document types and every
// checksum are named by one. Four unsigned 32-bit words; the text form is eight groups of four
// lower-case hexadecimal digits separated by "-". GenerateUnique makes new identifiers as MD4
// digests of a per-run model value and a counter. KV_NamedUID pairs an identifier with a name.

#include "KV_HashTraits.h"
#include "KV_StackTrace.h"
#include "KV_String.h"

#include <cstdint>

class KV_TextStreamFormatter;
class KV_BinaryStreamFormatter;
class KV_BinaryStreamParser;
class KV_Hasher;
class KV_RegistryFolder;

class KV_UID {
public:
    KV_UID() = default;
    KV_UID(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) : Words{w0, w1, w2, w3} {}
    // Parses the text form; bad text raises "Error reading UID".
    explicit KV_UID(const KV_String &text);

    void SetToNull() { Words[0] = Words[1] = Words[2] = Words[3] = 0; }
    bool IsNull() const { return (Words[0] | Words[1] | Words[2] | Words[3]) == 0; }
    uint32_t GetWord(int32_t i) const { return Words[i & 3]; }

    uint32_t GetLower32Bits() const { return Words[3]; }
    uint64_t GetLower64Bits() const { return (static_cast<uint64_t>(Words[2]) << 32) | Words[3]; }
    uint64_t GetUpper64Bits() const { return (static_cast<uint64_t>(Words[0]) << 32) | Words[1]; }

    KV_String GetTextRepresentation() const;
    // "0x" and eight hexadecimal digits per word, separated by ", ", for source code.
    KV_String GetCTextRepresentation() const;
    // The UID of the text; for bad text a copy of the default when one is given, else the error.
    static KV_UID ParseTextRepresentation(const KV_String &text, const KV_UID *defaultUID);
    // A new identifier of this run, never null.
    static KV_UID GenerateUnique();

    friend bool operator==(const KV_UID &a, const KV_UID &b) {
        return a.Words[0] == b.Words[0] && a.Words[1] == b.Words[1] && a.Words[2] == b.Words[2] &&
               a.Words[3] == b.Words[3];
    }
    friend bool operator<(const KV_UID &a, const KV_UID &b);
    friend KV_UID operator^(const KV_UID &a, const KV_UID &b) {
        return KV_UID(a.Words[0] ^ b.Words[0], a.Words[1] ^ b.Words[1], a.Words[2] ^ b.Words[2],
                      a.Words[3] ^ b.Words[3]);
    }

private:
    uint32_t Words[4] = {0, 0, 0, 0};
};

inline bool operator!=(const KV_UID &a, const KV_UID &b) {
    return !(a == b);
}

// A UID naming a memory address: words 0, the high half, 3 and the low half.
KV_UID KV_PointerToUID(const void *address);

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_UID &uid);
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_UID &uid);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_UID &uid);
KV_Hasher &operator<<(KV_Hasher &h, const KV_UID &uid);

// Stored in a registry folder as its text form (with the registry's typed helpers, in
// KV_Registry.cpp, which also reads the older single-item form).
void KV_SetUID(KV_RegistryFolder *folder, const KV_String &key, const KV_UID &uid);
KV_UID KV_GetUID(const KV_RegistryFolder *folder, const KV_String &key, const KV_UID &defaultUID);

class KV_NamedUID {
public:
    KV_NamedUID() = default;
    KV_NamedUID(const KV_String &name, const KV_UID &uid) : Name(name), UID(uid) {}
    KV_String Name;
    KV_UID UID;
};

inline bool operator==(const KV_NamedUID &a, const KV_NamedUID &b) {
    return a.Name == b.Name && a.UID == b.UID;
}
inline bool operator!=(const KV_NamedUID &a, const KV_NamedUID &b) {
    return !(a == b);
}
KV_Hasher &operator<<(KV_Hasher &h, const KV_NamedUID &named);

// Stored as a sub-folder with the string "Name" and the UID "UID" (in KV_Registry.cpp).
void KV_SetNamedUID(KV_RegistryFolder *folder, const KV_String &key, const KV_NamedUID &named);
KV_NamedUID KV_GetNamedUID(const KV_RegistryFolder *folder, const KV_String &key,
                           const KV_NamedUID &defaultNamed);

template <> struct KV_StackTrace_TypeCodeOf<KV_UID> { static constexpr int32_t Value = 19; };
template <> struct KV_StackTrace_TypeCodeOf<KV_NamedUID> { static constexpr int32_t Value = 20; };

// Identifiers key hash containers directly (cache items, interned option bodies); their words are
// already well mixed, so two of them make the bucket hash.
template <> struct KV_HashTraits<KV_UID> {
    static uint32_t Hash(const KV_UID &key) { return key.GetWord(3) ^ key.GetWord(1); }
    static bool Equal(const KV_UID &a, const KV_UID &b) { return a == b; }
};
