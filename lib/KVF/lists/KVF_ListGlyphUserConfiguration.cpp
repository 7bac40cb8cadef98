// Saving and restoring the user's view of a list: which elements are open and selected, which
// row has the focus and where it stood on the screen. The element states are one binary item of
// fixed-size records in whole-forest order; restoring matches them to the elements of the
// refilled list by identifier, so the view survives a rebuild as long as the identifiers do.

#include "KVF_ListGlyph.h"

#include "KV_Assert.h"
#include "KV_Map.h"
#include "KV_Registry.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char *const SourceFile = "lib/KVF/KVF_ListGlyphUserConfiguration";

const char *const Key_ElementStates = "ElementStates";
const char *const Key_TotalNumElements = "TotalNumElements";
const char *const Key_NumVisibleElements = "NumVisibleElements";
const char *const Key_FocusElement = "FocusElement";
const char *const Key_FocusElementIndex = "FocusElementIndex";
const char *const Key_FocusElementPosition = "FocusElementPosition";
const char *const Key_NewFocusElementFlag = "NewFocusElementFlag";

constexpr int32_t ElementStatesVersion = 1;
// The version word in front of the records.
constexpr int64_t ElementStatesHeaderSize = 4;
// The identifier's four words, the selected byte and the open byte.
constexpr int64_t ElementStateRecordSize = 18;
constexpr int32_t MinimumStateTableSize = 5;

struct SavedElementState {
    bool Selected = false;
    bool Open = false;
};

using SavedElementStateMap = KV_Map<KV_UID, SavedElementState>;

// The number of records the folder's element states really hold: the stored total only when the
// bytes present are exactly the version word and that many records, otherwise none. A damaged or
// foreign folder can therefore never make the reader allocate or loop beyond its data.
int32_t CountStoredRecords(const KV_RegistryFolder *folder, int32_t total) {
    const auto *item = dynamic_cast<const KV_BinaryDataRegistryItem *>(folder->FindItem(Key_ElementStates));
    if (item == nullptr || total <= 0)
        return 0;
    const int64_t size = item->GetData().GetLength();
    if (size < ElementStatesHeaderSize || (size - ElementStatesHeaderSize) % ElementStateRecordSize != 0)
        return 0;
    const int64_t records = (size - ElementStatesHeaderSize) / ElementStateRecordSize;
    return records == total ? total : 0;
}

void ReadElementStates(const KV_RegistryFolder *folder, int32_t total, SavedElementStateMap &states) {
    const int32_t records = CountStoredRecords(folder, total);
    states.InitTable(std::max(records, MinimumStateTableSize));
    KV_BinaryStreamParser parser = folder->OpenBinaryDataForReading(Key_ElementStates);
    if (records == 0 || parser.GetInt32() != ElementStatesVersion)
        return;
    for (int32_t i = 0; i < records; ++i) {
        KV_UID id;
        parser >> id;
        SavedElementState state;
        state.Selected = parser.GetBool();
        state.Open = parser.GetBool();
        // A later record of the same identifier replaces the earlier one.
        states.AddOrUpdate(id, state);
    }
}

void ApplyDefaultOpenState(
    KVF_ListGlyph *list, KVF_ListGlyphElement *element,
    KVF_ListGlyph::LoadUserConfiguration_DefaultElementOpenStateType defaultOpenState) {
    switch (defaultOpenState) {
    case KVF_ListGlyph::DefaultElementOpenState_Open:
        list->Open(element);
        break;
    case KVF_ListGlyph::DefaultElementOpenState_Closed:
        list->Close(element);
        break;
    case KVF_ListGlyph::DefaultElementOpenState_Unchanged:
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        break;
    }
}

} // namespace

