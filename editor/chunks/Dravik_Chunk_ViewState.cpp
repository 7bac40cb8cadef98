/*
 * Describes the four fields of the view state once, in a static field list, and sends
 * construction, saving, loading and hashing through that list. Two of the fields are maps, which
 * are walked in key order so that equal contents are stored and hashed alike. The setters call
 * NoteUpdate before they change a member. A move to another view is handed to the case's user
 * interface, and Dravik_PerformGoToView then writes the view into the current case's state.
 */
#include "Dravik_Chunk_ViewState.h"

#include "Dravik_ChunkFieldKinds.h"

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
// A function-local static is constructed on first use, so the id is ready when ChunkType_ViewState
// below is constructed, and for callers in other files that run during static initialization.
const KV_UID &ViewStateTypeId() {
    static const KV_UID id(KV_String("0176-c410-0000-cd7c-049d-5524-b4dc-c956"));
    return id;
}

class Dravik_ChunkType_ViewState : public Dravik_ChunkType {
public:
    // The set built from ~0u has every bit set, so the type is not confined to particular noise
    // models.
    Dravik_ChunkType_ViewState()
        : Dravik_ChunkType(ViewStateTypeId(), "View State", "View State", InstanceNumber_Single,
                           Category_System, Dravik_NoiseModelIdSet(~0u), 0, "", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_ViewState; }
    // The views are opened again as they were left.
    bool ReadsEveryStoredValueAsItStands() const override { return true; }
    // Where the user is in the editor is no input to a run, so moving about must not make existing
    // results count as outdated.
    bool ChangesRunResults() const override { return false; }
};

const Dravik_ChunkType_ViewState ChunkType_ViewState;

// The site type with a default-constructed instance id. It is built at each call because a
// file-level constant could be initialized before the site's chunk type in its own file.
Dravik_ViewId DefaultViewId() {
    return Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID());
}

const Dravik_SortingAndFilteringOptionsSet &GetDefaultValue_SortingAndFilteringOptionsSet() {
    static const Dravik_SortingAndFilteringOptionsSet set;
    return set;
}

// One entry of the item-type selector map, in the form in which it is stored as an element of a
// sequence.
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

// The default pair is used only when the whole sub-folder is missing. If the folder exists but
// lacks a key, that half becomes a default-constructed id or view, whatever defaultPair holds.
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
    // The result holds pointers, not copies, so the map must outlive it and stay unchanged while
    // it is walked.
    const auto entries = Dravik_GetEntriesInKeyOrder(map);
    std::vector<const KV_MapKeyValuePair<KV_UID, V> *> result;
    for (int32_t i = 0; i < entries.GetNumElements(); ++i)
        result.push_back(entries[i]);
    return result;
}
// The full checksum of one field of the state, for the equality of the maps.
KV_UID FieldChecksum(const Dravik_Chunk_ViewState &state, const char *key) {
    // The hasher starts fresh, so the checksum depends on this one field. The key must name a
    // field of the list, because the result of FindField is used at once. As this calls
    // GetFieldList, it must not run while that list is still being built, which would re-enter the
    // initialization of its static.
    KV_Hasher h;
    Dravik_Chunk_ViewState::GetFieldList().FindField(key)->Hash(state, h);
    return h.GetHash();
}
} // namespace

KV_UID Dravik_GetViewStateChunkTypeId() {
    return ViewStateTypeId();
}

Dravik_Chunk_ViewState *Dravik_GetViewState(Dravik_Case &aCase) {
    // The case's single view state is looked up with the type id serving as its instance id. The
    // cast gives null for a chunk of another class, so callers must test the result.
    return dynamic_cast<Dravik_Chunk_ViewState *>(aCase.GetChunkByInstanceId(ViewStateTypeId()));
}

void Dravik_GoToView(const Dravik_ViewId &id) {
    Dravik_GetCaseUserInterface().GoToView(id);
}

void Dravik_PerformGoToView(const Dravik_ViewId &id) {
    // The notes before and after bracket the change as one user action. Both are made even when
    // there is no current case or no view state, and then nothing is set in between.
    Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    if (Dravik_Chunk_ViewState *state = aCase ? Dravik_GetViewState(*aCase) : nullptr)
        state->SetViewId(id);
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
}

