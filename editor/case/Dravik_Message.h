#pragma once
// Messages of checks, imports and runs: a category, a text and the chunks concerned; titled sets of
// them with their hash and registry forms; and the generator that collects the messages of one
// activity, merging equal texts into one message that names all their chunks.

#include "KV_List.h"
#include "KV_MD4.h"
#include "KV_Map.h"
#include "KV_Set.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class KV_RegistryFolder;

// A lower value is more severe. A stored number outside the table is kept as it is.
enum Dravik_MessageCategoryType : int32_t {
    Dravik_MessageCategory_Error = 0,
    Dravik_MessageCategory_Warning = 1,
    Dravik_MessageCategory_Success = 2,
    Dravik_MessageCategory_Important = 3,
    Dravik_MessageCategory_Note = 4,
    Dravik_MessageCategory_Tip = 5,
};

// Passed in place of a chunk id, marks a message text as ready document markup.
const KV_UID &Dravik_MessageFormatted();

struct Dravik_Message {
    Dravik_MessageCategoryType Category = Dravik_MessageCategory_Warning;
    KV_String Description;
    bool Formatted = false;
    KV_List<KV_UID> ChunkIds;
    // The field of the named chunk that the message is about, by its key in the chunk's field list
    // and, for a field of a list's element, the element's place counted from one
    // ("Segments/3/Distance"); empty for a message about no one field. Stored only when set, so a
    // file of an earlier version reads with none, and hashed only when set, so the digests of such
    // messages stay as they were.
    KV_String FieldKey;
};

class Dravik_MessageSet {
public:
    const KV_String &GetTitle() const { return Title; }
    void SetTitle(const KV_String &title) { Title = title; }
    const KV_String &GetRegenerationInstructions() const { return RegenerationInstructions; }
    void SetRegenerationInstructions(const KV_String &text) { RegenerationInstructions = text; }
    // The stamp of the case state the set was made from; it feeds no checksum.
    const KV_UID &GetCaseStateChecksum() const { return CaseStateChecksum; }
    void SetCaseStateChecksum(const KV_UID &checksum) const { CaseStateChecksum = checksum; }
    void AddMessage(const Dravik_Message &message) { Messages.AddToTail(message); }
    bool AreAnyMessages() const { return !Messages.IsEmpty(); }
    KV_ReadOnlyIterator<Dravik_Message> GetMessages() const { return Messages.GetIterator(); }

private:
    KV_String Title;
    KV_String RegenerationInstructions;
    mutable KV_UID CaseStateChecksum;
    KV_List<Dravik_Message> Messages;
};

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_Message &message);
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_MessageSet &set);

void Dravik_SetMessage(KV_RegistryFolder *folder, const KV_String &key, const Dravik_Message &message);
Dravik_Message Dravik_GetMessage(const KV_RegistryFolder *folder, const KV_String &key,
                                 const Dravik_Message &defaultMessage);
void Dravik_SetMessageSet(KV_RegistryFolder *folder, const KV_String &key, const Dravik_MessageSet &set);
Dravik_MessageSet Dravik_GetMessageSet(const KV_RegistryFolder *folder, const KV_String &key,
                                       const Dravik_MessageSet &defaultSet);

struct Dravik_MessageSetGenerator_MessageInfo {
    Dravik_MessageCategoryType Category = Dravik_MessageCategory_Warning;
    KV_String Text;
    bool Formatted = false;
    KV_List<KV_UID> ChunkIds;
    KV_Set<KV_UID> ChunkIdSet;
    KV_String FieldKey;
    // The order in which distinct messages were first added; -1 in a record just made.
    int32_t SequenceNumber = -1;
};

class Dravik_MessageSetGenerator {
public:
    Dravik_MessageSetGenerator(const KV_String &title = KV_String(),
                               const KV_String &regenerationInstructions = KV_String())
        : Title(title), RegenerationInstructions(regenerationInstructions) {}
    Dravik_MessageSetGenerator(const Dravik_MessageSetGenerator &) = delete;
    Dravik_MessageSetGenerator &operator=(const Dravik_MessageSetGenerator &) = delete;

    void AddMessage(Dravik_MessageCategoryType category, const KV_String &text, const KV_UID &id1 = KV_UID(),
                    const KV_UID &id2 = KV_UID());
    void AddError(const KV_String &text, const KV_UID &id1 = KV_UID(), const KV_UID &id2 = KV_UID()) {
        AddMessage(Dravik_MessageCategory_Error, text, id1, id2);
    }
    void AddWarning(const KV_String &text, const KV_UID &id1 = KV_UID(), const KV_UID &id2 = KV_UID()) {
        AddMessage(Dravik_MessageCategory_Warning, text, id1, id2);
    }
    void AddSuccess(const KV_String &text, const KV_UID &id1 = KV_UID(), const KV_UID &id2 = KV_UID()) {
        AddMessage(Dravik_MessageCategory_Success, text, id1, id2);
    }
    void AddImportant(const KV_String &text, const KV_UID &id1 = KV_UID(), const KV_UID &id2 = KV_UID()) {
        AddMessage(Dravik_MessageCategory_Important, text, id1, id2);
    }
    void AddNote(const KV_String &text, const KV_UID &id1 = KV_UID(), const KV_UID &id2 = KV_UID()) {
        AddMessage(Dravik_MessageCategory_Note, text, id1, id2);
    }
    void AddTip(const KV_String &text, const KV_UID &id1 = KV_UID(), const KV_UID &id2 = KV_UID()) {
        AddMessage(Dravik_MessageCategory_Tip, text, id1, id2);
    }
    void AddChunkIdToLastMessage(const KV_UID &id);
    void AddChunkIdsToLastMessage(KV_ReadOnlyIterator<KV_UID> ids);
    // The field the last message is about (Dravik_Message::FieldKey), for its go-to link.
    void SetFieldKeyOfLastMessage(const KV_String &key);

    // The lowest category present, or 6 for no message.
    int32_t GetMinimumMessageCategory() const;
    bool ContainsErrors() const { return GetMinimumMessageCategory() < 1; }
    bool ContainsErrorsOrWarnings() const { return GetMinimumMessageCategory() < 2; }
    // How many errors were added, each time counted (an error added twice is one message): a part
    // of a run asks whether it added one.
    int32_t GetNumErrorsAdded() const { return NumErrorsAdded; }
    Dravik_MessageSet GetMessageSet() const;

private:
    KV_String Title;
    KV_String RegenerationInstructions;
    KV_Map<KV_UID, Dravik_MessageSetGenerator_MessageInfo> Messages;
    int32_t NumMessages = 0;
    int32_t NumErrorsAdded = 0;
    Dravik_MessageSetGenerator_MessageInfo *LastMessageInfo = nullptr;
};
