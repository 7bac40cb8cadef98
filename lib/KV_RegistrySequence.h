#pragma once
// Stores a run of values as a registry sequence and reads it back. Each value becomes one item
// made by the value's own registry setter, so a sequence holds exactly the items that a folder
// would hold for the value under a key; reading hands each item to the value's getter the same way.

#include "KV_Iterator.h"
#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_Vector.h"

// The key under which a setter writes, and a getter reads, one value of a sequence.
inline constexpr const char *KV_SequenceItemKey = "X";

// The sequence under the key, emptied, or a new one replacing whatever the key held.
KV_RegistryItemSequence *KV_GetClearedSequence(KV_RegistryFolder *folder, const KV_String &key);
// Moves what the setter wrote under the item key of the scratch folder into the sequence.
void KV_MoveSequenceItem(KV_RegistryFolder &scratch, KV_RegistryItemSequence *sequence);
// Puts a copy of the sequence's item under the item key of the empty scratch folder.
void KV_CopySequenceItemIntoFolder(const KV_RegistryItemSequence &sequence, int32_t index,
                                   KV_RegistryFolder &scratch);

// Shows the sequence's item under the item key of the empty scratch folder for as long as it
// lives, without a copy: the folder holds the item only on loan and hands it back when the loan
// ends, also when a getter reading it throws. The scratch folder must outlive the loan and is to
// be read only while the loan lasts.
class KV_SequenceItemLoan {
public:
    KV_SequenceItemLoan(const KV_RegistryItemSequence &sequence, int32_t index, KV_RegistryFolder &scratch);
    ~KV_SequenceItemLoan();
    KV_SequenceItemLoan(const KV_SequenceItemLoan &) = delete;
    KV_SequenceItemLoan &operator=(const KV_SequenceItemLoan &) = delete;

private:
    KV_RegistryFolder &Scratch;
    bool Lent = false;
};

// setter(folder, key, value) stores one value, as KV_SetDouble does.
template <class T, class Setter>
void KV_SetSequence(KV_RegistryFolder *folder, const KV_String &key, Setter setter,
                    KV_ReadOnlyIterator<T> values) {
    KV_RegistryItemSequence *sequence = KV_GetClearedSequence(folder, key);
    const KV_String itemKey(KV_SequenceItemKey);
    // One scratch folder serves every value: the move leaves it empty again.
    KV_RegistryFolder scratch;
    for (; values.IsValid(); values.Increment()) {
        setter(&scratch, itemKey, values.Value());
        KV_MoveSequenceItem(scratch, sequence);
    }
}

namespace KV_RegistrySequenceDetail {
template <bool InPlace, class T, class Getter>
bool GetSequence(const KV_RegistryFolder *folder, const KV_String &key, Getter &getter, const T &itemDefault,
                 KV_Vector<T> &values) {
    const KV_RegistryItemSequence *sequence = folder->GetSequenceIfExists(key);
    if (sequence == nullptr)
        return false;
    values.Clear();
    const KV_String itemKey(KV_SequenceItemKey);
    // One scratch folder serves every item: it holds one item, or its copy, at a time.
    KV_RegistryFolder scratch;
    for (int32_t i = 0; i < sequence->GetNumItems(); ++i) {
        if constexpr (InPlace) {
            const KV_SequenceItemLoan loan(*sequence, i, scratch);
            values.Append(getter(&scratch, itemKey, itemDefault));
        } else {
            KV_CopySequenceItemIntoFolder(*sequence, i, scratch);
            values.Append(getter(&scratch, itemKey, itemDefault));
            scratch.DeleteAll();
        }
    }
    return true;
}
} // namespace KV_RegistrySequenceDetail

// getter(folder, key, default) reads one value, as KV_GetDouble does. When a sequence stands under
// the key, its values replace the contents of values and the answer is true; otherwise values is
// left alone. The getter reads a copy of each item, which lists a folder's keys as a copy through
// the binary form would, so a getter may keep what it reads.
template <class T, class Getter>
bool KV_GetSequence(const KV_RegistryFolder *folder, const KV_String &key, Getter getter,
                    const T &itemDefault, KV_Vector<T> &values) {
    return KV_RegistrySequenceDetail::GetSequence<false>(folder, key, getter, itemDefault, values);
}

// The same for a getter that only reads values out of the item and keeps no part of it: the item
// is shown to it in place, without the copy.
template <class T, class Getter>
bool KV_GetSequenceReadInPlace(const KV_RegistryFolder *folder, const KV_String &key, Getter getter,
                               const T &itemDefault, KV_Vector<T> &values) {
    return KV_RegistrySequenceDetail::GetSequence<true>(folder, key, getter, itemDefault, values);
}
