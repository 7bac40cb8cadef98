/*
 * Stores and finds again the links between chunks, and compares names in natural order. Writing a
 * link looks the chunk up in the case, so that its current name goes beside the UID; reading tries
 * the UID first, then the stored name under one or two types, then the default. Writer and reader
 * take their name keys from one per-thread cache, so both use the same spelling.
 */
#include "Dravik_ChunkLinks.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldChecks.h"

#include "KV_Map.h"
#include "KV_Registry.h"

#include <cctype>
#include <cstdint>

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the run of digits at i and moves i past it.
int64_t ReadDigitRun(const KV_String &text, int32_t &i) {
    const int32_t start = i;
    int64_t value = 0;
    while (i < text.GetLength() && IsDigit(text[i]))
        value = value * 10 + (text[i++] - '0');
    // The length test counts leading zeros: "00000007" gives 7, while "000000007", with nine
    // digits, gives 0.
    return i - start > 8 ? 0 : value;
}

KV_String KeyWithName(const KV_String &key) {
    KV_String name(key);
    name.Append("Name");
    return name;
}

// For the key "Site" the pair is "SiteName" and "PreviousSiteName". Folders already written hold
// these spellings, so changing one would lose the names stored there.
KV_String PreviousKey(const KV_String &key) {
    KV_String name("Previous");
    name.Append(key);
    name.Append("Name");
    return name;
}

// The keys a link stores beside its own: the linked chunk's name and the name remembered from
// before. Links are read under a few keys again and again, so each key's pair is made once (per
// thread, as the strings are not shared between threads).
struct LinkNameKeys {
    KV_String Name;
    KV_String PreviousName;
};

const LinkNameKeys &NameKeysOf(const KV_String &key) {
    thread_local KV_Map<KV_String, LinkNameKeys> made;
    if (const LinkNameKeys *found = made.GetPointerToValue(key))
        return *found;
    return made.AddNew(key, LinkNameKeys{KeyWithName(key), PreviousKey(key)});
}
} // namespace

int Dravik_NameCompare(const KV_String &a, const KV_String &b) {
    int32_t i = 0, j = 0;
    while (i < a.GetLength() && j < b.GetLength()) {
        const bool digitA = IsDigit(a[i]), digitB = IsDigit(b[j]);
        if (digitA != digitB)
            return digitA ? -1 : 1;
        if (digitA) {
            // Both calls move their index past the whole run, hence the continue without a step.
            // "Run 2" sorts before "Run 10" as 2 < 10; "Run 07" and "Run 7" compare equal, so 0
            // does not mean identical text.
            const int64_t va = ReadDigitRun(a, i), vb = ReadDigitRun(b, j);
            if (va != vb)
                return va < vb ? -1 : 1;
            continue;
        }
        // toupper needs a non-negative value, hence the unsigned cast. Comparing as signed char
        // puts bytes above 127 before the ASCII characters.
        const auto ca = static_cast<signed char>(std::toupper(static_cast<unsigned char>(a[i])));
        const auto cb = static_cast<signed char>(std::toupper(static_cast<unsigned char>(b[j])));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    const bool endA = i >= a.GetLength(), endB = j >= b.GetLength();
    if (endA && endB)
        return 0;
    // The name that ends first sorts first: "Pad" before "Pad 2".
    return endA ? -1 : 1;
}

void Dravik_SetIdAndName(KV_RegistryFolder *folder, const KV_String &key, const KV_UID &id,
                         const KV_String &name) {
    Dravik_SetStoredUID(folder, key, id);
    if (name.GetLength() > 0)
        KV_SetString(folder, NameKeysOf(key).Name, name);
}

void Dravik_GetIdAndName(const KV_RegistryFolder *folder, const KV_String &key, KV_UID &id, KV_String &name) {
    // An identifier that does not read is no link to another object of that name.
    id = Dravik_GetStoredUID(folder, key, KV_UID());
    name = KV_GetString(folder, NameKeysOf(key).Name, KV_String());
}

void Dravik_SetChunkId(KV_RegistryFolder *folder, const KV_String &key, const KV_UID &id,
                       const KV_String &previousName, Dravik_Case &aCase) {
    const Dravik_Chunk *linked = aCase.GetChunkByInstanceId(id);
    // When the case lacks the chunk, the UID is written without a name.
    Dravik_SetIdAndName(folder, key, id, linked ? linked->GetInstanceName() : KV_String());
    if (previousName.GetLength() > 0)
        KV_SetString(folder, NameKeysOf(key).PreviousName, previousName);
}

void Dravik_GetChunkId(KV_UID &id, KV_String &previousName, const KV_RegistryFolder *folder,
                       const KV_String &key, const KV_UID &defaultId, Dravik_Case &aCase,
                       const KV_UID &typeId1, const KV_UID &typeId2) {
    KV_String storedName;
    Dravik_GetIdAndName(folder, key, id, storedName);
    previousName = storedName;
    if (aCase.GetChunkByInstanceId(id)) {
        previousName = KV_GetString(folder, NameKeysOf(key).PreviousName, KV_String());
        return;
    }
    if (const Dravik_Chunk *byName = aCase.GetChunkByInstanceName(typeId1, storedName)) {
        // The caller gets the UID of the chunk found here, not the stored one, and previousName
        // stays the stored name.
        id = byName->GetInstanceId();
        return;
    }
    if (!typeId2.IsNull())
        if (const Dravik_Chunk *byName = aCase.GetChunkByInstanceName(typeId2, storedName)) {
            id = byName->GetInstanceId();
            return;
        }
    id = defaultId;
    // With nothing found, the remembered name wins, else the stored name is kept, so the lost
    // chunk's name can be written again by Dravik_SetChunkId.
    previousName = KV_GetString(folder, NameKeysOf(key).PreviousName, storedName);
}
