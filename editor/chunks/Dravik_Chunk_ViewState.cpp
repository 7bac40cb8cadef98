#include "Dravik_Chunk_ViewState.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_SortedWalk.h"
#include "Dravik_SubsystemManager.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "TESSAM_Checksum.h"

#include <vector>

namespace {
const KV_UID &ViewStateTypeId() {
    static const KV_UID id(KV_String("0176-c410-0000-cd7c-049d-5524-b4dc-c956"));
    return id;
}

class Dravik_ChunkType_ViewState : public Dravik_ChunkType {
public:
    Dravik_ChunkType_ViewState()
        : Dravik_ChunkType(ViewStateTypeId(), "View State", "View State", InstanceNumber_Single,
                           Category_System, Dravik_NoiseModelIdSet(~0u), 0, "", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_ViewState; }
};

const Dravik_ChunkType_ViewState ChunkType_ViewState;

Dravik_ViewId DefaultViewId() {
    return Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID());
}

const Dravik_SortingAndFilteringOptionsSet &GetDefaultValue_SortingAndFilteringOptionsSet() {
    static const Dravik_SortingAndFilteringOptionsSet set;
    return set;
}

struct SettingViewPair {
    KV_UID SettingId;
    Dravik_ViewId ViewId;
};

void Dravik_Set_UID_ViewId_Pair_Type(KV_RegistryFolder *folder, const KV_String &key,
                                     const SettingViewPair &pair) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetUID(sub, "ItemTypeSelectorSettingId", pair.SettingId);
    Dravik_SetViewId(sub, "ViewId", pair.ViewId);
}

SettingViewPair Dravik_Get_UID_ViewId_Pair_Type(const KV_RegistryFolder *folder, const KV_String &key,
                                                const SettingViewPair &defaultPair) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultPair;
    return {KV_GetUID(sub, "ItemTypeSelectorSettingId", KV_UID()),
            Dravik_GetViewId(sub, "ViewId", Dravik_ViewId())};
}

// The map's entries in ascending key order, for range loops.
template <class V>
std::vector<const KV_MapKeyValuePair<KV_UID, V> *> InKeyOrder(const KV_Map<KV_UID, V> &map) {
    const auto entries = Dravik_GetEntriesInKeyOrder(map);
    std::vector<const KV_MapKeyValuePair<KV_UID, V> *> result;
    for (int32_t i = 0; i < entries.GetNumElements(); ++i)
        result.push_back(entries[i]);
    return result;
}
} // namespace

KV_UID Dravik_GetViewStateChunkTypeId() {
    return ViewStateTypeId();
}

Dravik_Chunk_ViewState *Dravik_GetViewState(Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_ViewState *>(aCase.GetChunkByInstanceId(ViewStateTypeId()));
}

void Dravik_GoToView(const Dravik_ViewId &id) {
    Dravik_GetCaseUserInterface().GoToView(id);
}

void Dravik_PerformGoToView(const Dravik_ViewId &id) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    if (Dravik_Chunk_ViewState *state = aCase ? Dravik_GetViewState(*aCase) : nullptr)
        state->SetViewId(id);
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
}

Dravik_Chunk_ViewState::Dravik_Chunk_ViewState()
    : ViewId(DefaultViewId()), SortingAndFilteringOptions(GetDefaultValue_SortingAndFilteringOptionsSet()) {}

void Dravik_Chunk_ViewState::SetViewId(const Dravik_ViewId &id) {
    NoteUpdate();
    ViewId = id;
}

Dravik_ViewId
Dravik_Chunk_ViewState::Get_ViewId_For_ItemTypeSelectorSettingId(const KV_UID &settingId) const {
    Dravik_ViewId id;
    ItemTypeSelectorSetting.GetValue(settingId, id);
    return id;
}

void Dravik_Chunk_ViewState::Set_ViewId_For_ItemTypeSelectorSettingId(const KV_UID &settingId,
                                                                      const Dravik_ViewId &id) {
    NoteUpdate();
    ItemTypeSelectorSetting.AddOrUpdate(settingId, id);
}

void Dravik_Chunk_ViewState::SetSortingAndFilteringOptionsSet(
    const Dravik_SortingAndFilteringOptionsSet &set) {
    NoteUpdate();
    SortingAndFilteringOptions = set;
}

KV_String Dravik_Chunk_ViewState::GetListUserConfiguration(const KV_UID &settingId) const {
    KV_String configuration;
    if (ItemListConfiguration.GetValue(settingId, configuration))
        return configuration;
    return KV_RegistryFolder().WriteToString();
}

void Dravik_Chunk_ViewState::SetListUserConfiguration(const KV_UID &settingId,
                                                      const KV_String &configuration) {
    NoteUpdate();
    ItemListConfiguration.AddOrUpdate(settingId, configuration);
}

void Dravik_Chunk_ViewState::Hash(KV_Hasher &, KV_Hasher &list, KV_Hasher &full) const {
    full << ViewId.GetChecksum();
    for (const auto *entry : InKeyOrder(ItemTypeSelectorSetting))
        full << entry->Key << entry->Value.GetChecksum();
    list << SortingAndFilteringOptions;
    full << SortingAndFilteringOptions;
    for (const auto *entry : InKeyOrder(ItemListConfiguration)) {
        full << entry->Key;
        TESSAM_HashText(full, entry->Value);
    }
}

void Dravik_Chunk_ViewState::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    Dravik_SetViewId(folder, "ViewId", ViewId);
    Dravik_SetSortingAndFilteringOptionsSet(folder, "SortingAndFilteringOptions", SortingAndFilteringOptions,
                                            nullptr);
    KV_BinaryStreamFormatter data = folder->OpenBinaryDataForWriting("ItemListConfiguration");
    for (const auto *entry : InKeyOrder(ItemListConfiguration)) {
        data << entry->Key;
        data.PutString(entry->Value);
    }
    KV_Vector<SettingViewPair> pairs;
    for (const auto *entry : InKeyOrder(ItemTypeSelectorSetting))
        pairs.Append(SettingViewPair{entry->Key, entry->Value});
    KV_SetSequence<SettingViewPair>(
        folder, "ItemTypeSelectorSetting", Dravik_Set_UID_ViewId_Pair_Type,
        KV_ReadOnlyIterator<SettingViewPair>(new KV_AccumulatingIteratorReference<SettingViewPair>(pairs)));
}

void Dravik_Chunk_ViewState::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    ViewId = Dravik_GetViewId(folder, "ViewId", DefaultViewId());
    SortingAndFilteringOptions = Dravik_GetSortingAndFilteringOptionsSet(
        folder, "SortingAndFilteringOptions", GetDefaultValue_SortingAndFilteringOptionsSet(), nullptr);
    ItemListConfiguration = KV_Map<KV_UID, KV_String>();
    KV_BinaryStreamParser data = folder->OpenBinaryDataForReading("ItemListConfiguration");
    while (data.IsDataAvailable()) {
        KV_UID settingId;
        data >> settingId;
        ItemListConfiguration.AddOrUpdate(settingId, data.GetString());
    }
    ItemTypeSelectorSetting = KV_Map<KV_UID, Dravik_ViewId>();
    KV_Vector<SettingViewPair> pairs;
    KV_GetSequence<SettingViewPair>(folder, "ItemTypeSelectorSetting", Dravik_Get_UID_ViewId_Pair_Type,
                                    SettingViewPair{KV_UID(), Dravik_ViewId()}, pairs);
    for (int32_t i = 0; i < pairs.GetNumElements(); ++i)
        ItemTypeSelectorSetting.AddOrUpdate(pairs[i].SettingId, pairs[i].ViewId);
}
