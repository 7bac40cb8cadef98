/*
 * Names the keys by which lists of chunks are sorted and filtered, and finds the value a chunk has
 * for a key. A key is a KV_UID of one of two kinds: a fixed one from the table below, or the
 * instance id of a group in the case. Most lookups try one kind and fall back to the other, so the
 * case has to be passed along even when the key turns out to be fixed. Nothing is cached here:
 * each call walks the table or the case's groups again, so a renamed group shows at once.
 */
#include "Dravik_SortingAndFilteringKeys.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"

#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "editor/case/Dravik_SortingAndFilteringKeys";

// A fixed key: the text of its UID and the label shown for it.
struct KeyInfo {
    const char *Id;
    // A name that starts with a blank follows the chunk type's name.
    const char *Name;
};

// Entries stand in the order of KeyIndex, which KeyId uses as a subscript. Moving both lists
// together is harmless, but changing an Id makes a key held elsewhere unknown to FixedKeyName.
constexpr KeyInfo Keys[] = {
    {"0012-c2ac-0000-cf8d-007d-9ebe-e771-475f", "UID"},
    {"0012-fac4-0000-ce03-0492-bdc7-4d85-002a", " Name"},
    {"004d-4d5c-0000-cfae-03dd-00a2-e6e2-6ff2", " Long Name"},
    {"0072-0f98-0000-d48c-0407-cf11-4371-19de", "New Aircraft Name"},
    {"0072-0f98-0000-d48c-0407-cf11-4371-19dd", "Substitution Aircraft"},
    {"0012-fac4-0000-ce03-0492-bdc7-4d85-002b", "Runway or Pad Name"},
    {"0012-c82c-0000-d37a-042a-9970-0375-c3df", "Area or Route Name"},
    {"0012-2c48-0000-ce04-03fa-83bf-82ad-4b82", "Static Pad Name"},
    {"012c-157c-0000-ce56-04be-19ff-71e8-c19a", "Navigational Aid Name"},
    {"0018-f9e0-0000-e35c-04cc-5710-8472-3fb5", "Target Name"},
    {"0012-fac4-0000-ce03-0492-bdc7-4d85-002c", "Flight Track Name"},
    {"0012-fac4-0000-ce03-0492-bdc7-4d85-002d", "Flight Track Type"},
    {"00b2-2e48-0000-da95-0332-a235-60b3-ee8a", "Flight Profile Name"},
    {"0012-fdd0-0000-d37a-0481-e16e-1e9f-beb2", "Airspace Profile Type"},
    {"0012-fac4-0000-ce03-0492-bdc7-4d85-002e", "Aircraft Name"},
    {"0012-0f9c-0000-cfa1-0407-ad93-1976-0440", "Engine Name"},
    {"0012-0f9c-0000-cfa1-0407-ad93-1976-0441", "Noise Suppressor Name"},
    {"0020-dbd8-0000-e35d-03da-690b-17fb-7799", "Munition Name"},
    {"0012-eed0-0000-cfbc-0491-84b7-a520-6f70", "History Event Date"},
    {"0012-eed0-0000-cfbc-0491-84b7-a520-6f71", "History Event Type"},
    {"0012-eed0-0000-cfbc-0491-84b7-a520-6f72", "History Event Contact"},
    {"0012-fac4-0000-ce03-0492-bdc7-4d85-0031", "Noise Model"},
};

// Positions in Keys. A new key goes at the same place in both lists; an enumerator without its
// entry would shift every later key to the wrong UID.
enum KeyIndex {
    Key_UID,
    Key_Name,
    Key_LongName,
    Key_NewAircraftName,
    Key_SubstitutionAircraft,
    Key_RunwayOrPadName,
    Key_AreaOrRouteName,
    Key_StaticPadName,
    Key_NavAidName,
    Key_TargetName,
    Key_FlightTrackName,
    Key_FlightTrackType,
    Key_FlightProfileName,
    Key_TrainingProfileType,
    Key_AircraftName,
    Key_EngineName,
    Key_NoiseSuppressorName,
    Key_MunitionName,
    Key_HistoryEventDate,
    Key_HistoryEventType,
    Key_HistoryEventContact,
    Key_NoiseModelName,
};

// Builds the UID from its text at each call, so this file holds no UID objects whose construction
// order could matter.
KV_UID KeyId(KeyIndex index) {
    return KV_UID(KV_String(Keys[index].Id));
}
} // namespace

