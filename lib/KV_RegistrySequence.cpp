/*
 * Passes single items between a sequence and a scratch folder, where setters and getters reach
 * them under one fixed key. Storing moves the item into the sequence; reading shows either a
 * clone, which the folder then owns, or the item itself, which the loan takes out again.
 */
#include "KV_RegistrySequence.h"

#include "KV_RegistryBinaryStream.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

KV_RegistryItemSequence *KV_GetClearedSequence(KV_RegistryFolder *folder, const KV_String &key) {
    KV_RegistryItemSequence *sequence = folder->GetSequence(key);
    sequence->Clear();
    return sequence;
}

void KV_MoveSequenceItem(KV_RegistryFolder &scratch, KV_RegistryItemSequence *sequence) {
    static const KV_String itemKey(KV_SequenceItemKey);
    // A setter that wrote nothing under the item key adds no item, so later values stand one place
    // lower in the sequence.
    if (scratch.DoesExist(itemKey))
        sequence->AddItem(scratch.ReleaseOwnership(itemKey));
    // Whatever else a setter wrote is no part of the value.
    if (scratch.GetNumItems() > 0)
        scratch.DeleteAll();
}

void KV_CopySequenceItemIntoFolder(const KV_RegistryItemSequence &sequence, int32_t index,
                                   KV_RegistryFolder &scratch) {
    const KV_RegistryItem *item = sequence.GetItem(index);
    if (item == nullptr)
        return;
    // The sequence keeps its item: the getter reads a copy, equal to one made through the item's
    // binary form.
    static const KV_String itemKey(KV_SequenceItemKey);
    scratch.AddNewItem(itemKey, item->Clone());
}

KV_SequenceItemLoan::KV_SequenceItemLoan(const KV_RegistryItemSequence &sequence, int32_t index,
                                         KV_RegistryFolder &scratch)
    : Scratch(scratch) {
    KV_RegistryItem *item = sequence.GetItem(index);
    if (item == nullptr)
        return;
    static const KV_String itemKey(KV_SequenceItemKey);
    Scratch.AddNewItem(itemKey, item);
    Lent = true;
}

KV_SequenceItemLoan::~KV_SequenceItemLoan() {
    static const KV_String itemKey(KV_SequenceItemKey);
    // The returned pointer can be dropped because the sequence still owns the item; left in the
    // folder, it would have two owners.
    if (Lent)
        Scratch.ReleaseOwnership(itemKey);
}