const KV_FieldList<Dravik_Chunk_ViewState> &Dravik_Chunk_ViewState::GetFieldList() {
    using State = Dravik_Chunk_ViewState;
    // Built once, on the first call. The order of the additions is the hash order: view, selector
    // map, sorting options, list configuration. In storage the selector map comes last instead.
    // Moving a field therefore changes the checksums, and renaming a key means that values stored
    // under the old name are no longer found.
    static const Dravik_ChunkFieldList<State> list([](KV_FieldList<State> &l) {
        // Views are compared by the same checksum that is hashed, so two views that are equal here
        // also hash alike.
        static const KV_FieldKind<Dravik_ViewId> viewId{
            Dravik_SetViewId, Dravik_GetViewId,
            [](KV_Hasher &h, const Dravik_ViewId &v) { h << v.GetChecksum(); },
            [](const Dravik_ViewId &a, const Dravik_ViewId &b) { return a.GetChecksum() == b.GetChecksum(); },
            nullptr};
        l.Add(
            "ViewId", &State::ViewId, viewId, [](const State &) { return DefaultViewId(); },
            KV_FieldChecksum_Full);

        // Hashed in key order before the sorting options, stored after the list configuration.
        KV_RecordFieldOperations<State> selector;
        // The map is first turned into a list of pairs in key order, so the same entries are
        // stored the same way whatever order they were set in.
        selector.Save = [](const State &s, KV_RegistryFolder *folder, const KV_String &key) {
            KV_Vector<SettingViewPair> pairs;
            for (const auto *entry : InKeyOrder(s.ItemTypeSelectorSetting))
                pairs.Append(SettingViewPair{entry->Key, entry->Value});
            KV_SetSequence<SettingViewPair>(
                folder, key, Dravik_Set_UID_ViewId_Pair_Type,
                KV_ReadOnlyIterator<SettingViewPair>(
                    new KV_AccumulatingIteratorReference<SettingViewPair>(pairs)));
        };
        selector.Load = [](State &s, const KV_RegistryFolder *folder, const KV_String &key) {
            s.NoteUpdate();
            // Starting from an empty map drops entries the state held before loading. Should two
            // stored pairs share an id, the later one wins: A with view 1 followed by A with view
            // 2 leaves A with view 2.
            s.ItemTypeSelectorSetting = KV_Map<KV_UID, Dravik_ViewId>();
            KV_Vector<SettingViewPair> pairs;
            KV_GetSequenceReadInPlace<SettingViewPair>(folder, key, Dravik_Get_UID_ViewId_Pair_Type,
                                                       SettingViewPair{KV_UID(), Dravik_ViewId()}, pairs);
            for (int32_t i = 0; i < pairs.GetNumElements(); ++i)
                s.ItemTypeSelectorSetting.AddOrUpdate(pairs[i].SettingId, pairs[i].ViewId);
        };
        selector.Hash = [](const State &s, KV_Hasher &h) {
            for (const auto *entry : InKeyOrder(s.ItemTypeSelectorSetting))
                h << entry->Key << entry->Value.GetChecksum();
        };
        // Comparing checksums taken in key order makes equality independent of how each map
        // arranges its entries.
        selector.Equal = [](const State &a, const State &b) {
            return FieldChecksum(a, "ItemTypeSelectorSetting") == FieldChecksum(b, "ItemTypeSelectorSetting");
        };
        selector.Copy = [](State &to, const State &from) {
            to.NoteUpdate();
            to.ItemTypeSelectorSetting = from.ItemTypeSelectorSetting;
        };
        selector.SetToDefault = [](State &s) {
            s.NoteUpdate();
            s.ItemTypeSelectorSetting = KV_Map<KV_UID, Dravik_ViewId>();
        };
        // The stage is what moves the storing of this field behind those without one, although it
        // is added second and hashed in that place.
        l.AddRecordField("ItemTypeSelectorSetting", selector, KV_FieldChecksum_Full).SavedInStage(1);

        // The lambdas are there to supply the fourth argument of the two functions, for which the
        // save and load signatures of a field kind have no room.
        static const KV_FieldKind<Dravik_SortingAndFilteringOptionsSet> sorting{
            [](KV_RegistryFolder *f, const KV_String &k, const Dravik_SortingAndFilteringOptionsSet &v) {
                Dravik_SetSortingAndFilteringOptionsSet(f, k, v, nullptr);
            },
            [](const KV_RegistryFolder *f, const KV_String &k,
               const Dravik_SortingAndFilteringOptionsSet &d) {
                return Dravik_GetSortingAndFilteringOptionsSet(f, k, d, nullptr);
            },
            KV_HashWithOperator<Dravik_SortingAndFilteringOptionsSet>,
            KV_EqualByHash<Dravik_SortingAndFilteringOptionsSet,
                           KV_HashWithOperator<Dravik_SortingAndFilteringOptionsSet>>,
            nullptr};
        l.Add("SortingAndFilteringOptions", &State::SortingAndFilteringOptions, sorting,
              GetDefaultValue_SortingAndFilteringOptionsSet(), KV_FieldChecksum_List | KV_FieldChecksum_Full);

        // Pairs of a selector entry's id and its text, in key order, as one block of binary data.
        KV_RecordFieldOperations<State> configuration;
        // No count is written. Each entry is an id followed by its text, and the loader must read
        // them in exactly that order. An empty map writes no pairs.
        configuration.Save = [](const State &s, KV_RegistryFolder *folder, const KV_String &key) {
            KV_BinaryStreamFormatter data = folder->OpenBinaryDataForWriting(key);
            for (const auto *entry : InKeyOrder(s.ItemListConfiguration)) {
                data << entry->Key;
                data.PutString(entry->Value);
            }
        };
        configuration.Load = [](State &s, const KV_RegistryFolder *folder, const KV_String &key) {
            s.NoteUpdate();
            s.ItemListConfiguration = KV_Map<KV_UID, KV_String>();
            KV_BinaryStreamParser data = folder->OpenBinaryDataForReading(key);
            // The end of the data ends the loop, as no count is stored: a block of id, text, id,
            // text gives two rounds, and an empty block leaves the map empty.
            while (data.IsDataAvailable()) {
                KV_UID settingId;
                // The id is read in a statement of its own because both reads advance the same
                // parser, and C++ does not fix the order in which function arguments are
                // evaluated.
                data >> settingId;
                s.ItemListConfiguration.AddOrUpdate(settingId, data.GetString());
            }
        };
        configuration.Hash = [](const State &s, KV_Hasher &h) {
            for (const auto *entry : InKeyOrder(s.ItemListConfiguration)) {
                h << entry->Key;
                TESSAM_HashText(h, entry->Value);
            }
        };
        configuration.Equal = [](const State &a, const State &b) {
            return FieldChecksum(a, "ItemListConfiguration") == FieldChecksum(b, "ItemListConfiguration");
        };
        configuration.Copy = [](State &to, const State &from) {
            to.NoteUpdate();
            to.ItemListConfiguration = from.ItemListConfiguration;
        };
        configuration.SetToDefault = [](State &s) {
            s.NoteUpdate();
            s.ItemListConfiguration = KV_Map<KV_UID, KV_String>();
        };
        l.AddRecordField("ItemListConfiguration", configuration, KV_FieldChecksum_Full);
    });
    return list;
}

