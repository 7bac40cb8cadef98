/*
 * Keeps a table of unit categories with identifiers, and sets that hold one chosen unit per
 * category. A unit in a set shares its index with its category, and the identifier names its
 * sub-folder when the set is stored. A set takes its size from the category set when it is built,
 * so categories have to be added first. Both classes keep plain pointers: the categories must
 * outlive the category set, and that must outlive the sets built on it.
 */
#include "KVPU_PhysicalUnitsSet.h"

#include "KV_Assert.h"
#include "KV_Registry.h"

namespace {
const char SourceFile[] = "lib/KVPU/KVPU_PhysicalUnitsSet";
}

// --- KVPU_PhysicalUnitsCategorySet ---

bool KVPU_PhysicalUnitsCategorySet::IndexInside(int32_t index) const {
    // Asserts and also reports the result, so callers can return a substitute if the program goes
    // on.
    const bool inside = index >= 0 && index < Count;
    KV_AssertText(inside, "Index >= 0 and Index < Count", SourceFile);
    return inside;
}

int32_t KVPU_PhysicalUnitsCategorySet::AddCategory(const KVPU_PhysicalUnitsCategory *category,
                                                   const KV_String &id) {
    const int32_t index = Count++;
    Ids[index] = id;
    if (Categories.GetLength() <= index) {
        const int32_t twiceLength = 2 * Categories.GetLength();
        // Starting from an empty array, the length grows to 2, 6 and then 14 as indexes 0, 2 and 6
        // are added. Count, not this length, tells how many entries are in use.
        const int32_t twiceIndex = 2 * index + 2;
        Categories.SetLength(twiceLength > twiceIndex ? twiceLength : twiceIndex, nullptr);
    }
    Categories[index] = category;
    return index;
}

const KV_String &KVPU_PhysicalUnitsCategorySet::GetIdByIndex(int32_t index) const {
    // The method returns a reference, so the substitute has to outlive the call.
    static const KV_String None;
    return IndexInside(index) ? Ids.KV_Array<KV_String>::operator[](index) : None;
}

const KVPU_PhysicalUnitsCategory *KVPU_PhysicalUnitsCategorySet::GetCategoryByIndex(int32_t index) const {
    return IndexInside(index) ? Categories[index] : nullptr;
}

int32_t KVPU_PhysicalUnitsCategorySet::FindIndexById(const KV_String &id) const {
    for (int32_t i = 0; i < Count; ++i)
        if (Ids.KV_Array<KV_String>::operator[](i) == id)
            return i;
    return -1;
}

int32_t KVPU_PhysicalUnitsCategorySet::GetIndexById(const KV_String &id) const {
    const int32_t index = FindIndexById(id);
    KV_AssertText(index >= 0, "Id found", SourceFile);
    // If the assertion lets the program go on, an unknown identifier is answered with index 0, the
    // first category; FindIndexById gives -1 instead.
    return index >= 0 ? index : 0;
}

// --- KVPU_PhysicalUnitsSet ---

KVPU_PhysicalUnitsSet::KVPU_PhysicalUnitsSet(const KVPU_PhysicalUnitsCategorySet &categorySet)
    : CategorySet(&categorySet), Units(categorySet.GetNumCategories()) {
    for (int32_t i = 0; i < categorySet.GetNumCategories(); ++i)
        if (const KVPU_PhysicalUnitsCategory *category = categorySet.GetCategoryByIndex(i))
            Units[i] = category->GetDefaultUnits();
}

KVPU_PhysicalUnitsSet &KVPU_PhysicalUnitsSet::operator=(const KVPU_PhysicalUnitsSet &other) {
    KV_AssertText(CategorySet == other.CategorySet, "&CategorySet == &RHS.CategorySet", SourceFile);
    // Copied anyway when the assertion lets the program go on: the units then follow the other set.
    CategorySet = other.CategorySet;
    // Units and category set are replaced together, because the indexes have meaning only in the
    // set they came from.
    Units = other.Units;
    return *this;
}

void KVPU_PhysicalUnitsSet::SetUnitsByCategorySetIndex(int32_t index, const KVPU_PhysicalUnits &units) {
    Units[index] = units;
}

bool KVPU_PhysicalUnitsSet::operator==(const KVPU_PhysicalUnitsSet &other) const {
    // Compares the category sets by address, so sets built on two separate but identical category
    // sets are unequal.
    if (CategorySet != other.CategorySet || Units.GetLength() != other.Units.GetLength())
        return false;
    for (int32_t i = 0; i < Units.GetLength(); ++i)
        if (Units[i] != other.Units[i])
            return false;
    return true;
}

// The category set is not hashed, so unequal sets with the same units in the same order feed the
// same data.
KV_Hasher &operator<<(KV_Hasher &h, const KVPU_PhysicalUnitsSet &set) {
    for (int32_t i = 0; i < set.GetNumUnits(); ++i)
        h << set[i];
    return h;
}

// --- registry form ---

void KVPU_SetPhysicalUnitsSet(KV_RegistryFolder *folder, const KV_String &key,
                              const KVPU_PhysicalUnitsSet &set) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    const KVPU_PhysicalUnitsCategorySet &categories = set.GetCategorySet();
    // Each unit is written under its category's identifier, so identifiers must be distinct or a
    // later unit overwrites an earlier one.
    for (int32_t i = 0; i < set.GetNumUnits(); ++i)
        KVPU_SetPhysicalUnits(sub, categories.GetIdByIndex(i), set[i]);
}

namespace {
// Reads every unit stored under its identifier over the set; a unit not stored stays as it is.
void ReadUnitsInto(const KV_RegistryFolder *folder, const KV_String &key, KVPU_PhysicalUnitsSet &set) {
    const KV_RegistryFolder *sub = folder ? folder->GetFolderIfExists(key) : nullptr;
    if (!sub)
        return;
    const KVPU_PhysicalUnitsCategorySet &categories = set.GetCategorySet();
    for (int32_t i = 0; i < set.GetNumUnits(); ++i) {
        const KVPU_PhysicalUnitsCategory *category = categories.GetCategoryByIndex(i);
        const KV_String &id = categories.GetIdByIndex(i);
        // Without the existence check, the read below would answer with the category's default and
        // overwrite a unit that came from the caller's default set.
        if (!category || !sub->DoesExist(id))
            continue;
        set.SetUnitsByCategorySetIndex(i, KVPU_GetPhysicalUnits(sub, id, *category));
    }
}
} // namespace

KVPU_PhysicalUnitsSet KVPU_GetPhysicalUnitsSet(const KV_RegistryFolder *folder, const KV_String &key,
                                               const KVPU_PhysicalUnitsSet &defaultSet) {
    // Units that are not stored keep the values of this copy; the overload below starts from the
    // categories' defaults instead.
    KVPU_PhysicalUnitsSet result(defaultSet);
    ReadUnitsInto(folder, key, result);
    return result;
}

KVPU_PhysicalUnitsSet KVPU_GetPhysicalUnitsSet(const KV_RegistryFolder *folder, const KV_String &key,
                                               const KVPU_PhysicalUnitsCategorySet &categorySet) {
    KVPU_PhysicalUnitsSet result(categorySet);
    ReadUnitsInto(folder, key, result);
    return result;
}
