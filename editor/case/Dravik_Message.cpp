/*
 * Collects messages, merges repeats, and converts messages and sets to hashes and registry
 * folders. The generator keeps one record for each pair of category and text, and a pointer to the
 * record last added to, through which later calls attach chunk ids or a field key. Those calls
 * therefore have to follow the AddMessage they belong to, before the next one moves the pointer.
 * GetMessageSet copies the records into a sorted set and leaves the generator as it was, so more
 * messages can be added afterwards.
 */
#include "Dravik_Message.h"

#include "Dravik_ChunkFieldChecks.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"
#include "TESSAM_Checksum.h"

namespace {
constexpr char SourceFile[] = "editor/case/Dravik_Message";

// Orders by severity first and by first appearance within a category: a warning added first and an
// error added second come out with the error on top. It only points at the generator's record, so
// it must not outlive the map entry.
struct SortedInfo {
    const Dravik_MessageSetGenerator_MessageInfo *Info;
    bool operator<(const SortedInfo &other) const {
        if (Info->Category != other.Info->Category)
            return Info->Category < other.Info->Category;
        return Info->SequenceNumber < other.Info->SequenceNumber;
    }
};

// The count goes in ahead of the ids to mark where the list ends, since a message may add its
// field key right after it. The order of the ids counts too: the same ids in another order are
// hashed as a different sequence.
void HashIdList(KV_Hasher &h, const KV_List<KV_UID> &ids) {
    int32_t count = 0;
    for (auto it = ids.GetIterator(); it.IsValid(); it.Increment())
        ++count;
    h << count;
    for (auto it = ids.GetIterator(); it.IsValid(); it.Increment())
        h << it.Value();
}

template <class T> KV_ReadOnlyIterator<T> IterateList(const KV_List<T> &list) {
    KV_Vector<T> elements;
    for (auto it = list.GetIterator(); it.IsValid(); it.Increment())
        elements.Append(it.Value());
    return KV_ReadOnlyIterator<T>(new KV_AccumulatingIteratorReference<T>(elements));
}
} // namespace

const KV_UID &Dravik_MessageFormatted() {
    static const KV_UID id(KV_String("003b-37cc-0000-ce3b-0496-2387-b9c6-99ea"));
    return id;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_Message &message) {
    h << static_cast<int32_t>(message.Category);
    TESSAM_HashText(h, message.Description);
    h << static_cast<uint8_t>(message.Formatted ? 1 : 0);
    HashIdList(h, message.ChunkIds);
    if (!message.FieldKey.IsEmpty())
        TESSAM_HashText(h, message.FieldKey);
    return h;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_MessageSet &set) {
    TESSAM_HashText(h, set.GetTitle());
    TESSAM_HashText(h, set.GetTitle());
    int32_t count = 0;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        ++count;
    h << count;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        h << it.Value();
    return h;
}

void Dravik_SetMessage(KV_RegistryFolder *folder, const KV_String &key, const Dravik_Message &message) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, "Category", message.Category);
    KV_SetString(sub, "Description", message.Description);
    KV_SetBool(sub, "Formatted", message.Formatted);
    KV_SetSequence<KV_UID>(sub, "ChunkIds", KV_SetUID, IterateList(message.ChunkIds));
    if (!message.FieldKey.IsEmpty())
        KV_SetString(sub, "FieldKey", message.FieldKey);
}

// The default is returned only when the whole folder is missing. In a folder that exists, each
// missing key gets its own fallback, such as an empty description, and nothing is taken from the
// default message.
Dravik_Message Dravik_GetMessage(const KV_RegistryFolder *folder, const KV_String &key,
                                 const Dravik_Message &defaultMessage) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultMessage;
    Dravik_Message message;
    // A category beyond the list would be shown and counted as none of them.
    message.Category = static_cast<Dravik_MessageCategoryType>(
        Dravik_GetInnerChoiceNumber(sub, "Category", Dravik_MessageCategory_Error,
                                    Dravik_MessageCategory_Error, Dravik_MessageCategory_Tip));
    message.Description = KV_GetString(sub, "Description", KV_String());
    message.Formatted = KV_GetBool(sub, "Formatted", false);
    KV_Vector<KV_UID> ids;
    KV_GetSequence<KV_UID>(sub, "ChunkIds", KV_GetUID, KV_UID(), ids);
    for (int32_t i = 0; i < ids.GetNumElements(); ++i)
        message.ChunkIds.AddToTail(ids[i]);
    message.FieldKey = KV_GetString(sub, "FieldKey", KV_String());
    return message;
}

void Dravik_SetMessageSet(KV_RegistryFolder *folder, const KV_String &key, const Dravik_MessageSet &set) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetString(sub, "Title", set.GetTitle());
    KV_SetString(sub, "RegenerationInstructions", set.GetRegenerationInstructions());
    KV_SetUID(sub, "CaseStateChecksum", set.GetCaseStateChecksum());
    // Each element is written by the same function as a single message, so the two stored forms
    // stay alike and GetMessageSet can read them back with Dravik_GetMessage.
    KV_SetSequence<Dravik_Message>(sub, "Messages", Dravik_SetMessage, set.GetMessages());
}