Dravik_Chunk_ViewState::Dravik_Chunk_ViewState() {
    // Initial values come from the field list, so a new chunk and a field reset to its default
    // cannot drift apart.
    GetFieldList().SetToDefaults(*this);
}

void Dravik_Chunk_ViewState::SetViewId(const Dravik_ViewId &id) {
    NoteUpdate();
    ViewId = id;
}

Dravik_ViewId
Dravik_Chunk_ViewState::Get_ViewId_For_ItemTypeSelectorSettingId(const KV_UID &settingId) const {
    Dravik_ViewId id;
    // The result of the lookup is not needed: when the entry is missing, the default-constructed
    // id is returned.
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
    // Only a missing entry falls through to the empty folder's text. A configuration that was set
    // to an empty string is returned as it is.
    if (ItemListConfiguration.GetValue(settingId, configuration))
        return configuration;
    return KV_RegistryFolder().WriteToString();
}

void Dravik_Chunk_ViewState::SetListUserConfiguration(const KV_UID &settingId,
                                                      const KV_String &configuration) {
    NoteUpdate();
    ItemListConfiguration.AddOrUpdate(settingId, configuration);
}

void Dravik_Chunk_ViewState::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // The hashers go in the order undo, list, full. None of the four fields is marked for the undo
    // checksum, which keeps moves between views out of undo.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_ViewState::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_ViewState::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // The two map fields note the update in their own load functions. This call also covers the
    // view and the sorting options, which are described by member pointers and have no such call
    // in their field kinds.
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}
