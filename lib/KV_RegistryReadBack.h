#pragma once
// Whether a value read from a registry document is written back as it was stored. A reader that
// keeps a file's values as it found them writes what it read and sets each written value beside
// the stored one: a value written otherwise was taken as another (clamped into its range, wrapped
// into a byte, a choice out of its list read as another, a text that does not read whole read as
// a default), and a value of another kind (a text where a number is read) as the default. Such a
// file is damaged; the two texts say what it holds and what it would be read as.

#include "KV_Registry.h"
#include "KV_String.h"

#include <optional>

struct KV_MisreadRegistryValue {
    // The stored item is of another kind than the one written there; the texts are then empty.
    bool OtherKind = false;
    // The stored value and the value it would be read as, as a refusal shows them (texts quoted).
    KV_String Stored;
    KV_String ReadAs;
};

// Whether the item holds one value: neither a folder nor a sequence.
bool KV_IsRegistryValue(const KV_RegistryItem &item);

// Whether the stored item is of another kind than the one written at its place, which its reader
// cannot have read and took the default for: a text where a number is read, a number where a
// folder or a sequence is, a folder where a value is. A stored item of a class no longer written
// (a float, a 16-bit number) is of the kind it is read widened into.
bool KV_IsStoredOfAnotherKind(const KV_RegistryItem &stored, const KV_RegistryItem &written);

// Nothing when the written value is the stored one, or where either item is a folder or a
// sequence (their items are set side by side one by one), or where the stored item is of a class
// no longer written (a float, a 16-bit number), which is read widened.
std::optional<KV_MisreadRegistryValue> KV_FindMisreadRegistryValue(const KV_RegistryItem &stored,
                                                                   const KV_RegistryItem &written);

// A value item as a refusal shows it: a number exact, a text quoted.
KV_String KV_RegistryValueText(const KV_RegistryItem &item);

// Where a reader of a registry met a stored value it cannot take, noted just before it throws, so
// that a caller offering to read the file with such values at their defaults knows the item: the
// folder that holds it and its key. Notes are kept only while a watch lives on the thread; the
// innermost watch sees them.
struct KV_UnreadableRegistryValue {
    const KV_RegistryFolder *Folder = nullptr;
    KV_String Key;
};
void KV_NoteUnreadableRegistryValue(const KV_RegistryFolder *folder, const KV_String &key);

// The path of the folder below the root ("Legend_Form/RootElement/Font", a sequence's elements
// numbered from 1; empty for the root itself), or nothing when the folder is not in the root's tree:
// where a noted unreadable value lies in the tree a reader was given.
std::optional<KV_String> KV_FindRegistryFolderPath(const KV_RegistryFolder &root,
                                                   const KV_RegistryFolder *folder);

class KV_UnreadableRegistryValueWatch {
public:
    KV_UnreadableRegistryValueWatch();
    KV_UnreadableRegistryValueWatch(const KV_UnreadableRegistryValueWatch &) = delete;
    KV_UnreadableRegistryValueWatch &operator=(const KV_UnreadableRegistryValueWatch &) = delete;
    ~KV_UnreadableRegistryValueWatch();
    // The value noted last, if any was.
    const std::optional<KV_UnreadableRegistryValue> &GetLastNoted() const { return Last; }

private:
    friend void KV_NoteUnreadableRegistryValue(const KV_RegistryFolder *, const KV_String &);
    KV_UnreadableRegistryValueWatch *Outer;
    std::optional<KV_UnreadableRegistryValue> Last;
};