KV_UID Dravik_GetSortingAndFilteringKey_UID() {
    return KeyId(Key_UID);
}
KV_UID Dravik_GetSortingAndFilteringKey_Name() {
    return KeyId(Key_Name);
}
KV_UID Dravik_GetSortingAndFilteringKey_LongName() {
    return KeyId(Key_LongName);
}
KV_UID Dravik_GetSortingAndFilteringKey_NewAircraftName() {
    return KeyId(Key_NewAircraftName);
}
KV_UID Dravik_GetSortingAndFilteringKey_SubstitutionAircraft() {
    return KeyId(Key_SubstitutionAircraft);
}
KV_UID Dravik_GetSortingAndFilteringKey_RunwayOrPadName() {
    return KeyId(Key_RunwayOrPadName);
}
KV_UID Dravik_GetSortingAndFilteringKey_AreaOrRouteName() {
    return KeyId(Key_AreaOrRouteName);
}
KV_UID Dravik_GetSortingAndFilteringKey_StaticPadName() {
    return KeyId(Key_StaticPadName);
}
KV_UID Dravik_GetSortingAndFilteringKey_NavAidName() {
    return KeyId(Key_NavAidName);
}
KV_UID Dravik_GetSortingAndFilteringKey_TargetName() {
    return KeyId(Key_TargetName);
}
KV_UID Dravik_GetSortingAndFilteringKey_FlightTrackName() {
    return KeyId(Key_FlightTrackName);
}
KV_UID Dravik_GetSortingAndFilteringKey_FlightTrackType() {
    return KeyId(Key_FlightTrackType);
}
KV_UID Dravik_GetSortingAndFilteringKey_FlightProfileName() {
    return KeyId(Key_FlightProfileName);
}
// The label shown for this key is "Airspace Profile Type", which differs from the name used in
// code.
KV_UID Dravik_GetSortingAndFilteringKey_TrainingProfileType() {
    return KeyId(Key_TrainingProfileType);
}
KV_UID Dravik_GetSortingAndFilteringKey_AircraftName() {
    return KeyId(Key_AircraftName);
}
KV_UID Dravik_GetSortingAndFilteringKey_EngineName() {
    return KeyId(Key_EngineName);
}
KV_UID Dravik_GetSortingAndFilteringKey_NoiseSuppressorName() {
    return KeyId(Key_NoiseSuppressorName);
}
KV_UID Dravik_GetSortingAndFilteringKey_MunitionName() {
    return KeyId(Key_MunitionName);
}
KV_UID Dravik_GetSortingAndFilteringKey_HistoryEventDate() {
    return KeyId(Key_HistoryEventDate);
}
KV_UID Dravik_GetSortingAndFilteringKey_HistoryEventType() {
    return KeyId(Key_HistoryEventType);
}
KV_UID Dravik_GetSortingAndFilteringKey_HistoryEventContact() {
    return KeyId(Key_HistoryEventContact);
}
KV_UID Dravik_GetSortingAndFilteringKey_NoiseModelName() {
    return KeyId(Key_NoiseModelName);
}

namespace {
// Walks the case's groups for the one whose instance id is the key; null means the key is no group
// of this case. The pointer is to the case's own group, not a copy.
const Dravik_Chunk_Group *FindGroup(const KV_UID &key, Dravik_Case &aCase) {
    for (auto it = Dravik_GetGroups(aCase); it.IsValid(); it.Increment())
        if (it.Value()->GetInstanceId() == key)
            return it.Value();
    return nullptr;
}

// True for an empty text and for one of blanks alone, such as "   ". Callers use it to tell a
// group's optional names that were left unfilled.
bool IsBlank(const KV_String &text) {
    return KV_Strip(text, Strip_Trailing, ' ').GetLength() == 0;
}

// The label of a fixed key, or an empty string when the key is not in the table, which callers
// take as the sign to look among the groups.
KV_String FixedKeyName(const KV_UID &key, const KV_UID &chunkTypeId) {
    for (const KeyInfo &info : Keys) {
        if (KV_UID(KV_String(info.Id)) != key)
            continue;
        // Labels without a leading blank do not depend on the chunk type, so the type is not
        // looked up for them and an unknown one does no harm.
        if (info.Name[0] != ' ')
            return info.Name;
        // With a type named "Runway", " Name" becomes "Runway Name": the leading blank of the
        // label is the separator.
        const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(chunkTypeId);
        KV_AssertText(type != nullptr, "Dravik_ChunkType::GetTypeFromId(ChunkTypeId) != nullptr", SourceFile);
        KV_String name = type ? type->GetName() : KV_String();
        name.Append(info.Name);
        return name;
    }
    return KV_String();
}

} // namespace

KV_String Dravik_GetSortingAndFilteringKeyName(const KV_UID &key, const KV_UID &chunkTypeId,
                                               Dravik_Case &aCase) {
    const KV_String fixed = FixedKeyName(key, chunkTypeId);
    if (fixed.GetLength() > 0)
        return fixed;
    if (const Dravik_Chunk_Group *group = FindGroup(key, aCase))
        return group->GetInstanceName();
    return KV_String();
}

