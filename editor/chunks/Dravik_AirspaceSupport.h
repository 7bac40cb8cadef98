#pragma once
// What the operations areas, the training routes and the airspace profiles share: the hash of an
// element array (its count, then each element), the copy of a sequence read from a case file into
// an array, the writing and reading of an array as a registry sequence, and the field kind of
// such an array.

#include "Dravik_ChunkFieldChecks.h"

#include "KV_Array.h"
#include "KV_FieldList.h"
#include "KV_MD4.h"
#include "KV_RegistrySequence.h"
#include "KV_ToString.h"
#include "KV_Vector.h"

template <class T> void Dravik_HashArray(KV_Hasher &h, const KV_Array<T> &values) {
    h << values.GetLength();
    for (int32_t i = 0; i < values.GetLength(); ++i)
        h << values[i];
}

template <class T, class Setter>
void Dravik_SetArraySequence(KV_RegistryFolder *folder, const KV_String &key, Setter setter,
                             const KV_Array<T> &values) {
    KV_Array<T> copy = values;
    KV_SetSequence<T>(folder, key, setter, copy.GetIterator());
}

// A missing sequence gives an empty array. A damaged field of an element is named by the
// element's place in the sequence ("Points/3/X"), not by the key the getter reads it under. The
// getter reads values out of each element in place, so that what it asked for is marked in the
// file's own tree and a key of an element that it does not know is found and kept.
template <class T, class Getter>
KV_Array<T> Dravik_GetArraySequence(const KV_RegistryFolder *folder, const KV_String &key, Getter getter,
                                    const T &itemDefault) {
    KV_Vector<T> read;
    KV_GetSequenceReadInPlace<T>(folder, key, Dravik_PlaceNamingGetter<Getter>(key, getter), itemDefault,
                                 read);
    KV_Array<T> values(read.GetNumElements());
    for (int32_t i = 0; i < read.GetNumElements(); ++i)
        values[i] = read[i];
    return values;
}

// An array stored as a registry sequence and hashed by its count, then each element. A missing
// sequence loads as the empty array; another array is the array without its last element, or one
// default element when it is empty.
template <class T, void (*SetElement)(KV_RegistryFolder *, const KV_String &, const T &),
          T (*GetElement)(const KV_RegistryFolder *, const KV_String &, const T &)>
KV_FieldKind<KV_Array<T>> Dravik_FieldKind_Array() {
    KV_FieldKind<KV_Array<T>> kind;
    kind.Save = [](KV_RegistryFolder *f, const KV_String &k, const KV_Array<T> &v) {
        Dravik_SetArraySequence(f, k, SetElement, v);
    };
    kind.Load = [](const KV_RegistryFolder *f, const KV_String &k, const KV_Array<T> &) {
        return Dravik_GetArraySequence(f, k, GetElement, T());
    };
    kind.Hash = Dravik_HashArray<T>;
    kind.Equal = KV_EqualByHash<KV_Array<T>, Dravik_HashArray<T>>;
    kind.Other = [](const KV_Array<T> &v) {
        const int32_t n = v.GetLength();
        KV_Array<T> other(n > 0 ? n - 1 : 1);
        for (int32_t i = 0; i + 1 < n; ++i)
            other[i] = v[i];
        return other;
    };
    return kind;
}
