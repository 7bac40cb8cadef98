#pragma once
// What the operations areas, the training routes and the airspace profiles share: the hash of an
// element array (its count, then each element), the copy of a sequence read from a case file into
// an array, and the writing and reading of an array as a registry sequence.

#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_RegistrySequence.h"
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

// A missing sequence gives an empty array.
template <class T, class Getter>
KV_Array<T> Dravik_GetArraySequence(const KV_RegistryFolder *folder, const KV_String &key, Getter getter,
                                    const T &itemDefault) {
    KV_Vector<T> read;
    KV_GetSequence<T>(folder, key, getter, itemDefault, read);
    KV_Array<T> values(read.GetNumElements());
    for (int32_t i = 0; i < read.GetNumElements(); ++i)
        values[i] = read[i];
    return values;
}