KV_String Dravik_GetSortingAndFilteringKeyPluralName(const KV_UID &key, const KV_UID &chunkTypeId,
                                                     Dravik_Case &aCase) {
    // The group is asked first because it may carry a plural of its own. A blank one falls back to
    // the instance name with an "s", as fixed labels do: "Target Name" gives "Target Names".
    if (const Dravik_Chunk_Group *group = FindGroup(key, aCase))
        return IsBlank(group->GetPluralName()) ? group->GetInstanceName() + "s" : group->GetPluralName();
    return Dravik_GetSortingAndFilteringKeyName(key, chunkTypeId, aCase) + "s";
}

KV_String Dravik_GetSortingAndFilteringKeyLongName(const KV_UID &key, const KV_UID &chunkTypeId,
                                                   Dravik_Case &aCase) {
    const KV_String name = Dravik_GetSortingAndFilteringKeyName(key, chunkTypeId, aCase);
    // These three fixed keys get a hint after the label, two blanks apart, and return before the
    // groups are searched.
    if (key == Dravik_GetSortingAndFilteringKey_FlightTrackType())
        return name + "  (Arrival, Departure, etc.)";
    if (key == Dravik_GetSortingAndFilteringKey_TrainingProfileType())
        return name + "  (either MOA Profiles or MTR Profiles)";
    if (key == Dravik_GetSortingAndFilteringKey_NoiseModelName())
        return name + "  (Tessam, Kaldo, Orvat, etc.)";
    // Other fixed keys match no group and keep their plain label; a group with a blank long name
    // shows its instance name.
    if (const Dravik_Chunk_Group *group = FindGroup(key, aCase))
        return IsBlank(group->GetLongName()) ? group->GetInstanceName() : group->GetLongName();
    return name;
}

KV_ReadOnlyIterator<KV_UID> Dravik_GetAvailableSortingAndFilteringKeys(const KV_UID &chunkTypeId,
                                                                       Dravik_Case &aCase) {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(chunkTypeId);
    KV_AssertText(type != nullptr, "Dravik_ChunkType::GetTypeFromId(ChunkTypeId) != nullptr", SourceFile);
    KV_ReadOnlyValueIteratorFactory<KV_UID> keys;
    // The chunk type adds its own keys first, then come the groups that list this type as
    // applicable, in the order the case gives them.
    if (type)
        type->AddAvailableSortingAndFilteringKeys(keys);
    for (auto it = Dravik_GetGroups(aCase); it.IsValid(); it.Increment())
        if (it.Value()->GetApplicableChunkTypes().Contains(chunkTypeId))
            keys.AddValue(it.Value()->GetInstanceId());
    return keys.GetIterator();
}

KV_String Dravik_GetSortingAndFilteringKeyValue(const KV_UID &key, const Dravik_Chunk &chunk,
                                                Dravik_Case &aCase, bool showPreviousLinkName) {
    // The chunk is asked first, so a value it supplies itself wins over the group lookup. The UID
    // key is the exception: its answer is the instance id's text whatever the chunk returned.
    const KV_String answer = chunk.GetSortingAndFilteringKeyValue(key, aCase, showPreviousLinkName);
    if (key == Dravik_GetSortingAndFilteringKey_UID())
        return chunk.GetInstanceId().GetTextRepresentation();
    if (answer.GetLength() > 0)
        return answer;
    if (const Dravik_Chunk_Group *group = FindGroup(key, aCase)) {
        KV_UID item;
        // The chunk's settings hold, under the group's id, the id of the item it belongs to; the
        // group turns that id into the name.
        chunk.GetGroupSettings().GetValue(key, item);
        return group->GetItemNameFromItemId(item);
    }
    return KV_String();
}

KV_UID Dravik_ResolveSortingAndFilteringKeyByName(const KV_UID &stored, const KV_String &storedName,
                                                  const KV_UID &chunkTypeId, Dravik_Case &aCase) {
    // A key that still has a label is kept, even if that label now differs from storedName: the
    // name is only a fallback for a UID this case does not know.
    if (Dravik_GetSortingAndFilteringKeyName(stored, chunkTypeId, aCase).GetLength() > 0)
        return stored;
    // Checked before the search, because listing the keys of an unknown chunk type would raise the
    // assertion there.
    if (!Dravik_ChunkType::GetTypeFromId(chunkTypeId))
        return stored;
    // The first available key with the stored label wins, so of two groups with the same name the
    // earlier one is taken. With no match the stored key comes back unchanged, and the caller may
    // still hold a key without a label.
    for (auto it = Dravik_GetAvailableSortingAndFilteringKeys(chunkTypeId, aCase); it.IsValid();
         it.Increment())
        if (Dravik_GetSortingAndFilteringKeyName(it.Value(), chunkTypeId, aCase) == storedName)
            return it.Value();
    return stored;
}
