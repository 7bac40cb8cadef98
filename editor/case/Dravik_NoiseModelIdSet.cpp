/*
 * Looks up the names and descriptions of noise models, and lists, compares and stores sets of
 * them. The lookups and the member listing both walk the Dravik_NoiseModels table, which therefore
 * fixes the order of every list. ContainsAll and GetUserReadableList are built on GetMembers,
 * while the registry functions bypass it and move the raw bits.
 */
#include "Dravik_NoiseModelIdSet.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Registry.h"

namespace {
constexpr char SourceFile[] = "editor/case/Dravik_Model";

// Matches a whole value, not single bits: Tessam and Rivvel combined make 3, which finds nothing.
// A result points into the constant table and stays valid.
const Dravik_NoiseModelInfo *FindModel(Dravik_NoiseModelIdType id) {
    for (const auto &model : Dravik_NoiseModels)
        if (model.Id == id)
            return &model;
    return nullptr;
}
} // namespace

KV_String Dravik_GetNoiseModelName_Unknown() {
    return "Unknown";
}

KV_String Dravik_NoiseModelIdToName(Dravik_NoiseModelIdType id) {
    const Dravik_NoiseModelInfo *model = FindModel(id);
    KV_AssertText(model, "false", SourceFile);
    // The null test covers the case where the assertion returns, and the caller then gets an empty
    // name.
    return model ? KV_String(model->Name) : KV_String();
}

KV_String Dravik_NoiseModelIdToDescription(Dravik_NoiseModelIdType id) {
    const Dravik_NoiseModelInfo *model = FindModel(id);
    KV_AssertText(model, "false", SourceFile);
    return model ? KV_String(model->Description) : KV_String();
}

KV_String Dravik_NoiseModelIdToNameAndDescription(Dravik_NoiseModelIdType id) {
    KV_String text = Dravik_NoiseModelIdToName(id);
    text.Append(" - ");
    text.Append(Dravik_NoiseModelIdToDescription(id));
    return text;
}

// Only models in the table are compared, so other bits in the other set are ignored. An empty
// other set gives true.
bool Dravik_NoiseModelIdSet::ContainsAll(const Dravik_NoiseModelIdSet &other) const {
    for (auto it = other.GetMembers(); it.IsValid(); it.Increment())
        if (!Contains(it.Value()))
            return false;
    return true;
}

KV_ReadOnlyIterator<Dravik_NoiseModelIdType> Dravik_NoiseModelIdSet::GetMembers() const {
    KV_Vector<Dravik_NoiseModelIdType> members;
    // Walking the table rather than the bits gives display order: bits 9 (Tessam 1, Orvat 8) list
    // Orvat before Tessam.
    for (const auto &model : Dravik_NoiseModels)
        if (Contains(model.Id))
            members.Append(model.Id);
    return KV_ReadOnlyIterator<Dravik_NoiseModelIdType>(
        new KV_AccumulatingIteratorReference<Dravik_NoiseModelIdType>(members));
}

KV_String Dravik_NoiseModelIdSet::GetUserReadableList() const {
    KV_String text;
    for (auto it = GetMembers(); it.IsValid(); it.Increment()) {
        // The separator goes before every name but the first, so bits 9 read "Orvat, Tessam".
        if (text.GetLength() > 0)
            text.Append(", ");
        text.Append(Dravik_NoiseModelIdToName(it.Value()));
    }
    return text.GetLength() > 0 ? text : KV_String("none");
}

// The enum values are thereby a storage format: renumbering a model would change the meaning of
// sets already stored.
void Dravik_SetNoiseModelIdSet(KV_RegistryFolder *folder, const KV_String &key,
                               const Dravik_NoiseModelIdSet &set) {
    KV_SetUInt32(folder, key, set.GetBits());
}

Dravik_NoiseModelIdSet Dravik_GetNoiseModelIdSet(const KV_RegistryFolder *folder, const KV_String &key,
                                                 const Dravik_NoiseModelIdSet &defaultSet) {
    // The stored bits are passed on without being masked here to the known models.
    return Dravik_NoiseModelIdSet(KV_GetUInt32(folder, key, defaultSet.GetBits()));
}