void KVF_ListGlyph::SaveUserConfiguration(KV_RegistryFolder *folder) const {
    KV_BinaryStreamFormatter formatter = folder->OpenBinaryDataForWriting(Key_ElementStates);
    formatter.PutInt32(ElementStatesVersion);
    int32_t count = 0;
    for (KVF_ListGlyphElement *e = GetFirst(); e; e = GetNext(e, Subset_All)) {
        formatter << e->GetId();
        formatter.PutBool(e->IsSelected());
        formatter.PutBool(e->IsOpen());
        ++count;
    }
    KV_SetInt32(folder, Key_TotalNumElements, count);
    KV_SetInt32(folder, Key_NumVisibleElements, NumVisibleElements);
    if (KVF_ListGlyphElement *focus = GetFocusElement()) {
        KV_SetUID(folder, Key_FocusElement, focus->GetId());
        KV_SetInt32(folder, Key_FocusElementIndex, FocusIndex);
        KV_SetInt32(folder, Key_FocusElementPosition, FocusIndex - TopIndex);
    }
}

void KVF_ListGlyph::LoadUserConfiguration(
    KV_RegistryFolder *folder, LoadUserConfiguration_DefaultElementOpenStateType defaultOpenState) {
    const bool newFocus = KV_GetBool(folder, Key_NewFocusElementFlag, false);
    if (!folder->DoesExist(Key_TotalNumElements)) {
        switch (defaultOpenState) {
        case DefaultElementOpenState_Open:
            OpenAll();
            break;
        case DefaultElementOpenState_Closed:
            CloseAll();
            break;
        case DefaultElementOpenState_Unchanged:
            break;
        default:
            KV_AssertFailed("false", SourceFile);
            break;
        }
        return;
    }
    const int32_t total = KV_GetInt32(folder, Key_TotalNumElements, 0);
    const int32_t savedVisible = KV_GetInt32(folder, Key_NumVisibleElements, total);

    SavedElementStateMap states;
    ReadElementStates(folder, total, states);
    const KV_UID focusId = KV_GetUID(folder, Key_FocusElement, KV_UID());

    UnselectAll();
    // Every selection is exclusive, so only the last element whose record says selected ends
    // selected; it is selected once, after the walk, instead of deselecting the forest each time.
    KVF_ListGlyphElement *lastSelected = nullptr;
    bool focusFound = false;
    // Opening an element makes its lazily created children, which the walk then reaches too.
    for (KVF_ListGlyphElement *e = GetFirst(); e; e = GetNext(e, Subset_All)) {
        const KV_UID id = e->GetId();
        if (const SavedElementState *state = states.GetPointerToValue(id)) {
            if (state->Open)
                Open(e);
            if (state->Selected && !newFocus)
                lastSelected = e;
        } else {
            ApplyDefaultOpenState(this, e, defaultOpenState);
        }
        if (id != focusId)
            continue;
        if (newFocus) {
            OpenToRoot(e);
            SetFocus(e, true);
            Select(e, true);
            focusFound = true;
        } else if (IsOpenToRoot(e)) {
            SetFocus(e, true);
            focusFound = true;
        }
    }
    if (lastSelected)
        Select(lastSelected, true);

    if (!focusFound) {
        // The saved row is only meaningful when the list has nearly the same number of rows.
        if (IsEmpty() || std::llabs(static_cast<int64_t>(NumVisibleElements) - savedVisible) > 1)
            return;
        const long index = ToFocusElementRange(KV_GetInt32(folder, Key_FocusElementIndex, 0));
        SetFocus(FindElementByIndex(index, Subset_Visible), true);
    }
    if (folder->DoesExist(Key_FocusElementPosition)) {
        const int64_t position = KV_GetInt32(folder, Key_FocusElementPosition, 0);
        StateChange_ChangeTopVisibleElement(ToTopVisibleElementRange(FocusIndex - position));
    }
}

bool KVF_ListGlyph::IsNullConfiguration(const KV_RegistryFolder *folder) {
    return KV_GetInt32(folder, Key_TotalNumElements, 0) == 0;
}

void KVF_ListGlyph::SetUserConfigurationFocusElement(KV_RegistryFolder *folder, KV_UID id) {
    KV_SetUID(folder, Key_FocusElement, id);
    KV_SetBool(folder, Key_NewFocusElementFlag, true);
}
