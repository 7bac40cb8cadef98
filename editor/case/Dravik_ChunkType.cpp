/*
 * Registers the chunk-type descriptors, lists them in order and finds them by UID. Constructing a
 * descriptor enters it in a list and in a map; the first listing sorts the list, closes the
 * registry and fills the vector from which the filtered lists are drawn. Lookup by UID uses the
 * map alone and closes nothing. The registry holds plain pointers and owns no descriptor, so each
 * must live as long as the registry is used. Group symbols, and the noise-model test for types
 * limited to some models, also depend on the current case.
 */
#include "Dravik_ChunkType.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_Assert.h"
#include "KV_List.h"
#include "KV_Map.h"

namespace {
constexpr char SourceFile[] = "editor/case/Dravik_ChunkType";

// Orders descriptors by display order, then by name in natural order.
struct RegisteredTypeRef {
    const Dravik_ChunkType *Type;
    // Index 5 comes before index 10 whatever the names; at equal indexes "Site 2" comes before
    // "Site 10".
    bool operator<(const RegisteredTypeRef &other) const {
        if (Type->GetDisplayOrderIndex() != other.Type->GetDisplayOrderIndex())
            return Type->GetDisplayOrderIndex() < other.Type->GetDisplayOrderIndex();
        return Dravik_NameCompare(Type->GetName(), other.Type->GetName()) < 0;
    }
};

// A static inside a function is built on first use. Descriptors that are static objects of other
// units may register before this unit's own statics are initialized, so a list at namespace scope
// might not exist yet.
KV_List<RegisteredTypeRef> &GetRegisteredTypesList() {
    static KV_List<RegisteredTypeRef> list;
    return list;
}

KV_Map<KV_UID, const Dravik_ChunkType *> &GetRegisteredTypeIdToTypeMap() {
    static KV_Map<KV_UID, const Dravik_ChunkType *> map;
    return map;
}

// Initialized with a constant, so it already reads false when the first static descriptor
// registers. Once true it is not reset.
bool RegisteredTypesSorted = false;

using TypeVector = KV_Vector<const Dravik_ChunkType *>;

const TypeVector &GetSortedTypes() {
    static TypeVector sorted;
    // The vector is filled only in the call that closes the registry; later calls return it
    // unchanged, which lets the filtered caches rely on it.
    if (!RegisteredTypesSorted) {
        KV_Sort(GetRegisteredTypesList());
        RegisteredTypesSorted = true;
        for (auto it = GetRegisteredTypesList().GetIterator(); it.IsValid(); it.Increment())
            sorted.Append(it.Value().Type);
    }
    return sorted;
}

KV_ReadOnlyIterator<const Dravik_ChunkType *> IterateOver(const TypeVector &types) {
    return KV_ReadOnlyIterator<const Dravik_ChunkType *>(
        new KV_AccumulatingIteratorReference<const Dravik_ChunkType *>(types));
}

// Each caller passes a static cache of its own, as the first filter to fill it decides its content
// for good. An empty cache means not yet filled, so a filter that no type passes is simply run
// again on each call. The order of the sorted types is kept.
template <class Pass> const TypeVector &Select(TypeVector &cache, Pass pass) {
    if (cache.GetNumElements() == 0) {
        const TypeVector &all = GetSortedTypes();
        for (int32_t i = 0; i < all.GetNumElements(); ++i)
            if (pass(*all[i]))
                cache.Append(all[i]);
    }
    return cache;
}

KV_String LowerCaseKeepingVTOL(const KV_String &text) {
    KV_String lower = KV_ToLower(text);
    // Only a leading "VTOL" in capitals is restored: "VTOL Tracks" becomes "VTOL tracks". The
    // length is tested first, so shorter names are not cut or indexed past their end.
    if (text.GetLength() >= 4 && text.Left(4) == "VTOL")
        for (int32_t i = 0; i < 4; ++i)
            lower[i] = text[i];
    return lower;
}
} // namespace

Dravik_ChunkType::Dravik_ChunkType(const KV_UID &id, const KV_String &name, const KV_String &pluralName,
                                   InstanceNumberType instanceNumber, CategoryType category,
                                   Dravik_NoiseModelIdSet noiseModels, int32_t displayOrderIndex,
                                   const KV_String &helpTopics, int32_t maxNameLength)
    : Id(id), Name(name), PluralName(pluralName), InstanceNumber(instanceNumber), Category(category),
      NoiseModels(noiseModels), DisplayOrderIndex(displayOrderIndex), HelpTopics(helpTopics),
      MaxNameLength(maxNameLength) {
    // Runs last, when the fields that registration reads are set. The derived part of the object
    // is not constructed yet, so RegisterType must keep to the non-virtual getters here.
    RegisterType(this);
}

void Dravik_ChunkType::AddAvailableSortingAndFilteringKeys(
    KV_ReadOnlyValueIteratorFactory<KV_UID> &keys) const {
    keys.AddValue(Dravik_GetSortingAndFilteringKey_Name());
    keys.AddValue(Dravik_GetSortingAndFilteringKey_LongName());
}

