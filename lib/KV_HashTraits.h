#pragma once
// How the hash containers hash and match their keys: strings by their string hash and equality,
// case-insensitive strings ignoring case, numbers, pointers and small key structures by
// KV_Quick32BitHash and operator==. A key type of another unit specializes KV_HashTraits.

#include "KV_Quick32BitHash.h"
#include "KV_String.h"

template <class K> struct KV_HashTraits {
    static uint32_t Hash(const K &key) { return KV_Quick32BitHash(key); }
    static bool Equal(const K &a, const K &b) { return a == b; }
};

template <class P> struct KV_HashTraits<P *> {
    static uint32_t Hash(P *key) { return KV_Quick32BitHash(static_cast<const void *>(key)); }
    static bool Equal(P *a, P *b) { return a == b; }
};

template <> struct KV_HashTraits<KV_String> {
    static uint32_t Hash(const KV_String &key) { return key.Hash(KV_String::CaseCompare_Sensitive); }
    static bool Equal(const KV_String &a, const KV_String &b) { return a == b; }
};

template <> struct KV_HashTraits<KV_CaseInsensitiveString> {
    static uint32_t Hash(const KV_CaseInsensitiveString &key) {
        return key.KV_String::Hash(KV_String::CaseCompare_Ignore);
    }
    static bool Equal(const KV_CaseInsensitiveString &a, const KV_CaseInsensitiveString &b) {
        return a.CompareTo(b, KV_String::CaseCompare_Ignore) == 0;
    }
};