Dravik_MessageSet Dravik_GetMessageSet(const KV_RegistryFolder *folder, const KV_String &key,
                                       const Dravik_MessageSet &defaultSet) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultSet;
    Dravik_MessageSet set;
    set.SetTitle(KV_GetString(sub, "Title", KV_String()));
    set.SetRegenerationInstructions(KV_GetString(sub, "RegenerationInstructions", KV_String()));
    set.SetCaseStateChecksum(KV_GetUID(sub, "CaseStateChecksum", KV_UID()));
    KV_Vector<Dravik_Message> messages;
    KV_GetSequenceReadInPlace<Dravik_Message>(sub, "Messages", Dravik_GetMessage, Dravik_Message(), messages);
    for (int32_t i = 0; i < messages.GetNumElements(); ++i)
        set.AddMessage(messages[i]);
    return set;
}

void Dravik_MessageSetGenerator::AddMessage(Dravik_MessageCategoryType category, const KV_String &text,
                                            const KV_UID &id1, const KV_UID &id2) {
    // The record's key is a hash of category and text, so the same text as an error and as a
    // warning makes two messages. Chunk ids stay out of the key, which is what lets equal texts
    // about different chunks merge.
    KV_Hasher keyHasher;
    keyHasher << static_cast<int32_t>(category);
    TESSAM_HashText(keyHasher, text);
    Dravik_MessageSetGenerator_MessageInfo &info = Messages[keyHasher.GetHash()];
    LastMessageInfo = &info;
    // This counts before the check for a new record: the same error added twice raises the count
    // to 2 but makes one message.
    if (category == Dravik_MessageCategory_Error)
        ++NumErrorsAdded;
    // A negative number marks a record the map has just created. Numbers start at 1 and are not
    // renewed on a repeat, so a merged message keeps its first place.
    if (info.SequenceNumber < 0) {
        info.Category = category;
        info.Text = text;
        info.SequenceNumber = ++NumMessages;
    }
    AddChunkIdToLastMessage(id1);
    AddChunkIdToLastMessage(id2);
}

void Dravik_MessageSetGenerator::AddChunkIdToLastMessage(const KV_UID &id) {
    KV_AssertText(LastMessageInfo, "LastMessageInfo", SourceFile);
    if (!LastMessageInfo)
        return;
    // The marker is caught before the list is touched, so it sets the flag and is not stored as a
    // chunk id. Once set, the flag stays on for the merged message.
    if (id == Dravik_MessageFormatted()) {
        LastMessageInfo->Formatted = true;
        return;
    }
    // Null ids are dropped because AddMessage passes both of its ids on, even those the caller
    // left out. The set finds repeats, while the list keeps the order in which ids were added.
    if (id.IsNull() || LastMessageInfo->ChunkIdSet.Contains(id))
        return;
    LastMessageInfo->ChunkIds.AddToTail(id);
    LastMessageInfo->ChunkIdSet.Add(id);
}

void Dravik_MessageSetGenerator::SetFieldKeyOfLastMessage(const KV_String &key) {
    KV_AssertText(LastMessageInfo, "LastMessageInfo", SourceFile);
    if (LastMessageInfo)
        LastMessageInfo->FieldKey = key;
}

void Dravik_MessageSetGenerator::AddChunkIdsToLastMessage(KV_ReadOnlyIterator<KV_UID> ids) {
    for (; ids.IsValid(); ids.Increment())
        AddChunkIdToLastMessage(ids.Value());
}

int32_t Dravik_MessageSetGenerator::GetMinimumMessageCategory() const {
    // Starting one above the last category, Tip at 5, makes an empty generator pass neither
    // severity test. With a note (4) and a warning (1) the result is 1, so there are warnings but
    // no errors.
    int32_t minimum = 6;
    for (auto it = Messages.GetValueIterator(); it.IsValid(); it.Increment())
        if (it.Value().Category < minimum)
            minimum = it.Value().Category;
    return minimum;
}

Dravik_MessageSet Dravik_MessageSetGenerator::GetMessageSet() const {
    Dravik_MessageSet set;
    set.SetTitle(Title);
    set.SetRegenerationInstructions(RegenerationInstructions);
    KV_List<SortedInfo> records;
    for (auto it = Messages.GetValueIterator(); it.IsValid(); it.Increment())
        records.AddToTail(SortedInfo{&it.Value()});
    // The map is keyed by hash, so its own order says nothing about severity or order of adding;
    // the sort supplies both.
    KV_Sort(records);
    for (auto it = records.GetIterator(); it.IsValid(); it.Increment()) {
        Dravik_Message message;
        message.Category = it.Value().Info->Category;
        message.Description = it.Value().Info->Text;
        message.Formatted = it.Value().Info->Formatted;
        message.ChunkIds = it.Value().Info->ChunkIds;
        message.FieldKey = it.Value().Info->FieldKey;
        set.AddMessage(message);
    }
    return set;
}