void Dravik_ChunkType::AddTypeSpecificSymbols(
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const {
    // The current case is dereferenced unchecked, so one must exist before symbols are asked for.
    for (auto it = Dravik_GetGroups(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Group *group = it.Value();
        if (!group || !group->GetApplicableChunkTypes().Contains(Id))
            continue;
        // The symbol is named by the group's UID rather than its name, so renaming the group
        // leaves the symbol's name as it was.
        KV_String name(Dravik_GetGroupSymbolPrefix());
        name.Append(" ");
        name.Append(group->GetInstanceId().GetTextRepresentation());
        // Stripping comes before the length test, so a long name of spaces alone counts as empty
        // and the instance name is used instead.
        KV_String description = KV_Strip(group->GetLongName(), Strip_Both, ' ');
        if (description.GetLength() == 0)
            description = KV_Strip(group->GetInstanceName(), Strip_Both, ' ');
        symbols.AddValue(Dravik_SymbolInfo(name, description,
                                           Dravik_SymbolInfo::IncludeInSummaryTableFlag |
                                               Dravik_SymbolInfo::IncludeInDetailTableFlag,
                                           group->GetInstanceName()));
    }
}

void Dravik_ChunkType::AddGenericSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) {
    for (const Dravik_SymbolInfo *symbol :
         {&Dravik_Symbol_ObjectTypeName, &Dravik_Symbol_ObjectTypePluralName,
          &Dravik_Symbol_ObjectTypeNameAndObjectName, &Dravik_Symbol_ObjectName,
          &Dravik_Symbol_ObjectLongName, &Dravik_Symbol_ObjectNames, &Dravik_Symbol_ObjectNotes})
        symbols.AddValue(*symbol);
}

KV_String Dravik_ChunkType::GetLowerCaseName() const {
    return LowerCaseKeepingVTOL(Name);
}
KV_String Dravik_ChunkType::GetLowerCasePluralName() const {
    return LowerCaseKeepingVTOL(PluralName);
}

bool Dravik_ChunkType::ApplicableToCurrentlySelectedNoiseModels() const {
    // A type with all bits set applies whatever is selected, and this answer needs no current
    // case.
    if (NoiseModels == Dravik_NoiseModelIdSet(~0u))
        return true;
    // One shared model is enough: bits 0110 and a selection of 0100 leave 0100, so true; a
    // selection of 0001 leaves 0, so false.
    return (NoiseModels & Dravik_GetSelectedNoiseModels(*Dravik_GetCurrentCase())).GetBits() != 0;
}

void Dravik_ChunkType::RegisterType(const Dravik_ChunkType *type) {
    KV_AssertText(!RegisteredTypesSorted, "not RegisteredTypesSorted", SourceFile);
    // If the assertion lets execution go on, the late type is left out of both list and map. The
    // sorted vector and the filtered caches are already built and would not show it.
    if (RegisteredTypesSorted)
        return;
    auto &map = GetRegisteredTypeIdToTypeMap();
    // Tested before the list is touched, so a second descriptor with the same UID cannot appear
    // twice in the listings; the first stays listed.
    if (map.ContainsKey(type->GetId())) {
        map.AddNew(type->GetId(), type); // reports the duplicate
        return;
    }
    GetRegisteredTypesList().AddToTail(RegisteredTypeRef{type});
    map.AddNew(type->GetId(), type);
}

KV_ReadOnlyIterator<const Dravik_ChunkType *> Dravik_ChunkType::GetRegisteredTypes() {
    return IterateOver(GetSortedTypes());
}

// The first call of this or another filtered listing also closes the registry, through Select.
KV_ReadOnlyIterator<const Dravik_ChunkType *> Dravik_ChunkType::GetRegisteredTypes_User() {
    static TypeVector cache;
    return IterateOver(
        Select(cache, [](const Dravik_ChunkType &t) { return t.GetCategory() == Category_User; }));
}

KV_ReadOnlyIterator<const Dravik_ChunkType *> Dravik_ChunkType::GetRegisteredTypes_User_MultipleInstance() {
    static TypeVector cache;
    return IterateOver(Select(cache, [](const Dravik_ChunkType &t) {
        return t.GetCategory() == Category_User && t.GetInstanceNumber() == InstanceNumber_Multiple;
    }));
}

KV_ReadOnlyIterator<const Dravik_ChunkType *> Dravik_ChunkType::GetRegisteredTypes_User_SingleInstance() {
    static TypeVector cache;
    return IterateOver(Select(cache, [](const Dravik_ChunkType &t) {
        return t.GetCategory() == Category_User && t.GetInstanceNumber() == InstanceNumber_Single;
    }));
}

const Dravik_ChunkType *Dravik_ChunkType::GetTypeFromId(const KV_UID &id) {
    // This null is the answer for an unknown UID. The lookup also works while types are still
    // registering, but finds only those entered so far.
    const Dravik_ChunkType *type = nullptr;
    GetRegisteredTypeIdToTypeMap().GetValue(id, type);
    return type;
}

// Gives an iterator over no elements, so a caller can loop over the fields of every type in the
// same way.
KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> Dravik_NoChunkLinkFields() {
    return KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>(
        new KV_AccumulatingIteratorReference<Dravik_ChunkType_ChunkLinkFieldInfoType>());
}

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_OneChunkLinkField(const Dravik_ChunkType_ChunkLinkFieldInfoType &field) {
    KV_Vector<Dravik_ChunkType_ChunkLinkFieldInfoType> fields;
    fields.Append(field);
    return KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>(
        new KV_AccumulatingIteratorReference<Dravik_ChunkType_ChunkLinkFieldInfoType>(fields));
}
